#include "pictures.h"

#include <QImage>
#include <QImageReader>

#include <cmath>

namespace quimbrell {

namespace {

// Reads with the handler of that format only: guessing from the contents
// would load every image plugin (and with them the SVG renderer).
QPixmap Read(const QString& file, const char* format, QSize device_size = {}) {
    QImageReader reader(file, format);
    reader.setAutoDetectImageFormat(false);
    if (device_size.isValid()) reader.setScaledSize(device_size);
    return QPixmap::fromImage(reader.read());
}

}  // namespace

QPixmap Render_picture(const QString& resource, qreal device_pixel_ratio, QSize size) {
    QString rendered = resource.chopped(4);  // without ".svg"
    if (!size.isEmpty()) rendered += QStringLiteral(".%1x%2").arg(size.width()).arg(size.height());
    const bool double_density = std::abs(device_pixel_ratio - 2) < 0.01;
    const bool single_density = std::abs(device_pixel_ratio - 1) < 0.01;
    const QString rendered_2x = rendered + QStringLiteral("@2x.png");

    QPixmap pixmap;
    if (single_density || double_density) {
        // Format given: the PNG reader is Qt's own, no image plugin is loaded.
        pixmap = Read(double_density ? rendered_2x : rendered + QStringLiteral(".png"), "png");
    } else {
        // Any other density: the drawing itself, through Qt's SVG image plugin,
        // or where that is missing the double-density picture, scaled.
        if (size.isEmpty()) size = QImageReader(resource, "svg").size();
        if (size.isEmpty()) size = (Read(rendered_2x, "png").deviceIndependentSize() / 2).toSize();
        const QSize device_size(std::lround(size.width() * device_pixel_ratio),
                                std::lround(size.height() * device_pixel_ratio));
        pixmap = Read(resource, "svg", device_size);
        if (pixmap.isNull())
            pixmap = Read(rendered_2x, "png").scaled(device_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (!pixmap.isNull()) pixmap.setDevicePixelRatio(device_pixel_ratio);
    return pixmap;
}

QIcon Menu_picture(const QString& resource, qreal device_pixel_ratio) {
    QIcon icon;
    const QPixmap pixmap = Render_picture(resource, device_pixel_ratio, QSize(16, 16));
    if (!pixmap.isNull()) icon.addPixmap(pixmap);
    return icon;
}

QIcon Window_icon(const QString& resource, qreal device_pixel_ratio) {
    QIcon icon;
    for (const int extent : {16, 32, 48}) {
        const QPixmap pixmap = Render_picture(resource, device_pixel_ratio, QSize(extent, extent));
        if (!pixmap.isNull()) icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace quimbrell

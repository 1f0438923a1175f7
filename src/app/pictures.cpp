// SPDX-License-Identifier: MIT
#include "app/pictures.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cmath>
#include <cstring>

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

bool Near(qreal device_pixel_ratio, qreal density) { return std::abs(device_pixel_ratio - density) < 0.01; }

// A binary greyscale PGM ("P5", depth 255) as coverage; a null image for anything else.
QImage Read_coverage(const QString& file) {
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = source.readAll();
    const QList<QByteArray> header = bytes.left(64).simplified().split(' ');
    if (header.size() < 4 || header[0] != "P5" || header[3] != "255") return {};
    const int width = header[1].toInt(), height = header[2].toInt();
    const qsizetype start = bytes.size() - qsizetype(width) * height;
    if (width <= 0 || height <= 0 || start <= 0) return {};
    QImage coverage(width, height, QImage::Format_Alpha8);
    for (int y = 0; y < height; ++y)
        std::memcpy(coverage.scanLine(y), bytes.constData() + start + qsizetype(y) * width, width);
    return coverage;
}

}  // namespace

QPixmap Line_drawing(const QString& resource, qreal device_pixel_ratio) {
    if (Near(device_pixel_ratio, 1) || Near(device_pixel_ratio, 2)) {
        const QString base = resource.chopped(4);  // without ".svg"
        const QImage coverage = Read_coverage(base + QLatin1String(Near(device_pixel_ratio, 2) ? "@2x.pgm" : ".pgm"));
        if (!coverage.isNull()) {
            QPixmap drawing = QPixmap::fromImage(coverage.convertToFormat(QImage::Format_ARGB32_Premultiplied));
            drawing.setDevicePixelRatio(device_pixel_ratio);
            return drawing;
        }
    }
    return Render_picture(resource, device_pixel_ratio);
}

QPixmap Render_picture(const QString& resource, qreal device_pixel_ratio, QSize size) {
    QString rendered = resource.chopped(4);  // without ".svg"
    if (!size.isEmpty()) rendered += QStringLiteral(".%1x%2").arg(size.width()).arg(size.height());
    const bool double_density = Near(device_pixel_ratio, 2);
    const bool single_density = Near(device_pixel_ratio, 1);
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

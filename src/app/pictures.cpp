// SPDX-License-Identifier: MIT
#include "pictures.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace quimbrell {

QPixmap Render_picture(const QString& resource, qreal device_pixel_ratio, QSize size) {
    QSvgRenderer renderer(resource);
    if (!renderer.isValid()) return {};
    if (size.isEmpty()) size = renderer.defaultSize();
    QPixmap pixmap(QSize(std::lround(size.width() * device_pixel_ratio), std::lround(size.height() * device_pixel_ratio)));
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    pixmap.setDevicePixelRatio(device_pixel_ratio);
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

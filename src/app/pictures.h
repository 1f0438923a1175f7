// SPDX-License-Identifier: MIT
// The vector pictures of the resources, rendered once into pixmaps.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace quimbrell {

// The picture at its own size (or the given one), for a screen with the
// device pixel ratio; a null pixmap when the resource is missing.
QPixmap Render_picture(const QString& resource, qreal device_pixel_ratio, QSize size = {});

// A 16×16 menu picture, or a window icon at 16, 32 and 48 pixels.
QIcon Menu_picture(const QString& resource, qreal device_pixel_ratio);
QIcon Window_icon(const QString& resource, qreal device_pixel_ratio);

}  // namespace quimbrell

// SPDX-License-Identifier: MIT
// The pictures of the resources: the vector drawings, rendered into PNG when
// the program is built for device pixel ratios 1 and 2.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace quimbrell {

// The picture ":/pictures/<name>.svg" at its own size (or the given one), for
// a screen with the device pixel ratio; a null pixmap when it is missing.
QPixmap Render_picture(const QString& resource, qreal device_pixel_ratio, QSize size = {});

// A one-colour line drawing at its own size: black, the drawing's coverage in
// the alpha channel, to be shown in any colour.
QPixmap Line_drawing(const QString& resource, qreal device_pixel_ratio);

// A 16×16 menu picture, or a window icon at 16, 32 and 48 pixels.
QIcon Menu_picture(const QString& resource, qreal device_pixel_ratio);
QIcon Window_icon(const QString& resource, qreal device_pixel_ratio);

}  // namespace quimbrell

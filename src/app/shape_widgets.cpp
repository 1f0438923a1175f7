// SPDX-License-Identifier: MIT
#include "app/shape_widgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace quimbrell {

Rounded_shape::Rounded_shape(QColor fill, QWidget* parent) : QWidget(parent), fill_(fill) {}

Rounded_shape::Rounded_shape(QPalette::ColorRole fill, QWidget* parent) : QWidget(parent), fill_role_(fill) {}

void Rounded_shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(Fill());
    // Integer division comes first, then a halving in floating point. For a 50×30 control, 30 / 4
    // is 7 and 7 / 2.0 is 3.5, so each corner ellipse is 7 pixels across.
    const qreal radius = std::min(width(), height()) / 4 / 2.0;
    // The half-pixel inset puts the one-pixel pen on whole pixels inside the widget, instead of
    // across its edge where half of the line would be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

Picture_box::Picture_box(QWidget* parent) : QWidget(parent) {}

void Picture_box::Set_picture(const QPixmap& picture) {
    picture_ = picture;
    // A plain picture drops any line drawing, so that paintEvent does not tint over the new
    // picture.
    drawing_ = QPixmap();
    update();
}

void Picture_box::Set_line_drawing(const QPixmap& drawing) {
    drawing_ = drawing;
    // An invalid tint never equals the text colour, so the next paint recolours this drawing.
    tint_ = QColor();
    update();
}

void Picture_box::paintEvent(QPaintEvent*) {
    const QColor text = palette().color(QPalette::WindowText);
    // The drawing is tinted again only when the palette's text colour differs from the last one
    // used. A palette change therefore recolours it on the next paint, and other paints reuse
    // picture_.
    if (!drawing_.isNull() && tint_ != text) {
        // The drawing's coverage (alpha) kept, its colour replaced.
        tint_ = text;
        picture_ = drawing_;
        QPainter tint(&picture_);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(QRect(QPoint(), picture_.size()), text);
    }
    if (picture_.isNull()) return;
    QPainter painter(this);
    // The size is taken independent of the device: a 64×64 pixmap made for ratio 2 is placed as a
    // 32×32 area, centred in the control.
    const QSize size = picture_.deviceIndependentSize().toSize();
    QRect target(QPoint(), size);
    target.moveCenter(rect().center());
    painter.drawPixmap(target.topLeft(), picture_);
}

void Picture_box::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
}

void Picture_box::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs the press to have happened on this control and the release to land inside it.
    // Releasing outside cancels the click, and the flag is cleared either way.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) pressed_ = false;
    if (click) emit Clicked();
}

}  // namespace quimbrell

// SPDX-License-Identifier: MIT
// Two plain controls of the main window: a rounded rectangle and a picture
// that reports clicks.
#pragma once

#include <QColor>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include <optional>

namespace quimbrell {

// A filled rounded rectangle with a one-pixel outline in the palette's text
// colour (black in a light palette); the corner ellipses are a quarter of the
// shorter side wide and high. The fill is a fixed colour or a colour of the palette.
class Rounded_shape : public QWidget {
    Q_OBJECT
public:
    Rounded_shape(QColor fill, QWidget* parent);
    Rounded_shape(QPalette::ColorRole fill, QWidget* parent);
    QColor Fill() const { return fill_role_ ? palette().color(*fill_role_) : fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    std::optional<QPalette::ColorRole> fill_role_;
};

// A picture drawn at its own size, centred, never stretched. A left-button
// press and release inside the control is a click.
class Picture_box : public QWidget {
    Q_OBJECT
public:
    explicit Picture_box(QWidget* parent);
    void Set_picture(const QPixmap& picture);
    // A one-colour line drawing, drawn in the palette's text colour so that it
    // reads on a dark ground as on a light one (black in a light palette).
    void Set_line_drawing(const QPixmap& drawing);
    const QPixmap& Picture() const { return picture_; }

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    QPixmap drawing_;  // the line drawing as given; picture_ is it in tint_
    QColor tint_;
    bool pressed_ = false;
};

}  // namespace quimbrell

// SPDX-License-Identifier: MIT
// Two plain controls of the main window: a rounded rectangle and a picture
// that reports clicks.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace quimbrell {

// A filled rounded rectangle with a black one-pixel outline; the corner
// ellipses are a quarter of the shorter side wide and high.
class Rounded_shape : public QWidget {
    Q_OBJECT
public:
    Rounded_shape(QColor fill, QWidget* parent);
    QColor Fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
};

// A picture drawn at its own size, centred, never stretched. A left-button
// press and release inside the control is a click.
class Picture_box : public QWidget {
    Q_OBJECT
public:
    explicit Picture_box(QWidget* parent);
    void Set_picture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    bool pressed_ = false;
};

}  // namespace quimbrell

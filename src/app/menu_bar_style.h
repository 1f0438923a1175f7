// SPDX-License-Identifier: MIT
// The application's style: the classic look, with the menu bar showing each
// top-level item's picture beside its caption (Qt shows one or the other).
#pragma once

#include <QProxyStyle>

namespace quimbrell {

class Menu_bar_style : public QProxyStyle {
    Q_OBJECT
public:
    explicit Menu_bar_style(QStyle* base);

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    // The menu bar's overflow arrows are drawn here: Qt reads its own from
    // image files, loading every image-format plugin before the first paint.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;
};

}  // namespace quimbrell

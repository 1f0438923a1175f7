// SPDX-License-Identifier: MIT
#include "app/menu_bar_style.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionMenuItem>

namespace quimbrell {

namespace {

// Pixels between picture and caption; sizeFromContents and drawControl both use it, so the
// measured and drawn widths agree.
constexpr int Icon_text_gap = 3;

// Only items with both a picture and a caption get the side-by-side layout. Items with just one of
// them keep Qt's own handling.
const QStyleOptionMenuItem* Item_with_picture(const QStyleOption* option) {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    return item && !item->icon.isNull() && !item->text.isEmpty() ? item : nullptr;
}

// "»", pointing right or down, at 16 and 32 pixels.
QIcon Overflow_arrows(bool down) {
    QIcon icon;
    for (const int extent : {16, 32}) {
        QPixmap pixmap(extent, extent);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Drawing is done on a 16-unit grid. At extent 32 the scale is 2, so the 1.5 pen becomes 3
        // pixels wide.
        painter.scale(extent / 16.0, extent / 16.0);
        if (down) {
            // After the rotation and the shift, a grid point (x, y) lands at (16 − y, x). For
            // example, (4, 4.5) goes to (11.5, 4), so the right-pointing chevrons point down and
            // stay inside 0..16.
            painter.rotate(90);
            painter.translate(0, -16);
        }
        painter.setPen(QPen(QGuiApplication::palette().color(QPalette::ButtonText), 1.5));
        QPainterPath arrows;
        // Two chevrons, each 3.5 wide and 7 tall. The first runs (4,4.5) → (7.5,8) → (4,11.5), and
        // the second is shifted 4.5 to the right.
        for (const qreal x : {4.0, 8.5}) {
            arrows.moveTo(x, 4.5);
            arrows.lineTo(x + 3.5, 8);
            arrows.lineTo(x, 11.5);
        }
        painter.drawPath(arrows);
        painter.end();
        // Both sizes are added to one icon so it can pick the closer one for the requested size.
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

QIcon Menu_bar_style::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    if (icon == SP_ToolBarHorizontalExtensionButton) return Overflow_arrows(false);
    if (icon == SP_ToolBarVerticalExtensionButton) return Overflow_arrows(true);
    return QProxyStyle::standardIcon(icon, option, widget);
}

Menu_bar_style::Menu_bar_style(QStyle* base) : QProxyStyle(base) {}

QSize Menu_bar_style::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                       const QWidget* widget) const {
    const auto* item = type == CT_MenuBarItem ? Item_with_picture(option) : nullptr;
    if (!item) return QProxyStyle::sizeFromContents(type, option, size, widget);
    // Qt measured the picture only: add the caption beside it.
    const QSize text = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
    // Width is picture + gap + caption, and height is the taller of the two. For example, a 16×16
    // picture and 40×15 text give 59×16 before the base style adds its margins.
    const QSize both(size.width() + Icon_text_gap + text.width(), std::max(size.height(), text.height()));
    return QProxyStyle::sizeFromContents(type, option, both, widget);
}

void Menu_bar_style::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    const auto* item = element == CE_MenuBarItem ? Item_with_picture(option) : nullptr;
    if (!item) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The base style draws the item's background and frame; the picture and
    // the caption go on top of it, side by side.
    QStyleOptionMenuItem background = *item;
    background.text.clear();
    background.icon = QIcon();
    QProxyStyle::drawControl(element, &background, painter, widget);

    const bool enabled = item->state & State_Enabled;
    const bool pressed = (item->state & State_Selected) && (item->state & State_Sunken);
    const int extent = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
    const QSize text_size = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
    // The same width formula as in sizeFromContents, centred in the item's rectangle. When
    // pressed, it moves by one pixel down and right.
    QRect content(QPoint(), QSize(extent + Icon_text_gap + text_size.width(), std::max(extent, text_size.height())));
    content.moveCenter(item->rect.center());
    if (pressed) content.translate(1, 1);

    // The pixmap is made at the paint device's pixel ratio so it stays sharp on high-density
    // screens. The Disabled mode greys it when the item is disabled.
    const QPixmap picture = item->icon.pixmap(QSize(extent, extent), painter->device()->devicePixelRatio(),
                                              enabled ? QIcon::Normal : QIcon::Disabled);
    const QRect picture_rect(content.left(), content.top() + (content.height() - extent) / 2, extent, extent);
    painter->drawPixmap(picture_rect, picture);

    int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
    if (!proxy()->styleHint(SH_UnderlineShortcut, item, widget)) flags |= Qt::TextHideMnemonic;
    // QRect::right() is left + width − 1, so right() + 1 is the first column past the picture, and
    // the caption starts one gap after it.
    const QRect text_rect(picture_rect.right() + 1 + Icon_text_gap, content.top(), text_size.width(), content.height());
    proxy()->drawItemText(painter, text_rect, flags, item->palette, enabled, item->text, QPalette::ButtonText);
}

}  // namespace quimbrell

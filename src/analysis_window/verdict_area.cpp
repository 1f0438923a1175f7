// SPDX-License-Identifier: MIT
#include "analysis_window/verdict_area.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace quimbrell::analysis_window {

namespace {

// Colours and accessible name for one verdict kind. The band tints the frame, and the ink fills
// the round sign.
struct Look {
    QColor band;
    QColor ink;
    const char* name;  // the sign's accessible name, for screen readers and tests
};

// Message, and any value the switch does not return for, falls through to the grey look.
Look Look_of(Verdict_kind kind) {
    switch (kind) {
        case Verdict_kind::Meets: return {QColor(0xdf, 0xf0, 0xd8), QColor(0x2d, 0x6a, 0x2d), "выполнено"};
        case Verdict_kind::Misses: return {QColor(0xf8, 0xd7, 0xda), QColor(0xa0, 0x1c, 0x1c), "не выполнено"};
        case Verdict_kind::Message: break;
    }
    return {QColor(0xe6, 0xe6, 0xe6), QColor(0x55, 0x55, 0x55), "сообщение"};
}

// The help page on the analysis' assumptions and limits, beside the program.
constexpr char Limits_page[] = "help/analysis_limits.html";

// Opens the help page found in the executable's directory through the desktop's default handler.
// The warning code becomes the URL fragment, so the page opens at that code's section.
void Open_help_section(const QString& code) {
    QUrl page = QUrl::fromLocalFile(QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(Limits_page)));
    page.setFragment(code);
    QDesktopServices::openUrl(page);
}

}  // namespace

// A round sign: a tick, a cross or an exclamation mark.
class Verdict_sign : public QWidget {
public:
    // The fixed 26 × 26 size matches the 24-pixel circle drawn at offset 1 and the stroke
    // coordinates in paintEvent.
    explicit Verdict_sign(QWidget* parent) : QWidget(parent) { setFixedSize(26, 26); }
    // Updates the accessible name along with the kind, then schedules a repaint so the new sign is
    // drawn.
    void Set(Verdict_kind kind) {
        kind_ = kind;
        setAccessibleName(QString::fromUtf8(Look_of(kind).name));
        update();
    }

protected:
    // Fills a circle in the kind's ink colour, then draws the tick, cross or exclamation mark over
    // it in white 3-pixel strokes with round caps.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = Look_of(kind_).ink;
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(QRectF(1, 1, 24, 24));
        QPen pen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        switch (kind_) {
            case Verdict_kind::Meets: {
                QPainterPath tick;
                tick.moveTo(7, 13.5);
                tick.lineTo(11, 17.5);
                tick.lineTo(19, 8.5);
                painter.drawPath(tick);
                break;
            }
            case Verdict_kind::Misses:
                painter.drawLine(QPointF(8.5, 8.5), QPointF(17.5, 17.5));
                painter.drawLine(QPointF(17.5, 8.5), QPointF(8.5, 17.5));
                break;
            case Verdict_kind::Message:
                painter.drawLine(QPointF(13, 6.5), QPointF(13, 14.5));
                painter.drawPoint(QPointF(13, 19.5));
                break;
        }
    }

private:
    // Until Set is called, the sign draws as a message.
    Verdict_kind kind_ = Verdict_kind::Message;
};

Verdict_area::Verdict_area(QWidget* parent)
    : QFrame(parent), sign_(new Verdict_sign(this)), text_(new QLabel(this)), warnings_(new QWidget(this)) {
    setObjectName(QStringLiteral("Verdict"));
    setFrameShape(QFrame::StyledPanel);
    // Without this, the palette's Window colour set in Show would not be painted behind the frame.
    setAutoFillBackground(true);
    sign_->setObjectName(QStringLiteral("Verdict_sign"));
    text_->setObjectName(QStringLiteral("Verdict_text"));
    // Plain text shows the verdict literally, even if it contains markup characters.
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    // Not selectable: a selectable label lays its text out as a rich-text
    // document, which would cost more than the rest of a re-analysis. The
    // verdict is copied from its context menu instead.
    auto* copy = new QAction(QStringLiteral("Копировать"), text_);
    copy->setObjectName(QStringLiteral("Copy_verdict"));
    // Copies the label's current text, so the copied lines are those of the latest Show.
    connect(copy, &QAction::triggered, text_, [this] { QApplication::clipboard()->setText(text_->text()); });
    text_->addAction(copy);
    // A right-click on the label shows a menu built from the actions added to it, here only
    // "Копировать".
    text_->setContextMenuPolicy(Qt::ActionsContextMenu);
    text_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(10);
    layout->addWidget(sign_, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(text_);
    warnings_->setObjectName(QStringLiteral("Verdict_warnings"));
    auto* list = new QVBoxLayout(warnings_);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(2);
    column->addWidget(warnings_);
    layout->addLayout(column, 1);
}

// Each call restyles the band and rebuilds the warning list from scratch, so repeated calls leave
// no rows from the previous verdict.
void Verdict_area::Show(const Verdict& verdict) {
    const Look look = Look_of(verdict.kind);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, look.band);
    // The text stays black on every band colour, whatever the palette had.
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    sign_->Set(verdict.kind);
    text_->setText(verdict.lines.join(QLatin1Char('\n')));

    // The cast relies on the constructor having given warnings_ a QVBoxLayout.
    auto* list = static_cast<QVBoxLayout*>(warnings_->layout());
    // Taking item 0 until none is left empties the layout. Deleting each row widget also deletes
    // its icon and text labels.
    while (QLayoutItem* item = list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QPixmap icon = style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16);
    for (const Verdict_warning& w : verdict.warnings) {
        auto* row = new QWidget(warnings_);
        row->setObjectName(QStringLiteral("Warning_") + w.code);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* sign = new QLabel(row);
        sign->setPixmap(icon);
        sign->setAccessibleName(QStringLiteral("предупреждение"));
        auto* text = new QLabel(row);
        text->setObjectName(QStringLiteral("Warning_text"));
        text->setWordWrap(true);
        text->setTextFormat(Qt::RichText);
        // The warning code is the link target, and the text is HTML-escaped because this label
        // renders rich text. Clicking passes the code to Open_help_section as the page section.
        text->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(w.code, w.text.toHtmlEscaped()));
        text->setToolTip(QStringLiteral("Подробнее — в справке «Допущения и пределы анализа»"));
        connect(text, &QLabel::linkActivated, this, Open_help_section);
        line->addWidget(sign, 0, Qt::AlignTop);
        line->addWidget(text, 1);
        list->addWidget(row);
    }
    // With no warnings, the empty list is hidden, so it adds no gap under the verdict text.
    warnings_->setVisible(!verdict.warnings.empty());
}

}  // namespace quimbrell::analysis_window

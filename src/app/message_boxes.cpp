// SPDX-License-Identifier: MIT
#include "app/message_boxes.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace quimbrell {

namespace {

// Caption of the information and error boxes; the confirmation uses its own.
const QString Application_title = QStringLiteral("Quimbrell");

// A null parent falls back to the active window, which may itself be null.
QWidget* Owner(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

// The screen gives the wrap width and the centring; the owner may be null or have no screen yet.
QScreen* Screen_of(QWidget* owner) {
    if (owner && owner->screen()) return owner->screen();
    return QGuiApplication::primaryScreen();
}

// Runs a box's modal loop; afterwards the window that was active before is
// active again, its focus where it was (not every desktop hands it back).
void Run_modal(QDialog& box) {
    // The QPointer becomes null if the window is destroyed while the box runs, so the check after
    // exec does not touch a dead window.
    const QPointer<QWidget> previous = QApplication::activeWindow();
    box.exec();
    if (previous && previous->isVisible()) previous->activateWindow();
}

}  // namespace

void Show_information_box(QWidget* parent, const QString& text) {
    QWidget* owner = Owner(parent);
    QDialog box(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    box.setObjectName(QStringLiteral("Information_message"));
    box.setWindowTitle(Application_title);

    auto* label = new QLabel(text, &box);
    label->setObjectName(QStringLiteral("Information_message_text"));
    label->setTextFormat(Qt::PlainText);
    const QRect screen = Screen_of(owner)->availableGeometry();
    // Half the available width, for example 960 pixels on a 1920-wide screen.
    const int wrap_width = screen.width() / 2;
    // Wrapping is turned on only for text wider than that or containing line breaks. Shorter
    // single-line text keeps its natural width.
    if (label->fontMetrics().horizontalAdvance(text) > wrap_width || text.contains(QLatin1Char('\n'))) {
        label->setWordWrap(true);
        // The fixed width is the wrapped text's actual width, capped at wrap_width, so short
        // multi-line text does not get a box half the screen wide.
        label->setFixedWidth(std::min(wrap_width, label->fontMetrics().boundingRect(
                                                      QRect(0, 0, wrap_width, 10000),
                                                      Qt::TextWordWrap, text).width()));
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), &box);
    ok->setObjectName(QStringLiteral("Information_message_OK"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);

    auto* layout = new QVBoxLayout(&box);
    // The box takes exactly the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(16);
    layout->addWidget(label);
    layout->addWidget(ok, 0, Qt::AlignHCenter);

    box.adjustSize();
    // Centred on the owner's screen, not on the owner window.
    box.move(screen.center() - box.rect().center());
    Run_modal(box);  // Esc rejects, which closes the box just as OK does
}

bool Ask_yes_no(QWidget* parent, const QString& text) {
    // The box starts with no standard buttons; Yes and No are added next so their captions can be
    // replaced.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Внимание!"), text, QMessageBox::NoButton,
                    Owner(parent));
    box.setObjectName(QStringLiteral("Confirmation"));
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    QPushButton* no = box.addButton(QMessageBox::No);
    yes->setText(QStringLiteral("Да"));
    no->setText(QStringLiteral("Нет"));
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    Run_modal(box);
    // Anything other than a press of "Да", Esc included, gives false.
    return box.clickedButton() == yes;
}

void Show_error_box(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, Application_title, text, QMessageBox::Ok, Owner(parent));
    box.setObjectName(QStringLiteral("Error_display"));
    box.setTextFormat(Qt::PlainText);
    Run_modal(box);
}

}  // namespace quimbrell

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
#include <initializer_list>
#include <utility>

namespace quimbrell {

namespace {

const QString Application_title = QStringLiteral("Quimbrell");

QWidget* Owner(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

QScreen* Screen_of(QWidget* owner) {
    if (owner && owner->screen()) return owner->screen();
    return QGuiApplication::primaryScreen();
}

// Runs a box's modal loop; afterwards the window that was active before is
// active again, its focus where it was (not every desktop hands it back).
void Run_modal(QDialog& box) {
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
    const int wrap_width = screen.width() / 2;
    if (label->fontMetrics().horizontalAdvance(text) > wrap_width || text.contains(QLatin1Char('\n'))) {
        label->setWordWrap(true);
        label->setFixedWidth(std::min(wrap_width, label->fontMetrics().boundingRect(
                                                      QRect(0, 0, wrap_width, 10000),
                                                      Qt::TextWordWrap, text).width()));
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), &box);
    ok->setObjectName(QStringLiteral("Information_message_OK"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);

    auto* layout = new QVBoxLayout(&box);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(16);
    layout->addWidget(label);
    layout->addWidget(ok, 0, Qt::AlignHCenter);

    box.adjustSize();
    box.move(screen.center() - box.rect().center());
    Run_modal(box);  // Esc rejects, which closes the box just as OK does
}

namespace {

// Caption "Внимание!", question icon, the buttons in order: the first the
// default, the last taken by Esc; the index of the one pressed.
int Ask_question(QWidget* parent, const QString& text, const char* name,
                 std::initializer_list<std::pair<QMessageBox::StandardButton, const char*>> buttons) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Внимание!"), text, QMessageBox::NoButton,
                    Owner(parent));
    box.setObjectName(QString::fromLatin1(name));
    box.setTextFormat(Qt::PlainText);
    QList<QPushButton*> added;
    for (const auto& [button, caption] : buttons) {
        added << box.addButton(button);
        added.back()->setText(QString::fromUtf8(caption));
    }
    box.setDefaultButton(added.front());
    box.setEscapeButton(added.back());
    Run_modal(box);
    return static_cast<int>(added.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}

}  // namespace

bool Ask_yes_no(QWidget* parent, const QString& text) {
    return Ask_question(parent, text, "Confirmation", {{QMessageBox::Yes, "Да"}, {QMessageBox::No, "Нет"}}) == 0;
}

int Ask_yes_no_cancel(QWidget* parent, const QString& text) {
    const int pressed = Ask_question(parent, text, "Save_question",
                                     {{QMessageBox::Yes, "Да"}, {QMessageBox::No, "Нет"}, {QMessageBox::Cancel, "Отмена"}});
    return pressed < 0 ? 2 : pressed;
}

void Show_error_box(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, Application_title, text, QMessageBox::Ok, Owner(parent));
    box.setObjectName(QStringLiteral("Error_display"));
    box.setTextFormat(Qt::PlainText);
    Run_modal(box);
}

}  // namespace quimbrell

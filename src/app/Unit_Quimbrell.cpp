// SPDX-License-Identifier: MIT
#include "app/Unit_Quimbrell.h"

#include "app/Unit_About_program.h"
#include "app/analysis_window_loader.h"
#include "app/design_commands.h"
#include "app/help_commands.h"
#include "app/platform.h"
#include "app/shape_widgets.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {

// Asked before the fields are cleared or replaced by an example. A refusal leaves fields and
// results unchanged.
const QString Clearing_question = QStringLiteral("Все данные будут стёрты. Продолжить?");
const QString Example_question = QStringLiteral("Все данные будут стёрты и заменены на новые. Продолжить?");
// The text each result label holds while no result is shown, and the text each field gets on
// clearing.
const QString Zero = QStringLiteral("0");

// A value label's text, also its accessible description (its caption is its name).
void Set_value_text(QLabel* label, const QString& text) {
    label->setText(text);
    label->setAccessibleDescription(text);
}

// A value label is as wide as its text, cut at the inner right edge of its group box.
void Fit_to_text(QLabel* label) {
    // Room runs from the label's left edge to the last pixel inside its parent's frame. With a
    // contents rect right edge of 199 and x at 120, room is 80, so a 95-pixel text is cut to 80
    // and a 60-pixel one keeps 60.
    const int room = label->parentWidget()->contentsRect().right() + 1 - label->x();
    label->resize(std::min(label->sizeHint().width(), room), label->height());
}

}  // namespace

// The loader gets three callbacks: one reads the seven field texts, one writes a field by index,
// and one runs Calculate. Each reaches the window through this, which owns the loader and so
// outlives it.
TQuimbrell::TQuimbrell(quimbrell::Platform& platform, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      platform_(platform),
      save_command_(platform),
      analysis_window_(std::make_unique<quimbrell::Analysis_window_loader>(
          platform, [this] { return Field_texts(); },
          [this](std::size_t field, const QString& text) { edits_[field]->setText(text); },
          [this] { Quimbrell_Image1Click(); })) {
    setObjectName(QStringLiteral("Quimbrell"));
    setWindowTitle(QStringLiteral("Расчёт сглаживающего фильтра"));
    setStatusTip(QStringLiteral("Расчёт сглаживающего фильтра"));
    // Build_design_commands must come last. It uses the analysis window, the Calculation submenu
    // and the input fields that the earlier steps create.
    Build_controls();
    Build_menu();
    Bind_events();
    Build_design_commands();
    // The window size now follows the layout's size hint, so the user cannot resize it. adjustSize
    // applies that size at once, so the centring below uses the final size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

TQuimbrell::~TQuimbrell() = default;

bool TQuimbrell::event(QEvent* event) {
    // The menu and window pictures are not needed for the first paint: they
    // are rendered once, right after it.
    if (event->type() == QEvent::Paint && !pictures_scheduled_) {
        pictures_scheduled_ = true;
        // A zero-delay single shot runs after the current event is handled, so the first paint is
        // not held up. The flag stops later paints from scheduling it again.
        QTimer::singleShot(0, this, [this] { Load_menu_pictures(); });
    }
    return QMainWindow::event(event);
}

quimbrell::Decimal_separator TQuimbrell::Separator() const {
    return quimbrell::Decimal_separator(platform_.Decimal_separator().toStdString());
}

std::array<QString, 7> TQuimbrell::Field_texts() const {
    std::array<QString, 7> texts;
    // Array indices are field indices, Edit1..Edit7 in order. Result_texts does the same for
    // Label1..Label7.
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = edits_[i]->text();
    return texts;
}

std::array<QString, 7> TQuimbrell::Result_texts() const {
    std::array<QString, 7> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = value_labels_[i]->text();
    return texts;
}

void TQuimbrell::Reset_results() {
    Quimbrell_Shape1->hide();
    for (QLabel* label : value_labels_) label->hide();
    // The labels are hidden before they are reset, so the zeros are never on show.
    for (QLabel* label : value_labels_) Set_value_text(label, Zero);
}

void TQuimbrell::Show_results(const quimbrell::Label_texts& texts) {
    for (const quimbrell::Screen_row& row : quimbrell::Screen_order) {
        QLabel* label = value_labels_[row.label_index()];
        Set_value_text(label, QString::fromStdString(texts[row.kind]));
        // Fitting must follow setting the text, because the size hint is computed from the text.
        Fit_to_text(label);
    }
    for (QLabel* label : value_labels_) label->show();
    Quimbrell_Shape1->show();
}

void TQuimbrell::Quimbrell_Image1Click() {
    Reset_results();
    const std::array<QString, 7> fields = Field_texts();
    std::array<std::string, 7> utf8;
    quimbrell::Input_texts texts;
    // Each field is converted to UTF-8 once and kept in utf8 for the whole call, and texts is
    // filled from those strings.
    for (std::size_t i = 0; i < fields.size(); ++i) texts[i] = utf8[i] = fields[i].toStdString();
    const quimbrell::Display_outcome outcome = quimbrell::Calculate(texts, Separator());
    analysis_window_->Calculated();  // the analysis follows every Calculate, whatever its outcome
    // On a message the results stay hidden from Reset_results above, and only the message is
    // shown.
    if (const auto* message = std::get_if<quimbrell::Message>(&outcome)) {
        // The size is passed explicitly, so the message text need not end in a null byte.
        platform_.Show_message(this, QString::fromUtf8(message->text.data(), static_cast<qsizetype>(message->text.size())));
        return;
    }
    Show_results(std::get<quimbrell::Label_texts>(outcome));
}

void TQuimbrell::Menu_Filter_analysisClick() { analysis_window_->Open(this); }

// Only a real change hides the results and updates the modified mark. Otherwise a refused
// character would clear results that still match the fields.
void TQuimbrell::Field_text_changed(std::size_t field, const QString& text) {
    // A character the field refused comes back as the very text it had: no change.
    if (text == known_texts_[field]) return;
    known_texts_[field] = text;
    Edit1Change();
    Design_changed();
}

void TQuimbrell::Edit1Change() {
    for (QLabel* label : value_labels_) label->hide();
    Quimbrell_Shape1->hide();
    for (QLabel* label : value_labels_) Set_value_text(label, Zero);
    analysis_window_->Inputs_changed();  // its analysis no longer belongs to the fields either
}

void TQuimbrell::Menu_ClearingClick() {
    if (!platform_.Confirm(this, Clearing_question)) return;
    Reset_results();
    for (QLineEdit* edit : edits_) edit->setText(Zero);
}

void TQuimbrell::Load_example(quimbrell::Example example) {
    if (!platform_.Confirm(this, Example_question)) return;
    Quimbrell_Shape1->hide();
    for (QLabel* label : value_labels_) label->hide();
    // The examples are built with the current decimal separator, so they read as numbers in the
    // user's locale.
    const std::array<std::string, 7> texts = quimbrell::Example_texts(example, Separator());
    for (std::size_t i = 0; i < texts.size(); ++i) edits_[i]->setText(QString::fromStdString(texts[i]));
}

void TQuimbrell::Menu_One_cascadeClick() { Load_example(quimbrell::Example::One_link); }
void TQuimbrell::Menu_Two_cascadeClick() { Load_example(quimbrell::Example::Two_links); }
void TQuimbrell::Menu_Three_cascadesClick() { Load_example(quimbrell::Example::Three_links); }

// The report gets the field texts and the label texts as they stand, including the zeros when no
// result is displayed.
void TQuimbrell::Menu_SaveClick() { save_command_.Run(this, Field_texts(), Result_texts()); }

void TQuimbrell::Menu_ExitClick() {
    // May_leave_design may ask to save. A cancelled question or a failed save keeps the
    // application running.
    if (May_leave_design()) QCoreApplication::quit();
}

void TQuimbrell::Menu_File_of_the_informationClick() { quimbrell::Open_help_file(platform_, this); }
void TQuimbrell::Menu_To_visit_a_siteClick() { quimbrell::Visit_site(platform_, this); }
void TQuimbrell::Menu_To_visit_a_forumClick() { quimbrell::Visit_forum(platform_, this); }

void TQuimbrell::Menu_About_the_programClick() {
    // The dialog lives on the stack: exec blocks until it closes, and the dialog is destroyed on
    // return.
    TAbout_program about(platform_, this);
    about.exec();
}

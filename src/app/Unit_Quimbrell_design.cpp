// SPDX-License-Identifier: MIT
// The design files in the main window: opening and saving them, the recent
// designs, the modified mark in the title and the save question, a file
// dropped on the window, and the design sheet.
#include "app/Unit_Quimbrell.h"

#include "app/analysis_window_loader.h"
#include "app/application_shell.h"
#include "build_info.h"
#include "app/design_commands.h"
#include "app/platform.h"

#include <QCloseEvent>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <cstring>

using quimbrell::Design_state;
namespace design_file = quimbrell::design_file;

namespace {

// Passed to Design_bytes as the writer's name, with the version joined in at compile time.
const char Written_by[] = "quimbrell " QUIMBRELL_VERSION;

// encodeName gives the path in the file system's encoding. The explicit byte count makes the
// string take every byte.
std::string Native_path(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    return std::string(native.constData(), static_cast<std::size_t>(native.size()));
}

}  // namespace

void TQuimbrell::Build_design_commands() {
    // design_ exists only from here on, and Design_changed checks it, so field changes made during
    // construction do nothing.
    design_ = std::make_unique<Design_state>();
    // A change to the analysis or supply settings updates the modified mark, just as a field edit
    // does.
    analysis_window_->On_settings_changed([this] { Design_changed(); });
    // The list is read when the menu opens, not at start-up.
    connect(Menu_Calculation, &QMenu::aboutToShow, this, [this] { Fill_recent_designs(); });
    // Each dropped path opens as a design, whether it lands on the window or on an input field.
    auto* drops = new quimbrell::File_drop_filter(
        [this](const QString& path) {
            // Out of the drop's own event: the questions and messages are modal.
            QTimer::singleShot(0, this, [this, path] { quimbrell::Run_guarded(platform_, [&] { Open_design(path); }); });
        },
        this);
    setAcceptDrops(true);
    installEventFilter(drops);
    // The filter goes on every field too, so drops on a field reach it as well.
    for (QLineEdit* edit : edits_) edit->installEventFilter(drops);
}

design_file::Design TQuimbrell::Current_design() const {
    // Starting from the loaded file keeps what the window does not edit, such as the name and
    // note. Only the fields, separator, analysis and supply settings are replaced by the current
    // ones.
    design_file::Design design = design_->file;
    design.fields = quimbrell::Utf8_texts(Field_texts());
    design.decimal_separator = platform_.Decimal_separator().toStdString();
    // The analysis settings are canonicalised with the design's separator before Same_content
    // compares them.
    design.analysis = design_file::Canonical_analysis(
        quimbrell::Setting_texts_of(analysis_window_->Analysis_settings()), *design.decimal_separator);
    design.supply =
        quimbrell::Setting_texts_of(quimbrell::Supply_setting_pairs(analysis_window_->Get_supply_settings()));
    return design;
}

void TQuimbrell::Design_changed() {
    // Only a design with a path gets the modified mark. A window never opened from or saved to a
    // file is never marked.
    if (design_ && design_->path) setWindowModified(!Current_design().Same_content(design_->baseline));
}

bool TQuimbrell::May_leave_design() {
    // A window without a design, or with an unchanged one, is left without a question.
    if (!design_->path || !isWindowModified()) return true;
    switch (platform_.Ask_to_save(this, quimbrell::Save_changes_question(*design_->path))) {
        // The design is written back to its own path with no overwrite question. Leaving is
        // allowed only if the write succeeded.
        case quimbrell::Save_choice::Save: return Save_design_to(*design_->path, false);
        case quimbrell::Save_choice::Discard: return true;
        case quimbrell::Save_choice::Cancel: return false;
    }
    // Reached only for a Save_choice outside the three cases, and then it refuses to leave.
    return false;
}

void TQuimbrell::Open_design(const QString& path) {
    if (May_leave_design()) Read_design(path);
}

bool TQuimbrell::Read_design(const QString& path) {
    // The design and the recent list hold the absolute path, while the failure message shows the
    // path as given.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    design_file::Read_outcome read = design_file::Read_design_file(Native_path(absolute));
    if (const auto* failure = std::get_if<design_file::Read_failure>(&read)) {
        platform_.Show_message(this, quimbrell::Open_failed_message(*failure, path));
        return false;
    }
    // For_separator converts the file's numbers to the platform's decimal separator before any
    // field receives them.
    const design_file::Design design =
        design_file::For_separator(std::get<design_file::Design>(read), platform_.Decimal_separator().toStdString());
    // The options first, so that the calculation the fields lead to sees them.
    analysis_window_->Set_analysis_settings(quimbrell::Setting_pairs_of(design.analysis));
    if (!design.supply.empty())
        analysis_window_->Set_supply_settings(
            quimbrell::Supply_settings_from_pairs(quimbrell::Setting_pairs_of(design.supply)));
    // As a user would type them: each changed field hides the results.
    for (std::size_t i = 0; i < design.fields.size(); ++i) edits_[i]->setText(quimbrell::From_utf8(design.fields[i]));
    design_->file = design;
    design_->path = absolute;
    // The baseline is taken from what the window holds once the fields are set, so nothing counts
    // as changed until the user edits.
    design_->baseline = Current_design();
    setWindowTitle(quimbrell::Design_window_title(absolute));
    setWindowModified(false);
    quimbrell::Remember_design(absolute);
    // The design opens with its results calculated, as if Calculate had been chosen.
    Quimbrell_Image1Click();
    return true;
}

bool TQuimbrell::Save_design_to(const QString& path, bool ask_overwrite) {
    design_file::Design design = Current_design();
    // The bytes are built before writing and kept as read_document, so the remembered design
    // matches what reached the disk.
    const std::string bytes = design_file::Design_bytes(design, Written_by);
    if (!quimbrell::Write_with_messages(platform_, this, path, bytes, ask_overwrite)) return false;
    design.read_document = bytes;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // The baseline is copied before design is moved into file.
    design_->baseline = design;
    design_->file = std::move(design);
    design_->path = absolute;
    setWindowTitle(quimbrell::Design_window_title(absolute));
    setWindowModified(false);
    quimbrell::Remember_design(absolute);
    return true;
}

void TQuimbrell::Menu_Open_designClick() {
    if (!May_leave_design()) return;
    // The open dialog starts in the current design's folder. With no design, the empty string
    // leaves the start to the platform.
    const QString start = design_->path ? QFileInfo(*design_->path).absolutePath() : QString();
    if (const std::optional<QString> chosen = platform_.Choose_open_path(this, quimbrell::Design_open_request(start)))
        Read_design(*chosen);
}

void TQuimbrell::Menu_Save_designClick() {
    // Saving always asks for a path, offering the current one or a default name. An existing file
    // is overwritten only after a question.
    const QString offered = design_->path ? *design_->path : QStringLiteral("Расчёт.quimbrell");
    if (const std::optional<QString> chosen = platform_.Choose_save_path(this, quimbrell::Design_save_request(offered)))
        Save_design_to(*chosen, true);
}

void TQuimbrell::Fill_recent_designs() {
    Menu_Recent_designs->clear();
    const QStringList recent = quimbrell::Recent_designs();
    for (qsizetype i = 0; i < recent.size(); ++i) {
        const QString& path = recent[i];
        QString name = QFileInfo(path).fileName();
        // An ampersand in a name is doubled, so it is shown rather than taken as a mnemonic. The
        // leading "&1", "&2" and so on make the digit the mnemonic.
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = Menu_Recent_designs->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        item->setObjectName(QStringLiteral("Menu_Recent_design%1").arg(i + 1));
        item->setStatusTip(path);
        // The path is captured by value, so each item keeps its own path after the list is gone.
        connect(item, &QAction::triggered, this,
                [this, path] { quimbrell::Run_guarded(platform_, [&] { Open_design(path); }); });
    }
    // With no recent designs the submenu is disabled instead of left empty.
    Menu_Recent_designs->setEnabled(!recent.isEmpty());
}

void TQuimbrell::closeEvent(QCloseEvent* event) {
    if (!May_leave_design()) {
        // Ignoring the event keeps the window open when the user cancels or the save fails.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

quimbrell::Sheet_request TQuimbrell::Sheet_request() const {
    quimbrell::Sheet_request request;
    const design_file::Design& file = design_->file;
    request.title = file.name ? quimbrell::From_utf8(*file.name) : QStringLiteral("Расчёт сглаживающего фильтра");
    if (design_->path) request.file_name = QFileInfo(*design_->path).fileName();
    if (file.note) request.note = quimbrell::From_utf8(*file.note);
    request.date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    request.version = QStringLiteral("Quimbrell " QUIMBRELL_VERSION);
    request.schematic_picture = QStringLiteral(":/pictures/schematic.svg");
    request.field_texts = Field_texts();
    request.decimal_separator = platform_.Decimal_separator();
    Sheet_rows(request.inputs, request.results);
    // results are empty when no results are on display. The sheet then carries the message
    // Calculate gives for the fields, or the prompt to press F9 when it gives results.
    if (request.results.empty()) {
        // What Calculate said, said again: the results are not on display.
        const std::array<std::string, 7> utf8 = quimbrell::Utf8_texts(request.field_texts);
        quimbrell::Input_texts texts;
        for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = utf8[i];
        const quimbrell::Display_outcome outcome = quimbrell::Calculate(texts, Separator());
        if (const auto* message = std::get_if<quimbrell::Message>(&outcome))
            request.calculation_message = quimbrell::From_utf8(std::string(message->text));
        else
            request.calculation_message = QStringLiteral("нажмите F9");
    }
    request.analysis_settings = analysis_window_->Analysis_settings();
    // The supply where the design file holds one (the window saves the tab's settings with every design).
    if (!file.supply.empty()) request.supply_settings = quimbrell::Supply_setting_pairs(analysis_window_->Get_supply_settings());
    return request;
}

void TQuimbrell::Menu_Design_sheetClick() {
    // completeBaseName drops only the last suffix, so "Фильтр.v2.quimbrell" offers
    // "Фильтр.v2.pdf".
    const QString offered = design_->path ? QFileInfo(*design_->path).completeBaseName() + QStringLiteral(".pdf")
                                          : QStringLiteral("Лист расчёта.pdf");
    const std::optional<QString> chosen = platform_.Choose_save_path(this, quimbrell::Sheet_save_request(offered));
    // The path is chosen before the sheet is built, so cancelling costs no rendering.
    if (!chosen) return;
    const std::variant<QByteArray, QString> sheet = analysis_window_->Design_sheet(Sheet_request());
    if (const auto* failure = std::get_if<QString>(&sheet)) {
        platform_.Show_message(this, *failure);
        return;
    }
    const QByteArray& pdf = std::get<QByteArray>(sheet);
    // The sheet is written like a report, with a question before overwriting.
    quimbrell::Write_with_messages(platform_, this, *chosen, pdf.toStdString(), true);
}

// Returns 0 when the sheet was written, 2 when the design could not be read, and 3 when the sheet
// could not be built or written.
int TQuimbrell::Write_design_sheet(const QString& design_path, const QString& pdf_path) {
    if (!Read_design(design_path)) return 2;
    const std::variant<QByteArray, QString> sheet = analysis_window_->Design_sheet(Sheet_request());
    if (const auto* failure = std::get_if<QString>(&sheet)) {
        platform_.Show_message(this, *failure);
        return 3;
    }
    const QByteArray& pdf = std::get<QByteArray>(sheet);
    // An existing PDF at the path is replaced without a question.
    const quimbrell::Report_write_result written =
        quimbrell::Write_report(Native_path(pdf_path), std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())),
                                quimbrell::Existing_report::Replace);
    if (written.step != quimbrell::Report_write_step::Done) {
        // The message names the PDF path and the system's error text for written.error.
        platform_.Show_message(this, QStringLiteral("Лист расчёта не записан в «%1»: %2.")
                                         .arg(pdf_path, QString::fromLocal8Bit(std::strerror(written.error))));
        return 3;
    }
    return 0;
}

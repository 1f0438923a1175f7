// SPDX-License-Identifier: MIT
#include "analysis_window/Unit_Filter_analysis.h"

#include "analysis/netlist.h"
#include "analysis_window/design_sheet.h"
#include "analysis_window/links_tab.h"
#include "analysis_window/number_texts.h"
#include "analysis_window/verdict_texts.h"
#include "analysis_window/response_chart.h"
#include "analysis_window/supply_tab.h"
#include "analysis_window/tab_parts.h"
#include "analysis_window/transient_tab.h"
#include "analysis_window/values_tab.h"
#include "analysis_window/verdict_area.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace quimbrell::analysis_window {

namespace {

using analysis::Variant;

// The QSettings key for saveGeometry's bytes. It is read once in the constructor and written by
// Remember_geometry.
const QString Geometry_key = QStringLiteral("Analysis_window/geometry");

// Shown by Inputs_changed through Grey_out. F9 is this window's own shortcut for host_.Calculate,
// after which the window is analysed again and the text goes away.
const QString Out_of_date_text = QStringLiteral("Исходные данные изменены — нажмите F9");

// A new QSettings on each call, always with the same organisation and application names, so every
// geometry read and write reaches one store.
QSettings Settings() { return QSettings(QStringLiteral("Quimbrell"), QStringLiteral("Quimbrell")); }

}  // namespace

// Each child is parented to this window, so Qt deletes it with the window. variant_ is declared
// ahead of transient_ and supply_ in the class, so it already exists when both tabs are given it
// here.
TFilter_analysis::TFilter_analysis(Analysis_host& host)
    : host_(host),
      verdict_(new Verdict_area(this)),
      content_(new QWidget(this)),
      tabs_(new QTabWidget(content_)),
      chart_(new Response_chart(host, this)),
      readout_(new QLabel(this)),
      values_(new Values_tab(this)),
      links_(new Links_tab(this)),
      variant_(Variant_box("Variant",
                           QStringLiteral("Вариант фильтра, который записывается в схему для SPICE и моделируется "
                                          "на вкладке «Переходный процесс»"),
                           this)),
      transient_(new Transient_tab(host, variant_, this)),
      supply_(new Supply_tab(host, variant_, this)),
      save_netlist_(new QPushButton(this)),
      status_bar_(new QStatusBar(this)) {
    setObjectName(QStringLiteral("Filter_analysis"));
    setWindowTitle(QStringLiteral("Анализ фильтра — Quimbrell"));
    setStatusTip(QStringLiteral("Анализ фильтра"));
    // Closing the main window ends the program even while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    content_->setObjectName(QStringLiteral("Analysis_content"));
    tabs_->setObjectName(QStringLiteral("Analysis_tabs"));
    // Alt with the underlined letter opens a tab; no control of the window uses these letters.
    tabs_->addTab(Build_response_tab(), QStringLiteral("&АЧХ"));
    tabs_->addTab(values_, QStringLiteral("&Номиналы"));
    tabs_->addTab(links_, QStringLiteral("&Число звеньев"));
    tabs_->addTab(transient_, QStringLiteral("Пере&ходный процесс"));
    tabs_->addTab(supply_, QStringLiteral("В&ыпрямитель"));
    auto* content_layout = new QVBoxLayout(content_);
    content_layout->setContentsMargins(0, 0, 0, 0);
    content_layout->addWidget(tabs_, 1);
    content_layout->addWidget(Build_netlist_row());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(verdict_);
    layout->addWidget(content_, 1);
    status_bar_->setObjectName(QStringLiteral("Analysis_status_bar"));
    status_bar_->setSizeGripEnabled(false);
    layout->addWidget(status_bar_);
    // Marks this window as showing its own hints; eventFilter below sends them to status_bar_.
    setProperty(Own_hints_property, true);
    // The filter sees events for every object in the application, so eventFilter must pass on
    // everything that is not a hint from this window.
    qApp->installEventFilter(this);  // after the program's hint tracker, so it sees this window's hints first
    Add_commands();

    // The options change only while the window shows an analysis of the fields as calculated.
    connect(values_, &Values_tab::Options_changed, this, [this] {
        // While stale_, the fields differ from analysed_texts_, so analysing now would mix old
        // inputs with new options. The new options then wait for the next F9, but the host still
        // learns of the change.
        if (!stale_) Analyse();
        host_.Settings_changed();
    });
    // A new variant needs no new analysis here. The transient and supply tabs read variant_
    // themselves, so only the host is told.
    connect(variant_, &QComboBox::currentIndexChanged, this, [this] { host_.Settings_changed(); });
    // The count goes into the main window's field and Calculate runs there, which analyses this
    // window again.
    connect(links_, &Links_tab::Apply_requested, this, [this](int links) { host_.Apply_link_count(links); });

    // restoreGeometry fails when nothing is stored yet or the bytes cannot be read. The window
    // then takes 900×620, centred on the available area: on 1920×1040 that is centre (959,519)
    // minus (449,309), a move to (510,210).
    if (!restoreGeometry(Settings().value(Geometry_key).toByteArray())) {
        resize(900, 620);
        if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    }
}

TFilter_analysis::~TFilter_analysis() {
    // A window destroyed while still shown saves its size and place here.
    if (isVisible()) Remember_geometry();
}

QWidget* TFilter_analysis::Build_response_tab() {
    auto* tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("Response_tab"));
    readout_->setObjectName(QStringLiteral("Readout"));
    readout_->setMinimumWidth(100);
    // The Ignored horizontal policy lets a long readout wrap instead of widening the window; the
    // minimum width of 100 keeps some of it visible.
    readout_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    readout_->setWordWrap(true);
    auto* reset = Hinted(new QToolButton(tab), "Reset_zoom",
                         QStringLiteral("Показать весь диапазон частот (так же — двойной щелчок по графику)"));
    reset->setText(QStringLiteral("Исходный масштаб"));
    auto* row = new QHBoxLayout;
    row->addWidget(readout_, 1);
    row->addWidget(reset);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(chart_, 1);
    layout->addLayout(row);
    connect(reset, &QToolButton::clicked, chart_, &Response_chart::Reset_zoom);
    // The chart supplies the readout's whole text; the label shows it as given.
    connect(chart_, &Response_chart::Readout_changed, readout_, &QLabel::setText);
    return tab;
}

QWidget* TFilter_analysis::Build_netlist_row() {
    // The row sits inside content_, so it is disabled together with the tabs whenever the verdict
    // shows a message.
    auto* row = new QWidget(content_);
    Hinted(save_netlist_, "Save_netlist",
           QStringLiteral("Записать выбранный вариант фильтра в файл схемы, который читают ngspice и другие программы "
                          "SPICE"));
    save_netlist_->setText(QStringLiteral("&Сохранить схему для SPICE..."));
    auto* caption = new QLabel(QStringLiteral("&Вариант:"), row);
    // The buddy makes Alt with the caption's letter move focus to the variant box.
    caption->setBuddy(variant_);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(caption);
    layout->addWidget(variant_);
    layout->addWidget(save_netlist_);
    connect(save_netlist_, &QPushButton::clicked, this, [this] { Save_netlist(); });
    return row;
}

// Each command becomes a QAction on this window with WindowShortcut context, so its keys work from
// any control of this window but not from the main window.
void TFilter_analysis::Add_commands() {
    const struct {
        const char* name;
        QList<QKeySequence> keys;
        std::function<void()> run;
    } commands[] = {
        {"Analysis_help", {Qt::Key_F1}, [this] { host_.Open_help(this); }},
        {"Analysis_calculate", {Qt::Key_F9}, [this] { host_.Calculate(); }},
        {"Analysis_close", {Qt::Key_Escape, QKeySequence(Qt::CTRL | Qt::Key_W)}, [this] { close(); }},
        {"Next_tab",
         {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
         [this] { tabs_->setCurrentIndex((tabs_->currentIndex() + 1) % tabs_->count()); }},
        {"Previous_tab",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_Backtab),
          QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
         [this] { tabs_->setCurrentIndex((tabs_->currentIndex() + tabs_->count() - 1) % tabs_->count()); }},
    };
    // Next and previous tabs wrap around. With 5 tabs, next from 4 gives (4+1)%5=0 and previous
    // from 0 gives (0+5−1)%5=4; adding count keeps the modulo operand from going negative.
    for (const auto& command : commands) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(command.name));
        action->setShortcuts(command.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, command.run);
        addAction(action);
    }
}

void TFilter_analysis::Open() {
    // A visible window is already kept in step by Analyse after each Calculate and by
    // Inputs_changed. Only a hidden one is analysed afresh before being shown.
    if (!isVisible()) Analyse();
    show();
    // Clearing the minimized flag restores a minimized window before it is raised and activated.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void TFilter_analysis::Analyse() {
    // Cleared first, because the fields about to be read become the analysed ones.
    stale_ = false;
    separator_ = host_.Decimal_separator();
    // analysed_texts_ keeps the texts behind analysis_, which Show_analysis hands to the
    // simulations.
    const std::array<QString, 7> fields = analysed_texts_ = host_.Field_texts();
    std::array<std::string, 7> utf8;
    Input_texts texts;
    // texts is filled from utf8, whose strings last until Analyse returns.
    for (std::size_t i = 0; i < fields.size(); ++i) texts[i] = utf8[i] = fields[i].toStdString();
    analysis::Analysis_outcome outcome = analysis::Analyse(
        texts, quimbrell::Decimal_separator(separator_.toStdString()), values_->Options());
    // The outcome is either a Message, when the fields cannot be analysed, or an Analysis. The
    // message's bytes are decoded as UTF-8 with their exact length.
    if (const auto* message = std::get_if<Message>(&outcome))
        Show_message(QString::fromUtf8(message->text.data(), static_cast<qsizetype>(message->text.size())));
    else
        Show_analysis(analysis_.emplace(std::move(std::get<analysis::Analysis>(outcome))));
}

void TFilter_analysis::Show_analysis(const analysis::Analysis& a) {
    verdict_->Show(Analysis_verdict(a, separator_));
    chart_->Show(a, separator_);
    chart_->Set_greyed(false);
    values_->Show(a, separator_);
    links_->Show(a, separator_);
    // a.corrected tells the simulations and the variant box whether a corrected variant exists;
    // Offer_corrected_variant offers it in variant_ or not.
    const Simulation_inputs inputs{analysed_texts_, separator_, values_->Options(), a.corrected.has_value()};
    transient_->Show(inputs);
    supply_->Show(inputs, a);
    Offer_corrected_variant(variant_, a.corrected.has_value());
    // Re-enabled last, once every tab shows this analysis.
    content_->setEnabled(true);
}

void TFilter_analysis::Show_message(const QString& message) {
    Grey_out(message);
    // The old plots stay greyed, but the simulations are cleared. Resetting analysis_ makes
    // Save_netlist do nothing until the next analysis.
    transient_->Clear();
    supply_->Clear();
    analysis_.reset();
}

void TFilter_analysis::Inputs_changed() {
    // Repeated edits grey the window only once; Analyse clears stale_ again.
    if (stale_) return;
    stale_ = true;
    Grey_out(Out_of_date_text);
}

Supply_settings TFilter_analysis::Get_supply_settings() { return supply_->Settings(); }

void TFilter_analysis::Set_supply_settings(const Supply_settings& settings) { supply_->Set_settings(settings); }

void TFilter_analysis::Grey_out(const QString& message) {
    verdict_->Show(Message_verdict(message));
    // What was shown before stays, greyed: it belongs to other inputs.
    chart_->Set_greyed(true);
    // Disabling content_ disables every tab, the variant box and the save button together.
    content_->setEnabled(false);
}

// The hints of this window's controls, announced as the pointer enters and
// leaves them, go to its own status bar and no further: the program's
// window leaves alone a window that says it shows its own hints.
bool TFilter_analysis::eventFilter(QObject* watched, QEvent* event) {
    // The isWidgetType check is what allows the static_cast. Only hints from widgets whose
    // top-level window is this one are taken.
    if (event->type() == QEvent::StatusTip && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        status_bar_->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        // Returning true stops the event here, so no other handler sees the hint.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFilter_analysis::Save_netlist() {
    if (!analysis_) return;
    // The variant box's data holds each Variant as an int.
    const auto variant = static_cast<Variant>(variant_->currentData().toInt());
    const std::optional<std::string> netlist = analysis::Netlist(*analysis_, variant);
    // When Netlist gives nothing for the variant, nothing is saved and no message is shown.
    if (!netlist) return;
    const Save_dialog_request request{
        QStringLiteral("Сохранение схемы для SPICE"),
        {QStringLiteral("Схема SPICE (*.cir)")},
        QStringLiteral("cir"),
        netlist_offered_path_,
    };
    // The chosen path is offered the next time; a cancel keeps the previous one, which starts as a
    // bare file name.
    if (const std::optional<QString> chosen = host_.Save_file(this, request, *netlist)) netlist_offered_path_ = *chosen;
}

void TFilter_analysis::hideEvent(QHideEvent* event) {
    // Saved on every hide, minimizing included, so the stored size and place are always the
    // latest.
    Remember_geometry();
    // Closing the window stops its simulation; minimizing it (a hide by the
    // window system) does not.
    if (!event->spontaneous()) {
        transient_->Cancel();
        supply_->Cancel();
    }
    QWidget::hideEvent(event);
}

void TFilter_analysis::Remember_geometry() { Settings().setValue(Geometry_key, saveGeometry()); }

}  // namespace quimbrell::analysis_window

namespace quimbrell::analysis_window {

namespace {

// A number as a design file keeps it: up to 15 digits, the fields' separator.
QString Setting_number(double value, const QString& separator) {
    // Up to 15 significant digits, with '.' swapped for the fields' separator: 0.35 with ","
    // becomes "0,35".
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), separator);
}

QString Range_setting(const analysis::Tolerance_range& range, const QString& separator) {
    // Written as "low:high", for example −20 and 80 give "-20:80". Options_from_settings splits at
    // ':' and needs −100 < low ≤ high ≤ 1000.
    return Setting_number(range.low_pct, separator) + QLatin1Char(':') + Setting_number(range.high_pct, separator);
}

}  // namespace

Setting_pairs TFilter_analysis::Get_analysis_settings() {
    const QString s = host_.Decimal_separator();
    const analysis::Options o = values_->Options();
    const auto variant = static_cast<analysis::Variant>(variant_->currentData().toInt());
    // Every option is written, defaults included, so a saved design keeps them all.
    return {{QStringLiteral("series"), Series_label(o.series)},
            {QStringLiteral("choke-resistance"), Setting_number(o.choke_resistance, s)},
            {QStringLiteral("esr"), Setting_number(o.esr, s)},
            {QStringLiteral("capacitor-tolerance"), Range_setting(o.capacitor_tolerance, s)},
            {QStringLiteral("inductor-tolerance"), Range_setting(o.inductor_tolerance, s)},
            {QStringLiteral("variant"), QString::fromLatin1(analysis::Variant_name(variant))}};
}

void TFilter_analysis::Set_analysis_settings(const Setting_pairs& settings) {
    // The design file's reader has checked the texts; one that cannot be read keeps its default.
    const auto options = Options_from_settings(settings, host_.Decimal_separator());
    // Options_from_settings returns either the options or the key it could not read; on a failure
    // every option takes its default.
    values_->Set_options(std::holds_alternative<analysis::Options>(options) ? std::get<analysis::Options>(options)
                                                                            : analysis::Options{});
    analysis::Variant variant = analysis::Variant::Design;
    // The last "variant" key wins, and a name Variant_named does not know gives Design.
    for (const auto& [key, text] : settings)
        if (key == QLatin1String("variant"))
            variant = analysis::Variant_named(text.toStdString()).value_or(analysis::Variant::Design);
    {
        // The blocker keeps currentIndexChanged from reporting Settings_changed to the host while
        // a design is loaded.
        const QSignalBlocker quiet(variant_);
        // findData returns −1 when the variant is not in the box, and the max turns that into the
        // first entry.
        variant_->setCurrentIndex(std::max(0, variant_->findData(static_cast<int>(variant))));
    }
    // A hidden window is analysed when it is opened, and a stale one on the next F9.
    if (isVisible() && !stale_) Analyse();
}

std::variant<QByteArray, QString> TFilter_analysis::Design_sheet(const Sheet_request& request) {
    // The window the user asked from owns the supply's progress; making a
    // sheet without a window shows none.
    return Design_sheet_pdf(host_, request, QApplication::activeWindow());
}

}  // namespace quimbrell::analysis_window

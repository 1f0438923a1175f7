// SPDX-License-Identifier: MIT
#include "analysis_window/design_sheet.h"

#include "analysis_window/number_texts.h"
#include "analysis_window/response_chart.h"
#include "analysis_window/sheet_supply.h"
#include "analysis_window/supply_chart.h"
#include "analysis_window/supply_texts.h"
#include "analysis_window/values_tab.h"
#include "analysis_window/verdict_texts.h"
#include "core/number_text.h"
#include "supply/rectifier.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace quimbrell::analysis_window {

namespace {

constexpr int Resolution = 600;  // of the writer's coordinates, dots per inch
constexpr double Margin_mm = 15;
// A plot may shrink to this part of its height to stay on its page.
constexpr double Plot_least_scale = 0.75;
// The supply plots' widget, drawn two across the page.
constexpr int Supply_plot_width = 500, Supply_plot_height = 360;
const QColor Ink(0, 0, 0);
const QColor Rule(150, 150, 150);
const QColor Heading_ground(232, 238, 232);
const QColor Met(0, 110, 40);
const QColor Missed(170, 20, 20);

double Px(double mm) { return mm * Resolution / 25.4; }

QFont Font(double points, bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The pages as they are filled from top to bottom, a new one when the next
// block does not fit.
class Sheet_pages {
public:
    explicit Sheet_pages(QPdfWriter& writer) : writer_(writer), painter_(&writer) {
        const QRect page = writer.pageLayout().paintRectPixels(Resolution);
        width_ = page.width();
        height_ = page.height();
    }
    bool Active() const { return painter_.isActive(); }
    QPainter& Painter() { return painter_; }
    double Width() const { return width_; }
    double Y() const { return y_; }
    int Pages() const { return pages_; }
    void Down(double pixels) { y_ += pixels; }
    // Room for `height` on this page, or a new page.
    void Need(double height) {
        if (y_ + height <= height_ || y_ == 0) return;
        writer_.newPage();
        ++pages_;
        y_ = 0;
    }
    // The height for a plot of `height` with `above` over it (its heading)
    // kept on its page: the whole, or down to `least` of it where that is
    // what is left of this page (rather than leave most of the page empty),
    // or the whole on a new page.
    double Fitted(double above, double height, double least = Plot_least_scale) {
        const double left = height_ - y_ - above;
        if (left >= height || y_ == 0) return height;
        if (left >= least * height) return left;
        Need(above + height);
        return height;
    }
    // A text across the width (or the given width at x), wrapped; its height.
    double Text(const QString& text, const QFont& font, double x = 0, double width = -1,
                const QColor& colour = Ink, int flags = Qt::TextWordWrap | Qt::AlignLeft) {
        if (width < 0) width = width_ - x;
        painter_.setFont(font);
        const QRectF bounds = painter_.boundingRect(QRectF(x, y_, width, 1e6), flags, text);
        Need(bounds.height());
        painter_.setPen(colour);
        painter_.drawText(QRectF(x, y_, width, bounds.height()), flags, text);
        return bounds.height();
    }
    void Paragraph(const QString& text, const QFont& font, const QColor& colour = Ink) {
        y_ += Text(text, font, 0, -1, colour) + Px(1.2);
    }
    void Heading(const QString& text) {
        Need(Px(16));
        y_ += Px(2.5);
        const QFont font = Font(11.5, true);
        painter_.setFont(font);
        const double height = QFontMetricsF(font, &writer_).height() + Px(1.6);
        painter_.fillRect(QRectF(0, y_, width_, height), Heading_ground);
        painter_.setPen(Ink);
        painter_.drawText(QRectF(Px(1.5), y_, width_ - Px(3), height), Qt::AlignVCenter | Qt::AlignLeft, text);
        y_ += height + Px(1.5);
    }
    // A table: the widths as fractions of the whole; a row of one cell is a
    // heading across it; the first row is the header when `header`.
    // With `pairs`, the cells go (caption, value, caption, value…), captions
    // to the left; otherwise only the first cell is.
    void Table(const std::vector<QStringList>& rows, const std::vector<double>& widths, bool header, double x = 0,
               double width = -1, bool pairs = false) {
        if (width < 0) width = width_ - x;
        const QFont plain = Font(8.5), bold = Font(8.5, true);
        const double pad = Px(0.9);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const QStringList& cells = rows[r];
            const bool strong = (header && r == 0) || cells.size() == 1;
            painter_.setFont(strong ? bold : plain);
            // The row's height: its tallest cell.
            double height = 0;
            std::vector<QRectF> boxes;
            double left = x;
            for (int c = 0; c < cells.size(); ++c) {
                const double cell_width =
                    cells.size() == 1 ? width : width * widths[std::min<std::size_t>(c, widths.size() - 1)];
                const double span = c + 1 == cells.size() && cells.size() > 1
                                        ? x + width - left  // the last cell takes what is left
                                        : cell_width;
                boxes.emplace_back(left, 0, span, 0);
                const QRectF text = painter_.boundingRect(QRectF(0, 0, span - 2 * pad, 1e6),
                                                          Qt::TextWordWrap, cells[c]);
                height = std::max(height, text.height() + 2 * pad);
                left += span;
            }
            Need(height);
            if (cells.size() == 1) painter_.fillRect(QRectF(x, y_, width, height), Heading_ground);
            painter_.setPen(QPen(Rule, Px(0.15)));
            painter_.drawLine(QPointF(x, y_ + height), QPointF(x + width, y_ + height));
            if (r == 0) painter_.drawLine(QPointF(x, y_), QPointF(x + width, y_));
            painter_.setPen(Ink);
            for (int c = 0; c < cells.size(); ++c) {
                const QRectF box(boxes[c].left() + pad, y_ + pad, boxes[c].width() - 2 * pad, height - 2 * pad);
                const bool caption = pairs ? c % 2 == 0 : c == 0;
                painter_.drawText(box, Qt::TextWordWrap | (caption ? Qt::AlignLeft : Qt::AlignRight), cells[c]);
            }
            y_ += height;
        }
        y_ += Px(2);
    }
    // A vector picture at its aspect across the given width.
    void Picture(QSvgRenderer& picture, double width, double x = 0) {
        const QSizeF size = picture.defaultSize();
        if (size.isEmpty()) return;
        const double height = width * size.height() / size.width();
        Need(height);
        picture.render(&painter_, QRectF(x, y_, width, height));
        y_ += height + Px(2);
    }

private:
    QPdfWriter& writer_;
    QPainter painter_;
    double width_ = 0, height_ = 0;
    double y_ = 0;
    int pages_ = 1;
};

std::optional<double> Number(const QString& text, const QString& separator) {
    const auto value = Parse_number_text(text.toStdString(), Decimal_separator(separator.toStdString()));
    if (!value || !std::isfinite(static_cast<double>(*value))) return std::nullopt;
    return static_cast<double>(*value);
}

QString Tolerance_text(const analysis::Tolerance_range& range, const QString& s) {
    QString text = Number_text(range.low_pct, 3, s) + QStringLiteral(" … +") + Number_text(range.high_pct, 3, s);
    return text.replace(QStringLiteral("+-"), QString(QChar(0x2212))).replace(QLatin1Char('-'), QChar(0x2212));
}

// The values table as the tab "Номиналы" shows it.
std::vector<QStringList> Values_rows(const analysis::Analysis& a, const QString& separator) {
    Values_tab tab;
    tab.Show(a, separator);
    std::vector<QStringList> rows;
    for (const QString& line : tab.Table_text().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        rows.push_back(line.split(QLatin1Char('\t')));
    return rows;
}

// The response plot as the tab "АЧХ" draws it, drawn by the chart itself
// into the page: lines, grid and labels stay vector paths and text.
void Response_plot(Sheet_pages& pages, Analysis_host& host, const analysis::Analysis& a, const QString& separator) {
    Response_chart chart(host);
    chart.setAttribute(Qt::WA_DontShowOnScreen);
    chart.resize(860, 470);
    chart.show();
    chart.Show(a, separator);
    QCoreApplication::processEvents();
    const QRect source = chart.viewport()->rect();
    // The heading stays with its plot, shrunk a little (at its aspect, in
    // the middle) where that keeps it on the page.
    const double height = pages.Fitted(Px(12), pages.Width() * source.height() / source.width());
    const double width = height * source.width() / source.height();
    pages.Heading(QStringLiteral("Частотная характеристика (АЧХ)"));
    chart.render(&pages.Painter(), QRectF((pages.Width() - width) / 2, pages.Y(), width, height), source);
    pages.Down(height + Px(2));
    chart.hide();
}

void Title_block(Sheet_pages& pages, const Sheet_request& r) {
    pages.Paragraph(r.title, Font(17, true));
    QStringList line;
    if (!r.file_name.isEmpty()) line << QStringLiteral("Файл: ") + r.file_name;
    line << QStringLiteral("Дата: ") + r.date << r.version;
    pages.Paragraph(line.join(QStringLiteral("   ·   ")), Font(9), QColor(70, 70, 70));
    if (!r.note.isEmpty()) pages.Paragraph(r.note, Font(9.5));
    pages.Down(Px(1));
}

void Inputs_and_results(Sheet_pages& pages, const Sheet_request& r) {
    const double gap = Px(6);
    const double half = (pages.Width() - gap) / 2;
    std::vector<QStringList> inputs = {{QStringLiteral("Исходные данные")}};
    for (const Sheet_row& row : r.inputs) inputs.push_back({row.caption, row.value});
    std::vector<QStringList> results = {{QStringLiteral("Результаты расчёта")}};
    for (const Sheet_row& row : r.results) results.push_back({row.caption, row.value});
    if (r.results.empty()) results.push_back({QStringLiteral("Расчёт не выполнен: ") + r.calculation_message});
    const double top = pages.Y();
    pages.Need(Px(40));
    const double start = pages.Y();
    pages.Table(inputs, {0.78, 0.22}, false, 0, half);
    const double left_end = pages.Y();
    pages.Down(start - pages.Y());
    pages.Table(results, {0.78, 0.22}, false, half + gap, half);
    pages.Down(std::max(left_end, pages.Y()) - pages.Y());
    (void)top;
}

void Verdict_block(Sheet_pages& pages, const Verdict& verdict) {
    pages.Heading(QStringLiteral("Заключение анализа"));
    const QColor colour = verdict.kind == Verdict_kind::Meets    ? Met
                          : verdict.kind == Verdict_kind::Misses ? Missed
                                                                 : Ink;
    for (int i = 0; i < verdict.lines.size(); ++i)
        pages.Paragraph(verdict.lines[i], Font(9.5, i == 0), i == 0 ? colour : Ink);
}

// The supply's settings as simulated, two to a row.
std::vector<QStringList> Supply_setting_rows(const Setting_pairs& settings) {
    static const std::pair<const char*, const char*> captions[] = {
        {"rectifier", "Выпрямитель"},
        {"secondary-voltage", "Обмотка (действующее), В"},
        {"mains-frequency", "Частота сети, Гц"},
        {"winding-resistance", "Сопротивление обмотки, Ом"},
        {"leakage-inductance", "Индуктивность рассеяния, Гн"},
        {"reservoir-capacitance", "Накопительный конденсатор, Ф"},
        {"diode", "Диоды"},
        {"diode-model", "Модель диода"},
    };
    QStringList cells;
    for (const auto& [key, text] : Simulated_supply_settings(settings)) {
        QString caption = key, value = text;
        for (const auto& [name, russian] : captions)
            if (key == QLatin1String(name)) caption = QString::fromUtf8(russian);
        if (key == QLatin1String("rectifier"))
            if (const auto type = supply::Rectifier_named(text.toStdString())) value = Rectifier_caption(*type);
        if (text == QLatin1String("auto")) value = QStringLiteral("подбирается");
        if (text == QLatin1String("silicon")) value = QStringLiteral("кремниевые");
        if (text == QLatin1String("schottky")) value = QStringLiteral("Шоттки");
        cells << caption << value;
    }
    std::vector<QStringList> rows;
    for (qsizetype i = 0; i < cells.size(); i += 4) rows.push_back(cells.mid(i, 4));
    if (rows.size() > 1 && rows.back().size() < 4) rows.back() << QString() << QString();
    return rows;
}

// The supply plot over one span, drawn by the tab's own chart into the box.
void Supply_plot(Sheet_pages& pages, const Supply_answer& answer, Supply_chart::Span span, const QString& separator,
                 const QRectF& box) {
    Supply_chart chart;
    chart.setAttribute(Qt::WA_DontShowOnScreen);
    chart.resize(Supply_plot_width, Supply_plot_height);
    chart.show();
    chart.Show(answer, separator);
    chart.Set_span(span);
    QCoreApplication::processEvents();
    chart.render(&pages.Painter(), box, chart.viewport()->rect());
    chart.hide();
}

// The figures two to a row where both values are short, a long one alone
// (its value across the rest of the row).
std::vector<QStringList> Figure_rows(const std::vector<Supply_row>& rows) {
    constexpr qsizetype Short_value = 22;  // characters: what a quarter of the width holds
    std::vector<QStringList> packed;
    bool open = false;  // the last row holds one short figure
    for (const Supply_row& row : rows) {
        const bool short_value = row.value.size() <= Short_value;
        if (short_value && open) {
            packed.back() << row.caption << row.value;
            open = false;
        } else {
            packed.push_back({row.caption, row.value});
            open = short_value;
        }
    }
    return packed;
}

// The supply where the design holds one: its settings, the figures of its
// simulation and how they meet the design; or the settings and why there
// are no figures.
void Supply_tables(Sheet_pages& pages, const Sheet_request& r, const std::variant<Supply_answer, QString>& simulated,
                   const Design_targets& targets) {
    const QString& s = r.decimal_separator;
    const std::vector<QStringList> settings = Supply_setting_rows(r.supply_settings);
    // The heading stays with its settings.
    pages.Need(Px(14) + Px(5.5) * static_cast<double>(settings.size()));
    pages.Heading(QStringLiteral("Источник питания"));
    const std::vector<double> pairs = {0.31, 0.19, 0.31, 0.19};
    pages.Table(settings, pairs, false, 0, -1, true);
    const auto* answer = std::get_if<Supply_answer>(&simulated);
    if (!answer) {
        pages.Paragraph(std::get<QString>(simulated), Font(9.5), Missed);
        return;
    }
    pages.Table(Figure_rows(Supply_rows(*answer, s)), pairs, false, 0, -1, true);
    const QString agreement = Agreement_text(*answer, targets, s);
    pages.Paragraph(agreement, Font(9.5, true),
                    agreement.startsWith(QStringLiteral("Соответствует")) ? Met : Missed);
}

// The simulated supply over the switch-on and the steady state: two plots
// across the page under their heading and captions, shrunk a little where
// that keeps them on the page.
void Supply_plots(Sheet_pages& pages, const Supply_answer& answer, const QString& s) {
    const double gap = Px(5);
    const double caption_height = Px(5);
    const double height = pages.Fitted(Px(12) + caption_height,
                                       (pages.Width() - gap) / 2 * Supply_plot_height / Supply_plot_width);
    const double width = height * Supply_plot_width / Supply_plot_height;
    pages.Heading(QStringLiteral("Источник: включение и установившийся режим"));
    const QFont font = Font(8.5);
    const double right = pages.Width() - width;
    pages.Text(QStringLiteral("Включение"), font, 0, width);
    pages.Text(QStringLiteral("Последние два периода сети"), font, right, width);
    pages.Down(caption_height);
    Supply_plot(pages, answer, Supply_chart::Span::Switch_on, s, QRectF(0, pages.Y(), width, height));
    Supply_plot(pages, answer, Supply_chart::Span::Steady, s, QRectF(right, pages.Y(), width, height));
    pages.Down(height + Px(2));
}

QString Options_text(const analysis::Options& o, const QString& s) {
    return QStringLiteral("Параметры анализа: ряд %1; сопротивление каждого дросселя %2 Ом; ESR каждого "
                          "конденсатора %3 Ом; допуск ёмкости %4 %; допуск индуктивности %5 %.")
        .arg(Series_label(o.series), Number_text(o.choke_resistance, 4, s), Number_text(o.esr, 4, s),
             Tolerance_text(o.capacitor_tolerance, s), Tolerance_text(o.inductor_tolerance, s));
}

}  // namespace

std::variant<analysis::Options, QString> Options_from_settings(const Setting_pairs& settings,
                                                               const QString& separator) {
    analysis::Options options;
    if (const QString series = Setting_text(settings, "series"); !series.isEmpty()) {
        const auto named = analysis::Series_named(series.toStdString());
        if (!named) return QStringLiteral("series");
        options.series = *named;
    }
    for (const auto& [key, member] : {std::pair{"choke-resistance", &analysis::Options::choke_resistance},
                                      std::pair{"esr", &analysis::Options::esr}}) {
        const QString text = Setting_text(settings, key);
        if (text.isEmpty()) continue;
        const auto value = Number(text, separator);
        if (!value || *value < 0) return QString::fromLatin1(key);
        options.*member = *value;
    }
    for (const auto& [key, member] :
         {std::pair{"capacitor-tolerance", &analysis::Options::capacitor_tolerance},
          std::pair{"inductor-tolerance", &analysis::Options::inductor_tolerance}}) {
        const QString text = Setting_text(settings, key);
        if (text.isEmpty()) continue;
        const auto low = Number(text.section(QLatin1Char(':'), 0, 0), separator);
        const auto high = Number(text.section(QLatin1Char(':'), 1), separator);
        if (!text.contains(QLatin1Char(':')) || !low || !high || !(*low > -100 && *low <= *high && *high <= 1000))
            return QString::fromLatin1(key);
        options.*member = {*low, *high};
    }
    return options;
}

std::variant<QByteArray, QString> Design_sheet_pdf(Analysis_host& host, const Sheet_request& r,
                                                   QWidget* progress_owner) {
    const QString& s = r.decimal_separator;
    const auto options = Options_from_settings(r.analysis_settings, s);
    if (const auto* key = std::get_if<QString>(&options))
        return QStringLiteral("Лист расчёта не записан: параметр анализа «%1» задан неверно.").arg(*key);
    std::array<std::string, 7> utf8;
    Input_texts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = utf8[i] = r.field_texts[i].toStdString();
    const analysis::Analysis_outcome outcome =
        analysis::Analyse(texts, Decimal_separator(s.toStdString()), std::get<analysis::Options>(options));
    const auto* a = std::get_if<analysis::Analysis>(&outcome);
    // The supply is simulated first: the sheet's painter holds no page while
    // the child runs (and the progress dialog may show).
    std::variant<Supply_answer, QString> supply = QStringLiteral("Моделирование источника не выполнено: фильтр не рассчитан.");
    if (a && !r.supply_settings.empty()) supply = Simulate_sheet_supply(host.Calculator_program(), r, progress_owner);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(Resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(Margin_mm, Margin_mm, Margin_mm, Margin_mm), QPageLayout::Millimeter));
    writer.setTitle(r.title);
    writer.setCreator(r.version);
    Sheet_pages pages(writer);
    if (!pages.Active()) return QStringLiteral("Лист расчёта не составлен: PDF не удалось начать.");

    Title_block(pages, r);
    QSvgRenderer schematic(r.schematic_picture);
    pages.Picture(schematic, pages.Width() * 0.9, pages.Width() * 0.05);
    Inputs_and_results(pages, r);

    if (!a) {
        const auto& message = std::get<Message>(outcome).text;
        Verdict_block(pages, Message_verdict(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()))));
    } else {
        const Verdict verdict = Analysis_verdict(*a, s);
        Verdict_block(pages, verdict);
        pages.Paragraph(Options_text(a->options, s), Font(8.5), QColor(70, 70, 70));
        pages.Heading(QStringLiteral("Номиналы, нагрузка на детали и их номиналы"));
        pages.Table(Values_rows(*a, s), {0.46, 0.18, 0.18, 0.18}, true);
        if (!verdict.warnings.empty()) {
            pages.Heading(QStringLiteral("Предупреждения"));
            for (const Verdict_warning& warning : verdict.warnings)
                pages.Paragraph(QStringLiteral("• ") + warning.text, Font(9.5));
        }
    }
    // The tables first, then the plots: the tables flow from page to page,
    // the plots keep whole.
    if (!r.supply_settings.empty()) Supply_tables(pages, r, supply, a ? Design_targets_of(*a) : Design_targets{});
    if (a) Response_plot(pages, host, *a, s);
    if (const auto* answer = std::get_if<Supply_answer>(&supply)) Supply_plots(pages, *answer, s);
    if (!pages.Painter().end()) return QStringLiteral("Лист расчёта не составлен: PDF не удалось закончить.");
    return bytes;
}

}  // namespace quimbrell::analysis_window

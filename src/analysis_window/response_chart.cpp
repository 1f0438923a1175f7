// SPDX-License-Identifier: MIT
#include "analysis_window/response_chart.h"

#include "analysis/peaks.h"
#include "analysis_window/analysis_window_interface.h"
#include "analysis_window/number_texts.h"
#include "analysis_window/tab_parts.h"
#include "analysis_window/verdict_texts.h"

#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QContextMenuEvent>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QLogValueAxis>
#include <QMenu>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace quimbrell::analysis_window {

namespace {

using analysis::Variant;

// The curves take their variants from this array by index, so curves_[i] is always Variants[i],
// and curves_[0] is the design curve that Show_readout and wheelEvent use to map positions to
// values.
constexpr Variant Variants[4] = {Variant::Design, Variant::Corrected, Variant::Standard, Variant::Damped};

// Emitted as the readout whenever the pointer is over the view but outside the plot area, and on
// leaving the view, while a result is shown and the view is enabled.
const QString Readout_hint = QStringLiteral(
    "Под указателем — частота и коэффициент передачи. Колесо мыши, рамка или «+» и «−» — крупнее, "
    "стрелки — сдвиг, двойной щелчок или Home — исходный масштаб, правая кнопка — сохранить график.");

// Only the design's curve is drawn wide: a one-pixel line is drawn directly,
// a wider or dashed one is stroked first, which costs the most in a repaint.
QPen Curve_pen(Variant variant) {
    switch (variant) {
        case Variant::Design: return QPen(QColor(0xd0, 0x18, 0x18), 2);
        case Variant::Corrected: return QPen(QColor(0x1f, 0x5f, 0xd0), 1);
        case Variant::Standard: return QPen(QColor(0x17, 0x8a, 0x2a), 1);
        case Variant::Damped: return QPen(QColor(0x8a, 0x3c, 0xc8), 1);
    }
    // Reached only for a value outside the four enumerators; it gives a default pen.
    return {};
}

double Target_db(const analysis::Analysis& a) {
    // The target gain is the ratio of output to input ripple, taken as a voltage ratio in
    // decibels. Both are converted to double before the division, so the quotient is never an
    // integer one. For example, 0.05 out of 5 gives 20·log10(0.01) = −40 dB.
    return 20 * std::log10(double(a.filter.Inputs.Ripple_out) / double(a.filter.Inputs.Ripple_in));
}

}  // namespace

// The grid of the plot: a line at every decade of the frequency and its
// multiples 2..9, darker at the labelled frequencies and at every labelled
// gain. Drawn here rather than by the axes, without antialiasing: straight
// lines on whole pixels need none, and the axes' antialiased lines cost more
// than the curves in a repaint.
class Plot_grid : public QGraphicsItem {
public:
    // The item is parented to the chart, so the chart's scene owns it. Paint reads both axes'
    // ranges on every call, and only the plot area and the labelled values are copied in Refresh.
    Plot_grid(QChart* chart, QLogValueAxis* frequency_axis, QCategoryAxis* gain_axis)
        : QGraphicsItem(chart), chart_(chart), frequency_axis_(frequency_axis), gain_axis_(gain_axis) {
        setZValue(2);  // over the plot area's background, under the axes and the curves
    }
    // After the plot area, a range or the labelled values changed.
    void Refresh(std::vector<double> frequencies, QList<double> gains) {
        // boundingRect returns area_, so the scene must be told before area_ changes. Otherwise it
        // keeps indexing and repainting the old rectangle.
        prepareGeometryChange();
        area_ = chart_->plotArea();
        frequencies_ = std::move(frequencies);
        gains_ = std::move(gains);
        update();
    }
    QRectF boundingRect() const override { return area_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        const double low = frequency_axis_->min(), high = frequency_axis_->max();
        const double bottom = gain_axis_->min(), top = gain_axis_->max();
        // A logarithmic axis needs a positive low end. A zero frequency or gain span would divide
        // by zero in the mappings below.
        if (area_.isEmpty() || !(low > 0 && high > low && top > bottom)) return;
        painter->setRenderHint(QPainter::Antialiasing, false);
        // The lines are drawn as 1-pixel filled rectangles on the aligned rectangle, which puts
        // them on whole pixels.
        const QRect pixels = area_.toAlignedRect();
        const double log_low = std::log10(low), log_span = std::log10(high) - log_low;
        const QColor minor(0xec, 0xec, 0xec), major(0xcc, 0xcc, 0xcc);
        const auto vertical = [&](double frequency, const QColor& colour) {
            if (frequency < low || frequency > high) return;
            // The position is linear in log10 of the frequency. For example, with the axis at
            // 10..1000 Hz and a plot 600 px wide, 100 Hz lies at (2 − 1)/2·600 = 300 px from the
            // left. Truncation to int keeps the line on a whole pixel.
            const int x = static_cast<int>(area_.left() + (std::log10(frequency) - log_low) / log_span * area_.width());
            painter->fillRect(QRect(x, pixels.top(), 1, pixels.height()), colour);
        };
        // The decades start at the power of ten at or below the low end: for low = 35 Hz they
        // start at 10. There, 20 and 30 fall below the axis and are skipped by the range check in
        // vertical.
        for (double decade = std::pow(10.0, std::floor(log_low)); decade <= high; decade *= 10)
            for (int multiple = 2; multiple <= 9; ++multiple) vertical(decade * multiple, minor);
        // The labelled frequencies are painted after the minor lines, so a tick such as 200 Hz,
        // which is also a multiple of its decade, ends up in the darker colour.
        for (const double frequency : frequencies_) vertical(frequency, major);
        // Every decade line is dark, whether or not it carries a label.
        for (double decade = std::pow(10.0, std::floor(log_low)); decade <= high; decade *= 10) vertical(decade, major);
        for (const double gain : gains_) {
            if (gain < bottom || gain > top) continue;
            // A gain equal to the axis minimum lands on the bottom edge of the plot and the
            // maximum on its top edge, since y grows downwards.
            const int y = static_cast<int>(area_.bottom() - (gain - bottom) / (top - bottom) * area_.height());
            painter->fillRect(QRect(pixels.left(), y, pixels.width(), 1), major);
        }
    }

private:
    QChart* chart_;
    QLogValueAxis* frequency_axis_;
    QCategoryAxis* gain_axis_;
    // The plot area as of the last Refresh. It is also the item's bounding rectangle, so nothing
    // is painted outside it.
    QRectF area_;
    // The frequencies that Place_labels labels, drawn as dark vertical lines.
    std::vector<double> frequencies_;
    // The gains the gain axis labels, from Label_axis, drawn as dark horizontal lines.
    QList<double> gains_;
};

// The ticks are tried coarse to fine: decades only, then 1, 2 and 5 times each decade. The first
// set with at least three ticks is taken, and step stays 0 for it. For example, 20..20000 Hz gives
// 100, 1000 and 10000, while 100..500 Hz gives 100, 200 and 500. Only when neither set reaches
// three (100..150 Hz) does the function fall back to linear ticks. A nonzero step then tells the
// caller to format them with Tick_text.
std::vector<double> Frequency_ticks(double low, double high, double* step) {
    if (step) *step = 0;
    std::vector<double> ticks;
    if (!(low > 0 && high > low)) return ticks;
    const auto within = [low, high](double frequency) {
        // The relative tolerance keeps a tick that equals a bound up to rounding, such as a range
        // end computed as 999.9999999 against the tick 1000.
        return frequency >= low * (1 - 1e-9) && frequency <= high * (1 + 1e-9);
    };
    // The exponents run from the decade at or below low to the one at or above high. within then
    // drops the ends that overshoot.
    const int first = static_cast<int>(std::floor(std::log10(low))),
              last = static_cast<int>(std::ceil(std::log10(high)));
    for (const std::initializer_list<double> multiples : {std::initializer_list<double>{1}, {1, 2, 5}}) {
        ticks.clear();
        for (int exponent = first; exponent <= last; ++exponent)
            for (const double multiple : multiples)
                if (const double frequency = multiple * std::pow(10.0, exponent); within(frequency))
                    ticks.push_back(frequency);
        if (ticks.size() >= 3) return ticks;
    }
    double linear_step = 0;
    const QList<double> linear = Linear_ticks(low, high, 3, &linear_step);
    if (step) *step = linear_step;
    return std::vector<double>(linear.begin(), linear.end());
}

// The result splits a polyline into the pieces that lie inside r. Consecutive segments stay in one
// piece as long as each clipped segment starts where the last one ended. A segment that leaves the
// rectangle ends its piece. Pieces of fewer than two points are dropped, so a line of fewer than
// two points gives none.
std::vector<QPolygonF> Clipped_polyline(const QPolygonF& line, const QRectF& r) {
    std::vector<QPolygonF> pieces;
    QPolygonF piece;
    const auto close_piece = [&] {
        if (piece.size() >= 2) pieces.push_back(piece);
        piece.clear();
    };
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        // Liang–Barsky: the part t0..t1 of the segment a→b lies inside.
        const QPointF a = line[i], b = line[i + 1], d = b - a;
        double t0 = 0, t1 = 1;
        bool inside = true;
        // Each pair is (p, q) for one edge, in the order left, right, top, bottom. p is the
        // segment's movement across that edge's normal, and q is how far a lies inside that edge.
        for (const auto& [p, q] : {std::pair(-d.x(), a.x() - r.left()), std::pair(d.x(), r.right() - a.x()),
                                   std::pair(-d.y(), a.y() - r.top()), std::pair(d.y(), r.bottom() - a.y())}) {
            // A segment parallel to an edge is either wholly inside that edge (q ≥ 0) or wholly
            // outside it.
            if (p == 0) {
                if (q < 0) inside = false;
                continue;
            }
            const double t = q / p;
            // A negative p means the segment enters through this edge, which raises the start. A
            // positive p means it leaves, which lowers the end. For example, with r spanning x =
            // 0..10, a = (−5, 5) and b = (5, 5): the left edge gives t = −5/−10 = 0.5, so the kept
            // part runs from (0, 5) to b.
            if (p < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
        if (!inside || t0 > t1) {
            close_piece();
            continue;
        }
        const QPointF from = a + t0 * d, to = a + t1 * d;
        // A clipped start that differs from the piece's last point means the line re-entered after
        // a gap, so a new piece begins.
        if (piece.isEmpty() || piece.last() != from) {
            close_piece();
            piece << from;
        }
        piece << to;
        // The segment was cut short at its end, so the next inside part cannot join this piece.
        if (t1 < 1) close_piece();
    }
    close_piece();
    return pieces;
}

// These are the names in the legend and in the readout. Only the standard-values curve carries its
// series label.
QString Variant_title(Variant variant, analysis::Series series) {
    switch (variant) {
        case Variant::Design: return QStringLiteral("Расчёт");
        case Variant::Corrected: return QStringLiteral("Увеличенная ёмкость");
        case Variant::Standard: return QStringLiteral("Стандартные (%1)").arg(Series_label(series));
        case Variant::Damped: return QStringLiteral("С демпфированием");
    }
    return {};
}

// The frequencies come from Peak_grid over the analysis range. The peaks found on that grid, the
// highest point and the three marked frequencies are added to them, so the drawn curve passes
// exactly through each peak and marker. Sorting and unique then remove only exact duplicates. The
// final filter drops anything outside from..to, including NaN, since every comparison with it is
// false.
std::vector<double> Curve_frequencies(const analysis::Analysis& a, const analysis::Ladder& ladder) {
    const double from = a.range_from_hz, to = a.range_to_hz;
    std::vector<double> frequencies = analysis::Peak_grid(ladder, from, to);
    const analysis::Peak_search search = analysis::Find_peaks(ladder, frequencies);  // before the additions below
    for (const analysis::Peak& peak : search.peaks) frequencies.push_back(peak.frequency_hz);
    frequencies.push_back(search.highest.frequency_hz);
    for (const double marked :
         {a.design.ripple_frequency_hz, double(a.filter.Inputs.Ripple_frequency), a.design.resonant_frequency_hz})
        frequencies.push_back(marked);
    std::sort(frequencies.begin(), frequencies.end());
    frequencies.erase(std::unique(frequencies.begin(), frequencies.end()), frequencies.end());
    std::erase_if(frequencies, [from, to](double f) { return !(f >= from && f <= to); });
    return frequencies;
}

Response_chart::Response_chart(Analysis_host& host, QWidget* parent)
    : QChartView(parent), host_(host), frequency_axis_(new QLogValueAxis), gain_axis_(New_labelled_axis()) {
    setObjectName(QStringLiteral("Response_chart"));
    setFrameShape(QFrame::NoFrame);
    setRenderHint(QPainter::Antialiasing);
    // Dragging a rectangle zooms into it. This is QChartView's own rubber band, not Zoom below.
    setRubberBand(QChartView::RectangleRubberBand);
    // Tracking on both the view and its viewport delivers mouse moves without a pressed button,
    // which drives the readout.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // A strong focus policy lets the view take focus by click as well as by Tab, so the keys in
    // keyPressEvent work after either.
    setFocusPolicy(Qt::StrongFocus);

    QChart* chart = New_window_chart();
    setChart(chart);

    frequency_axis_->setBase(10);
    frequency_axis_->setLabelFormat(QStringLiteral("%.0f"));  // keeps the labels' room; Place_labels writes them
    // The axis still reserves room for its labels in the format above, but paints nothing.
    // Place_labels draws the visible labels as separate text items.
    frequency_axis_->setLabelsBrush(Qt::transparent);
    frequency_axis_->setGridLineVisible(false);  // Plot_grid draws the grid
    gain_axis_->setGridLineVisible(false);
    frequency_axis_->setTitleText(QStringLiteral("Частота, Гц"));
    gain_axis_->setTitleText(QStringLiteral("Коэффициент передачи, дБ"));
    chart->addAxis(frequency_axis_, Qt::AlignBottom);
    chart->addAxis(gain_axis_, Qt::AlignLeft);

    // Every series is attached to both axes. This lets mapToPosition and mapToValue work with any
    // of them, as Place_labels does with target_.
    const auto add = [&](QLineSeries* series, const QString& name, const QPen& pen) {
        series->setObjectName(name);
        series->setPen(pen);
        chart->addSeries(series);
        series->attachAxis(frequency_axis_);
        series->attachAxis(gain_axis_);
        return series;
    };
    // Markers and the target line first: the curves are drawn over them.
    const QPen marker_pen(QColor(0x70, 0x70, 0x70), 1, Qt::DashLine);
    // The markers' legend entries are hidden. Each label is a child of its tag, so placing the tag
    // moves the label. At z 10 the tags lie over the curves and under the veil at z 100.
    for (Marker& marker : markers_) {
        marker.line = add(new QLineSeries, QStringLiteral("Marker"), marker_pen);
        chart->legend()->markers(marker.line).value(0)->setVisible(false);
        marker.tag = new QGraphicsRectItem(chart);
        marker.tag->setPen(Qt::NoPen);
        marker.tag->setBrush(QColor(255, 255, 255, 220));
        marker.tag->setZValue(10);
        marker.label = new QGraphicsSimpleTextItem(marker.tag);
        marker.label->setBrush(QColor(0x40, 0x40, 0x40));
    }
    target_ = add(new QLineSeries, QStringLiteral("Target_line"), QPen(QColor(0xc0, 0x70, 0x00), 1.6, Qt::DashLine));
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        const std::string_view name = analysis::Variant_name(Variants[i]);
        curves_[i].variant = Variants[i];
        curves_[i].series = add(new QLineSeries,
                                QStringLiteral("Curve_") + QLatin1String(name.data(), qsizetype(name.size())),
                                Curve_pen(Variants[i]));
    }
    // This must come after the target line and the curves exist, because it looks up their legend
    // markers.
    Build_legend_toggles();
    grid_ = new Plot_grid(chart, frequency_axis_, gain_axis_);
    // Greys the whole plot, legend included, while it stands for other inputs.
    veil_ = new QGraphicsRectItem(chart);
    veil_->setPen(Qt::NoPen);
    veil_->setBrush(QColor(240, 240, 240, 190));
    veil_->setZValue(100);
    veil_->hide();

    // The veil covers the whole chart, so it follows every resize. The frequency labels are placed
    // in scene coordinates, so they must be placed again.
    connect(chart, &QChart::plotAreaChanged, this, [this] {
        veil_->setRect(this->chart()->rect());
        Place_labels();
    });
    connect(frequency_axis_, &QLogValueAxis::rangeChanged, this, [this] {
        Place_marker_lines();
        Place_labels();
    });
    // The labelled gains are stored for the grid before the labels are placed, since Place_labels
    // passes them on to Plot_grid.
    connect(gain_axis_, &QValueAxis::rangeChanged, this, [this](qreal low, qreal high) {
        gain_ticks_ = Label_axis(gain_axis_, low, high, Separator(), 5);
        Place_marker_lines();
        Place_labels();
    });
    // Setting the ranges emits the range signals connected above, which place the marker lines and
    // labels for the first time.
    Set_ranges(full_);
}

void Response_chart::Build_legend_toggles() {
    // A click on a legend entry hides its curve or shows it again; the entry stays, dimmed.
    std::vector<QLineSeries*> toggled{target_};
    for (const Curve& curve : curves_) toggled.push_back(curve.series);
    for (QLineSeries* series : toggled) {
        QLegendMarker* marker = chart()->legend()->markers(series).value(0);
        // Each entry is wired once. The lambda captures the series and its legend marker and flips
        // the visibility of the series alone.
        connect(marker, &QLegendMarker::clicked, this, [series, marker] {
            series->setVisible(!series->isVisible());
            // Hiding a series hides its legend entry too, so the entry is shown again. It is then
            // dimmed to 35% opacity by its label, brush and pen.
            marker->setVisible(true);
            const qreal alpha = series->isVisible() ? 1.0 : 0.35;
            QColor label = marker->labelBrush().color();
            label.setAlphaF(alpha);
            marker->setLabelBrush(label);
            QColor pen = series->pen().color();
            pen.setAlphaF(alpha);
            marker->setBrush(pen);
            marker->setPen(QPen(pen));
        });
    }
}

void Response_chart::Show(const analysis::Analysis& a, const QString& separator) {
    // A new separator must reach the gain labels now. The range signal that normally rewrites them
    // fires only when the range changes.
    if (separator != separator_) {
        separator_ = separator;
        gain_ticks_ = Label_axis(gain_axis_, gain_axis_->min(), gain_axis_->max(), Separator(), 5);
    }
    const double target_db = Target_db(a);
    standard_series_ = a.standard.series;
    // The plot never shows less than this, zoomed or not: of a stretch of
    // points below it only the two ends are drawn, where the curve crosses.
    const double low_db = std::clamp(std::floor((target_db - 40) / 20) * 20, -400.0, -20.0);
    // Starting at 0, the top of the range is never below 10 dB.
    double top_db = 0;
    std::array<QList<QPointF>, 4> points;
    for (std::size_t c = 0; c < curves_.size(); ++c) {
        Curve& curve = curves_[c];
        curve.ladder = analysis::Variant_ladder(a, curve.variant);
        // A variant without a ladder keeps an empty point list, so its series is emptied below and
        // its legend entry hidden.
        if (!curve.ladder) continue;
        const std::vector<double> frequencies = Curve_frequencies(a, *curve.ladder);
        std::vector<double> gains(frequencies.size());
        for (std::size_t i = 0; i < frequencies.size(); ++i) {
            gains[i] = analysis::Gain_db(*curve.ladder, frequencies[i]);
            top_db = std::max(top_db, gains[i]);
        }
        // Past the last index, below is false. The first and last points are therefore always
        // kept, and a point under low_db survives only next to a point above it. For example, with
        // low_db = −80 and gains −10, −90, −95, −90, −10, only −95 is dropped.
        const auto below = [&](std::size_t i) { return i < gains.size() && gains[i] < low_db; };
        for (std::size_t i = 0; i < frequencies.size(); ++i)
            if (!below(i) || i == 0 || !below(i - 1) || !below(i + 1))
                points[c].append(QPointF(frequencies[i], gains[i]));
    }

    const bool two_frequencies = a.check_at_entered_frequency.has_value();
    const double entered = a.filter.Inputs.Ripple_frequency;
    // The i-th mark goes to markers_[i]. When a check at the entered frequency exists, the design
    // frequency is labelled "m·f" and the entered one "f". Otherwise the entered one is not shown.
    const struct {
        double frequency;
        QString label;
        bool shown;
    } marks[3] = {
        {a.design.ripple_frequency_hz, two_frequencies ? QStringLiteral("m·f") : QStringLiteral("f"), true},
        {entered, QStringLiteral("f"), two_frequencies},
        {a.design.resonant_frequency_hz, QStringLiteral("f0"), true},
    };
    for (std::size_t i = 0; i < markers_.size(); ++i) {
        Marker& marker = markers_[i];
        // A zero frequency hides the marker's line and tag, since Place_marker_lines and
        // Place_labels both require a positive frequency.
        marker.frequency = marks[i].shown ? marks[i].frequency : 0;
        marker.label->setText(
            QStringLiteral("%1 = %2 Гц").arg(marks[i].label, Number_text(marks[i].frequency, 4, separator)));
        // The white tag is the label's box, widened by 2 px on each side.
        marker.tag->setRect(marker.label->boundingRect().adjusted(-2, 0, 2, 0));
    }

    // The ranges first, the curves then: every change of either lays out
    // each curve again, and an empty curve costs nothing to lay out.
    // Room above the highest peak for the markers' labels.
    const Ranges full{a.range_from_hz, a.range_to_hz, low_db, std::ceil((top_db + 10) / 10) * 10};
    // A zoomed plot stays zoomed while the range it belongs to stays the same.
    if ((!shown_ || full != full_ || Current_ranges() == full_) && Current_ranges() != full) {
        for (Curve& curve : curves_) curve.series->clear();
        target_->clear();
        Set_ranges(full);
    }
    // full_ is updated in every case, so Reset_zoom, Zoom and Pan work within the new range.
    full_ = full;
    shown_ = true;

    for (std::size_t c = 0; c < curves_.size(); ++c) {
        Curve& curve = curves_[c];
        curve.series->replace(points[c]);
        // Renaming lays the legend out again: only when the name changes.
        if (const QString name = Variant_title(curve.variant, a.standard.series) + QStringLiteral(", дБ");
            curve.series->name() != name)
            curve.series->setName(name);
        // An entry hidden here for a variant without a ladder stays hidden until a later Show
        // finds a ladder again.
        chart()->legend()->markers(curve.series).value(0)->setVisible(curve.ladder.has_value());
    }
    // Place_marker_lines reads this value to place the target line.
    target_db_ = target_db;
    if (const QString name = QStringLiteral("Заданная пульсация, %1 дБ").arg(Decibel_text(target_db, separator));
        target_->name() != name)
        target_->setName(name);
    Place_marker_lines();
    Place_labels();
}

void Response_chart::Set_greyed(bool greyed) {
    // The chart may have been resized while the veil was hidden, so its rectangle is set before it
    // is shown.
    veil_->setRect(chart()->rect());
    veil_->setVisible(greyed);
    // A greyed plot stands for other inputs, so the readout is emptied.
    if (greyed) emit Readout_changed({});
}

bool Response_chart::Greyed() const { return veil_->isVisible(); }

void Response_chart::Reset_zoom() { Set_ranges(full_); }

void Response_chart::Set_ranges(const Ranges& ranges) {
    // Each setRange emits rangeChanged when the range actually changes. The lambdas in the
    // constructor then place the marker lines and labels once per axis.
    frequency_axis_->setRange(ranges.from_hz, ranges.to_hz);
    gain_axis_->setRange(ranges.low_db, ranges.high_db);
}

Response_chart::Ranges Response_chart::Current_ranges() const {
    return {frequency_axis_->min(), frequency_axis_->max(), gain_axis_->min(), gain_axis_->max()};
}

// The markers span the gain axis as it stands and the target line the
// frequency axis: nothing of them lies outside the plot, zoomed or not (a
// dashed line far longer than the plot would also cost its dashes even
// where it is cut off).
void Response_chart::Place_marker_lines() {
    const double low = frequency_axis_->min(), high = frequency_axis_->max();
    const double bottom = gain_axis_->min(), top = gain_axis_->max();
    for (Marker& marker : markers_) {
        // The positive-frequency test also hides markers that Show switched off with 0.
        const bool inside = marker.frequency > 0 && marker.frequency >= low && marker.frequency <= high;
        marker.line->replace(inside ? QList<QPointF>{QPointF(marker.frequency, bottom), QPointF(marker.frequency, top)}
                                    : QList<QPointF>{});
    }
    // shown_ keeps the target line away before the first Show, when target_db_ holds no target
    // yet.
    const bool target_inside = shown_ && target_db_ >= bottom && target_db_ <= top;
    target_->replace(target_inside ? QList<QPointF>{QPointF(low, target_db_), QPointF(high, target_db_)}
                                   : QList<QPointF>{});
}

void Response_chart::Place_labels() {
    const QRectF area = chart()->plotArea();
    double step = 0;
    // With an empty plot area there is nothing to label, and the grid receives no frequencies.
    const std::vector<double> ticks = area.isEmpty()
                                          ? std::vector<double>{}
                                          : Frequency_ticks(frequency_axis_->min(), frequency_axis_->max(), &step);
    if (grid_) grid_->Refresh(ticks, gain_ticks_);
    const auto x_of = [this](double frequency) {
        // target_ serves only as a series attached to both axes. The gain given is irrelevant to
        // x.
        return chart()->mapToPosition(QPointF(frequency, gain_axis_->max()), target_).x();
    };

    // Label items are created as needed and never deleted. Those beyond the current ticks stay
    // hidden in the loop below.
    while (frequency_labels_.size() < ticks.size()) {
        auto* label = new QGraphicsSimpleTextItem(chart());
        label->setFont(frequency_axis_->labelsFont());
        label->setBrush(gain_axis_->labelsBrush());  // as the axes' own labels, whatever the desktop's palette
        frequency_labels_.push_back(label);
    }
    qreal free_from = -1e9;  // a label that would overlap the one before it is left out
    for (std::size_t i = 0; i < frequency_labels_.size(); ++i) {
        QGraphicsSimpleTextItem* label = frequency_labels_[i];
        label->setVisible(false);
        if (i >= ticks.size()) continue;
        // Logarithmic ticks have step 0 and get one significant digit, which leaves values like
        // 200 or 5000 whole, since the integer part is never rounded away.
        label->setText(step > 0 ? Tick_text(ticks[i], step, Separator()) : Number_text(ticks[i], 1, Separator()));
        const qreal width = label->boundingRect().width(), left = x_of(ticks[i]) - width / 2;
        // free_from is the right edge of the last shown label plus 6 px. A skipped label leaves it
        // unchanged, so the next one is tested against the same label.
        if (left < free_from) continue;
        label->setPos(left, area.bottom() + 5);
        label->setVisible(true);
        free_from = left + width + 6;
    }

    std::vector<Marker*> shown;
    for (Marker& marker : markers_) {
        const bool inside = marker.frequency >= frequency_axis_->min() && marker.frequency <= frequency_axis_->max();
        marker.tag->setVisible(marker.frequency > 0 && inside && !area.isEmpty());
        if (marker.tag->isVisible()) shown.push_back(&marker);
    }
    std::sort(shown.begin(), shown.end(), [](const Marker* a, const Marker* b) { return a->frequency < b->frequency; });
    // Left to right, each label on the highest row where it clears the one before it.
    std::vector<qreal> row_ends;
    // The rows work like this. Suppose tags at x = 100 and x = 140, each 60 px wide. The first
    // takes row 0, which then ends at 164. Row 0 does not clear 140, so the second opens row 1. A
    // third at x = 200 clears 164 and goes back to row 0.
    for (Marker* marker : shown) {
        const qreal x = x_of(marker->frequency) + 3;
        const qreal width = marker->tag->rect().width();
        std::size_t row = 0;
        while (row < row_ends.size() && row_ends[row] > x) ++row;
        if (row == row_ends.size()) row_ends.push_back(0);
        row_ends[row] = x + width + 4;
        // Rows stack downwards from the plot's top edge, each one tag height plus 1 px below the
        // last.
        marker->tag->setPos(x, area.top() + 2 + row * (marker->tag->rect().height() + 1));
    }
}

void Response_chart::Show_readout(QPointF position) {
    // The position comes in viewport coordinates and is mapped through the scene into the chart's
    // own coordinates, where the plot area is given.
    const QPointF at = chart()->mapFromScene(mapToScene(position.toPoint()));
    if (!shown_ || !isEnabled() || !chart()->plotArea().contains(at)) {
        emit Readout_changed(Readout_hint);
        return;
    }
    // Only the frequency is read from the pointer. Each gain is then computed from its ladder at
    // that frequency, not read off the drawn points. Hidden curves are left out.
    const double frequency = chart()->mapToValue(at, curves_[0].series).x();
    QStringList gains;
    for (const Curve& curve : curves_)
        if (curve.ladder && curve.series->isVisible())
            gains << QStringLiteral("%1 %2 дБ")
                         .arg(Variant_title(curve.variant, standard_series_),
                              Decibel_text(analysis::Gain_db(*curve.ladder, frequency), separator_));
    emit Readout_changed(
        QStringLiteral("%1 Гц: %2").arg(Number_text(frequency, 4, separator_), gains.join(QStringLiteral("; "))));
}

void Response_chart::wheelEvent(QWheelEvent* event) {
    const QPointF at = chart()->mapFromScene(mapToScene(event->position().toPoint()));
    // 120 units of angle delta make one wheel notch. Each notch forward scales the spans by 0.8
    // and each notch backward by 1.25.
    const double notches = event->angleDelta().y() / 120.0;
    // A scroll outside the plot, or one with no vertical part, goes to the base class.
    if (!shown_ || notches == 0 || !chart()->plotArea().contains(at)) return QChartView::wheelEvent(event);
    event->accept();
    Zoom(chart()->mapToValue(at, curves_[0].series), std::pow(0.8, notches));
}

void Response_chart::Zoom(QPointF centre, double factor) {
    // In the logarithm of the frequency; never wider than the whole range.
    const auto zoom = [factor](double centre, double low, double high, double full_low, double full_high) {
        // Scaling the distances to both ends keeps the centre at the same place. For example,
        // log10 spans 1..4 (10 Hz..10 kHz) with centre 2 and factor 0.8 become 1.2..3.6. A result
        // at least as wide as the full range snaps to it. Otherwise it is shifted back inside
        // without changing its width.
        double new_low = centre - (centre - low) * factor, new_high = centre + (high - centre) * factor;
        if (new_high - new_low >= full_high - full_low) return std::pair(full_low, full_high);
        if (new_low < full_low) new_high += full_low - new_low, new_low = full_low;
        if (new_high > full_high) new_low -= new_high - full_high, new_high = full_high;
        return std::pair(new_low, new_high);
    };
    const Ranges now = Current_ranges();
    const auto [log_from, log_to] = zoom(std::log10(centre.x()), std::log10(now.from_hz), std::log10(now.to_hz),
                                         std::log10(full_.from_hz), std::log10(full_.to_hz));
    const auto [low, high] = zoom(centre.y(), now.low_db, now.high_db, full_.low_db, full_.high_db);
    Set_ranges({std::pow(10.0, log_from), std::pow(10.0, log_to), low, high});
}

void Response_chart::Pan(double across, double up) {
    const Ranges now = Current_ranges();
    const auto shifted = [](double low, double high, double by, double full_low, double full_high) {
        // The shift is a fraction of the current span, clamped so both ends stay within the full
        // range. For example, span 1.2..3.6 with by = 0.1 moves 0.24 unless the full range ends
        // sooner.
        const double shift = std::clamp(by * (high - low), full_low - low, full_high - high);
        return std::pair(low + shift, high + shift);
    };
    const auto [log_from, log_to] = shifted(std::log10(now.from_hz), std::log10(now.to_hz), across,
                                            std::log10(full_.from_hz), std::log10(full_.to_hz));
    const auto [low, high] = shifted(now.low_db, now.high_db, up, full_.low_db, full_.high_db);
    Set_ranges({std::pow(10.0, log_from), std::pow(10.0, log_to), low, high});
}

void Response_chart::keyPressEvent(QKeyEvent* event) {
    // Shift and keypad are let through because '+' and '_' need Shift on common layouts. Any other
    // modifier goes to the base class.
    if (!shown_ || event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return QChartView::keyPressEvent(event);
    const Ranges now = Current_ranges();
    // The frequency middle is the geometric mean, the midpoint on the log axis: 10 and 1000 Hz
    // give 100 Hz.
    const QPointF middle(std::sqrt(now.from_hz * now.to_hz), (now.low_db + now.high_db) / 2);
    switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal: Zoom(middle, 0.8); break;
        case Qt::Key_Minus:
        case Qt::Key_Underscore: Zoom(middle, 1 / 0.8); break;
        case Qt::Key_Left: Pan(-0.1, 0); break;
        case Qt::Key_Right: Pan(0.1, 0); break;
        case Qt::Key_Up: Pan(0, 0.1); break;
        case Qt::Key_Down: Pan(0, -0.1); break;
        case Qt::Key_Home: Reset_zoom(); break;
        default: return QChartView::keyPressEvent(event);
    }
    event->accept();
}

// A frame in the highlight colour while the plot has the keyboard focus.
void Response_chart::paintEvent(QPaintEvent* event) {
    QChartView::paintEvent(event);
    // exporting_ keeps the frame out of the PNG that grab takes in Save_picture.
    if (!hasFocus() || exporting_) return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
}

void Response_chart::focusInEvent(QFocusEvent* event) {
    QChartView::focusInEvent(event);
    // The viewport is repainted so the focus frame appears, and in focusOutEvent so it disappears.
    viewport()->update();
}

void Response_chart::focusOutEvent(QFocusEvent* event) {
    QChartView::focusOutEvent(event);
    viewport()->update();
}

void Response_chart::mouseMoveEvent(QMouseEvent* event) {
    // The readout comes first. The base class then goes on to drive the rubber band.
    Show_readout(event->position());
    QChartView::mouseMoveEvent(event);
}

// The right button opens the context menu; the view's own zoom-out on it is not wanted.
void Response_chart::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) return event->accept();
    QChartView::mousePressEvent(event);
}

void Response_chart::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) return event->accept();
    QChartView::mouseReleaseEvent(event);
}

void Response_chart::mouseDoubleClickEvent(QMouseEvent* event) {
    // The double click is accepted for every button without reaching the base class. Only the left
    // button resets the zoom.
    if (event->button() == Qt::LeftButton) Reset_zoom();
    event->accept();
}

void Response_chart::leaveEvent(QEvent* event) {
    // An empty readout is sent when nothing is shown or the view is disabled, otherwise the hint.
    emit Readout_changed(shown_ && isEnabled() ? Readout_hint : QString());
    QChartView::leaveEvent(event);
}

void Response_chart::contextMenuEvent(QContextMenuEvent* event) {
    // Before the first Show there is nothing to reset or save, and no menu opens.
    if (!shown_) return;
    // From the keyboard (the menu key, Shift+F10) at the plot's centre, else at the pointer.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard
                          ? viewport()->mapToGlobal(mapFromScene(chart()->mapToScene(chart()->plotArea().center())))
                          : event->globalPos();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("Chart_menu"));
    menu.addAction(QStringLiteral("Исходный масштаб"), this, [this] { Reset_zoom(); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Сохранить график в PNG..."), this, [this] { Save_picture(false); });
    menu.addAction(QStringLiteral("Сохранить график в SVG..."), this, [this] { Save_picture(true); });
    // exec blocks until the menu closes. A chosen action runs its lambda on this view.
    menu.exec(at);
}

// The SVG painter cannot clip: the lines are taken out of the chart while
// it is drawn, and drawn again here cut to the plot area, as on the screen.
QByteArray Response_chart::Svg_picture() {
    // The plot area in viewport coordinates, which are also the SVG's coordinates given by the
    // size and view box below.
    const QRectF area(mapFromScene(chart()->mapToScene(chart()->plotArea())).boundingRect());
    struct Drawn {
        QLineSeries* series;
        QList<QPointF> points;
        std::vector<QPolygonF> pieces;
    };
    std::vector<Drawn> lines;
    for (QAbstractSeries* one : chart()->series()) {
        auto* series = qobject_cast<QLineSeries*>(one);
        // Hidden series and those with fewer than two points are not redrawn, so only lines that
        // can make a piece are removed and restored.
        if (!series || !series->isVisible() || series->count() < 2) continue;
        const QList<QPointF> points = series->points();
        QPolygonF line;
        line.reserve(points.size());
        for (const QPointF& point : points)
            line << QPointF(mapFromScene(chart()->mapToScene(chart()->mapToPosition(point, series))));
        lines.push_back({series, points, Clipped_polyline(line, area)});
    }
    for (Drawn& drawn : lines) drawn.series->clear();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(viewport()->size());
    svg.setViewBox(viewport()->rect());
    svg.setTitle(QStringLiteral("АЧХ фильтра"));
    svg.setDescription(QStringLiteral("Quimbrell"));
    {
        QPainter painter(&svg);
        render(&painter, QRectF(viewport()->rect()), viewport()->rect());
        painter.setRenderHint(QPainter::Antialiasing);
        for (const Drawn& drawn : lines) {
            painter.setPen(drawn.series->pen());
            for (const QPolygonF& piece : drawn.pieces) painter.drawPolyline(piece);
        }
    }
    // Every removed series gets back exactly the points it had, and the chart lays it out again as
    // before the export.
    for (Drawn& drawn : lines) drawn.series->replace(drawn.points);
    return bytes;
}

void Response_chart::Save_picture(bool as_svg) {
    QByteArray bytes;
    if (as_svg) {
        bytes = Svg_picture();
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // grab paints the view through paintEvent, and the flag keeps the focus frame out of it.
        // The update afterwards draws the frame again on screen.
        exporting_ = true;
        grab().save(&buffer, "PNG");
        exporting_ = false;
        viewport()->update();
    }
    // Each format remembers its own path. It is offered in the dialog and replaced by the path the
    // host reports as chosen.
    QString& offered = as_svg ? svg_offered_path_ : png_offered_path_;
    const Save_dialog_request request{
        QStringLiteral("Сохранение графика АЧХ"),
        {as_svg ? QStringLiteral("Рисунок SVG (*.svg)") : QStringLiteral("Рисунок PNG (*.png)")},
        as_svg ? QStringLiteral("svg") : QStringLiteral("png"),
        offered,
    };
    // The picture is made before the dialog opens, so the zoom and the hidden curves are saved as
    // they stand when the menu is used.
    if (const auto chosen = host_.Save_file(window(), request, bytes.toStdString())) offered = *chosen;
}

}  // namespace quimbrell::analysis_window

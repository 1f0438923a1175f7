// SPDX-License-Identifier: MIT
// The tab "АЧХ": the gain of the filter in decibels against the frequency
// on a logarithmic axis, one curve for each variant the analysis speaks of,
// markers at the ripple, entered and resonant frequencies, the target line,
// a readout under the pointer, zoom by the wheel, a dragged frame or the
// keys (+ and − zoom, the arrows pan, Home shows everything), and the plot
// saved as PNG or SVG from its context menu, clipped to the plot as shown.
#pragma once

#include "analysis/analysis.h"

#include <QChartView>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QCategoryAxis;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QLogValueAxis;

namespace quimbrell {
class Analysis_host;
}

namespace quimbrell::analysis_window {

// The frequencies a variant's curve is drawn through: a grid fine where the
// ladder's resonances crowd, every peak's top, and the marked frequencies
// (so that the curve passes exactly through the ripple at f_r).
std::vector<double> Curve_frequencies(const analysis::Analysis& analysis, const analysis::Ladder& ladder);

// The labelled frequencies of a logarithmic axis from low to high: the
// decades, or where fewer than three fit, 1, 2 and 5 times each decade, or
// where still fewer fit, round steps across the range; `step` is zero for
// the first two, else the step.
std::vector<double> Frequency_ticks(double low, double high, double* step = nullptr);

// A polyline clipped to a rectangle: the pieces of it inside.
std::vector<QPolygonF> Clipped_polyline(const QPolygonF& line, const QRectF& rectangle);

class Plot_grid;

class Response_chart : public QChartView {
    Q_OBJECT
public:
    Response_chart(Analysis_host& host, QWidget* parent = nullptr);

    void Show(const analysis::Analysis& analysis, const QString& separator);
    // Greyed while the verdict shows a message instead of an analysis.
    void Set_greyed(bool greyed);
    bool Greyed() const;
    void Reset_zoom();
    void Save_picture(bool as_svg);
    // The plot as an SVG picture of the view's size.
    QByteArray Svg_picture();

signals:
    // The frequency and the gains under the pointer, or a hint when it is off the plot.
    void Readout_changed(const QString& text);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Curve {
        analysis::Variant variant;
        QLineSeries* series = nullptr;
        std::optional<analysis::Ladder> ladder;
    };
    struct Marker {
        QLineSeries* line = nullptr;
        QGraphicsRectItem* tag = nullptr;  // the label on a light ground, over the curves
        QGraphicsSimpleTextItem* label = nullptr;
        double frequency = 0;
    };
    struct Ranges {
        double from_hz = 1, to_hz = 10, low_db = -100, high_db = 20;
        friend bool operator==(const Ranges&, const Ranges&) = default;
    };

    void Build_legend_toggles();
    void Set_ranges(const Ranges& ranges);
    Ranges Current_ranges() const;
    // The markers' labels along the top of the plot and the frequency axis's
    // decade labels, which are drawn here: the axis's own cannot be written
    // with the locale's decimal separator.
    void Place_labels();
    void Place_marker_lines();
    void Show_readout(QPointF position);
    QString Separator() const { return separator_.isEmpty() ? QStringLiteral(".") : separator_; }
    // Zooms by the factor (below 1: in) around the value; never wider than the whole range.
    void Zoom(QPointF centre, double factor);
    // Moves the view by fractions of its width and height, within the whole range.
    void Pan(double across, double up);

    Analysis_host& host_;
    QString separator_;
    std::array<Curve, 4> curves_;
    QLineSeries* target_ = nullptr;
    std::array<Marker, 3> markers_;  // f_r, the entered f, f0
    std::vector<QGraphicsSimpleTextItem*> frequency_labels_;
    QList<double> gain_ticks_;
    double target_db_ = 0;
    analysis::Series standard_series_ = analysis::Series::E12;
    Plot_grid* grid_ = nullptr;
    QGraphicsRectItem* veil_ = nullptr;
    QLogValueAxis* frequency_axis_;
    QCategoryAxis* gain_axis_;
    Ranges full_;
    bool shown_ = false;
    bool exporting_ = false;  // no focus frame in a saved picture
    QString png_offered_path_ = QStringLiteral("АЧХ фильтра");
    QString svg_offered_path_ = QStringLiteral("АЧХ фильтра");
};

// The name of a variant's curve in the legend and the readout.
QString Variant_title(analysis::Variant variant, analysis::Series series);

}  // namespace quimbrell::analysis_window

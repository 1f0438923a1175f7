// SPDX-License-Identifier: MIT
// The tab "АЧХ": the gain of the filter in decibels against the frequency
// on a logarithmic axis, one curve for each variant the analysis speaks of,
// markers at the ripple, entered and resonant frequencies, the target line,
// a readout under the pointer, zoom by the wheel or a dragged frame, and
// the plot saved as PNG or SVG from its context menu.
#pragma once

#include "analysis.h"

#include <QChartView>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QLogValueAxis;
class QValueAxis;

namespace quimbrell {
class Analysis_host;
}

namespace quimbrell::analysis_window {

// The frequencies a variant's curve is drawn through: a grid fine where the
// ladder's resonances crowd, every peak's top, and the marked frequencies
// (so that the curve passes exactly through the ripple at f_r).
std::vector<double> Curve_frequencies(const analysis::Analysis& analysis, const analysis::Ladder& ladder);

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

    Analysis_host& host_;
    QString separator_;
    std::array<Curve, 4> curves_;
    QLineSeries* target_ = nullptr;
    std::array<Marker, 3> markers_;  // f_r, the entered f, f0
    std::vector<QGraphicsSimpleTextItem*> decade_labels_;
    Plot_grid* grid_ = nullptr;
    QGraphicsRectItem* veil_ = nullptr;
    QLogValueAxis* frequency_axis_;
    QValueAxis* gain_axis_;
    Ranges full_;
    bool shown_ = false;
    QString png_offered_path_ = QStringLiteral("АЧХ фильтра");
    QString svg_offered_path_ = QStringLiteral("АЧХ фильтра");
};

// The name of a variant's curve in the legend and the readout.
QString Variant_title(analysis::Variant variant, analysis::Series series);

}  // namespace quimbrell::analysis_window

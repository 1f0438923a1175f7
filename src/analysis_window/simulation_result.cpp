// SPDX-License-Identifier: MIT
#include "analysis_window/simulation_result.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace quimbrell::analysis_window {

namespace {

// Reads the members of one answer; any missing or mistyped one spoils it.
class Reader {
public:
    explicit Reader(QJsonObject object) : object_(std::move(object)) {}
    bool ok() const { return ok_; }
    void Fail() { ok_ = false; }

    // Returns 0 and spoils the answer when the key is missing or not a number.
    double Number(const char* key) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (!value.isDouble()) ok_ = false;
        return value.toDouble();
    }
    // JSON null is read as "no value" without failing, while an absent key fails because Qt
    // reports it as undefined.
    std::optional<double> Optional_number(const QJsonValue& value) {
        if (value.isNull()) return std::nullopt;
        if (!value.isDouble()) ok_ = false;
        return value.toDouble();
    }
    std::optional<double> Optional_number(const char* key) { return Optional_number(object_.value(QLatin1String(key))); }
    QString Text(const char* key) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (!value.isString()) ok_ = false;
        return value.toString();
    }
    std::optional<bool> Optional_boolean(const char* key) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (value.isNull()) return std::nullopt;
        if (!value.isBool()) ok_ = false;
        return value.toBool();
    }
    QJsonArray Array(const char* key) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (!value.isArray()) ok_ = false;
        return value.toArray();
    }
    QJsonObject Object(const char* key) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (!value.isObject()) ok_ = false;
        return value.toObject();
    }
    // One curve: the times against the values, both arrays of the same length.
    QList<QPointF> Curve(const QJsonArray& times, const QJsonArray& values) {
        if (times.size() != values.size()) ok_ = false;
        QList<QPointF> points;
        points.reserve(times.size());
        for (qsizetype i = 0; ok_ && i < times.size(); ++i) {
            const QJsonValue t = times[i], v = values[i];
            if (!t.isDouble() || !v.isDouble() || !std::isfinite(t.toDouble()) || !std::isfinite(v.toDouble()))
                ok_ = false;
            points.append(QPointF(t.toDouble(), v.toDouble()));
        }
        return points;
    }

private:
    QJsonObject object_;
    bool ok_ = true;
};

// Reads each figure by its fixed key. The figures that may be absent use the optional readers,
// where null is allowed.
Power_on_result Power_on(Reader& r) {
    Power_on_result p;
    p.supply_v = r.Number("supply_voltage_v");
    p.output_peak_v = r.Number("output_peak_v");
    p.output_peak_time_s = r.Number("output_peak_time_s");
    p.output_peak_percent = r.Number("output_peak_percent");
    p.capacitor_peak_v = r.Number("capacitor_peak_v");
    p.capacitor_peak_name = r.Text("capacitor_peak_name");
    p.inrush_current_a = r.Number("inrush_current_a");
    p.inrush_time_s = r.Number("inrush_time_s");
    p.settling_time_s = r.Optional_number("settling_time_s");
    p.simulated_time_s = r.Number("simulated_time_s");
    p.ripple_out_v = r.Optional_number("ripple_out_v");
    // The count comes as a JSON number and is truncated toward zero.
    p.ripple_periods = static_cast<int>(r.Number("ripple_periods"));
    p.steady_ripple_out_v = r.Number("steady_ripple_out_v");
    p.ripple_agrees = r.Optional_boolean("ripple_agrees");
    p.capacitor_steady_peak_v = r.Number("capacitor_steady_peak_v");
    p.capacitor_rating_v = r.Optional_number("capacitor_rating_v");
    // At most one flag becomes true. Any other basis name leaves all three false, while a missing
    // or non-string basis spoils the answer.
    const QString basis = r.Text("capacitor_rating_basis");
    p.rating_by_power_on = basis == QLatin1String("power-on");
    p.peak_not_reached = basis == QLatin1String("peak-not-reached");
    p.rating_by_exact_peak = basis == QLatin1String("exact-switch-on");
    return p;
}

Load_step_result Load_step(Reader& r) {
    Load_step_result l;
    l.supply_v = r.Number("supply_voltage_v");
    l.load_resistance_ohm = r.Number("load_resistance_ohm");
    l.step_down_time_s = r.Number("step_down_time_s");
    l.step_up_time_s = r.Number("step_up_time_s");
    l.output_max_v = r.Number("output_max_v");
    l.output_max_time_s = r.Number("output_max_time_s");
    l.output_min_v = r.Number("output_min_v");
    l.output_min_time_s = r.Number("output_min_time_s");
    // The two entries are taken in order, each a number or null. Any other length fails.
    const QJsonArray settling = r.Array("settling_times_s");
    if (settling.size() == 2)
        l.settling_times_s = {r.Optional_number(settling[0]), r.Optional_number(settling[1])};
    else
        r.Fail();
    l.simulated_time_s = r.Number("simulated_time_s");
    return l;
}

}  // namespace

// Parses the text, picks the figures by "scenario" (an unknown one gives nothing at once), then
// reads the curves from "waveforms" against the shared time array.
std::optional<Simulation_result> Read_simulation_result(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject()) return std::nullopt;
    Reader r(document.object());
    Simulation_result result;
    const QString scenario = r.Text("scenario");
    if (scenario == QLatin1String("power-on"))
        result.figures = Power_on(r);
    else if (scenario == QLatin1String("load-step"))
        result.figures = Load_step(r);
    else
        return std::nullopt;

    // A missing "waveforms" fails `r`, and `w` then reads an empty object, so its reads fail as
    // well.
    Reader w(r.Object("waveforms"));
    const QJsonArray times = w.Array("time_s");
    result.first_choke = w.Text("first_choke");
    result.output_v = w.Curve(times, w.Array("output_v"));
    result.first_choke_current_a = w.Curve(times, w.Array("first_choke_current_a"));
    // The result is rejected unless both readers stayed clean and at least one time was given.
    if (!r.ok() || !w.ok() || times.isEmpty()) return std::nullopt;
    return result;
}

QString Read_simulation_message(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Gives an empty string unless the text is an object whose "message" is a string.
    return document.isObject() ? document.object().value(QLatin1String("message")).toString() : QString();
}

}  // namespace quimbrell::analysis_window

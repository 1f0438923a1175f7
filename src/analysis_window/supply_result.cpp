// SPDX-License-Identifier: MIT
#include "analysis_window/supply_result.h"

#include "simulation/supply_protocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace quimbrell::analysis_window {

namespace {

// Takes the members of one object of the answer; a member missing or of
// another type spoils the whole answer.
struct Members {
    // The object being read, and the flag shared by every Members taken from one answer, nested
    // ones included through Object. A failed check only ever sets the flag false, so a single
    // check at the end decides. The flag is held by reference and must outlive these.
    QJsonObject object;
    bool& ok;

    // A missing key gives an undefined value, which fails every typed check below.
    QJsonValue At(const char* key) const { return object.value(QLatin1String(key)); }
    double Number(const char* key) const { return Checked(At(key)); }
    // A value must be a JSON number and finite. On failure the value is still returned (0 for a
    // non-number), so reading goes on to the end.
    double Checked(const QJsonValue& value) const {
        if (!value.isDouble() || !std::isfinite(value.toDouble())) ok = false;
        return value.toDouble();
    }
    // An explicit null means the figure is absent and leaves ok alone. A missing key is undefined,
    // not null, so it fails as a number would.
    std::optional<double> Number_or_null(const char* key) const {
        const QJsonValue value = At(key);
        if (value.isNull()) return std::nullopt;
        return Checked(value);
    }
    QString Text(const char* key) const {
        if (!At(key).isString()) ok = false;
        return At(key).toString();
    }
    // A missing or non-array member gives an empty array and also spoils the answer.
    QJsonArray Array(const char* key) const {
        if (!At(key).isArray()) ok = false;
        return At(key).toArray();
    }
    // The nested object shares this ok flag.
    Members Object(const char* key) const {
        if (!At(key).isObject()) ok = false;
        return {At(key).toObject(), ok};
    }
    QList<double> Numbers(const char* key) const {
        QList<double> numbers;
        for (const QJsonValue& value : Array(key)) numbers << Checked(value);
        return numbers;
    }
    // The values against the times, of the same length.
    QList<QPointF> Curve(const QList<double>& times, const char* key) const {
        const QList<double> values = Numbers(key);
        if (values.size() != times.size()) ok = false;
        QList<QPointF> points;
        points.reserve(times.size());
        for (qsizetype i = 0; ok && i < times.size(); ++i) points.append(QPointF(times[i], values[i]));
        return points;
    }
};

// Each element must be an object with a text name. A non-object element reads as an empty object,
// whose name check fails.
QStringList Names(const Members& waveforms, const char* key) {
    QStringList names;
    for (const QJsonValue& part : waveforms.Array(key))
        names << Members{part.toObject(), waveforms.ok}.Text(protocol::Name);
    return names;
}

}  // namespace

// Every section is read whatever fails along the way. Text that is not a JSON object is rejected
// at once; any other fault is caught by the one check at the end.
std::optional<Supply_answer> Read_supply_answer(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject()) return std::nullopt;
    bool ok = true;
    const Members answer{document.object(), ok};
    Supply_answer a;

    const Members rectifier = answer.Object(protocol::Rectifier);
    a.rectifier = rectifier.Text(protocol::Type);
    // The phase count arrives as a JSON number and is truncated to int.
    a.phases = static_cast<int>(rectifier.Number(protocol::Phases));
    a.secondary_voltage_v = rectifier.Number(protocol::Secondary_voltage_v);
    a.mains_frequency_hz = rectifier.Number(protocol::Mains_frequency_hz);
    a.reservoir_capacitance_f = rectifier.Number_or_null(protocol::Reservoir_capacitance_f);

    const Members estimate = answer.Object(protocol::Estimate);
    a.estimate_input_dc_v = estimate.Number(protocol::Filter_input_dc_v);
    a.estimate_input_ripple_v = estimate.Number(protocol::Filter_input_ripple_v);
    a.estimate_output_dc_v = estimate.Number(protocol::Output_dc_v);

    const Members steady = answer.Object(protocol::Steady);
    a.input_dc_v = steady.Number(protocol::Filter_input_dc_v);
    a.input_ripple_v = steady.Number(protocol::Filter_input_ripple_v);
    a.output_dc_v = steady.Number(protocol::Output_dc_v);
    a.output_ripple_v = steady.Number(protocol::Output_ripple_v);
    a.output_ripple_pp_v = steady.Number(protocol::Output_ripple_pp_v);
    a.diode_peak_a = steady.Number(protocol::Diode_current_peak_a);
    a.diode_rms_a = steady.Number(protocol::Diode_current_rms_a);
    a.diode_mean_a = steady.Number(protocol::Diode_current_mean_a);
    a.diode_reverse_v = steady.Number(protocol::Diode_reverse_voltage_peak_v);
    a.winding_rms_a = steady.Number(protocol::Winding_current_rms_a);
    a.transformer_va = steady.Number(protocol::Transformer_va);
    // A bool is taken and a null leaves the value unset. A missing member or any other type spoils
    // the answer.
    if (const QJsonValue conduction = steady.At(protocol::Continuous_conduction); conduction.isBool())
        a.continuous_conduction = conduction.toBool();
    else if (!conduction.isNull())
        ok = false;
    a.capacitor_ripple_a = steady.Numbers(protocol::Capacitor_ripple_current_a_rms);
    a.choke_peak_a = steady.Numbers(protocol::Choke_current_peak_a);

    const Members on = answer.Object(protocol::Switch_on);
    a.switch_on_peak_v = on.Number(protocol::Output_peak_v);
    a.switch_on_peak_time_s = on.Number(protocol::Output_peak_time_s);
    a.switch_on_capacitor_peak_v = on.Number(protocol::Capacitor_peak_v);
    // This uses the same key as the steady state's diode peak, but is read from the switch-on
    // object.
    a.surge_a = on.Number(protocol::Diode_current_peak_a);
    a.settling_time_s = on.Number_or_null(protocol::Settling_time_s);

    const Members fields = answer.Object(protocol::Fields);
    a.ripple_in_text = fields.Text(protocol::Ripple_in);
    a.dc_text = fields.Text(protocol::Dc);
    // These two are top-level members of the answer, not members of the fields object.
    a.simulated_time_s = answer.Number(protocol::Simulated_time_s);
    a.solved_voltage_v = answer.Number_or_null(protocol::Secondary_voltage_solved_v);

    const Members waveforms = answer.Object(protocol::Waveforms);
    const QList<double> times = waveforms.Numbers(protocol::Time_s);
    a.input_v = waveforms.Curve(times, protocol::Filter_input_v);
    a.output_v = waveforms.Curve(times, protocol::Output_v);
    a.diode_a = waveforms.Curve(times, protocol::Diode_current_a);
    a.capacitor_names = Names(waveforms, protocol::Capacitors);
    a.choke_names = Names(waveforms, protocol::Chokes);
    // Beyond the member checks, the answer needs at least one time point, one ripple current per
    // capacitor name and one peak current per choke name.
    if (!ok || times.isEmpty() || a.capacitor_names.size() != a.capacitor_ripple_a.size() ||
        a.choke_names.size() != a.choke_peak_a.size())
        return std::nullopt;
    return a;
}

}  // namespace quimbrell::analysis_window

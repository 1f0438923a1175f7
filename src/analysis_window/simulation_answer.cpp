// SPDX-License-Identifier: MIT
#include "analysis_window/simulation_answer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace quimbrell::analysis_window {

namespace {

// Reads the members of one answer; any missing or mistyped one spoils it.
class Reader {
public:
    // ok_ starts true and any accessor that meets a missing or mistyped member clears it. Each
    // accessor still returns Qt's default conversion (0, empty), so reading goes on and the caller
    // checks ok() once at the end.
    explicit Reader(QJsonObject object) : object_(std::move(object)) {}
    bool ok() const { return ok_; }
    void Fail() { ok_ = false; }

    // A missing key gives an undefined value, which is not a double. It fails and yields 0.
    double Number(const char* key) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (!value.isDouble()) ok_ = false;
        return value.toDouble();
    }
    // Only an explicit JSON null means "none". A missing key is undefined, not null, so it fails
    // like any other non-number.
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
    // As with numbers: null gives no value, while a missing or non-boolean member fails and yields
    // false.
    std::optional<bool> Optional_boolean(const char* key) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (value.isNull()) return std::nullopt;
        if (!value.isBool()) ok_ = false;
        return value.toBool();
    }
    // A missing or mistyped member yields an empty array, so later reads of it see nothing.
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
        // The loop stops at the first bad pair, or does not run at all when ok_ is already false.
        // The points read up to then are returned, but the reader is spoiled.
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

// Reads each figure of an answer by its kind.
struct Figure_reader {
    Reader& r;
    void operator()(const char* key, double& value) { value = r.Number(key); }
    // The number is truncated toward zero, e.g. 3.7 becomes 3.
    void operator()(const char* key, int& value) { value = static_cast<int>(r.Number(key)); }
    void operator()(const char* key, std::optional<double>& value) { value = r.Optional_number(key); }
    void operator()(const char* key, std::optional<bool>& value) { value = r.Optional_boolean(key); }
    void operator()(const char* key, std::string& text) { text = r.Text(key).toStdString(); }
    void operator()(const char* key, protocol::Rating_basis& basis) {
        basis = protocol::Rating_basis_named(r.Text(key).toStdString());
    }
    // Exactly two entries are required, each a number or null. Any other length fails the answer.
    void operator()(const char* key, std::array<std::optional<double>, 2>& values) {
        const QJsonArray array = r.Array(key);
        if (array.size() == 2)
            values = {r.Optional_number(array[0]), r.Optional_number(array[1])};
        else
            r.Fail();
    }
};

template <class Answer>
Answer Figures(Reader& r) {
    // The figures start default-constructed, and any failure while filling them is collected in
    // `r`.
    Answer answer;
    protocol::Each_figure(answer, Figure_reader{r});
    return answer;
}

}  // namespace

std::optional<Simulation_answer> Read_simulation_answer(const QByteArray& json) {
    // Text that is not a JSON object gives no result. An unknown or missing scenario returns at
    // once, before the waveforms are read.
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject()) return std::nullopt;
    Reader r(document.object());
    Simulation_answer result;
    const QString scenario = r.Text(protocol::Scenario);
    if (scenario == QLatin1String(protocol::Power_on_scenario))
        result.figures = Figures<Power_on_result>(r);
    else if (scenario == QLatin1String(protocol::Load_step_scenario))
        result.figures = Figures<Load_step_result>(r);
    else
        return std::nullopt;

    // If "waveforms" is missing, `r` fails and `w` wraps an empty object, so each of w's reads
    // fails too.
    Reader w(r.Object(protocol::Waveforms));
    const QJsonArray times = w.Array(protocol::Time_s);
    result.first_choke = w.Text(protocol::First_choke);
    result.output_v = w.Curve(times, w.Array(protocol::Output_v));
    result.first_choke_current_a = w.Curve(times, w.Array(protocol::First_choke_current_a));
    // Both readers must be clean. Empty time arrays pass Curve but are rejected here, so a result
    // always has at least one point per curve.
    if (!r.ok() || !w.ok() || times.isEmpty()) return std::nullopt;
    return result;
}

QString Read_simulation_message(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // A non-object, a missing "message" or a non-string one all give an empty string.
    return document.isObject() ? document.object().value(QLatin1String(protocol::Message)).toString() : QString();
}

}  // namespace quimbrell::analysis_window

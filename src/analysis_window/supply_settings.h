// SPDX-License-Identifier: MIT
// The settings of the analysis window's tab "Выпрямитель": the transformer,
// the rectifier and the diodes in front of the filter. Each is the text that
// quimbrell-calc's --supply option of the same name takes, numbers written
// with the decimal separator of the main window's fields, so that a design
// file keeps them as (option name without dashes, text) pairs beside the
// field texts. They are remembered between runs under one group of the
// program's settings, written and read here by the program and the window
// alike (the program may keep them before the window's library is loaded).
#pragma once

#include <QSettings>
#include <QString>

#include <utility>
#include <vector>

namespace quimbrell {

struct Supply_settings {
    QString rectifier = QStringLiteral("bridge");        // --rectifier: half-wave, centre-tap, bridge, star, bridge6, twelve-pulse
    QString secondary_voltage = QStringLiteral("auto");  // --secondary-voltage: RMS volts of one winding, or auto
    QString mains_frequency;                             // --mains-frequency, Hz; empty: the fifth field's frequency
    QString winding_resistance = QStringLiteral("0");    // --winding-resistance, ohms
    QString leakage_inductance = QStringLiteral("0");    // --leakage-inductance, henries
    QString reservoir_capacitance;                       // --reservoir-capacitance, farads; empty: choke input
    QString diode = QStringLiteral("silicon");           // --diode: silicon or schottky; empty with a model
    QString diode_model;                                 // --diode-model "IS=… N=… RS=…"; empty: `diode`

    friend bool operator==(const Supply_settings&, const Supply_settings&) = default;
};

using Setting_pairs = std::vector<std::pair<QString, QString>>;

// The text of the first pair of that name; empty when there is none.
inline QString Setting_text(const Setting_pairs& settings, const char* name) {
    for (const auto& [key, text] : settings)
        if (key == QLatin1String(name)) return text;
    return {};
}

namespace supply_settings_detail {
// The members by their option names, in the options' order.
inline std::vector<std::pair<const char*, QString Supply_settings::*>> Members() {
    return {{"rectifier", &Supply_settings::rectifier},
            {"secondary-voltage", &Supply_settings::secondary_voltage},
            {"mains-frequency", &Supply_settings::mains_frequency},
            {"winding-resistance", &Supply_settings::winding_resistance},
            {"leakage-inductance", &Supply_settings::leakage_inductance},
            {"reservoir-capacitance", &Supply_settings::reservoir_capacitance},
            {"diode", &Supply_settings::diode},
            {"diode-model", &Supply_settings::diode_model}};
}
inline const QString& Settings_group() {
    static const QString group = QStringLiteral("Supply_tab");
    return group;
}
}  // namespace supply_settings_detail

// The settings as pairs, in the options' order; an empty text (an option
// not given) is left out.
inline Setting_pairs Supply_setting_pairs(const Supply_settings& settings) {
    Setting_pairs pairs;
    for (const auto& [name, member] : supply_settings_detail::Members())
        if (!(settings.*member).isEmpty()) pairs.emplace_back(QString::fromLatin1(name), settings.*member);
    return pairs;
}

// Settings from pairs: a name not among the options is passed over, an
// option missing keeps its default (the command line's when it is not
// given; a bridge and the voltage found for the two it needs). The tab
// checks the texts as the command line does when it takes them.
inline Supply_settings Supply_settings_from_pairs(const Setting_pairs& pairs) {
    Supply_settings settings;
    for (const auto& [name, text] : pairs)
        for (const auto& [known, member] : supply_settings_detail::Members())
            if (name == QLatin1String(known)) settings.*member = text;
    return settings;
}

// The remembered settings, with numbers in `separator` (they are kept with
// "."), or the defaults when none are remembered.
inline Supply_settings Remembered_supply_settings(const QString& separator) {
    QSettings store(QStringLiteral("Quimbrell"), QStringLiteral("Quimbrell"));
    store.beginGroup(supply_settings_detail::Settings_group());
    if (store.childKeys().isEmpty()) return {};
    Setting_pairs pairs;
    for (const QString& key : store.childKeys())
        pairs.emplace_back(key, store.value(key).toString().replace(QLatin1Char('.'), separator));
    return Supply_settings_from_pairs(pairs);
}

inline void Remember_supply_settings(const Supply_settings& settings, const QString& separator) {
    QSettings store(QStringLiteral("Quimbrell"), QStringLiteral("Quimbrell"));
    store.beginGroup(supply_settings_detail::Settings_group());
    store.remove(QString());
    for (const auto& [name, member] : supply_settings_detail::Members())
        store.setValue(QString::fromLatin1(name), QString(settings.*member).replace(separator, QStringLiteral(".")));
}

}  // namespace quimbrell

// SPDX-License-Identifier: MIT
// What the verdict area says about an analysis, in the user's words.
#pragma once

#include "analysis/analysis.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quimbrell::analysis_window {

enum class Verdict_kind {
    Meets,    // the filter lets through no more ripple than the target
    Misses,   // it lets through more
    Message,  // the texts gave a message: nothing was analysed
};

// A warning as the verdict shows it: its code names its help section.
struct Verdict_warning {
    QString code;  // "ringing", ...
    QString text;
};

struct Verdict {
    Verdict_kind kind = Verdict_kind::Message;
    QStringList lines;  // one paragraph each
    std::vector<Verdict_warning> warnings;
};

// The Russian text of a warning, with its figure.
QString Warning_text(const analysis::Warning& warning, const QString& separator);

// The resonance warning of the calculation (when it warned), the check at
// the ripple frequency with the correction and the standard values, the
// resonance peak with its damping (when it rises above +3 dB) and the
// reading of the entered frequency as the ripple's own (when m > 1), the
// worst case over the tolerances; and the analysis' warnings.
Verdict Analysis_verdict(const analysis::Analysis& analysis, const QString& separator);

// A reading message, the calculation fault or the link-count message.
Verdict Message_verdict(const QString& message);

// The label of a series in the window's texts: "E6", "E12", "E24".
QString Series_label(analysis::Series series);

}  // namespace quimbrell::analysis_window

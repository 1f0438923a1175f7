// SPDX-License-Identifier: MIT
// The whole analysis of one design: check, peaks, worst case over the
// tolerances, correction, standard values stepped for the worst case, stress
// with the exact switch-on peak, the damping search for three capacitance
// ratios and its standard parts, the warnings, and the eight-row link-count
// table with each row's worst case and warnings. The three examples and the
// eight-link case should each take at most 5 ms.
#include "analysis/analysis.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quimbrell;

struct Analysis_case {
    const char* name;
    Input_texts texts;
    analysis::Options options;
};

analysis::Options Lossy() {
    analysis::Options options;
    options.choke_resistance = 0.5, options.esr = 0.05;
    return options;
}

const Analysis_case Cases[] = {
    {"one_link", {"5", "0.1", "27", "5.3", "8000", "2", "1"}, {}},
    {"two_links", {"3", "0.05", "15", "1", "100", "2", "2"}, {}},
    {"three_links", {"7", "0.04", "50", "3", "100", "2", "3"}, {}},
    {"three_links_lossy", {"7", "0.04", "50", "3", "100", "2", "3"}, Lossy()},
    {"resonance_warning", {"10", "1", "15", "1", "100", "2", "3"}, {}},
    {"eight_links", {"20", "0.002", "300", "0.5", "50", "2", "8"}, {}},
    {"fifty_links", {"100", "0.001", "300", "1", "50", "2", "50"}, {}},
};

void BM_Analyse(benchmark::State& state) {
    const auto& c = Cases[state.range(0)];
    state.SetLabel(c.name);
    for (auto _ : state) {
        auto outcome = analysis::Analyse(c.texts, Decimal_separator::dot(), c.options);
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_Analyse)
    ->DenseRange(0, std::size(Cases) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_Response_curve(benchmark::State& state) {
    const Input_texts texts = {"7", "0.04", "50", "3", "100", "2", "3"};
    const auto a = std::get<analysis::Analysis>(analysis::Analyse(texts, Decimal_separator::dot()));
    for (auto _ : state) {
        for (auto variant : {analysis::Variant::Design, analysis::Variant::Corrected, analysis::Variant::Standard,
                             analysis::Variant::Damped}) {
            auto curve = analysis::Response_curve(a, variant);
            benchmark::DoNotOptimize(curve);
        }
    }
}
BENCHMARK(BM_Response_curve)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

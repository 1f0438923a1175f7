// SPDX-License-Identifier: MIT
// From seven field texts to seven label texts, and the report bytes.
#include "core/calculation.h"
#include "core/report.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quimbrell;

// One named row of the engine benchmark: the name becomes the run's label and the seven texts go
// to Calculate unchanged.
struct Input_case {
    const char* name;
    Input_texts texts;
};

// Rows are picked by the benchmark argument, so their order fixes each run's index; the names mark
// the path each row is meant to take, and the last row has a non-numeric seventh text, so a
// message outcome is timed as well as full results.
const Input_case Cases[] = {
    {"one_link", {"5", "0.1", "27", "5.3", "8000", "2", "1"}},
    {"two_links", {"3", "0.05", "15", "1", "100", "2", "2"}},
    {"three_links", {"7", "0.04", "50", "3", "100", "2", "3"}},
    {"fractional_links", {"12.5", "0.0003", "310", "0.025", "300", "6", "2.5"}},
    {"resonance", {"2", "1", "15", "1", "100", "1", "1"}},
    {"not_a_number", {"5", "0.1", "27", "5.3", "8000", "2", "x"}},
};

void BM_Calculate(benchmark::State& state) {
    const auto& c = Cases[state.range(0)];
    state.SetLabel(c.name);
    // The separator is built once, outside the timed loop, so each iteration times Calculate
    // alone.
    const auto separator = Decimal_separator::dot();
    for (auto _ : state) {
        auto outcome = Calculate(c.texts, separator);
        benchmark::DoNotOptimize(outcome);
    }
}
// DenseRange(0, 5) registers one run per row; the nine repetitions are reported only as mean,
// median and spread.
BENCHMARK(BM_Calculate)->DenseRange(0, std::size(Cases) - 1)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_Report_bytes(benchmark::State& state) {
    // Inputs and labels are fixed, already-formatted comma texts, so only the building of the
    // report bytes is timed, with no calculation.
    const Report_values inputs = {"5", "0,1", "27", "5,3", "8000", "2", "1"};
    const Report_results labels = {"1,381", "50,00", "50,00", "149,4", "0,0338", "2240", "5,0943"};
    for (auto _ : state) {
        auto bytes = Report_bytes(inputs, labels);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_Report_bytes);

}  // namespace

BENCHMARK_MAIN();

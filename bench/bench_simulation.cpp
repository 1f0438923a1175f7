// SPDX-License-Identifier: MIT
// The transient simulation through ngspice: each example switched on and
// its load stepped, the longest pause between progress reports, and how soon
// a cancel takes effect. Run on one core: taskset -c 1 build/bench/bench_simulation
#include "simulation/simulation.h"
#include "support/test_ladder.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace quimbrell;
using Clock = std::chrono::steady_clock;

// Examples and Example_names are parallel arrays indexed by the same benchmark argument (0 to 2),
// so they must keep the same length and order.
const Example Examples[] = {Example::One_link, Example::Two_links, Example::Three_links};
const char* const Example_names[] = {"one_link", "two_links", "three_links"};

// Fractional milliseconds from a clock duration: 1,500,000 ns gives 1.5.
double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The netlist is read once, outside the timed loop. Each iteration runs one simulation, and the
// progress callback keeps the longest wall-clock gap between consecutive reports over all
// iterations; the first gap counts from just before Simulate starts. Points and circuit time come
// from the last iteration.
void Run_simulations(benchmark::State& state, Simulation_scenario scenario) {
    state.SetLabel(Example_names[state.range(0)]);
    const auto circuit = std::get<simulation::Filter_netlist>(
        simulation::Read_filter_netlist(test::Example_netlist(Examples[state.range(0)])));
    double longest_gap = 0, points = 0, circuit_time = 0;
    for (auto _ : state) {
        auto last = Clock::now();
        const auto outcome = Simulate({circuit, scenario, 0}, [&](double) {
            const auto now = Clock::now();
            longest_gap = std::max(longest_gap, Milliseconds(now - last));
            last = now;
        });
        const auto* result = std::get_if<Simulation_result>(&outcome);
        if (!result) {
            // After SkipWithError the function returns at once, so the counters below are not set
            // for a failed run.
            state.SkipWithError("the simulation failed");
            return;
        }
        points = static_cast<double>(result->Waveforms.Time.size());
        circuit_time = result->Waveforms.Time.back();
    }
    state.counters["points"] = points;
    // The result's time axis is in seconds; the counter reports milliseconds.
    state.counters["circuit_ms"] = circuit_time * 1000;
    state.counters["longest_progress_gap_ms"] = longest_gap;
}

void BM_Power_on(benchmark::State& state) { Run_simulations(state, Simulation_scenario::Power_on); }
// The reported time is wall-clock time, while the CPU figure covers every thread of the process;
// five fixed iterations for each of the three examples.
BENCHMARK(BM_Power_on)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(5);

void BM_Load_step(benchmark::State& state) { Run_simulations(state, Simulation_scenario::Load_step); }
BENCHMARK(BM_Load_step)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);

// The time from setting the cancel flag, 300 ms into a simulation that
// would run on for seconds, to Simulate's return.
void BM_Cancel_latency(benchmark::State& state) {
    // The three-link example, with its ripple frequency and input ripple raised so that the run
    // lasts long enough for the cancel to land mid-simulation.
    test::Ladder ladder = test::Example_ladder(Example::Three_links);
    ladder.Ripple_frequency = 2000;  // never settles within ±1 %; 400,000 points
    ladder.Ripple_in = 300;
    const auto circuit = std::get<simulation::Filter_netlist>(simulation::Read_filter_netlist(test::Ladder_netlist(ladder)));
    double longest = 0;
    for (auto _ : state) {
        // A fresh flag on each iteration; its address goes to Simulate and the progress callback
        // sets it.
        std::atomic<bool> cancel = false;
        const auto start = Clock::now();
        Clock::time_point cancelled_at;
        const auto outcome = Simulate(
            {circuit, Simulation_scenario::Power_on, 0},
            [&](double) {
                // Testing !cancel first means cancelled_at is stamped only once, at the first
                // progress report after 300 ms. The latency therefore runs from that report to
                // Simulate's return.
                if (!cancel && Clock::now() - start > std::chrono::milliseconds(300)) {
                    cancelled_at = Clock::now();
                    cancel = true;
                }
            },
            &cancel);
        const double latency = Milliseconds(Clock::now() - cancelled_at);
        if (!std::holds_alternative<Simulation_cancelled>(outcome)) {
            state.SkipWithError("the simulation was not cancelled");
            return;
        }
        longest = std::max(longest, latency);
        // SetIterationTime takes seconds; with UseManualTime, this latency, not the whole run, is
        // the iteration's reported time.
        state.SetIterationTime(latency / 1000);
    }
    // The worst latency over the ten iterations, beside the mean that the manual times give.
    state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_Cancel_latency)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();

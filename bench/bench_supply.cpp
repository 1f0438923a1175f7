// SPDX-License-Identifier: MIT
// The whole supply: each of six example supplies simulated through the
// library beside the ngspice program running the same deck for the same
// circuit time, the winding voltage solved for the DC text, and the
// closed-form estimate. Run on one core: taskset -c 1 build/bench/bench_supply
#include "simulation/supply_deck.h"
#include "simulation/supply_simulation.h"
#include "supply/estimate.h"
#include "support/supply_examples.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <fstream>

namespace {

using namespace quimbrell;

// The supply example picked by the benchmark argument; DenseRange(0, 5) covers six examples.
const test::Supply_example& Example(const benchmark::State& state) {
    return test::Supply_examples()[static_cast<std::size_t>(state.range(0))];
}

// A request made of the example's supply, its filter netlist, and a third value of
// 2·f0·sin(π/(2(2n+1))) with n links. For example, n = 3 gives sin(π/14) ≈ 0.2225, so the value is
// about 0.445·f0.
Supply_request Request(const test::Supply_example& example) {
    const analysis::Analysis a = test::Example_analysis(example);
    const int n = a.design.links;
    return {example.supply,
            std::get<simulation::Filter_netlist>(simulation::Read_filter_netlist(test::Example_filter_netlist(example))),
            2 * a.design.resonant_frequency_hz * std::sin(M_PI / (2 * (2 * n + 1)))};
}

// The request is built once; each timed iteration runs the whole supply simulation, and the
// counters keep the last run's simulated time and trace length.
void Library_run(benchmark::State& state) {
    const auto& example = Example(state);
    state.SetLabel(example.name);
    const Supply_request request = Request(example);
    double circuit_time = 0, points = 0;
    for (auto _ : state) {
        const auto outcome = Simulate_supply(request);
        const auto* result = std::get_if<Supply_result>(&outcome);
        if (!result) {
            state.SkipWithError("the simulation failed");
            return;
        }
        circuit_time = result->Simulated_time_s;
        points = static_cast<double>(result->Traces.Time.size());
    }
    state.counters["circuit_s"] = circuit_time;
    state.counters["points"] = points;
}

// The same deck through `ngspice -b`, run for the circuit time the library
// needed, saving the same vectors: the program's start included.
void Program_run(benchmark::State& state) {
    const auto& example = Example(state);
    state.SetLabel(example.name);
    const Supply_request request = Request(example);
    // One untimed library run first, to learn the circuit time the program must then simulate.
    const auto outcome = Simulate_supply(request);
    const auto* result = std::get_if<Supply_result>(&outcome);
    if (!result) {
        state.SkipWithError("the simulation failed");
        return;
    }
    const auto deck = simulation::Build_supply_deck(example.supply, request.Filter);
    // The process id in the file name keeps concurrent runs from sharing a deck file.
    const std::string path = "/tmp/quimbrell-bench-supply-" + std::to_string(getpid()) + ".cir";
    {
        std::ofstream file(path);
        for (const auto& line : deck.Lines)
            if (line != ".end") file << line << "\n";
        file << ".control\n"
             << simulation::Supply_transient_command(example.supply, result->Simulated_time_s, Supply_max_points)
             << "\nquit 0\n.endc\n.end\n";
    }
    // Output goes to /dev/null, so terminal writing is not timed; each timed iteration starts the
    // whole program.
    const std::string command = std::string(NGSPICE_PROGRAM) + " -b " + path + " > /dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("ngspice failed");
    // The deck file is removed after the timed loop, whether or not ngspice succeeded.
    std::remove(path.c_str());
    state.counters["circuit_s"] = result->Simulated_time_s;
}

void Solve_voltage(benchmark::State& state) {
    const auto& example = Example(state);
    state.SetLabel(example.name);
    const Supply_request request = Request(example);
    const analysis::Analysis a = test::Example_analysis(example);
    // Dereferenced without a check, so the example's variant must give a ladder (Corrected gives
    // none when the analysis made no correction).
    const auto ladder = *analysis::Variant_ladder(a, example.variant);
    int runs = 0;
    for (auto _ : state) {
        // The callback count is reset on each iteration, so the runs counter reports the callbacks
        // of the last solve.
        runs = 0;
        const auto outcome = Solve_secondary_voltage(request, ladder, a.filter.Inputs.Dc_voltage, {},
                                                     [&](int, double, double) { ++runs; });
        if (!std::holds_alternative<Supply_solved>(outcome)) {
            state.SkipWithError("no voltage found");
            return;
        }
    }
    state.counters["runs"] = runs;
}

void Estimate(benchmark::State& state) {
    const auto& example = Example(state);
    state.SetLabel(example.name);
    const analysis::Analysis a = test::Example_analysis(example);
    const auto ladder = *analysis::Variant_ladder(a, example.variant);
    // The closed-form estimate is cheap enough to time in microseconds, with as many iterations as
    // the library chooses.
    for (auto _ : state) benchmark::DoNotOptimize(supply::Estimate_supply(example.supply, ladder));
}

}  // namespace

BENCHMARK(Library_run)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Program_run)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(3);
// Only examples 2 and 1, one iteration each, in that order.
BENCHMARK(Solve_voltage)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Estimate)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

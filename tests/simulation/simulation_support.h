// SPDX-License-Identifier: MIT
// Helpers for the tests that run ngspice.
#pragma once

#include "simulation/simulation.h"

#include <gtest/gtest.h>

#include <string>

namespace quimbrell::test {

// The circuit of a netlist written by hand; one the reader refuses is a
// test failure (and an empty circuit).
inline simulation::Filter_netlist Circuit(const std::string& netlist) {
    auto read = simulation::Read_filter_netlist(netlist);
    if (const auto* message = std::get_if<std::string>(&read)) {
        ADD_FAILURE() << "netlist not read: " << *message;
        return {};
    }
    return std::get<simulation::Filter_netlist>(std::move(read));
}

// The result of a simulation that must succeed; a failure shows its message.
inline Simulation_result Simulated(const std::string& netlist, Simulation_scenario scenario,
                                   double source_resistance = 0) {
    auto outcome = Simulate({Circuit(netlist), scenario, source_resistance});
    if (const auto* failure = std::get_if<Simulation_failure>(&outcome))
        ADD_FAILURE() << "simulation failed: " << failure->Message;
    if (std::holds_alternative<Simulation_cancelled>(outcome)) ADD_FAILURE() << "simulation cancelled";
    if (auto* result = std::get_if<Simulation_result>(&outcome)) return std::move(*result);
    return {};
}

inline Power_on_figures Power_on_of(const Simulation_result& result) {
    if (const auto* figures = std::get_if<Power_on_figures>(&result.Figures)) return *figures;
    ADD_FAILURE() << "no power-on figures";
    return {};
}

inline Load_step_figures Load_step_of(const Simulation_result& result) {
    if (const auto* figures = std::get_if<Load_step_figures>(&result.Figures)) return *figures;
    ADD_FAILURE() << "no load-step figures";
    return {};
}

}  // namespace quimbrell::test

// SPDX-License-Identifier: MIT
// The process's one ngspice, behind the calls the simulation needs.
//
// ngspice's printed output is captured through its callbacks; the first line
// that reports a failure (an error, a singular matrix, a time step too small,
// an aborted analysis) is kept and handed back as the failure's text.
#pragma once

#include <complex>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quimbrell::simulation {

class Spice_engine {
public:
    // The engine, initialised on first use, or a message when ngspice could
    // not start or has asked to exit (it is then unusable in this process).
    // One caller at a time.
    static std::variant<Spice_engine*, std::string> Get();

    // Each returns nothing on success, or ngspice's failure line.
    std::optional<std::string> Load(const std::vector<std::string>& deck_lines);
    std::optional<std::string> Command(const std::string& command);

    enum class Background_end { Finished, Halted };
    struct Background_run {
        std::string Command;         // e.g. "tran 5e-05 2 0 5e-05"
        std::string Watched_vector;  // its value goes to On_point
        // Called on ngspice's thread for every accepted time point.
        std::function<void(double time, double value)> On_point;
        // Called on the caller's thread about every 20 ms; false halts the run.
        std::function<bool()> Keep_going;
    };
    std::variant<Background_end, std::string> Run_in_background(const Background_run& run);

    // A vector of the current plot; empty when there is none.
    std::vector<double> Real_vector(const std::string& name);
    std::vector<std::complex<double>> Complex_vector(const std::string& name);

    // Removes the loaded circuit and every result, freeing their memory.
    void Clear();

private:
    Spice_engine() = default;
};

}  // namespace quimbrell::simulation

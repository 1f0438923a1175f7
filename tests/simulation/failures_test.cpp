// SPDX-License-Identifier: MIT
// What a simulation says when it cannot run: a netlist it does not
// recognise, a circuit ngspice refuses or cannot solve; and that ngspice's
// chatter never reaches the terminal.
#include "simulation_support.h"
#include "support/process.h"
#include "support/test_ladder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

namespace quimbrell::test {
namespace {

std::string Failure_of(const std::string& netlist, Simulation_scenario scenario = Simulation_scenario::Power_on,
                       double source_resistance = 0) {
    // A netlist the reader refuses never reaches ngspice: its message is the failure.
    auto read = simulation::Read_filter_netlist(netlist);
    if (const auto* message = std::get_if<std::string>(&read)) return *message;
    const auto outcome = Simulate({std::get<simulation::Filter_netlist>(read), scenario, source_resistance});
    if (const auto* failure = std::get_if<Simulation_failure>(&outcome)) return failure->Message;
    return "<no failure>";
}

std::string Three_links() { return Example_netlist(Example::Three_links); }

std::string Edited(const std::string& pattern, const std::string& replacement) {
    return std::regex_replace(Three_links(), std::regex(pattern), replacement);
}

TEST(Simulation_failure, A_netlist_not_of_the_filter_shape_is_named) {
    const std::string start = "Схема для моделирования не распознана: ";
    struct Case {
        const char* name;
        std::string netlist;
        std::string message;
    };
    const Case cases[] = {
        {"empty", "", start + "в ней нет источника V1 между узлами in и 0."},
        {"source elsewhere", Edited("V1 in 0", "V1 n1 0"), start + "в ней нет источника V1 между узлами in и 0."},
        {"no load", Edited("Rload out 0", "R9 out 0"), start + "в ней нет нагрузки Rload."},
        {"load of zero", Edited("Rload out 0 [^\n]*", "Rload out 0 0"),
         start + "сопротивление нагрузки должно быть положительным числом: «Rload out 0 0»."},
        {"no output node", Edited("\\bout\\b", "n3"), start + "в ней нет выходного узла out."},
        {"no ripple", Edited(" SIN\\([^)]*\\)", ""), start + "у источника нет пульсации SIN(U A f): «V1 in 0 DC 50 AC 1»."},
        {"a pulse source", Edited("SIN\\(", "PULSE("),
         start + "источник задан не так, как ожидалось: «V1 in 0 DC 50 AC 1 PULSE(50 7 200)»."},
        {"zero supply", Edited("DC 50 AC 1 SIN\\(50", "DC 0 AC 1 SIN(0"),
         start + "постоянное напряжение источника должно быть положительным."},
        {"a file included", Edited("Rload", ".include /etc/passwd\nRload"),
         start + "внешние файлы не подключаются: «.include /etc/passwd»."},
        {"a node missing", Edited("Rload", "C9 n1 1u\nRload"),
         start + "у элемента не хватает узлов или номинала: «C9 n1 1u»."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Failure_of(c.netlist), c.message);
    }
    EXPECT_EQ(Failure_of(Three_links(), Simulation_scenario::Power_on, -1),
              "Сопротивление источника должно быть неотрицательным числом.");
}

TEST(Simulation_failure, A_circuit_ngspice_cannot_take_gives_its_own_line) {
    struct Case {
        const char* name;
        std::string netlist;
        Simulation_scenario scenario;
        std::string message_start;
        std::string ngspice_words;
    };
    const Case cases[] = {
        {"a value that is no number", Edited("(L2 n1 n2) [^\n]*", "$1 abc"), Simulation_scenario::Power_on,
         "ngspice не принял схему: «Error on line", "l2 n1 n2 abc; unknown parameter (abc)"},
        {"a capacitor to nowhere", Edited("Rload", "C9 n1 nowhere 1u\nRload"), Simulation_scenario::Power_on,
         "ngspice не смог рассчитать схему: «", "singular matrix:  check node nowhere"},
        {"a choke shorting the source", Edited("Rload", "L9 in 0 1m\nRload"), Simulation_scenario::Load_step,
         "ngspice не смог рассчитать схему: «", "singular matrix:  check node l9#branch"},
        {"a growing circuit", Edited("Rload", "R9 out 0 -1\nRload"), Simulation_scenario::Power_on,
         "Моделирование остановлено ошибкой ngspice: «", "Timestep too small"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = Failure_of(c.netlist, c.scenario);
        EXPECT_TRUE(message.starts_with(c.message_start)) << message;
        EXPECT_NE(message.find(c.ngspice_words), std::string::npos) << message;
        EXPECT_TRUE(message.ends_with("».")) << message;
    }
    // ngspice is still fit for work afterwards.
    EXPECT_NEAR(Power_on_of(Simulated(Three_links(), Simulation_scenario::Power_on)).Output_peak_v, 89.0, 0.2);
}

// Resistances far below what ngspice's arithmetic holds make it return
// absurd curves without a word: those are failures that say so, never
// figures. (quimbrell-calc refuses such resistances before they get here.)
TEST(Simulation_failure, An_impossible_result_is_a_failure_not_figures) {
    struct Case {
        const char* name;
        double choke_resistance, esr;
        std::string message_start;
    };
    const std::string impossible = "Результат моделирования невозможен: ";
    const Case cases[] = {
        {"choke 1e-15 Ohm", 1e-15, 0, impossible + "напряжение на выходе достигло "},
        {"choke and capacitor 1e-15 Ohm", 1e-15, 1e-15, impossible + "напряжение на выходе достигло "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = Failure_of(Example_netlist(Example::Three_links, c.choke_resistance, c.esr),
                                               Simulation_scenario::Power_on);
        EXPECT_TRUE(message.starts_with(c.message_start)) << message;
        EXPECT_TRUE(message.ends_with("В в этой схеме быть не может. ngspice не справился со схемой.")) << message;
    }
}

// Commands and files in the netlist stay out: a control block is dropped
// with its commands, the rest of the deck reads as usual (continuation
// lines, comments, any case).
TEST(Simulation_netlist, Control_blocks_are_dropped_and_the_rest_read_as_spice_reads_it) {
    testing_support::Temporary_folder folder;
    const std::string marker = folder / "ran";
    std::string netlist = Edited("V1 in 0 DC 50 AC 1 SIN\\(50 7 200\\)",
                                 "v1 IN 0 dc 50 ; the supply\n+ ac 1 sin(50 7 200)");
    netlist = std::regex_replace(netlist, std::regex("\\.end\n"),
                                 ".control\nshell touch " + marker + "\n.endc\n* the end\n.END\n");
    const auto figures = Power_on_of(Simulated(netlist, Simulation_scenario::Power_on));
    EXPECT_NEAR(figures.Output_peak_v, 89.0, 0.2);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

// ngspice runs the commands of a ".spiceinit" in the current folder when it
// starts; a stray one in the user's folder must not run (ngspice starts with
// the process's first simulation, as in this test's own process).
TEST(Simulation_netlist, A_spiceinit_in_the_current_folder_is_not_run) {
    testing_support::Temporary_folder folder;
    const std::string marker = folder / "ran";
    testing_support::Write_file(folder / ".spiceinit", "shell touch " + marker + "\n");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    const auto outcome = Simulate({Circuit(Three_links()), Simulation_scenario::Power_on, 0});
    const auto now_in = std::filesystem::current_path();
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::holds_alternative<Simulation_result>(outcome));
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(now_in, std::filesystem::path(folder.path()));
}

// Runs the function with standard output and standard error going to files
// and returns what was written to them.
template <class Function>
std::string Written_to_the_terminal(Function function) {
    testing_support::Temporary_folder folder;
    std::fflush(stdout);
    std::fflush(stderr);
    const int saved_out = dup(1), saved_err = dup(2);
    const int out = open((folder / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open((folder / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    dup2(err, 2);
    function();
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(saved_out, 1);
    dup2(saved_err, 2);
    for (int fd : {out, err, saved_out, saved_err}) close(fd);
    return testing_support::Read_file(folder / "out") + testing_support::Read_file(folder / "err");
}

TEST(Simulation_netlist, Nothing_of_ngspice_reaches_the_terminal) {
    std::vector<Simulation_outcome> outcomes;
    const std::string written = Written_to_the_terminal([&] {
        outcomes.push_back(Simulate({Circuit(Three_links()), Simulation_scenario::Power_on, 0}));
        outcomes.push_back(Simulate({Circuit(Edited("Rload", "C9 n1 nowhere 1u\nRload")), Simulation_scenario::Load_step, 0}));
        outcomes.push_back(Simulate({Circuit(Edited("(L2 n1 n2) [^\n]*", "$1 abc")), Simulation_scenario::Power_on, 0}));
    });
    EXPECT_EQ(written, "");
    EXPECT_TRUE(std::holds_alternative<Simulation_result>(outcomes[0]));
    EXPECT_TRUE(std::holds_alternative<Simulation_failure>(outcomes[1]));
    EXPECT_TRUE(std::holds_alternative<Simulation_failure>(outcomes[2]));
}

}  // namespace
}  // namespace quimbrell::test

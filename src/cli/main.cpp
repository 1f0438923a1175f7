// SPDX-License-Identifier: MIT
// quimbrell-calc: the filter calculation from the command line.
#include "build_info.h"
#include "cli/analyse.h"
#include "cli/batch.h"
#include "cli/exit_status.h"
#include "cli/options.h"
#include "cli/report_output.h"
#include "cli/simulate.h"
#include "cli/supply.h"
#include "core/calculation.h"
#include "core/report.h"

#include <clocale>
#include <cstdio>
#include <string>
#include <variant>

#include <unistd.h>

namespace {

using namespace quimbrell;

using cli::File_failure;
using cli::Flushed;
using cli::Message_shown;
using cli::Success;
using cli::Usage;

// The user's decimal separator (LC_NUMERIC), "." where the locale sets none.
// The numeric locale goes back to "C" afterwards: nothing else may depend on it.
std::string Locale_decimal_separator() {
    // Falls back to "." when the user's locale cannot be set or gives no decimal point. Setting
    // LC_NUMERIC back to "C" keeps printf and snprintf elsewhere in the program printing "."
    // whatever the user's locale.
    std::string separator = ".";
    if (std::setlocale(LC_NUMERIC, "")) {
        const std::lconv* conventions = std::localeconv();
        if (conventions && conventions->decimal_point && *conventions->decimal_point)
            separator = conventions->decimal_point;
    }
    std::setlocale(LC_NUMERIC, "C");
    return separator;
}

void Print_help() {
    std::fputs(cli::Usage_text(), stdout);
    std::fputs(
        "\n"
        "Designs an L-section LC smoothing filter from seven texts, read exactly as\n"
        "typed into the calculator's fields: input ripple (V), output ripple (V),\n"
        "DC voltage (V), load current (A), supply frequency of one phase (Hz);\n"
        "the ripple is at phases x frequency, rectifier phases (1, 2, 3, 6 or 12)\n"
        "and the number of LC links.\n"
        "\n"
        "  --decimal-separator C  decimal mark of the texts (default: the locale's)\n"
        "  --report FILE          also write the text report (Windows-1251)\n"
        "  --force                let --report replace an existing file\n"
        "  --batch                read lines of seven tab-separated texts from\n"
        "                         standard input; answer each with ok, message\n"
        "                         or error and tab-separated texts\n"
        "  --help, --version\n",
        stdout);
    std::fputs(cli::Analyse_help_text(), stdout);
    std::fputs(cli::Simulate_help_text(), stdout);
    std::fputs(cli::Supply_help_text(), stdout);
    std::fputs("\nExit status: 0 results, 1 a message (or a failed simulation), 2 usage error,\n"
               "3 file or I/O failure, 128 + the signal when stopped (130 for Ctrl+C).\n",
               stdout);
}

// The status, unless standard output could not take everything written to it.
int Run_single(const cli::Options& options, Decimal_separator separator) {
    // Expects options.texts to hold at least seven texts; each is copied both as a calculation
    // input and as a report input.
    Input_texts texts;
    Report_values inputs;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = inputs[i] = options.texts[i];

    const Display_outcome outcome = Calculate(texts, separator);
    // Results a message ended stay "0", as in the window.
    Label_texts labels;
    // The labels are filled with "0" first, so when the outcome is a message the report still gets
    // a full set of results.
    labels.fill("0");
    if (const auto* results = std::get_if<Label_texts>(&outcome)) labels = *results;
    Report_results label_values;
    for (std::size_t i = 0; i < Result_count; ++i) label_values.values[i] = labels.values[i];
    const Report_sections report = Compose_report(inputs, label_values);

    int status = Success;
    // For a message, the status comes from Show_message and no result lines are printed. The
    // report file is written either way, and a failure there turns the status into File_failure.
    if (const auto* message = std::get_if<Message>(&outcome)) {
        status = cli::Show_message(message->text, false);
    } else {
        for (const std::string& line : report.results) std::printf("%s\n", line.c_str());
    }
    if (options.report_path && !cli::Write_report_file(*options.report_path, Report_bytes(report), options.force))
        status = File_failure;
    return Flushed(status);
}

// Maps the batch outcome to an exit status and writes a line to standard error for either I/O
// failure. The return after the switch is reached only by a value outside the enumeration.
int Run_batch(Decimal_separator separator) {
    switch (cli::Run_batch(STDIN_FILENO, stdout, separator)) {
        case cli::Batch_status::Done: return Success;
        case cli::Batch_status::Read_failed:
            std::fputs("quimbrell-calc: cannot read standard input\n", stderr);
            return File_failure;
        case cli::Batch_status::Write_failed:
            std::fputs("quimbrell-calc: cannot write standard output\n", stderr);
            return File_failure;
    }
    return File_failure;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = cli::Parse_arguments(argc, argv);
    // A usage error prints its text and the usage, then exits with Usage before any locale lookup.
    if (const auto* error = std::get_if<cli::Usage_error>(&parsed)) {
        std::fprintf(stderr, "quimbrell-calc: %s\n%s", error->text.c_str(), cli::Usage_text());
        return Usage;
    }
    const auto& options = std::get<cli::Options>(parsed);
    // The locale is queried only when no decimal separator was given, whether on the command line
    // or by a design file.
    const Decimal_separator separator(options.decimal_separator ? *options.decimal_separator
                                                                  : Locale_decimal_separator());
    switch (options.mode) {
        // Help and version output also go through Flushed, so a failed write to standard output
        // still ends in File_failure.
        case cli::Mode::Help: Print_help(); return Flushed(Success, "standard output");
        case cli::Mode::Version: std::puts("quimbrell-calc " QUIMBRELL_VERSION); return Flushed(Success, "standard output");
        case cli::Mode::Batch: return Run_batch(separator);
        case cli::Mode::Single: return Run_single(options, separator);
        case cli::Mode::Analyse: return cli::Run_analyse(options, separator);
        case cli::Mode::Simulate: return cli::Run_simulate(options, separator);
        case cli::Mode::Supply: return cli::Run_supply(options, separator);
    }
    return Usage;
}

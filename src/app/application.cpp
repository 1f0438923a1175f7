// SPDX-License-Identifier: MIT
// Entry point of Quimbrell.
#include "app/application_shell.h"

#include <string_view>

int main(int argc, char** argv) {
    if (const std::optional<int> status = quimbrell::Answer_information_options(argc, argv)) return *status;
    if (argc > 1 && std::string_view(argv[1]) == "--sheet") return quimbrell::Run_sheet_command(argv[0], argc, argv);
    return quimbrell::Run_application(argv[0], {}, quimbrell::Design_argument(argc, argv));
}

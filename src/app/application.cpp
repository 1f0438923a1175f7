// SPDX-License-Identifier: MIT
// Entry point of Quimbrell.
#include "app/application_shell.h"

int main(int argc, char** argv) {
    if (const std::optional<int> status = quimbrell::Answer_information_options(argc, argv)) return *status;
    return quimbrell::Run_application(argv[0]);
}

// SPDX-License-Identifier: MIT
// Entry point of Quimbrell.
#include "application_shell.h"

int main(int, char** argv) { return quimbrell::Run_application(argv[0]); }

// SPDX-License-Identifier: MIT
// The program's own start-up, exactly as the quimbrell executable runs it,
// ended at the main window's first paint.
#include "app/application_shell.h"
#include "first_paint.h"

int main(int, char** argv) {
    Print_mark("main");
    return quimbrell::Run_application(argv[0], [](QWidget& window) { new First_paint_probe(window); });
}

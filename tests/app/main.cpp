// SPDX-License-Identifier: MIT
// Runs the application's test classes in one process, under the
// application's own object, look and language.
#include "app/application_shell.h"
#include "commands_test.h"
#include "layout_test.h"
#include "palette_test.h"
#include "save_start_test.h"
#include "shell_test.h"

#include <QTest>

int main(int argc, char** argv) {
    quimbrell::Application application(argc, argv);
    quimbrell::Set_up_application(application);
    int failures = 0;
    Shell_test shell;
    failures += QTest::qExec(&shell, argc, argv);
    Layout_test layout;
    failures += QTest::qExec(&layout, argc, argv);
    Commands_test commands;
    failures += QTest::qExec(&commands, argc, argv);
    Palette_test palettes;
    failures += QTest::qExec(&palettes, argc, argv);
    Save_start_test save_start;
    failures += QTest::qExec(&save_start, argc, argv);
    return failures == 0 ? 0 : 1;
}

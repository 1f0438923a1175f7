// SPDX-License-Identifier: MIT
// How long the tab "Переходный процесс" takes, run by hand (never by ctest):
// from "Моделировать" to the figures shown for the three-link example's
// switch-on, and from "Отмена" to the tab ready again, with a slow script in
// the calculator's place. Prints the median and the slowest of each.
//
//   cmake -B build -DQUIMBRELL_BUILD_BENCH=ON && cmake --build build --target transient_tab_timing
//   xvfb-run -a build/tests/analysis_window/transient_tab_timing [RUNS]
#include "analysis_fixture.h"
#include "app/analysis_window_loader.h"
#include "app/application_shell.h"
#include "tab_timing.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

Analysis_fixture f;

template <typename T = QWidget>
T* Part(const char* name) { return f.In_analysis<T>(QString::fromLatin1(name)); }

// The window on the three-link example at the tab, the calculator from the folder given.
void Open_tab(const QString& program_folder = QStringLiteral(QUIMBRELL_PROGRAM_FOLDER)) {
    f.Open();
    f.platform->application_folder = program_folder;
    f.Load(QStringLiteral("Menu_Three_cascades"));
    f.Calculate();
    f.Press_F7();
    if (!QTest::qWaitForWindowExposed(f.Analysis_window())) qFatal("the analysis window did not show");
    Part<QTabWidget>("Analysis_tabs")->setCurrentWidget(Part("Transient_tab"));
}

}  // namespace

int main(int argc, char** argv) {
    quimbrell::Application application(argc, argv);
    quimbrell::Set_up_application(application);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    std::vector<double> result_times;
    Open_tab();
    for (int i = 0; i < runs; ++i) {
        Part<QPushButton>("Simulate")->click();
        result_times.push_back(Time_until([] { return Part<QTableWidget>("Transient_figures")->rowCount() > 0; }));
        f.Calculate();  // clears the result for the next run
    }
    f.Close();

    QTemporaryDir folder;
    const QString library = quimbrell::Analysis_library_file_name();
    QFile::link(QStringLiteral(QUIMBRELL_PROGRAM_FOLDER "/") + library, folder.filePath(library));
    QFile script(folder.filePath(QStringLiteral("quimbrell-calc")));
    if (!script.open(QIODevice::WriteOnly)) qFatal("cannot write the script");
    script.write("#!/bin/sh\nwhile :; do echo 'progress 1' >&2; sleep 0.05; done\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    std::vector<double> cancel_times;
    Open_tab(folder.path());
    for (int i = 0; i < runs; ++i) {
        Part<QPushButton>("Simulate")->click();
        Time_until([] { return Part<QProgressBar>("Simulation_progress")->value() > 0; });
        Part<QPushButton>("Cancel_simulation")->click();
        cancel_times.push_back(Time_until([] { return Part<QPushButton>("Simulate")->isEnabled(); }));
    }
    f.Close();

    Report("Моделировать → result shown (three-link example, power-on)", result_times);
    Report("Отмена → ready again", cancel_times);
    return 0;
}

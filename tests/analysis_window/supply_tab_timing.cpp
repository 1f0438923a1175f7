// SPDX-License-Identifier: MIT
// How long the tab "Выпрямитель" takes, run by hand (never by ctest): from
// "Моделировать" to the figures shown for the valve supply (centre-tap,
// 47 µF, 320 V 0.15 A, the winding voltage found), against the calculator's
// own time for the same run, measured around it by a script in its place;
// and from "Отмена" to the tab ready again, with a slow script. Prints the
// median and the slowest of each.
//
//   cmake --build build --target supply_tab_timing
//   xvfb-run -a build/tests/analysis_window/supply_tab_timing [RUNS]
#include "analysis_fixture.h"
#include "app/application_shell.h"
#include "tab_timing.h"
#include "fake_calculator.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <functional>

namespace {

Analysis_fixture f;

template <typename T = QWidget>
T* Part(const char* name) { return f.In_analysis<T>(QString::fromLatin1(name)); }

void Open_tab() {
    const QStringList texts = {"10", "0,01", "320", "0,15", "50", "2", "2"};
    for (int n = 1; n <= 7; ++n) f.Edit(n)->setText(QString(texts[n - 1]).replace(u',', QLocale().decimalPoint()));
    f.Calculate();
    f.Press_F7();
    if (!QTest::qWaitForWindowExposed(f.Analysis_window())) qFatal("the analysis window did not show");
    Part<QTabWidget>("Analysis_tabs")->setCurrentWidget(Part("Supply_tab"));
    Part<QComboBox>("Rectifier")->setCurrentIndex(0);  // centre-tap
    Part<QDoubleSpinBox>("Reservoir_capacitance")->setValue(47);
}

}  // namespace

int main(int argc, char** argv) {
    quimbrell::Application application(argc, argv);
    quimbrell::Set_up_application(application);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    std::vector<double> shown, own, over;
    {
        f.Open();
        // The real calculator, timed by the script around it.
        const Fake_calculator calculator(
            f, "start=$(date +%s%N)\n'" QUIMBRELL_PROGRAM_FOLDER "/quimbrell-calc' \"$@\"\nstatus=$?\n"
               "echo $(( $(date +%s%N) - start )) > \"$folder/child_ns\"\nexit $status\n");
        Open_tab();
        for (int i = 0; i < runs; ++i) {
            Part<QPushButton>("Supply_simulate")->click();
            shown.push_back(Time_until([] { return Part<QTableWidget>("Supply_figures")->rowCount() > 0; }));
            own.push_back(calculator.Read("child_ns").trimmed().toDouble() / 1e6);
            over.push_back(shown.back() - own.back());
            f.Calculate();  // clears the result for the next run
        }
        f.Close();
    }
    std::vector<double> cancelled;
    {
        f.Open();
        const Fake_calculator calculator(f, "while :; do echo 'progress 1' >&2; sleep 0.05; done\n");
        Open_tab();
        for (int i = 0; i < runs; ++i) {
            Part<QPushButton>("Supply_simulate")->click();
            Time_until([] { return Part<QProgressBar>("Supply_progress")->value() > 0; });
            Part<QPushButton>("Supply_cancel")->click();
            cancelled.push_back(Time_until([] { return Part<QPushButton>("Supply_simulate")->isEnabled(); }));
        }
        f.Close();
    }
    Report("Моделировать → figures shown (valve supply, voltage found)", shown);
    Report("the calculator's own run", own);
    Report("shown − own (start, reading, drawing)", over);
    Report("Отмена → ready again", cancelled);
    return 0;
}

// SPDX-License-Identifier: MIT
// What a tab that runs quimbrell-calc shows of the run: a status line (red
// on a failure), a progress bar and "Отмена" while the child runs, and the
// words for a run that failed or was cancelled while an earlier result is
// still shown ("Показан прежний результат: …"). The tab lays the three
// widgets out, starts the run with its title and shows a result when the
// run gives one.
#pragma once

#include "analysis_window/simulation_run.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace quimbrell::analysis_window {

// The points of each curve a simulating tab asks the calculator for
// (--max-points). The calculator thins a longer run so that every stretch keeps
// its extremes (output voltage, diode and choke currents): no peak is lost, a
// long run is a few hundred kilobytes, not hundreds of megabytes, and the two
// steady mains periods of a supply run keep their detail.
inline constexpr int Received_points = 8000;

// The end of a simulating run's arguments: its answer as JSON with the
// curves (Received_points of each), progress lines, then the seven texts.
QStringList Answer_arguments(const std::array<QString, 7>& field_texts);

class Run_panel : public QObject {
    Q_OBJECT
public:
    struct Names {
        const char* status;
        const char* progress;
        const char* cancel;
    };
    Run_panel(QWidget* parent, Names names, const QString& idle_text);

    QLabel* Status() const { return status_; }
    QProgressBar* Progress() const { return progress_; }
    QPushButton* Cancel_button() const { return cancel_; }
    // The run, whose Finished or Answered the tab takes the result from.
    Simulation_run* Run() const { return run_; }
    bool Running() const { return run_->Running(); }
    // The title of the run going on or just ended.
    const QString& Run_title() const { return run_title_; }

    // Starts the program for a result called `title`, the status saying so.
    void Start(const QString& program, const QStringList& arguments, const QString& title,
               Simulation_run::Answer_reader reader = {});
    void Cancel();
    // The result of the run just ended is shown; `status` says what it is.
    void Result_shown(const QString& status);
    // No result is shown any more: the idle text, unless a run goes on.
    void Forget_result();
    void Show_status(const QString& text, bool failure = false);

signals:
    // A run started or ended (in any way): the tab's controls follow.
    void Running_changed(bool running);

private:
    void Set_running(bool running);

    QString idle_text_;
    QLabel* status_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    Simulation_run* run_;
    QString run_title_;    // what the running simulation is, for its result
    QString shown_title_;  // what the result shown is; empty when none is
};

}  // namespace quimbrell::analysis_window

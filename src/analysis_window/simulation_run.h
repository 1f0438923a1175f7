// SPDX-License-Identifier: MIT
// One simulation in a child process: `quimbrell-calc --simulate …` started
// asynchronously, its "progress N" lines passed on, its answer read when it
// ends. ngspice never comes into the window's process: a crash or a hang of
// the engine stays in the child, and cancelling is terminating the child.
#pragma once

#include "analysis_window/simulation_answer.h"

#include <QObject>
#include <QProcess>
#include <QTimer>

#include <functional>

namespace quimbrell::analysis_window {

class Simulation_run : public QObject {
    Q_OBJECT
public:
    explicit Simulation_run(QObject* parent = nullptr);
    // A child still running is killed and reaped: none outlives the window.
    ~Simulation_run() override;

    // Takes a successful run's answer: true when it could be read.
    using Answer_reader = std::function<bool(const QByteArray& answer)>;

    // Starts the program; exactly one of the signals below ends the run. With
    // a reader, the answer is its to read and Answered ends a successful run;
    // without one the answer is --simulate's, which Finished carries.
    void Start(const QString& program, const QStringList& arguments, Answer_reader reader = {});
    // Asks the child to stop (SIGTERM), and kills it should it not stop;
    // Cancelled follows once it has ended.
    void Cancel();
    bool Running() const { return running_; }

signals:
    void Progress(int percent);
    void Finished(const Simulation_answer& result);
    void Answered();
    void Failed(const QString& message);
    void Cancelled();

private:
    void Read_errors(bool to_the_end);
    void Ended(int exit_code, QProcess::ExitStatus status);
    void Not_started();
    QString Last_line_quoted() const;

    QProcess* process_;
    QTimer kill_timer_;  // the child had its time to stop after SIGTERM
    QString program_;
    Answer_reader reader_;
    QByteArray output_;
    QByteArray errors_;      // standard error not yet split into lines
    QString last_line_;      // the child's last line that was not progress
    bool running_ = false;
    bool cancelling_ = false;
};

}  // namespace quimbrell::analysis_window

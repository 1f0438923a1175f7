// SPDX-License-Identifier: MIT
#include "analysis_window/simulation_run.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace quimbrell::analysis_window {

namespace {

// How long a child may take to stop after SIGTERM before it is killed. The
// calculator stops at once in every phase (it writes no file for the
// window), so Отмена ends any child within 200 ms, one that ignores SIGTERM
// included.
constexpr int Kill_after_ms = 100;

const QByteArray Progress_prefix = QByteArrayLiteral("progress ");

}  // namespace

Simulation_run::Simulation_run(QObject* parent) : QObject(parent), process_(new QProcess(this)) {
    process_->setObjectName(QStringLiteral("Simulation_process"));
    // Standard output and error are read here, never passed to the terminal.
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->setStandardInputFile(QProcess::nullDevice());
    kill_timer_.setSingleShot(true);
    kill_timer_.setInterval(Kill_after_ms);
    connect(&kill_timer_, &QTimer::timeout, process_, &QProcess::kill);
    connect(process_, &QProcess::readyReadStandardOutput, this, [this] { output_ += process_->readAllStandardOutput(); });
    connect(process_, &QProcess::readyReadStandardError, this, [this] { Read_errors(false); });
    connect(process_, &QProcess::finished, this, &Simulation_run::Ended);
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) Not_started();
    });
}

Simulation_run::~Simulation_run() {
    if (process_->state() == QProcess::NotRunning) return;
    // Nothing is reported any more; the wait is short, as SIGKILL is not refused.
    process_->disconnect(this);
    process_->kill();
    process_->waitForFinished(Kill_after_ms);
}

void Simulation_run::Start(const QString& program, const QStringList& arguments, Answer_reader reader) {
    if (running_) return;
    program_ = program;
    reader_ = std::move(reader);
    output_.clear();
    errors_.clear();
    last_line_.clear();
    running_ = true;
    cancelling_ = false;
    process_->start(program, arguments, QIODevice::ReadOnly);
}

void Simulation_run::Cancel() {
    if (!running_ || cancelling_) return;
    cancelling_ = true;
    process_->terminate();
    kill_timer_.start();
}

void Simulation_run::Read_errors(bool to_the_end) {
    errors_ += process_->readAllStandardError();
    if (to_the_end && !errors_.isEmpty() && !errors_.endsWith('\n')) errors_ += '\n';
    qsizetype start = 0;
    for (qsizetype end; (end = errors_.indexOf('\n', start)) >= 0; start = end + 1) {
        const QByteArray raw = errors_.mid(start, end - start);
        // A usage error's reason comes first, then the usage text: that text
        // (its "Usage:" line and the indented ones) is not the message.
        if (raw.startsWith("Usage:") || raw.startsWith(' ')) continue;
        const QByteArray line = raw.trimmed();
        bool is_number = false;
        const int percent = line.startsWith(Progress_prefix) ? line.mid(Progress_prefix.size()).toInt(&is_number) : 0;
        if (is_number) {
            if (!cancelling_) emit Progress(std::clamp(percent, 0, 100));
        } else if (!line.isEmpty()) {
            last_line_ = QString::fromUtf8(line);
        }
    }
    errors_.remove(0, start);
}

QString Simulation_run::Last_line_quoted() const {
    return last_line_.isEmpty() ? QStringLiteral("сообщений она не оставила.")
                                : QStringLiteral("её последнее сообщение: «%1».").arg(last_line_);
}

void Simulation_run::Ended(int exit_code, QProcess::ExitStatus status) {
    kill_timer_.stop();
    output_ += process_->readAllStandardOutput();
    Read_errors(true);
    running_ = false;
    const QString program = QFileInfo(program_).fileName();
    if (cancelling_) {
        emit Cancelled();
    } else if (status == QProcess::CrashExit) {
        emit Failed(QStringLiteral("Моделирование не выполнено: программа %1 завершилась аварийно; %2")
                        .arg(program, Last_line_quoted()));
    } else if (exit_code == 0) {
        const QString unreadable =
            QStringLiteral("Моделирование не выполнено: ответ программы %1 не удалось прочитать.").arg(program);
        if (reader_) {
            if (reader_(output_))
                emit Answered();
            else
                emit Failed(unreadable);
        } else if (std::optional<Simulation_answer> result = Read_simulation_answer(output_)) {
            emit Finished(*result);
        } else {
            emit Failed(unreadable);
        }
    } else if (const QString message = Read_simulation_message(output_); !message.isEmpty()) {
        // The calculator's own message (in Russian): a reading message of the
        // fields or ngspice's error, quoting ngspice's line.
        emit Failed(QStringLiteral("Моделирование не выполнено. ") + message);
    } else {
        emit Failed(QStringLiteral("Моделирование не выполнено: программа %1 завершилась с кодом %2; %3")
                        .arg(program)
                        .arg(exit_code)
                        .arg(Last_line_quoted()));
    }
}

void Simulation_run::Not_started() {
    running_ = false;
    const QFileInfo file(program_);
    emit Failed(file.exists()
                    ? QStringLiteral("Моделирование не выполнено: не удалось запустить программу моделирования «%1» (%2).")
                          .arg(QDir::toNativeSeparators(program_), process_->errorString())
                    : QStringLiteral("Моделирование не выполнено: программа моделирования «%1» не найдена. "
                                     "Установите программу заново.")
                          .arg(QDir::toNativeSeparators(program_)));
}

}  // namespace quimbrell::analysis_window

// SPDX-License-Identifier: MIT
// The analysis window's simulations with a script in the place of
// quimbrell-calc: a program folder holding the window's library and the
// script, a slow script to stop, and what a test needs to see that a child
// is gone and that nothing reached the terminal.
#pragma once

#include "analysis_fixture.h"
#include "app/analysis_window_loader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <unistd.h>

// True when no process of that id exists any more, not even unreaped.
inline bool Gone(pid_t pid) { return ::kill(pid, 0) == -1 && errno == ESRCH; }

// A program folder with the window's library and a script in the place of
// quimbrell-calc (none when the script is empty), for the next F7.
class Fake_calculator {
public:
    Fake_calculator(Analysis_fixture& f, const QByteArray& script) {
        const QString library = quimbrell::Analysis_library_file_name();
        if (!QFile::link(QStringLiteral(QUIMBRELL_PROGRAM_FOLDER "/") + library, dir_.filePath(library)))
            qFatal("cannot link the window's library");
        if (!script.isEmpty()) {
            QFile file(dir_.filePath(QStringLiteral("quimbrell-calc")));
            if (!file.open(QIODevice::WriteOnly) ||
                file.write("#!/bin/sh\nfolder=\"$(dirname \"$0\")\"\n" + script) < 0)
                qFatal("cannot write the script");
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        f.platform->application_folder = dir_.path();
    }
    QString Folder() const { return dir_.path(); }
    QString Read(const char* name) const {
        QFile file(dir_.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The script's process id, which it writes first.
    pid_t Pid() const { return static_cast<pid_t>(Read("pid").trimmed().toInt()); }

private:
    QTemporaryDir dir_;
};

// Writes its id, then works slowly, reporting progress, for a minute: far
// longer than a test waits for it to go.
const QByteArray Slow_script = R"sh(echo $$ > "$folder/pid"
i=3
while [ $i -le 300 ]; do echo "progress $((i / 3))" >&2; sleep 0.2; i=$((i + 1)); done
)sh";

// Standard error of this process goes to a file while it lives.
class Error_capture {
public:
    Error_capture() {
        if (!file_.open()) qFatal("cannot open a temporary file");
        std::fflush(stderr);
        saved_ = ::dup(2);
        ::dup2(file_.handle(), 2);
    }
    ~Error_capture() { Restore(); }
    QString Text() {
        Restore();
        file_.seek(0);
        return QString::fromUtf8(file_.readAll());
    }

private:
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

// SPDX-License-Identifier: MIT
// The window's Save as a program of its own, so that the writer tests can
// run it exactly as they run quimbrell-calc --report --force: as another
// user, under a file size limit, under strace, ended by a signal.
//
//   save_through_window PATH TEXT1 ... TEXT7
//
// Puts the seven texts into Edit1..Edit7, calculates as F9 does, then saves
// as Ctrl+S does, with the save dialog answering PATH and the overwrite
// question answered "Да". Prints each message the Save command shows, one a
// line, on standard output; the calculation's own messages are not printed.
#include "app/Unit_Quimbrell.h"
#include "app/application_shell.h"
#include "support/fake_platform.h"

#include <QApplication>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 9) {
        std::fputs("usage: save_through_window PATH TEXT1 ... TEXT7\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    quimbrell::Set_up_application(application);
    Fake_platform platform;
    TQuimbrell window(platform);
    for (int i = 0; i < 7; ++i) {
        auto* edit = window.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i + 1));
        if (!edit) return 2;
        edit->setText(QString::fromUtf8(argv[2 + i]));
    }
    window.Quimbrell_Image1Click();
    platform.Clear_records();
    platform.save_paths.push_back(QString::fromLocal8Bit(argv[1]));
    platform.answers.push_back(true);  // the overwrite question, when it is asked
    window.Menu_SaveClick();
    for (const QString& message : platform.Messages()) std::printf("%s\n", message.toUtf8().constData());
    return std::fflush(stdout) == 0 ? 0 : 3;
}

// SPDX-License-Identifier: MIT
// The About dialog: description, system requirements, a running clock and a
// link to the product's web site.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTimer;

namespace quimbrell {
class Platform;
}

class TAbout_program : public QDialog {
    Q_OBJECT
public:
    explicit TAbout_program(quimbrell::Platform& platform, QWidget* parent = nullptr);

    QLabel* About_program_Image1;
    QLabel* About_program_Image2;
    QPlainTextEdit* About_program_Memo1;
    QPlainTextEdit* About_program_Memo2;
    QLabel* About_program_StaticText2;
    QLabel* About_program_StaticText1;
    QTimer* About_program_Timer1;

public slots:
    void About_program_Timer1Timer();
    void About_program_StaticText2Click();
    void About_program_Image1Click();
    void About_program_Image2Click();

protected:
    // Turns left-button clicks on the pictures and the link into their handlers.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    quimbrell::Platform& platform_;
};

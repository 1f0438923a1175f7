// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPalette>

class Palette_test : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void schematic_reads_on_its_panel_data();
    void schematic_reads_on_its_panel();
    void about_dialog_follows_the_palette_data();
    void about_dialog_follows_the_palette();

private:
    // This holds the application palette as init found it. Cleanup sets it back, so a dark palette
    // set by one test row does not reach the next test.
    QPalette saved_;
};

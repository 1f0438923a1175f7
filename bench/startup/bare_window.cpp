// SPDX-License-Identifier: MIT
// The yardstick: a bare Qt window of the main window's size, nothing in it.
#include "first_paint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    Print_mark("main");
    QApplication application(argc, argv);
    QWidget window;
    window.resize(656, 313);
    new First_paint_probe(window);
    window.show();
    return QApplication::exec();
}

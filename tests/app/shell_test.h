// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

// A Qt Test case. Each slot ending in _data fills a table of rows, and the slot of the same name
// without that suffix runs once per row, reading its columns with QFETCH.
class Shell_test : public QObject {
    Q_OBJECT
private slots:
    void error_display_text_data();
    void error_display_text();
    void failures_escaping_an_event_data();
    void failures_escaping_an_event();
    void information_box_data();
    void information_box();
    void confirmation_data();
    void confirmation();
    void error_box_data();
    void error_box();
    void boxes_give_the_focus_back_data();
    void boxes_give_the_focus_back();
    void time_format_without_zone_data();
    void time_format_without_zone();
    void desktop_platform_basics();
};

// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class Layout_test : public QObject {
    Q_OBJECT
private slots:
    // QTest calls init before each test function runs and cleanup after it finishes, so every test
    // starts from the same state.
    void init();
    void cleanup();
    void window_frame();
    // Each slot ending in _data declares columns and rows. QTest runs the slot of the same name
    // without the suffix once per row, with QFETCH reading that row's values.
    void control_geometry_data();
    void control_geometry();
    void captions_fit_data();
    void captions_fit();
    void group_captions_and_tooltips();
    void value_label_width_data();
    void value_label_width();
    void menu_items_data();
    void menu_items();
    void menu_structure();
    void tab_order_and_selection();
    void shortcuts_from_an_edit_data();
    void shortcuts_from_an_edit();
    void backspace_still_edits();
    void hints_data();
    void hints();
    void hint_follows_results_under_a_resting_pointer();
    void menu_item_hints();
    void hints_of_other_windows();
    void exit_ends_the_loop_data();
    void exit_ends_the_loop();
    void accessible_names_data();
    void accessible_names();
};

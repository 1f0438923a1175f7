// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

// Qt Test runs these slots in declaration order, calling init before and cleanup after each one; a
// slot ending in _data supplies the rows for the slot of the same name, which runs once per row.
class Commands_test : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void calculate_after_preset_data();
    void calculate_after_preset();
    void calculate_at_start_names_the_first_field();
    void failing_input_hides_earlier_results();
    void display_fault_leaves_every_result_at_zero();
    void picture_clicks_data();
    void picture_clicks();
    void edits_invalidate_results_data();
    void edits_invalidate_results();
    void writing_the_same_text_changes_nothing();
    void clearing_data();
    void clearing();
    void preset_answered_no();
    void same_preset_twice();
    void preset_after_preset_raises_one_change_per_field();
    void fields_keep_only_code_page_characters_data();
    void fields_keep_only_code_page_characters();
};

// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

// initTestCase and cleanupTestCase run once around all tests, init and cleanup around each, and
// save_question runs once per row of save_question_data.
class Design_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void opening_types_the_fields_and_calculates();
    void a_bad_file_changes_nothing();
    void the_title_marks_changes();
    void save_question_data();
    void save_question();
    void no_file_no_question();
    void saving_keeps_unknown_keys();
    void recent_designs();
    void dropped_file_opens();
};

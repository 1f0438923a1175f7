// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QTemporaryDir>

#include <memory>

// Qt Test slots: init and cleanup run around each test function, and start_folder_data supplies
// the rows that start_folder runs once each.
class Save_start_test : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void start_folder_data();
    void start_folder();
    void bare_name_after_help_lands_in_documents();

private:
    std::unique_ptr<QTemporaryDir> home_;
    QByteArray saved_home_, saved_config_;
};

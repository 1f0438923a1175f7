// The Save command: asks for a path, confirms an overwrite and writes the report.
#pragma once

#include <QString>

#include <array>

class QWidget;

namespace quimbrell {

class Platform;

class Save_command {
public:
    explicit Save_command(Platform& platform) : platform_(platform) {}

    // Runs the command for the fourteen texts exactly as the window holds them:
    // inputs Edit1..Edit7, labels Label1..Label7.
    void Run(QWidget* owner, const std::array<QString, 7>& inputs, const std::array<QString, 7>& labels);

    // The path the next save dialog offers.
    QString Offered_path() const { return offered_path_; }

private:
    Platform& platform_;
    QString offered_path_ = QStringLiteral("Save Quimbrell");
};

}  // namespace quimbrell

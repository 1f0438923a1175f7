// The About dialog.
#pragma once

#include <QDialog>

namespace quimbrell {
class Platform;
}

class TAbout_program : public QDialog {
    Q_OBJECT
public:
    explicit TAbout_program(quimbrell::Platform& platform, QWidget* parent = nullptr);
};

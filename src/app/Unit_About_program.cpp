#include "Unit_About_program.h"

#include "platform.h"

TAbout_program::TAbout_program(quimbrell::Platform&, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("About_program"));
}

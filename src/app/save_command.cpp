#include "save_command.h"

#include "platform.h"

namespace quimbrell {

void Save_command::Run(QWidget*, const std::array<QString, 7>&, const std::array<QString, 7>&) {}

}  // namespace quimbrell

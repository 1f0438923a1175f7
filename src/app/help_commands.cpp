#include "help_commands.h"

#include "platform.h"

namespace quimbrell {

QUrl Site_address() { return QUrl(QStringLiteral(QUIMBRELL_SITE_URL)); }
QUrl Forum_address() { return QUrl(QStringLiteral(QUIMBRELL_FORUM_URL)); }

void Open_help_file(Platform&, QWidget*) {}
void Visit_site(Platform& platform) { platform.Open_url(Site_address()); }
void Visit_forum(Platform& platform) { platform.Open_url(Forum_address()); }

}  // namespace quimbrell

#include "document/model/MainFrameLink.h"

MainFrameDocumentSettings* MainFrameSettings = nullptr;
std::uint32_t DisplayStore = 0;
std::string DocumentRoot;
std::int32_t InforceSubDirs = 0;
std::int32_t SettingsLocked = 0;

std::string IdentityColumnOrder() {
    std::string order;
    for (int code = 48; code <= 126; ++code) order.push_back(static_cast<char>(code));
    return order;
}

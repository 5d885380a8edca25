#include "document/settings/MainFrameLink.h"

MainFrameDocumentSettings* MainFrameSettings = nullptr;

std::string IdentityColumnOrder() {
    std::string order;
    for (int code = 48; code <= 126; ++code) order.push_back(static_cast<char>(code));
    return order;
}

#pragma once
// Installs the cruise-parameter, tract, position and species-group dialogs
// as the document's command dialogs, and the position dialog as the custom
// information editor's latitude/longitude editor. sendCommand carries a
// dialog's request for another document command to the main window.
#include <functional>

void InstallCruiseAndGroupDialogs(std::function<void(int)> sendCommand);
void RemoveCruiseAndGroupDialogs();

struct GroupPriceRequest;
// A group's stumpage prices in the common-price dialog, or the by-product
// one when the request asks for it; 1 (IDOK) with the request updated.
int RunGroupPriceDialog(GroupPriceRequest& request);

#include "ui/dialogs/plots/PlotHeaderRewrite.h"

#include <string>

#include "core/QuietMessageBox.h"
#include "document/model/QuorvelDoc.h"

namespace {

void ShowFailure(std::uint32_t plot, const char* what, bool someWritten) {
    QuietMessageBox("The header of plot " + std::to_string(plot + 1) + " could not be " + what +
                        (someWritten ? ". The plots before it were saved; it and the plots after it were not."
                                     : ". Nothing was saved."),
                    MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

bool RewritePlotHeaders(CQuorvelDoc& doc, std::uint32_t count, const std::function<void(std::uint32_t)>& edit) {
    for (std::uint32_t i = 0; i < count; ++i) {
        if (doc.ReadPlotHeader(i) != 1) {
            ShowFailure(i, "read", false);
            return false;
        }
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (doc.ReadPlotHeader(i) != 1) {
            ShowFailure(i, "read", i > 0);
            return false;
        }
        edit(i);
        if (doc.WritePlotHeader(i) != 1) {
            ShowFailure(i, "written", i > 0);
            return false;
        }
    }
    return true;
}

#include "tests/document/ScriptedDialogs.h"

#include "document/model/QuorvelDoc.h"

namespace qvtest {

int ScriptedPlotEntry::EditExistingPlot(CQuorvelDoc& doc, int mode, int plot, int flag, int page, int record) {
    calls.push_back({mode, plot, flag, page, record});
    if (plot >= 1) doc.CurrentPlot = plot - 1;
    if (duringEdit) duringEdit(doc);
    if (steps.empty()) return 0;
    const int step = steps.front();
    steps.erase(steps.begin());
    return step;
}

int ScriptedPlotEntry::AddNewPlots(CQuorvelDoc& doc) {
    ++addCalls;
    doc.PlotCount += static_cast<std::uint32_t>(plotsAdded);
    doc.CurrentPlot = static_cast<std::int32_t>(doc.PlotCount) - 1;
    return addResult;
}

}  // namespace qvtest

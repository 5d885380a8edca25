// A document of one fixed-area plot on one tree page, for compilations of a
// few hand-made trees: the plot is begun, its rows filled by the test, then
// stored as plot 0.
#pragma once

#include <cstdint>
#include <cstdio>

#include "document/model/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "engine/compilation/StratumCompilation.h"

namespace qvtest {

// Plot 0 of the given size in acres, no pulpwood plot, its tree rows emptied.
inline void BeginOnePlot(CQuorvelDoc& doc, double acres) {
    doc.CurrentPlot = 0;
    doc.InitNewPlotHeader(0);
    doc.PlotKind = 0;
    doc.PlotSize = acres;
    doc.PwPlotKind = 2;
    doc.PlotStatus = 1;
    doc.PlotFrequency = 1;
    doc.PagesInUse = 0;
    doc.ResetTreeRows(static_cast<int>(doc.RowsPerPage), 1, 0, "");
}

// Writes the rows as the plot's one page and the plot as the document's only one.
inline bool StoreOnePlot(CQuorvelDoc& doc) {
    const std::uint32_t page = doc.NextPageNumber++;
    if (doc.WriteTreePage(page) != 1) return false;
    for (auto& slot : doc.PageList) slot = 0xFFFFFFFFu;
    doc.PageList[0] = page;
    doc.PagesInUse = 1;
    if (doc.WritePlotHeader(0) != 1) return false;
    doc.PlotCount = 1;
    return true;
}

// Species "SP" of group 2 on the given function, pulpwood from 5 inches and
// no sawlogs, form class measured inside bark when insideBark, and plot 0 of
// 0.2 acres holding one such tree.
inline bool OneTreeDocument(CQuorvelDoc& doc, int function, std::uint8_t insideBark, float dbh, float merchHeight,
                            float formClass) {
    doc.ResetDocumentDefaults(0);
    const std::size_t g = 2;
    doc.SpeciesCodes[0] = "SP";
    doc.SpeciesGroup[0] = static_cast<std::uint16_t>(g);
    doc.SpeciesFunction[0] = static_cast<std::uint16_t>(function);
    doc.GroupNames[g] = "Spruce";
    doc.CruiseType = 0;
    doc.TractArea = 10.0;
    doc.FormClassIsInsideBark = insideBark;
    doc.CalculatePulpwood[g] = 1;
    doc.PulpwoodThresholdDbh[g] = 5.0f;
    doc.CsOrTieThresholdDbh[g] = doc.PeelerThresholdDbh[g] = doc.SawlogThresholdDbh[g] = 99.0f;
    BeginOnePlot(doc, 0.2);
    doc.FormClassOption = insideBark;
    doc.TreeSpecies[0] = "SP";
    doc.TreeDbh[0] = dbh;
    doc.TreeMerchHeight[0] = merchHeight;
    doc.TreeFormClass[0] = formClass;
    doc.TreeCount[0] = 1;
    return StoreOnePlot(doc);
}

// Compiles the document's stratum with calc, its report going to a scratch file.
inline void CompileOnePlot(CQuorvelDoc& doc, CCruiseCalc& calc) {
    int errors = 0;
    std::FILE* file = std::tmpfile();
    CompileStratum(doc, calc, file, &errors, 0);
    if (file) std::fclose(file);
}

}  // namespace qvtest

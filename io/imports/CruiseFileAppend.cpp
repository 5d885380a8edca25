#include "io/imports/CruiseFileAppend.h"

#include <cstdio>
#include <memory>

#include "core/QuietMessageBox.h"
#include "core/RunFiles.h"
#include "core/StringHelpers.h"
#include "document/commands/ImportRollback.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/StratumListIndex.h"
#include "io/imports/AsciiCruiseReader.h"
#include "io/imports/ImportHost.h"

void AddStrataOfPlots(CQuorvelDoc& doc, std::uint32_t firstPlot) {
    StratumListIndex strata(doc.StratumNames, doc.StratumAreas);
    for (std::uint32_t p = firstPlot; p < doc.PlotCount; ++p) {
        if (doc.ReadPlotHeader(p) != 1) continue;
        NormalizeCodeCase(doc.StratumIdCase, doc.StratumId, 1);
        strata.FindOrAdd(doc.StratumId, -1.0);
    }
}

int ReadCruiseFileOnSettings(CQuorvelDoc& doc, std::FILE* in, std::FILE* errorFile, std::int32_t* errorCount) {
    doc.InputFile = in;
    doc.RestoreDocumentSettings(0);
    const int read = ReadCruiseTextFile(doc, errorFile, errorCount, 0);
    doc.RestoreDocumentSettings(0);
    doc.InputFile = nullptr;
    std::fclose(in);
    return read;
}

int AppendCruiseTextFiles(CQuorvelDoc& doc, const std::vector<std::string>& paths, int /*kind*/) {
    const std::string errorPath = doc.WorkFilePath(run_files::kErrors);
    std::FILE* errors = std::fopen(errorPath.c_str(), "wb");
    if (errors == nullptr) {
        QuietMessageBoxId(kMsgIdNoImportErrorFile);
        return 1;
    }
    std::int32_t errorCount = 0;
    doc.OutputShown = doc.ErrorsShown = 0;
    ImportHost* host = GetImportHost();
    if (host != nullptr) host->ClearOutputView();

    // Everything the call appends goes back when one file of the list fails,
    // the plots of the files before it included.
    ImportRollback rollback(doc);
    std::uint32_t strataStart = doc.PlotCount;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::FILE* in = std::fopen(paths[i].c_str(), "rb");
        if (in == nullptr) {
            QuietMessageBoxId(kMsgIdCannotOpenAsciiFile, MB_OK);
            rollback.Restore();
            break;
        }
        if (i == 0 && doc.PlotCount > 0 &&
            QuietMessageBoxId(kMsgIdAppendWarning, MB_OKCANCEL, IDOK) == static_cast<int>(IDCANCEL)) {
            std::fclose(in);
            rollback.Restore();
            break;
        }
        if (ReadCruiseFileOnSettings(doc, in, errors, &errorCount) != 0) {
            QuietMessageBoxId(kMsgIdAsciiReadFailed);
            rollback.Restore();
            break;
        }
        AddStrataOfPlots(doc, strataStart > 0 ? strataStart - 1 : 0);
        strataStart = doc.PlotCount;
    }
    std::fputc('\f', errors);
    std::fclose(errors);

    if (errorCount > 0) {
        QuietMessageBoxId(kMsgIdInputErrors);
        doc.OutputShown = 1;
        doc.ErrorsShown = 1;
        if (host != nullptr) host->ShowOutputFile(errorPath, 1);
    }
    doc.SetModifiedFlag(true);
    return 0;
}

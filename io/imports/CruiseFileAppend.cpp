#include "io/imports/CruiseFileAppend.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/QuietMessageBox.h"
#include "core/RunFiles.h"
#include "core/StringHelpers.h"
#include "core/WriteFailureMessage.h"
#include "document/commands/ImportRollback.h"
#include "document/model/PlotPages.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/StratumListIndex.h"
#include "document/model/TreeRowRules.h"
#include "io/imports/AsciiCruiseReader.h"
#include "io/imports/ImportErrors.h"
#include "io/imports/ImportHost.h"
#include "platform/UserFile.h"

void AddStrataOfPlots(CQuorvelDoc& doc, std::uint32_t firstPlot) {
    StratumListIndex strata(doc.StratumNames, doc.StratumAreas);
    for (std::uint32_t p = firstPlot; p < doc.PlotCount; ++p) {
        if (doc.ReadPlotHeader(p) != 1) continue;
        NormalizeCodeCase(doc.StratumIdCase, doc.StratumId, 1);
        strata.FindOrAdd(doc.StratumId, -1.0);
    }
}

std::string ReportUnlistedSpecies(CQuorvelDoc& doc, std::uint32_t firstPlot, std::FILE* errorFile,
                                  std::int32_t* errorCount) {
    struct Unlisted {
        std::string code;
        std::uint32_t trees = 0;
        std::uint32_t plot = 0, page = 0, record = 0;  // the first tree, 1-based
    };
    std::vector<Unlisted> found;
    for (std::uint32_t p = firstPlot; p < doc.PlotCount; ++p) {
        if (doc.ReadPlotHeader(p) != 1) continue;
        const auto pages = doc.PageList;
        for (std::size_t slot = 0; slot < PlotPageSlots(doc); ++slot) {
            if (pages[slot] == 0xFFFFFFFFu || doc.ReadTreePage(pages[slot]) != 1) continue;
            for (int r = 0; r < doc.RowsPerPage; ++r) {
                const std::string& code = doc.TreeSpecies[static_cast<std::size_t>(r)];
                if (doc.TreeRecordHasData(r, 0, 0) == 0 || FindExactSpeciesIndex(doc, code) >= 0) continue;
                auto it = std::find_if(found.begin(), found.end(), [&](const Unlisted& u) { return u.code == code; });
                if (it == found.end())
                    it = found.insert(found.end(), {code, 0, p + 1, static_cast<std::uint32_t>(slot + 1),
                                                    static_cast<std::uint32_t>(r + 1)});
                ++it->trees;
            }
        }
    }
    if (found.empty()) return {};
    std::string list;
    for (const Unlisted& u : found) {
        const std::string shown = u.code.empty() ? std::string("(blank)") : u.code;
        const std::string trees = std::to_string(u.trees) + (u.trees == 1 ? " tree" : " trees");
        if (!list.empty()) list += ", ";
        list += shown + " (" + trees + ")";
        ReportImportNote(errorFile, errorCount,
                         "Plot " + std::to_string(u.plot) + ", Page " + std::to_string(u.page) + ", Record " +
                             std::to_string(u.record),
                         "Species code " + shown + " is not in the species code list; " + trees +
                             (u.trees == 1 ? " carries it. A run computes no volume for it."
                                           : " carry it. A run computes no volume for them."),
                         0);
    }
    return "The imported trees carry species codes that are not in the document's species code list: " + list +
           ". Add them to the species code list (or open the template the cruise was made with) before a run.";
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
    UserFile errorFile(UserFileWriter::ImportRecord, errorPath);
    std::FILE* errors = errorFile.Open() ? errorFile.Stream() : nullptr;
    if (errors == nullptr) {
        ShowWriteFailureId(errorFile.Result(), kMsgIdNoImportErrorFile, kMsgIdNoImportErrorFile);
        return 1;
    }
    std::int32_t errorCount = 0;
    doc.OutputShown = doc.ErrorsShown = 0;
    ImportHost* host = GetImportHost();
    if (host != nullptr) host->ClearOutputView();

    // Everything the call appends goes back when one file of the list fails,
    // the plots of the files before it included.
    ImportRollback rollback(doc);
    const std::uint32_t appendStart = doc.PlotCount;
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
    // The species codes of every file appended, each named once.
    const std::string unlisted = ReportUnlistedSpecies(doc, appendStart, errors, &errorCount);
    if (!unlisted.empty()) QuietMessageBox(unlisted);
    std::fputc('\f', errors);
    // A record that could not be written whole is not shown; the failure is.
    const bool recorded = errorFile.Commit();
    ShowWriteFailureId(errorFile.Result(), kMsgIdNoImportErrorFile, 0);

    if (errorCount > 0 && recorded) {
        QuietMessageBoxId(kMsgIdInputErrors);
        doc.OutputShown = 1;
        doc.ErrorsShown = 1;
        if (host != nullptr) host->ShowOutputFile(errorPath, 1);
    }
    doc.SetModifiedFlag(true);
    return 0;
}

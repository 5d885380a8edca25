#include "io/growth/FvsDatabaseBuild.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/CruiseCodes.h"
#include "core/ProcessLaunch.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/ReadOnlySqlite.h"
#include "core/StringHelpers.h"
#include "core/WriteFailureMessage.h"
#include "document/file/DocumentFile.h"
#include "document/model/FvsGySettings.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "document/commands/SplitDocuments.h"
#include "engine/CruiseCalc.h"
#include "engine/compilation/StratumCompilation.h"
#include "engine/TreeHandOffs.h"
#include "io/growth/FvsInputTables.h"
#include "io/growth/FvsRows.h"
#include "io/growth/FvsVariants.h"
#include "platform/NumericLocale.h"
#include "platform/Odbc.h"
#include "platform/UserFile.h"

namespace {

constexpr int kNoTreeRow = 8;

struct StratumPlots {
    std::string name;
    std::vector<std::uint32_t> plots;  // document plot indexes, in order
    int usable = 0;
};

// The strata of the loaded document in the order their first plots come.
std::vector<StratumPlots> ListStrata(CQuorvelDoc& doc) {
    std::vector<StratumPlots> strata;
    for (std::uint32_t p = 0; p < doc.PlotCount; ++p) {
        if (doc.ReadPlotHeader(p) != 1) continue;
        const std::string name = TrimWhiteSpace(doc.StratumId);
        StratumPlots* s = nullptr;
        for (StratumPlots& known : strata)
            if (known.name == name) s = &known;
        if (s == nullptr) {
            strata.push_back({name, {}, 0});
            s = &strata.back();
        }
        s->plots.push_back(p);
        if (doc.PlotStatus == 1 && doc.GpsVisitType < 16) ++s->usable;
    }
    return strata;
}

const FvsGySettings& StratumSettings(const CQuorvelDoc& doc, const std::string& name) {
    for (const FvsGyStratumData& s : doc.FvsStrata)
        if (EqualsNoCase(TrimWhiteSpace(s.stratumName), name)) return s.settings;
    return doc.FvsSettings;
}

std::string ImportedLine(const std::string& standId, double area, const std::string& path) {
    std::string id = standId;
    if (id.size() < 25) id.resize(25, ' ');
    char acres[40];
    {
        CNumericLocaleScope c;
        std::snprintf(acres, sizeof acres, " (%7.1f acres)", area);
    }
    return id + acres + " : " + path + "\r\n";
}

void PlotHandOff(CCruiseCalc& calc, std::uint32_t plotIndex, int event) {
    const int position = plotIndex < FvsPlotPositions.size() ? FvsPlotPositions[plotIndex] : 0;
    if (position <= 0) return;
    if (event == kFvsPlotSkipped && static_cast<std::size_t>(position) <= FvsPlotTreeFlags.size())
        FvsPlotTreeFlags[static_cast<std::size_t>(position - 1)] = 2;
    if (event == kFvsPlotLoaded && FvsStandRecord) WriteFvsPlotInit(calc, *FvsStandRecord);
}

void TreeHandOff(CCruiseCalc& calc) {
    if (FvsStandRecord) WriteFvsTreeInit(calc, *FvsStandRecord);
}

// The build's program-wide state, cleared however the build ends.
struct BuildState {
    BuildState(int mode, int plotTable, CDatabase* db) {
        FvsBuildMode = static_cast<unsigned char>(mode);
        FvsBuildPlotTable = static_cast<unsigned char>(plotTable);
        FvsDatabase = db;
        FvsTreeRowKind = 0;
        FvsRefusedRows = 0;
        FvsFirstRefusal.clear();
        FvsUnmappedSpecies = -1;
        FvsTreeInitWriter = TreeHandOff;
        FvsPlotHandOff = PlotHandOff;
        // The report-workbook module has no part in a build.
        if (MainFrameSettings) {
            keptExportDll = MainFrameSettings->ExportDll;
            MainFrameSettings->ExportDll.clear();
        }
    }
    ~BuildState() {
        ReleaseFvsStatements();
        FvsBuildMode = FvsBuildPlotTable = 0;
        FvsDatabase = nullptr;
        FvsStandRecord = nullptr;
        FvsTreeInitWriter = nullptr;
        FvsPlotHandOff = nullptr;
        FvsTreeRowKind = 0;
        FvsPlotPositions.clear();
        FvsPlotTreeFlags.clear();
        FvsPlotRowFlags.clear();
        if (MainFrameSettings) MainFrameSettings->ExportDll = keptExportDll;
    }
    std::string keptExportDll;
};

// Gives the document back: the starting file again, or a new default document.
void RestoreDocument(CQuorvelDoc& doc, const FvsBuildRequest& request, const std::string& startPath) {
    if (request.restoreDocument) {
        request.restoreDocument(doc, startPath);
    } else if (!startPath.empty()) {
        doc.LoadDocumentChecked(startPath, 1);
    } else {
        doc.OnNewDocument();
    }
}

}  // namespace

std::string FvsDatabasesFolder() { return UserDocsFolder + "/Databases"; }

std::string FvsSubmitPath(const std::string& extension) { return FvsDatabasesFolder() + "/FVS_Submit" + extension; }

FvsBuildOutcome ExportStrataToFvsDatabase(CQuorvelDoc& doc, const FvsBuildRequest& request) {
    FvsBuildOutcome out;
    if (request.mode != 1 && request.mode != 2) return out;
    // The build reloads the document object: its unsaved changes are the user's to keep first.
    if (doc.SaveModified() != 1) return out;
    const std::string startPath = doc.GetPathName();
    const std::string target = request.target.empty() ? FvsSubmitPath(".db") : request.target;
    const std::string messageFile =
        request.messageFile.empty() ? FvsDatabasesFolder() + "/FVS_SubmitMsgs.txt" : request.messageFile;

    // The target: a fresh copy of the template, or the existing database to append to.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
    // An existing target with a journal still to apply is left alone: SQLite
    // would roll the journal back and delete the file its last bytes name.
    if (request.mode == 2 && std::filesystem::exists(target, ec) && SqliteJournalIsPending(target)) {
        QuietMessageBox("Could not connect to database " + SqliteJournalPendingText(target) + ".");
        return out;
    }
    // The database is written by the one writer: built (or, to append, copied)
    // in a new file that takes the target's place only when the build is
    // complete, so that a stopped build leaves the target as it was.
    const bool fresh = request.mode == 1 || !std::filesystem::exists(target, ec);
    UserFile file(UserFileWriter::FvsDatabase, target, UserFile::Whole, fresh ? 0u : unsigned{UserFile::kFromTarget});
    if (!file.Open()) {
        ShowWriteFailure(file.Result(), "Could not find destination database " + target, "");
        return out;
    }
    if (fresh) {
        std::string why;
        if (!MakeBlankFvsDatabase(file, &why)) {
            QuietMessageBox("Could not find destination database " + target);
            return out;
        }
    }
    CDatabase db;
    try {
        if (!db.OpenEx(SqliteOdbcConnectString(file.WorkingPath()), CDatabase::noOdbcDialog))
            throw CDBException("08001", "");
    } catch (const CDBException&) {
        QuietMessageBox("Could not connect to database " + target +
                        ". Make sure the SQLite ODBC driver is installed and the folder can be written.");
        return out;
    }
    {
        CFVS_StandInit stand(&db);
        CFVS_PlotInit plot(&db);
        CFVS_TreeInit tree(&db);
        for (CFvsInputRecordset* probe : std::initializer_list<CFvsInputRecordset*>{&stand, &plot, &tree})
            if (!probe->Probe()) {
                QuietMessageBox(std::string("Could not describe columns of ") + probe->Layout().table + " table. ");
                db.Close();
                return out;
            }
    }

    // One transaction for the whole build: its rows are written at disk
    // speed, and a build that stops leaves the target as it was.
    try {
        db.BeginTrans();
    } catch (const CDBException&) {
        QuietMessageBox("Could not connect to database " + target + ". The database does not take transactions.");
        db.Close();
        return out;
    }
    BuildState state(request.mode, request.plotTable, &db);
    out.imported.push_back("Stratum files imported by assigned Stand_ID:\r\n\r\n");
    out.notImported.push_back("Stratum files not imported:\r\n\r\n");
    int standNumber = 0;
    // Each input is also written as one document per stratum, into one new
    // folder below the document root's "Qvd_Docs", for the user to keep.
    std::string splitFolder, splitSub;
    const auto dropSplitFolder = [&] {
        if (splitFolder.empty()) return;
        std::error_code removeError;
        std::filesystem::remove_all(splitFolder, removeError);
        splitFolder.clear();
    };
    int fileIndex = -1;
    std::string stop;  // why the build stopped; empty while it goes on
    for (const std::string& path : request.files) {
        if (!stop.empty()) break;
        ++fileIndex;
        if (request.isCruiseDocument && !request.isCruiseDocument(path)) {
            out.notImported.push_back(kFvsNotQvdLabel + path + "\r\n");
            continue;
        }
        if (doc.LoadDocumentChecked(path, 1) != 1) {
            out.notImported.push_back(kFvsBadQvdLabel + path + "\r\n");
            continue;
        }
        if (!DocumentRoot.empty()) {
            SplitBatchMode = splitSub.empty() ? -3 : -4;
            std::vector<std::string> written;
            const int split = SaveSplitDocuments(doc, &written, nullptr, &splitFolder, &splitSub, nullptr, fileIndex);
            SplitBatchMode = 0;
            if (split == 0) {
                QuietMessageBox("File error, or user canceled. Report cannot be prepared.");
                dropSplitFolder();
                db.Close();
                return out;
            }
        }
        if (doc.PlotCount == 0) {
            out.notImported.push_back(kFvsEmptyQvdLabel + path + "\r\n");
            continue;
        }
        const std::vector<StratumPlots> strata = ListStrata(doc);
        if (doc.CruiseType == CruiseTypeDoublePoint) {
            standNumber += static_cast<int>(strata.size());
            out.notImported.push_back(kFvsDoublePointLabel + path + "\r\n");
            continue;
        }
        for (const StratumPlots& stratum : strata) {
            const std::string standId = FvsStandId(++standNumber, stratum.name);
            const std::string where = strata.size() > 1 ? path + " [" + stratum.name + "]" : path;
            // The stand's area is the tract area of its single-stratum document.
            const double area = BatchStratumFileArea(doc, stratum.name, true, static_cast<int>(strata.size()));
            out.imported.push_back(ImportedLine(standId, area, where));
            if (stratum.usable == 0) {
                out.notImported.push_back(kFvsNoUsablePlotsLabel + where + "\r\n");
                continue;
            }
            FvsGySettings record = StratumSettings(doc, stratum.name);
            const int variant = RecognizeFvsVariant(record.variant);
            if (variant < 0) {
                stop = "The FVS variant of stratum " + stratum.name + " in " + path +
                       " is not set. Choose the variant in FVS Stand Info Edit (or FVS by Stratum Info Editor) "
                       "and build again. Nothing was written to the FVS database.";
                break;
            }
            record.variant = FvsVariantCodes[variant];
            if (record.invYear <= 0) record.invYear = CruiseYear(doc.CruiseDate);
            record.standId = standId;
            record.samWt = static_cast<std::int32_t>(10.0 * area);
            FvsStandRecord = &record;
            FvsPlotPositions.assign(doc.PlotCount, 0);
            for (std::size_t k = 0; k < stratum.plots.size(); ++k)
                FvsPlotPositions[stratum.plots[k]] = static_cast<int>(k) + 1;
            FvsPlotTreeFlags.assign(stratum.plots.size(), 0);
            FvsPlotRowFlags.assign(stratum.plots.size(), 0);

            auto calc = std::make_unique<CCruiseCalc>();
            std::FILE* errors = std::tmpfile();
            int errorCount = 0;
            FvsUnmappedSpecies = -1;
            CompileStratum(doc, *calc, errors, &errorCount, 0, nullptr, strata.size() > 1 ? &stratum.name : nullptr);
            if (FvsUnmappedSpecies >= 0) {
                const std::string code = TrimWhiteSpace(doc.SpeciesCodes[static_cast<std::size_t>(FvsUnmappedSpecies)]);
                stop = "The species " + code + " of stratum " + stratum.name + " in " + path +
                       " has no FVS species code. Map it in FVS Stand Info Edit (Map QVD to FVS species) and build "
                       "again. Nothing was written to the FVS database.";
                calc->ErrorFile = nullptr;
                if (errors) std::fclose(errors);
                FvsStandRecord = nullptr;
                break;
            }
            // A run that lost its run files has no trustworthy computation left.
            const bool failed = calc->RunFilesFailed();
            calc->ErrorFile = nullptr;
            if (errors) std::fclose(errors);
            if (failed) {
                out.notImported.push_back(kFvsNotCompiledLabel + where + "\r\n");
                FvsStandRecord = nullptr;
                continue;
            }
            FvsNonStockedPlots = 0;
            FvsTreeRowKind = kNoTreeRow;
            for (std::size_t k = 0; k < stratum.plots.size(); ++k)
                if (FvsPlotTreeFlags[k] == 0) {
                    ++FvsNonStockedPlots;
                    calc->CurrentPlotNumber = stratum.plots[k] + 1u;
                    WriteFvsTreeInit(*calc, record);
                }
            FvsTreeRowKind = 0;
            FvsStockedPlots = stratum.usable - FvsNonStockedPlots;
            // The check pass leaves the mean of the recorded ages.
            if (calc->StandAgeCount > 0.0f)
                record.age = static_cast<std::int32_t>(calc->StandAgeSum + 0.049f);
            record.samWt = static_cast<std::int32_t>(10.0 * area);
            WriteFvsStandInit(*calc, record);
            ++out.stands;
            FvsStandRecord = nullptr;
        }
    }
    out.refusedRows = FvsRefusedRows;
    const std::string firstRefusal = FvsFirstRefusal;
    ReleaseFvsStatements();
    if (stop.empty()) {
        try {
            db.CommitTrans();
        } catch (const CDBException& e) {
            stop = "The FVS database " + target + " could not be completed: " + e.m_strError;
        }
    }
    if (!stop.empty()) {
        try {
            db.Rollback();
        } catch (const CDBException&) {
        }
        db.Close();
        dropSplitFolder();
        RestoreDocument(doc, request, startPath);
        QuietMessageBox(stop);
        out.stopped = stop;
        return out;
    }
    db.Close();
    if (!file.Commit()) {
        dropSplitFolder();
        RestoreDocument(doc, request, startPath);
        ShowWriteFailure(file.Result(), "", "");
        out.stopped = file.Result().Why();
        return out;
    }
    // A journal or -wal of the file it replaced would be applied to it.
    if (fresh) RemoveSqliteSideFiles(target);
    RestoreDocument(doc, request, startPath);

    if (!splitFolder.empty()) {
        if (QuietMessageBox("Retain single stratum qvd files created?", MB_YESNO) == static_cast<int>(IDYES))
            QuietMessageBox("The files are in the directory " + splitFolder + ".");
        else
            dropSplitFolder();
    }

    std::string summary = "The pathname of the created FVS database is:\r\n\r\n     " + target + "\r\n\r\n";
    if (!splitFolder.empty())
        summary += "The directory containing the input qvd files is::\r\n\r\n     " + splitFolder + "\r\n\r\n";
    for (const std::string& line : out.imported) summary += line;
    summary += "\r\n";
    for (const std::string& line : out.notImported) summary += line;
    if (out.refusedRows > 0)
        summary += "\r\nRows refused by the database: " + std::to_string(out.refusedRows) +
                   "\r\nFirst refusal: " + firstRefusal + "\r\n";
    const UserFileResult written = WriteUserFileBytes(UserFileWriter::FvsRunFiles, messageFile, summary);
    out.reachedEnd = written.Ok();
    ShowWriteFailure(written, "", "");
    if (out.refusedRows > 0)
        QuietMessageBox(std::to_string(out.refusedRows) + " rows were refused by the FVS database. See " + messageFile +
                        ".");
    if (out.reachedEnd && request.openMessageFile) OpenWithShell(messageFile, 1);
    return out;
}

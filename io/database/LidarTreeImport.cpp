#include "io/database/LidarTreeImport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>

#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/UnitConversion.h"
#include "core/WriteFailureMessage.h"
#include "document/file/DocumentFile.h"
#include "document/commands/ImportRollback.h"
#include "document/model/QuorvelDoc.h"
#include "engine/compilation/StratumCompilation.h"
#include "io/database/TextLines.h"
#include "platform/NumericLocale.h"
#include "platform/UserFile.h"

namespace {

constexpr std::size_t kLidarRowsPerPage = 200;
constexpr std::size_t kMaxSpeciesCodes = 200;
constexpr std::uint16_t kLidarEntryForm = 7;

// Unit of a matched column: the program's system, inches/feet, or metric.
enum class Unit { Program, English, Metric };

struct NameList {
    std::vector<std::string> program, english, metric;
};

const NameList kDbhNames{{"DBH", "DIAM", "DIAMETER"},
                         {"DBH_IN", "DBH_INCHES", "DIAM_IN", "DIAM_INCHES", "DIAMETER_IN", "DIAMETER_INCHES"},
                         {"DBH_CM", "DIAM_CM", "DIAMETER_CM"}};
const NameList kHeightNames{{"HT", "HEIGHT"}, {"HT_FT", "HEIGHT_FT", "HT_FEET"},
                            {"HT_M", "HEIGHT_M", "HT_METERS", "HEIGHT_METERS"}};
const NameList kStopperNames{{"STOPPERHT", "STOPPER_HEIGHT", "STOPHT", "STOPHEIGHT"},
                             {"STOPPERHT_FT", "STOPPER_HEIGHT_FT", "STOPHT_FT", "STOPHEIGHT_FT"},
                             {"STOPPERHT_M", "STOPPER_HEIGHT_M", "STOPHT_M", "STOPHEIGHT_M", "STOPPERHT_METERS",
                              "STOPPER_HEIGHT_METERS", "STOPHT_METERS", "STOPHEIGHT_METERS"}};
const std::vector<std::string> kSpeciesNames{"SPC", "SPEC", "SPECIES"};
const std::vector<std::string> kProductNames{"PRD", "PROD", "PRODUCT"};

// The fourteen product texts and the code each gives.
const std::string kProductTexts[] = {"AA", "PW", "CS", "C&S", "TT", "TIE", "PL",
                                     "VN", "VEN", "ST", "SAW", "CL", "CULL", "DEAD"};
const int kProductCodes[] = {0, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 5, 5, 99};
static_assert(std::size(kProductTexts) == std::size(kProductCodes));

bool InList(const std::string& field, const std::vector<std::string>& list) {
    return FindNameNoCase(field, list.data(), static_cast<int>(list.size())) >= 0;
}

// The unit a header field names, or false when it is none of the list's names.
bool MatchUnit(const std::string& field, const NameList& names, Unit& unit) {
    if (InList(field, names.metric)) return unit = Unit::Metric, true;
    if (InList(field, names.english)) return unit = Unit::English, true;
    if (InList(field, names.program)) return unit = Unit::Program, true;
    return false;
}

bool IsMetric(Unit unit) { return unit == Unit::Metric || (unit == Unit::Program && MeasurementSystem == 1); }

// -1 when the text is none of the fourteen.
int ProductCodeOf(const std::string& field) {
    const int i = FindNameNoCase(field, kProductTexts, static_cast<int>(std::size(kProductTexts)));
    return i < 0 ? -1 : kProductCodes[i];
}

std::vector<std::string> SplitLine(std::string line, bool commas) {
    for (char& c : line)
        if (c == '\t') c = ' ';
    if (commas) return SplitAtCommas(line);
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i >= line.size()) break;
        std::size_t end = line.find(' ', i);
        if (end == std::string::npos) end = line.size();
        fields.push_back(TrimWhiteSpace(line.substr(i, end - i)));
        i = end;
    }
    return fields;
}

// The cruise parameters the import sets, kept so a failed load can put them back.
struct LidarParameters {
    std::uint16_t CruiseType, EntryFormLayout, RowsPerPage, DefaultPwPlotKind, DefaultTreeCount, DefaultProduct,
        ReproPlotCount, NumberOfPoints, DefaultSubmerchPlotKind;
    double DefaultPlotSize, DefaultPwPlotSize, DefaultSubmerchPlotSize;
    float DefaultReproPlotSize;
    std::int32_t UseSeparatePwPlot, PlotFrequency;
    std::int16_t SubmerchPlotCount, PlotDefaultProduct;
    std::uint8_t DefaultNestedSizeCount, DefaultHeightsAreAboveStump, DefaultSetCountToOne;

    static LidarParameters Of(const CQuorvelDoc& d) {
        return {d.CruiseType, d.EntryFormLayout, d.RowsPerPage, d.DefaultPwPlotKind, d.DefaultTreeCount,
                d.DefaultProduct, d.ReproPlotCount, d.NumberOfPoints, d.DefaultSubmerchPlotKind, d.DefaultPlotSize,
                d.DefaultPwPlotSize, d.DefaultSubmerchPlotSize, d.DefaultReproPlotSize, d.UseSeparatePwPlot,
                d.PlotFrequency, d.SubmerchPlotCount, d.PlotDefaultProduct, d.DefaultNestedSizeCount,
                d.DefaultHeightsAreAboveStump, d.DefaultSetCountToOne};
    }
    void To(CQuorvelDoc& d) const {
        d.CruiseType = CruiseType;
        d.EntryFormLayout = EntryFormLayout;
        d.RowsPerPage = RowsPerPage;
        d.DefaultPwPlotKind = DefaultPwPlotKind;
        d.DefaultTreeCount = DefaultTreeCount;
        d.DefaultProduct = DefaultProduct;
        d.ReproPlotCount = ReproPlotCount;
        d.NumberOfPoints = NumberOfPoints;
        d.DefaultSubmerchPlotKind = DefaultSubmerchPlotKind;
        d.DefaultPlotSize = DefaultPlotSize;
        d.DefaultPwPlotSize = DefaultPwPlotSize;
        d.DefaultSubmerchPlotSize = DefaultSubmerchPlotSize;
        d.DefaultReproPlotSize = DefaultReproPlotSize;
        d.UseSeparatePwPlot = UseSeparatePwPlot;
        d.PlotFrequency = PlotFrequency;
        d.SubmerchPlotCount = SubmerchPlotCount;
        d.PlotDefaultProduct = PlotDefaultProduct;
        d.DefaultNestedSizeCount = DefaultNestedSizeCount;
        d.DefaultHeightsAreAboveStump = DefaultHeightsAreAboveStump;
        d.DefaultSetCountToOne = DefaultSetCountToOne;
    }
};

}  // namespace

std::string LidarErrorFilePath(const std::string& inputPath) {
    // The file name loses every occurrence of its extension, not only the last.
    const std::string folder = GetFolderPart(inputPath);
    std::string name = GetFileNamePart(inputPath);
    if (name.empty()) name = inputPath;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        const std::string extension = name.substr(dot);
        for (std::size_t at; (at = name.find(extension)) != std::string::npos;) name.erase(at, extension.size());
    }
    return (folder.empty() ? name : folder + "/" + name) + "_Errors.txt";
}

int DefaultProductCategoryForSpecies(const CQuorvelDoc& doc, const std::string& species, double dbhInches) {
    const int index = FindSpeciesIndex(doc, species);
    const int group = index >= 0 ? doc.SpeciesGroup[static_cast<std::size_t>(index)] : 0;
    return doc.PlotSizeClass(group, static_cast<float>(dbhInches));
}

int ImportLidarTreesFromPath(CQuorvelDoc& doc, const std::string& inputPath) {
    if (doc.TractArea <= 0.0) {
        QuietMessageBox(kLidarZeroAreaMessage, MB_OK);
        return 7;
    }
    std::vector<std::string> lines;
    std::string refusal;
    bool tooLong = false;
    if (!ReadTextFileLines(inputPath, lines, &refusal, &tooLong)) {
        QuietMessageBox(refusal.empty() ? std::string("Could not open input data file.")
                                        : "The input data file " + inputPath + " cannot be imported, " + refusal +
                                              (tooLong ? "." : ". The cruise document cannot hold that character."),
                        MB_OK);
        return 2;
    }
    // The error file is written whole by the one writer: it takes its place
    // at the end of the first pass or at a stop, and a link, a read-only
    // file or a failed write leaves what stood there as it was.
    UserFile errors(UserFileWriter::ImportRecord, LidarErrorFilePath(inputPath));
    if (!errors.Open()) {
        ShowWriteFailure(errors.Result(), kLidarErrorFileMessage, "");
        return 3;
    }
    const auto note = [&](const std::string& text) { std::fputs((text + "\r\n").c_str(), errors.Stream()); };
    // False, after the message, when the error file could not be written.
    const auto finish = [&] {
        if (errors.Commit()) return true;
        ShowWriteFailure(errors.Result(), kLidarErrorFileMessage, "");
        return false;
    };
    const auto stop = [&](const std::string& text, int result) {
        note(text);
        finish();
        QuietMessageBox(text, MB_OK);
        return result;
    };
    if (lines.empty()) return stop("Bad header at line 1.", 4);

    std::string headerLine = lines[0];
    for (char& c : headerLine)
        if (c == '\t') c = ' ';
    headerLine = UpperAscii(headerLine);
    const bool commas = headerLine.find(',') != std::string::npos;
    const std::vector<std::string> header = SplitLine(headerLine, commas);
    int dbhColumn = -1, heightColumn = -1, stopperColumn = -1, speciesColumn = -1, productColumn = -1;
    Unit dbhUnit = Unit::Program, heightUnit = Unit::Program, stopperUnit = Unit::Program;
    for (std::size_t j = 0; j < header.size(); ++j) {
        const std::string& field = header[j];
        const int c = static_cast<int>(j);
        if (MatchUnit(field, kDbhNames, dbhUnit)) dbhColumn = c;
        if (MatchUnit(field, kHeightNames, heightUnit)) heightColumn = c;
        if (MatchUnit(field, kStopperNames, stopperUnit)) stopperColumn = c;
        if (speciesColumn < 0 && InList(field, kSpeciesNames)) speciesColumn = c;
        if (productColumn < 0 && InList(field, kProductNames)) productColumn = c;
    }
    if (dbhColumn < 0 || heightColumn < 0 || speciesColumn < 0)
        return stop("Could not find columns named SPC, DBH, and HT. Edit header to correspond to the naming requirements.",
                    4);

    char question[512];
    std::snprintf(question, sizeof question, "Dbh, Height, and Species will be imported from the respective columns %s, %s and %s",
                  header[static_cast<std::size_t>(dbhColumn)].c_str(),
                  header[static_cast<std::size_t>(heightColumn)].c_str(),
                  header[static_cast<std::size_t>(speciesColumn)].c_str());
    if (AfxMessageBox(question, MB_OKCANCEL) == static_cast<int>(IDCANCEL)) return -102;
    if (productColumn >= 0) {
        std::snprintf(question, sizeof question, "Tree product can be imported from the column %s. Import product from the column?",
                      header[static_cast<std::size_t>(productColumn)].c_str());
        const int answer = AfxMessageBox(question, MB_YESNOCANCEL);
        if (answer == static_cast<int>(IDCANCEL)) return -102;
        if (answer == static_cast<int>(IDNO)) productColumn = -1;
    }
    if (stopperColumn >= 0) {
        std::snprintf(question, sizeof question,
                      "Stopper height can be imported from the column %s. Import the stopper height from the column "
                      "into the sawlog or pulpwood height of each tree by its product?",
                      header[static_cast<std::size_t>(stopperColumn)].c_str());
        const int answer = AfxMessageBox(question, MB_YESNOCANCEL);
        if (answer == static_cast<int>(IDCANCEL)) return -102;
        if (answer == static_cast<int>(IDNO)) stopperColumn = -1;
    }

    // First pass: check every line and count the trees.
    const double breastHeight = IsMetric(stopperUnit) ? 4.5 * 0.3048 : 4.5;
    std::vector<std::string> speciesMet;
    std::set<std::string> speciesSeen;
    std::size_t accepted = 0;
    std::vector<std::size_t> acceptedLines;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i + 1);
        const std::vector<std::string> fields = SplitLine(lines[i], commas);
        if (fields.size() != header.size()) {
            note("Number of columns in input line " + std::to_string(lineNumber) + " does not equal number of header columns.");
            continue;
        }
        const std::string& species = fields[static_cast<std::size_t>(speciesColumn)];
        const double dbh = StrtodC(fields[static_cast<std::size_t>(dbhColumn)].c_str(), nullptr);
        const double height = StrtodC(fields[static_cast<std::size_t>(heightColumn)].c_str(), nullptr);
        if (species.empty() || dbh <= 0.0 || height <= 0.0) {
            note("Bad SPC, DBH < 0 or HT < 0 at line " + std::to_string(lineNumber) + ".");
            continue;
        }
        ++accepted;
        acceptedLines.push_back(i);
        if (speciesSeen.insert(species).second) {
            if (FindSpeciesIndex(doc, species) == -1)
                note("Species code " + species + " at line " + std::to_string(lineNumber) + " was not found in the loaded template.");
            speciesMet.push_back(species);
            if (speciesMet.size() > kMaxSpeciesCodes)
                return stop("Fatal error.The number of species codes exceeds the maximum of " +
                                   std::to_string(kMaxSpeciesCodes),
                            5);
        }
        if (productColumn >= 0 && ProductCodeOf(fields[static_cast<std::size_t>(productColumn)]) < 0)
            note("Warning. The product code " + fields[static_cast<std::size_t>(productColumn)] + " at line " +
                 std::to_string(lineNumber) + " was not found and was imported as an auto assign product.");
        if (stopperColumn >= 0) {
            const double stopper = StrtodC(fields[static_cast<std::size_t>(stopperColumn)].c_str(), nullptr);
            if (stopper > 0.0 && stopper <= breastHeight)
                note("Warning. The stopper height at line " + std::to_string(lineNumber) + " is not greater than breast height.");
        }
    }
    if (accepted == 0) return stop("Fatal error.No importable trees were found.", 6);
    if (!finish()) return 3;

    // Layout and settings.
    const std::size_t pagesPerPlot = doc.PageListCapacity > 0 ? std::min<std::size_t>(doc.PageListCapacity, kPageListCapacity)
                                                              : kPageListCapacity;
    const std::size_t treesPerPlot = kLidarRowsPerPage * pagesPerPlot;
    const std::size_t plots = (accepted + treesPerPlot - 1) / treesPerPlot;
    const double plotSize = doc.TractArea / static_cast<double>(plots);
    const LidarParameters before = LidarParameters::Of(doc);
    ImportRollback rollback(doc);

    doc.CruiseType = 0;
    doc.EntryFormLayout = kLidarEntryForm;
    doc.RowsPerPage = static_cast<std::uint16_t>(kLidarRowsPerPage);
    doc.DefaultPlotSize = plotSize;
    doc.DefaultPwPlotKind = 0;
    doc.DefaultPwPlotSize = plotSize;
    doc.UseSeparatePwPlot = 0;
    doc.DefaultSubmerchPlotSize = plotSize;
    doc.DefaultReproPlotSize = static_cast<float>(plotSize);
    doc.ReproPlotCount = 0;
    doc.SubmerchPlotCount = 0;
    doc.NumberOfPoints = 0;
    doc.DefaultNestedSizeCount = 0;
    doc.DefaultTreeCount = 1;
    doc.DefaultProduct = 0;
    doc.DefaultSubmerchPlotKind = 0;
    doc.DefaultHeightsAreAboveStump = 0;
    doc.DefaultSetCountToOne = 1;
    doc.PlotFrequency = 1;
    doc.PlotDefaultProduct = 0;
    doc.PlotCount = 0;
    doc.NextPageNumber = 0;
    doc.ComputeRecordSizes();
    doc.SaveDocumentSettings(4);
    doc.SaveSessionSettings(4);

    const auto newPlot = [&] {
        doc.InitNewPlotHeader(2);
        doc.PageList.fill(0xFFFFFFFFu);
        doc.CurrentPageSlot = 0;
        doc.PagesInUse = 0;
    };
    const auto resetRows = [&] {
        doc.ResetTreeRows(static_cast<int>(kLidarRowsPerPage), doc.PlotFrequency, doc.PlotDefaultProduct,
                          doc.PlotDefaultSpecies);
    };
    newPlot();
    resetRows();
    std::size_t row = 0, page = 0;
    bool plotHasPage = false, failed = false;
    const auto writePage = [&]() {
        doc.PageList[page] = doc.NextPageNumber;
        if (doc.WriteTreePage(doc.NextPageNumber, 0) != 1) return false;
        ++doc.NextPageNumber;
        ++page;
        doc.PagesInUse = static_cast<std::int16_t>(page);
        doc.GpsVisitType = 0;
        plotHasPage = true;
        return true;
    };
    const auto writePlot = [&]() {
        doc.CurrentPlot = static_cast<std::int32_t>(doc.PlotCount);
        if (doc.WritePlotHeader(doc.PlotCount) != 1) return false;
        ++doc.PlotCount;
        plotHasPage = false;
        return true;
    };
    for (std::size_t i : acceptedLines) {
        const std::vector<std::string> fields = SplitLine(lines[i], commas);
        float dbh = static_cast<float>(StrtodC(fields[static_cast<std::size_t>(dbhColumn)].c_str(), nullptr));
        float height = static_cast<float>(StrtodC(fields[static_cast<std::size_t>(heightColumn)].c_str(), nullptr));
        if (IsMetric(dbhUnit)) dbh = ConvertUnitsFloat(dbh, -1, UnitInchCentimetre, ToEnglish);
        if (IsMetric(heightUnit)) height = ConvertUnitsFloat(height, -1, UnitFootMetre, ToEnglish);
        const std::string& species = fields[static_cast<std::size_t>(speciesColumn)];
        doc.TreeDbh[row] = dbh;
        doc.TreeMerchHeight[row] = height;
        doc.TreeSpecies[row] = species;
        if (productColumn >= 0) {
            const int code = ProductCodeOf(fields[static_cast<std::size_t>(productColumn)]);
            doc.TreeProduct[row] = static_cast<std::uint16_t>(code < 0 ? 0 : code);
        }
        if (stopperColumn >= 0) {
            float stopper = static_cast<float>(StrtodC(fields[static_cast<std::size_t>(stopperColumn)].c_str(), nullptr));
            if (stopper < 0.0f) stopper = 0.0f;
            if (IsMetric(stopperUnit)) stopper = ConvertUnitsFloat(stopper, -1, UnitFootMetre, ToEnglish);
            if (stopper > 0.0f) {
                if (DefaultProductCategoryForSpecies(doc, species, dbh) >= 2)
                    doc.TreeSawHeight[row] = stopper;
                else
                    doc.TreePulpHeight[row] = stopper;
            }
        }
        if (++row == kLidarRowsPerPage) {
            if (!writePage()) {
                failed = true;
                break;
            }
            resetRows();
            if (page == pagesPerPlot) {
                if (!writePlot()) {
                    failed = true;
                    break;
                }
                newPlot();
                page = 0;
            }
            row = 0;
        }
    }
    if (!failed && row > 0) failed = !writePage();
    if (!failed && plotHasPage) failed = !writePlot();
    if (failed) {
        rollback.Restore();
        before.To(doc);
        doc.ComputeRecordSizes();
        doc.SaveDocumentSettings(4);
        doc.SaveSessionSettings(4);
        QuietMessageBox("The LIDAR trees could not be written into the document's plot files.", MB_OK);
        return 8;
    }
    // The trees live in the scratch files until the document is saved.
    doc.SetModifiedFlag(true);
    return 100;
}

int ImportLidarTrees(CQuorvelDoc& doc) {
    if (doc.GetPathName().empty()) {
        QuietMessageBox(
            "The LIDAR data import procedure requires a named empty template (qvd or qvt) physically stored to disk.",
            MB_OK);
        return -1;
    }
    if (doc.PlotCount != 0) {
        QuietMessageBox(
            "The named template (qvd or qvt) has exiting plot data. The template must not have any plot data.", MB_OK);
        return -2;
    }
    if (doc.TractArea <= 0.0) {
        QuietMessageBox(kLidarZeroAreaMessage, MB_OK);
        return 7;
    }
    const std::string chosen =
        PromptForFileName(DocumentRoot + "/Import/LidatData.csv", "Lidar Import", "CSV(*.csv)\0*.csv\0\0", 1, nullptr, 1);
    if (chosen.empty()) {
        QuietMessageBox("Invalid input file path.", MB_OK);
        return 1;
    }
    return ImportLidarTreesFromPath(doc, chosen);
}

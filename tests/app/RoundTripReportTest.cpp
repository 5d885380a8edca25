// Every round trip gives the same report. A cruise is written by each of
// the program's writers and read back by its reader, through the menu
// commands as a user gives them (file choosers and message boxes answered
// from a script): the run's report of what came back equals the original's,
// and what the format carries comes back whole, checked by writing the
// cruise text of the original and of the copy and comparing the two. Two
// cruises: the bundled sample, and three_strata.qvr, a point cruise whose
// strata are sampled by points, fixed plots and double points, with custom
// fields at every level and Windows-1252 accented identifiers. The sample
// goes round in a metric program too, where every writer puts out metric
// figures rounded to its own decimals and every reader converts them back.
//
// What a format does not carry, and how its import says so:
// - .qvr: the species list, groups, merchandising specifications and the
//   custom fields' names and lists (a template's part): it is read onto a
//   template; a batch line without one warns "Embedded template  not
//   found" (error 0024).
// - .qvc: the plots (a parameter file); the plots come by their .qvr.
// - .qve: what its code file and cruise text carry, the code file's log and
//   bolt lengths to a tenth of a foot.
// - the pieces of Save By Stratum/Plot ID or Save By Cruiser imported back
//   one by one: the plots come piece by piece, and the tract area is the
//   last piece's, which the import asks the user to check; the planned
//   sample units and repro plots, scaled to each piece's share, add up.
// - XML: there is no reader; a batch XML line is refused (error 0009).
// - the exchange sets: the plots' start and end times, logs-to-feet factors,
//   maximum numbers of logs (a plot that gave none comes back with the
//   program's) and defaults for new trees, a pulpwood sample on the main plot as such
//   (it comes back as a pulpwood plot of the main plot's kind and size),
//   and without the set's template the cruise's pulpwood plot type and the
//   strata's plot parameter records:
//   the import says so in a message (WithoutWhatTheExchangeLeaves below);
//   a plot's custom list value travels by its text, so of a list that
//   repeats a text the first entry of that text comes back.
//   The figures of the report do not depend on any of them.
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "app/DeviceCommands.h"
#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/ShellDialogs.h"
#include "document/commands/OptionDialogCommands.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/CustomFieldDefinition.h"
#include "document/commands/MeasurementCruises.h"
#include "document/commands/MergeDocuments.h"
#include "document/commands/dialogs/EntryDialogs.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/commands/SplitDocuments.h"
#include "io/database/ExternalCruiseImport.h"
#include "io/devices/DevicePackage.h"
#include "io/devices/QveDocuments.h"
#include "io/devices/SevenZip.h"
#include "io/devices/TemplateCreatorLink.h"
#include "io/imports/AsciiCruiseReader.h"
#include "io/writers/AsciiCruiseWriter.h"
#include "io/writers/TextExports.h"
#include "platform/NumericLocale.h"
#include "platform/SettingsStore.h"
#include "reports/SampleCruise.h"
#include "core/ProgramGlobals.h"
#include "core/RunFiles.h"
#include "run/RunDriver.h"
#include "run/StratifiedTractRun.h"
#include "tests/app/CruiseTextLines.h"
#include "tests/app/ScriptedWindowTest.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/support/OdbcDrivers.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestSupport.h"
#include "ui/dialogs/options/BackupAndSampleDlgs.h"
#include "ui/dialogs/options/ExportPathDlgs.h"
#include "ui/dialogs/cruise/SaveByStratumDlg.h"

namespace {

namespace fs = std::filesystem;
using qvapptest::App;

// Titles of the choosers the commands show.
constexpr const char* kTemplateChooser = "Ostrand Solutions Quorvel Document Template Open";
constexpr const char* kOpenChooser = "Ostrand Solutions Quorvel Document Open";
constexpr const char* kSaveAsChooser = "Ostrand Solutions Quorvel Document Save As";
constexpr const char* kTextChooser = "Ostrand Solutions Cruise ASCII Save As";
constexpr const char* kQvrImportChooser = "Ostrand Solutions Quorvel Import ASCII Plot Data";
constexpr const char* kCodeExportChooser = "Ostrand Solutions Quorvel Code Export";
constexpr const char* kCodeImportChooser = "Ostrand Solutions Quorvel Parameter/Code import";
constexpr const char* kExchangeImportChooser = "Quorvel External Cruise File Import";

// Menu commands not named elsewhere.
constexpr int kCodeExportVersion4Pro = 32894;  // the code file the batch writes too (version -5)
constexpr int kImportParametersCommand = 40014;
constexpr int kBatchExportCommand = 40134;
constexpr int kSetMeasurementSystemCommand = 32923;
// The measurement system dialog and its metric box.
constexpr int kMeasurementSystemDialog = 258;
constexpr int kMetricCheck = 1791;

// The sample also with other reproduction and sub-merchantable plot sizes
// and dbh limits than the template's defaults: what the exchange sets carry
// of them must not be the defaults of the document that reads them.
enum class Cruise { Sample, MetricSample, ResizedSample, ThreeStrata };

std::string NameOf(Cruise cruise) {
    return cruise == Cruise::Sample          ? "Sample"
           : cruise == Cruise::MetricSample  ? "MetricSample"
           : cruise == Cruise::ResizedSample ? "ResizedSample"
                                             : "ThreeStrata";
}
std::string CruiseName(const ::testing::TestParamInfo<Cruise>& info) { return NameOf(info.param); }
void PrintTo(Cruise cruise, std::ostream* os) { *os << NameOf(cruise); }
bool IsSample(Cruise cruise) { return cruise != Cruise::ThreeStrata; }

// The three strata's custom fields as their template defines them: the
// cruise text carries values, and the reader stores them against the fields
// the document has (types, names, decimals and lists are the template's).
struct FieldDefinition {
    int type;
    const char* name;
    int decimals;
    const char* list;
};
template <class Names, class Types, class InUse, class Decimals, class Lists>
void Define(const std::vector<FieldDefinition>& fields, Names& names, Types& types, InUse& inUse, Decimals& decimals,
            Lists& lists) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        names[i] = fields[i].name;
        types[i] = static_cast<std::int16_t>(fields[i].type);
        inUse[i] = 1;
        decimals[i] = static_cast<std::uint8_t>(fields[i].decimals);
        lists[i] = fields[i].list;
    }
}
// The custom field definitions and implement flags of the four levels, kept
// apart from the document and put back.
struct CustomFieldsCopy {
    struct Level {
        std::vector<std::string> label, list, text;
        std::vector<std::int16_t> type, flags, width;
        std::vector<std::uint8_t> byteDefault, decimals, length, defined, listIndex;
        std::vector<double> minimum, maximum, numberDefault;
        std::int16_t implemented = 0;
    } levels[4];

    explicit CustomFieldsCopy(CQuorvelDoc& doc) {
        for (int level = 0; level < 4; ++level) {
            const CustomFieldDefinition d = CustomFieldDefinitionsOf(doc, level);
            Level& l = levels[level];
            const auto take = [&](auto& to, auto* from) { to.assign(from, from + d.count); };
            take(l.label, d.LABEL), take(l.list, d.COMBOBOX_DATA), take(l.text, d.STRING_DEF_VALUE);
            take(l.type, d.TYPE), take(l.flags, d.INFO_FLAGS), take(l.width, d.COLUMN_WIDTH);
            take(l.byteDefault, d.BYTE_DEF_VALUE), take(l.decimals, d.DOUBLE_PRECISION), take(l.length, d.CHAR_LENGTH);
            take(l.defined, d.DEFINED), take(l.listIndex, d.COMBOBOX_INDEX);
            take(l.minimum, d.DOUBLE_MIN_VALUE), take(l.maximum, d.DOUBLE_MAX_VALUE), take(l.numberDefault, d.DOUBLE_DEF_VALUE);
            l.implemented = CustomLevelImplementFlag(doc, level);
        }
    }
    void PutBack(CQuorvelDoc& doc) const {
        for (int level = 0; level < 4; ++level) {
            const CustomFieldDefinition d = CustomFieldDefinitionsOf(doc, level);
            const Level& l = levels[level];
            const auto give = [](const auto& from, auto* to) { std::copy(from.begin(), from.end(), to); };
            give(l.label, d.LABEL), give(l.list, d.COMBOBOX_DATA), give(l.text, d.STRING_DEF_VALUE);
            give(l.type, d.TYPE), give(l.flags, d.INFO_FLAGS), give(l.width, d.COLUMN_WIDTH);
            give(l.byteDefault, d.BYTE_DEF_VALUE), give(l.decimals, d.DOUBLE_PRECISION), give(l.length, d.CHAR_LENGTH);
            give(l.defined, d.DEFINED), give(l.listIndex, d.COMBOBOX_INDEX);
            give(l.minimum, d.DOUBLE_MIN_VALUE), give(l.maximum, d.DOUBLE_MAX_VALUE), give(l.numberDefault, d.DOUBLE_DEF_VALUE);
            CustomLevelImplementFlag(doc, level) = l.implemented;
        }
    }
};

void DefineThreeStrataFields(CQuorvelDoc& d) {
    d.CustomTractFieldsDefined = d.CustomPlotFieldsDefined = d.CustomTreeFieldsDefined = 1;
    d.CustomStratumFieldsDefined = 1;
    Define({{0, "Sale price", 2, ""}, {1, "Forester", 0, ""}, {2, "Main species", 0, "Pin\tFr\xEAne\tCh\xEAne"},
            {3, "Stand type", 0, ""}, {4, "Landing", 0, ""}, {6, "Marked on", 0, ""}, {7, "Sale tag", 0, ""}},
           d.CustomTractFieldNames, d.CustomTractFieldTypes, d.CustomTractFieldInUse, d.CustomTractDecimals,
           d.CustomTractTexts2);
    Define({{0, "Slope", 1, ""}, {1, "Note", 0, ""}, {2, "Aspect", 0, "Nord\tSud\tEst\tOuest"}, {3, "Ground", 0, ""}},
           d.CustomPlotFieldNames, d.CustomPlotFieldTypes, d.CustomPlotFieldInUse, d.CustomPlotFieldDecimals,
           d.CustomPlotTexts2);
    Define({{0, "Crown", 0, ""}, {1, "Defect note", 0, ""}, {2, "Health", 0, "Sain\tMalade"}, {3, "Form", 0, ""}},
           d.CustomTreeFieldNames, d.CustomTreeFieldTypes, d.CustomTreeFieldInUse, d.CustomTreeDecimals,
           d.CustomTreeTexts2);
    Define({{1, "Canopy", 0, ""}, {0, "Site index", 2, ""}, {3, "Type", 0, ""}}, d.CustomStratumLabels,
           d.CustomStratumFieldTypes, d.CustomStratumFieldInUse, d.CustomStratumDecimals, d.CustomStratumTexts2);
}

// The custom fields of every level as the document defines them, and
// whether each level is shown.
std::string CustomFields(CQuorvelDoc& d) {
    std::string out;
    for (int level = 0; level < 4; ++level) {
        out += "level " + std::to_string(level) + " shown " + std::to_string(CustomLevelImplementFlag(d, level)) + "\n";
        const CustomFieldDefinition f = CustomFieldDefinitionsOf(d, level);
        for (int i = 0; i < f.count; ++i) {
            if (f.DEFINED[i] == 0) continue;
            char numbers[160];
            std::snprintf(numbers, sizeof numbers, " %g %d %g %g %d %d %d %d %d", f.DOUBLE_DEF_VALUE[i],
                          f.BYTE_DEF_VALUE[i], f.DOUBLE_MIN_VALUE[i], f.DOUBLE_MAX_VALUE[i], f.DOUBLE_PRECISION[i],
                          f.CHAR_LENGTH[i], f.INFO_FLAGS[i], f.COLUMN_WIDTH[i], f.COMBOBOX_INDEX[i]);
            out += std::to_string(i) + " " + std::to_string(f.TYPE[i]) + " " + f.LABEL[i] + " [" +
                   f.COMBOBOX_DATA[i] + "] [" + f.STRING_DEF_VALUE[i] + "]" + numbers + "\n";
        }
    }
    return out;
}

// Stands in for the instructions a code export shows before its chooser.
class NoInstructions : public ExportInstructionsPresenter {
public:
    NoInstructions() { SetExportInstructionsPresenter(this); }
    ~NoInstructions() override { SetExportInstructionsPresenter(nullptr); }
    void ShowExportInstructions(int) override {}
};

// The program started on a fresh root with the original open: a cruise
// read onto its template and saved as original.qvd, its report and its
// cruise text kept.
class CruiseWorld : public qvapptest::ScriptedWindowTest {
protected:
    virtual Cruise Which() const = 0;

    void SetUp() override {
        ScriptedWindowTest::SetUp();
        if (Which() == Cruise::MetricSample) {
            ASSERT_NO_FATAL_FAILURE(SwitchToMetric());
        }
        CQuorvelDoc& doc = Doc();
        // The template: the sample's species, groups and cruise method, and
        // for the three strata their custom fields.
        doc.ResetDocumentDefaults(0);
        const CustomFieldsCopy bare(doc);
        ApplySampleCruiseTemplate(doc);
        doc.DbhPrecision = 1001;  // chosen, as a template's is
        doc.SaveDocumentSettings(0);
        // The same without custom fields: what the exchange sets bring their own.
        fieldlessTemplate_ = (root_ / "fieldless_template.qvd").string();
        {
            const CustomFieldsCopy kept(doc);
            bare.PutBack(doc);
            ASSERT_EQ(doc.WriteDocumentToPath(fieldlessTemplate_), 1);
            kept.PutBack(doc);
        }
        if (Which() == Cruise::ThreeStrata) DefineThreeStrataFields(doc);
        doc.SaveDocumentSettings(0);
        template_ = (root_ / "template.qvd").string();
        ASSERT_EQ(doc.WriteDocumentToPath(template_), 1);
        // The same template set for a plot cruise of 0.2 acres: a cruise text
        // read onto it keeps its own cruise method and plot sizes.
        doc.CruiseType = 0;
        doc.DefaultPlotSize = 0.2;
        doc.DefaultPwPlotKind = 0;
        doc.DefaultPwPlotSize = 0.2;
        doc.SaveDocumentSettings(0);
        plotTemplate_ = (root_ / "plot_template.qvd").string();
        ASSERT_EQ(doc.WriteDocumentToPath(plotTemplate_), 1);
        doc.ResetDocumentDefaults(0);
        ASSERT_EQ(doc.LoadDocumentChecked(template_, 0), 1);
        // The cruise read onto it, as a new document made from the template.
        doc.TemplatePath = template_;
        std::string text = IsSample(Which()) ? std::string(QV_SOURCE_DIR) + "/resources/samples/small_cruise.qvr"
                                             : std::string(QV_FIXTURES_DIR) + "/roundtrip/three_strata.qvr";
        if (Which() == Cruise::ResizedSample) text = Resized(text);
        readErrors_ = ReadText(text);
        source_ = qvtest::ReadFileBytes(text);
        original_ = (root_ / "original.qvd").string();
        ASSERT_EQ(doc.OnSaveDocument(original_), 1);
        // The original as a user opens it (a plot's maximum number of logs
        // left 0 by the text works with the program's setting once opened).
        doc.SetModifiedFlag(false);
        ASSERT_TRUE(App().OpenDocumentFile(original_));
        ASSERT_EQ(doc.GetPathName(), original_);
        report_ = Report();
        ASSERT_NE(report_.find("Table   1. General cruise information"), std::string::npos) << report_;
        stratified_ = StratifiedReport();
        ASSERT_NE(stratified_.find("tratified"), std::string::npos) << stratified_;
        text_ = CruiseText("original.qvr");
        fields_ = CustomFields(doc);
    }

    // Set Measurement System on the new, empty document, as a user switches
    // a fresh program to metric: the box ticked, OK, and Yes to the reset.
    void SwitchToMetric() {
        boxes_.Answer(kMsgConfirmMeasurementSystemChange, IDYES);
        bool ticked = false;
        WithWindows(kSetMeasurementSystemCommand, [&](QWidget* w) {
            auto* dialog = dynamic_cast<CDialog*>(w);
            if (dialog == nullptr || dialog->TemplateId() != kMeasurementSystemDialog) return false;
            QTimer::singleShot(0, [&ticked, dialog] {
                dialog->SetCheck(kMetricCheck, 1);
                ticked = true;
                dialog->OnCommand(IDOK);
            });
            return true;
        });
        ASSERT_TRUE(ticked);
        ASSERT_EQ(MeasurementSystem, 1);
        boxes_.Clear();
    }

    // The cruise text at path with the sample's 0.01 and 0.05 acre
    // reproduction and sub-merchantable plots made 0.02 and 0.08 acres, in
    // its settings and on every plot, and its plots' dbh limits of 4.6 and
    // 7.6 inches made 5.6 and 6.6: a copy beside the documents.
    std::string Resized(const std::string& path) {
        std::string text = qvtest::ReadFileBytes(path);
        for (const auto& [from, to] : {std::pair{"ReproductionPlotSz | 0.010000", "ReproductionPlotSz | 0.020000"},
                                       std::pair{"SubMerchPlotSz     | 0.050000", "SubMerchPlotSz     | 0.080000"},
                                       std::pair{"  0.010000 0.050000 Main", "  0.020000 0.080000 Main"},
                                       std::pair{" 0.0099999998 0.0500000000 ", " 0.0200000000 0.0800000000 "},
                                       std::pair{" 4.60000 7.60000 ", " 5.60000 6.60000 "}}) {
            std::size_t replaced = 0;
            for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += std::strlen(to), ++replaced)
                text.replace(at, std::strlen(from), to);
            EXPECT_GT(replaced, 0u) << from;
        }
        const std::string resized = (root_ / "resized.qvr").string();
        qvtest::WriteFileBytes(resized, text);
        return resized;
    }

    // Reads a cruise text into the open document; the reader's error lines.
    std::string ReadText(const std::string& path) {
        CQuorvelDoc& doc = Doc();
        const std::string errors = Path("read_errors.txt");
        std::FILE* log = std::fopen(errors.c_str(), "wb");
        doc.InputFile = std::fopen(path.c_str(), "rb");
        EXPECT_NE(doc.InputFile, nullptr) << path;
        std::int32_t count = 0;
        EXPECT_EQ(ReadCruiseTextFile(doc, log, &count, 0), 0) << qvtest::ReadFileBytes(errors);
        std::fclose(doc.InputFile);
        doc.InputFile = nullptr;
        std::fclose(log);
        doc.SetModifiedFlag(true);
        return qvtest::ReadFileBytes(errors);
    }

    // The open document as cruise text: every plot, tree, stratum, parameter
    // record and custom value the format carries.
    std::string CruiseText(const std::string& name) {
        const std::string path = Path(name);
        EXPECT_EQ(ExportCruiseTextFile(Doc(), path, 2, 0), 0);
        return qvtest::ReadFileBytes(path);
    }
    // The report and the cruise text of the open document equal the original's.
    // A report as the format keeps it (the identity for most).
    using ReportEdit = std::string (*)(const std::string&);
    static std::string AsItIs(const std::string& report) { return report; }
    void ExpectSameCruise(const std::string& name, ReportEdit kept = AsItIs) {
        EXPECT_EQ(Report(), kept(report_)) << "the report of " << name;
        EXPECT_EQ(StratifiedReport(), kept(stratified_)) << "the stratified report of " << name;
        EXPECT_EQ(CruiseText(name + ".qvr"), text_) << "the cruise text of " << name;
        EXPECT_EQ(CustomFields(Doc()), fields_) << "the custom fields of " << name;
    }

    // File New, answering the template chooser (empty: Cancel, and the
    // program's defaults with their message).
    void NewDocument(const std::string& templatePath) {
        files_.Answer(kTemplateChooser, templatePath);
        Frame().OnCommand(ID_FILE_NEW);
        EXPECT_EQ(Doc().PlotCount, 0u);
        EXPECT_EQ(Doc().TemplatePath, templatePath);
    }
    void SaveAs(const std::string& path) {
        files_.Answer(kSaveAsChooser, path);
        Frame().OnCommand(ID_FILE_SAVE_AS);
        EXPECT_EQ(Doc().GetPathName(), path);
        EXPECT_FALSE(Doc().IsModified());
    }
    // Save Data In ASCII Import Format.
    void ExportText(const std::string& path) {
        files_.Answer(kTextChooser, path);
        Frame().OnCommand(kSaveDataAsciiCommand);
        EXPECT_TRUE(fs::exists(path)) << path;
    }
    // Import ASCII Plot Data From a qvr Document: the import asks to check
    // its settings, and the reader's error lines show.
    void ImportText(const std::string& path) {
        files_.Answer(kQvrImportChooser, path);
        boxes_.Answer("Make sure you specified the correct tract acres", IDOK);
        Frame().OnCommand(ID_IMPORT_ASCII_PLOT_DATA);
        EXPECT_TRUE(boxes_.Showed("Make sure you specified the correct tract acres")) << "the import ran";
    }

    // Export Code File of the open document (the version the batch writes
    // too) as name: its bytes.
    std::string CodeFile(const std::string& name) {
        NoInstructions instructions;
        files_.Answer(kCodeExportChooser, Path(name));
        Frame().OnCommand(kCodeExportVersion4Pro);
        return qvtest::ReadFileBytes(Path(name));
    }

    // Import Quorvel Package of the package, its stores and settings
    // restored and its document saved as copy, which is then opened.
    void ImportPackage(const std::string& package, const std::string& copy) {
        files_.Answer("Import Quorvel package from Tablet, Android, or IOS", package);
        files_.Answer("Save package qvd file", copy);
        boxes_.Answer("Restore these settings from the package?", IDYES);
        bool answered = false;
        WithWindows(ID_IMPORT_PACKAGE, [&](QWidget* w) {
            auto* options = dynamic_cast<CPackageExtractOptions*>(w);
            if (options == nullptr) return false;
            // The stores and settings come back too.
            QTimer::singleShot(0, [&, options] {
                options->SetCheck(CPackageExtractOptions::IDC_RESTORE_REGISTRY, 1);
                options->SetCheck(CPackageExtractOptions::IDC_RESTORE_STORES, 1);
                answered = true;
                options->OnCommand(IDOK);
            });
            return true;
        });
        EXPECT_TRUE(answered);
        EXPECT_TRUE(boxes_.Showed("The extracted .qvd pathname is " + copy)) << ::testing::PrintToString(boxes_.Texts());
        EXPECT_TRUE(qvtest::ReadFileBytes(copy) == qvtest::ReadFileBytes(original_)) << "the document changed on its way";
        files_.Answer(kOpenChooser, copy);
        Frame().OnCommand(ID_FILE_OPEN);
        ASSERT_EQ(Doc().GetPathName(), copy);
    }

    std::string template_, fieldlessTemplate_, plotTemplate_, original_, report_, stratified_, text_, fields_,
        readErrors_, source_;
};

class RoundTrip : public CruiseWorld, public ::testing::WithParamInterface<Cruise> {
protected:
    Cruise Which() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Cruises, RoundTrip, ::testing::Values(Cruise::Sample, Cruise::MetricSample, Cruise::ThreeStrata),
                         CruiseName);

// The three strata's cruise text names each plot by its own kind; the
// reader keeps the kind and notes once per plot that it differs from the
// cruise method.
TEST_P(RoundTrip, TheFixtureReadsAsWritten) {
    if (IsSample(Which())) {
        // The sample's template defines the custom fields the cruise text
        // carries values for and names its categories: nothing is left.
        EXPECT_EQ(readErrors_, "");
        return;
    }
    std::size_t notes = 0;
    for (std::size_t at = 0; (at = readErrors_.find("Cruise method and plot type mis-match", at)) != std::string::npos;
         ++at)
        ++notes;
    EXPECT_EQ(notes, 8u) << readErrors_;  // three plots, two volume and three count points
    for (const char* word : {"\nPoint0 ", "\nPlot0 ", "\nVolume0 ", "\nCount0 "})
        EXPECT_NE(text_.find(word), std::string::npos) << word;
    EXPECT_NE(text_.find("/| 60| TractCustomData    | 4 5 31.4|-92.1\r\n"), std::string::npos);
    EXPECT_NE(text_.find("*  \xC9TANG \xC9" "1 "), std::string::npos);
}

// The cruise text of the original, which went through its document file,
// names no stratum the cruise text it was read from did not have (not the
// "Unknown" one every document holds), and each plot's maximum number of
// logs is the one the text gave, 0 for none, in English and metric units.
TEST_P(RoundTrip, TheTextGainsNoStratumAndKeepsEachPlotsMaximumOfLogs) {
    const auto unknownAndMaxima = [](const std::string& text) {
        std::vector<std::string> seen;
        int sinceBlock = -1;  // lines since a plot-size record's header; its stratum's name is the second
        qvapptest::RewriteCruiseText(text, [&](const std::string& line, std::vector<std::string>& words) {
            if (line == "@@ StratumPS") {
                sinceBlock = 0;
            } else if (sinceBlock >= 0 && ++sinceBlock == 2) {
                if (line == "Unknown") seen.push_back("the record of Unknown");
                sinceBlock = -1;
            }
            if (words.size() > 2 && words[0] == "@" && words[1] == "STRATUM" && words[2] == "Unknown")
                seen.push_back(line);
            if (words.size() > 7 && words[0] == "#") seen.push_back("maximum of logs " + words[7]);
            return qvapptest::LineEdit::Keep;
        });
        return seen;
    };
    const std::vector<std::string> expected = unknownAndMaxima(source_);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(unknownAndMaxima(text_), expected);
}

TEST_P(RoundTrip, ThroughSaveAsAndOpen) {
    const std::string copy = Path("copy.qvd");
    SaveAs(copy);
    NewDocument(template_);
    files_.Answer(kOpenChooser, copy);
    Frame().OnCommand(ID_FILE_OPEN);
    ASSERT_EQ(Doc().GetPathName(), copy);
    ExpectSameCruise("copy");
    // Saved again unchanged, the document file is the same to the byte.
    const std::string again = Path("again.qvd");
    SaveAs(again);
    EXPECT_TRUE(qvtest::ReadFileBytes(again) == qvtest::ReadFileBytes(copy)) << "the document file changed";
    files_.ExpectAllTaken();
}

// A saved cruise opened and run is still the cruise that was saved: neither
// the opening nor the run marks it changed, in English or metric units.
TEST_P(RoundTrip, OpeningAndRunningMarkNothingChanged) {
    const std::string copy = Path("opened.qvd");
    SaveAs(copy);
    NewDocument(template_);
    files_.Answer(kOpenChooser, copy);
    Frame().OnCommand(ID_FILE_OPEN);
    ASSERT_EQ(Doc().GetPathName(), copy);
    EXPECT_FALSE(Doc().IsModified()) << "opened";
    boxes_.Clear();
    Frame().OnCommand(ID_RUN_BY_GROUPS);
    EXPECT_EQ(ReadRunFile(Doc().WorkFilePath(run_files::kReport)), report_);
    EXPECT_FALSE(Doc().IsModified()) << "run";
    EXPECT_FALSE(boxes_.Showed(kMsgSaveChangesBeforeRun)) << ::testing::PrintToString(boxes_.Texts());
    StratifiedReport();
    EXPECT_FALSE(Doc().IsModified()) << "stratified";
    files_.ExpectAllTaken();
}

// Read onto the original's template, and onto one set for another cruise
// method: the text's own cruise parameters stand.
TEST_P(RoundTrip, ThroughTheCruiseText) {
    const std::string text = Path("menu.qvr");
    ExportText(text);
    EXPECT_EQ(qvtest::ReadFileBytes(text), text_);
    for (const std::string& onto : {template_, plotTemplate_}) {
        SCOPED_TRACE(onto);
        NewDocument(onto);
        ImportText(text);
        const std::string name = fs::path(onto).stem().string() + "_from_text";
        SaveAs(Path(name + ".qvd"));
        ExpectSameCruise(name);
    }
    files_.ExpectAllTaken();
}

// A report with its products' log and bolt lengths to a tenth of a foot,
// all the code file's layout carries of them ("%6.1f": a 63-inch pulpwood
// bolt of 5.25 feet comes back as 5.2).
std::string LengthsToATenth(const std::string& report) {
    CNumericLocaleScope numbers;
    std::string out;
    bool lengths = false;
    std::size_t at = 0;
    for (std::size_t end; (end = report.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string line = report.substr(at, end - at);
        if (line == "      Log length....:") {
            lengths = true;
        } else if (line.empty()) {
            lengths = false;
        } else if (lengths && line.size() > 6 && line[line.size() - 3] == '.') {  // a length, not "Excluded"
            char tenth[32], printed[32];
            std::snprintf(tenth, sizeof tenth, "%.1f", StrtodC(line.substr(line.size() - 6).c_str(), nullptr));
            std::snprintf(printed, sizeof printed, "%6.2f", StrtodC(tenth, nullptr));
            line = line.substr(0, line.size() - 6) + printed;
        }
        out += line + "\n";
    }
    return out + report.substr(at);
}

// The code file carries the parameters onto a document of the program's
// defaults, the cruise text the plots.
TEST_P(RoundTrip, ThroughTheCodeFileAndTheCruiseText) {
    const std::string codes = Path("menu.qvc"), text = Path("menu.qvr");
    const std::string codeBytes = CodeFile("menu.qvc");
    ExportText(text);
    NewDocument("");
    EXPECT_TRUE(boxes_.Showed("Template restore attempt failed"));
    files_.Answer(kCodeImportChooser, codes);
    // A generic document first: what comes back comes from the code file.
    boxes_.Answer("Create generic document?", IDYES);
    Frame().OnCommand(kImportParametersCommand);
    EXPECT_EQ(Doc().TemplatePath, template_) << "the code file names the template";
    ImportText(text);
    SaveAs(Path("from_codes.qvd"));
    ExpectSameCruise("from_codes", LengthsToATenth);
    // Every parameter record written is read back: the code file of the
    // copy is the code file of the original.
    EXPECT_EQ(CodeFile("again.qvc"), codeBytes);
    files_.ExpectAllTaken();
}

// A device package made from the original (its document, stores and
// settings) and imported again: the document it brings opens to the same
// cruise, and is the original's file to the byte.
TEST_P(RoundTrip, ThroughADevicePackage) {
    Frame().OnCommand(ID_CREATE_PACKAGE);
    const std::string package = PackagePathForDocument(original_, ".qvp");
    ASSERT_TRUE(boxes_.Showed("The package file path is " + package)) << ::testing::PrintToString(boxes_.Texts());
    const std::string copy = Path("from_package.qvd");
    ImportPackage(package, copy);
    ExpectSameCruise("from_package");
    files_.ExpectAllTaken();
}

// Runs 7-Zip's command-line program with the arguments; its exit status
// (-1 when it could not be run).
int RunSevenZip(const std::vector<std::string>& arguments) {
    QProcess process;
    process.setProgram(QString::fromStdString(FindSevenZipProgram()));
    QStringList list;
    for (const std::string& a : arguments) list << QString::fromStdString(a);
    process.setArguments(list);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) return -1;
    if (process.exitCode() != 0) ADD_FAILURE() << process.readAll().toStdString();
    return process.exitCode();
}

// The zipped package and 7-Zip: the zip of Create Zipped Package, tested and
// unpacked by 7-Zip itself, holds the package the command wrote; a zip that
// 7-Zip makes of that package, unpacked by Extract Zipped Package, gives a
// package that imports to the original.
TEST_P(RoundTrip, ThroughAZippedPackageAnd7Zip) {
    if (FindSevenZipProgram().empty()) GTEST_SKIP() << "7-Zip is not installed";
    Frame().OnCommand(ID_CREATE_ZIPPED_PACKAGE);
    const std::string package = PackagePathForDocument(original_, ".qvp"), zip = ZipPathForPackage(package);
    ASSERT_TRUE(boxes_.Showed("The package file and zip pathnames are " + package + " and " + zip))
        << ::testing::PrintToString(boxes_.Texts());
    const fs::path unzipped = root_ / "by_7zip";
    ASSERT_EQ(RunSevenZip({"t", zip}), 0);
    ASSERT_EQ(RunSevenZip({"x", "-y", "-o" + unzipped.string(), zip}), 0);
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(unzipped)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"original.qvp"});
    EXPECT_TRUE(qvtest::ReadFileBytes(unzipped / "original.qvp") == qvtest::ReadFileBytes(package))
        << "7-Zip unpacks the package the command wrote";

    // From the field: 7-Zip's own zips of the package, alone and in the
    // tablet's package folder, each uploaded to a folder of its own.
    const fs::path field = root_ / "field";
    fs::create_directories(field / "Qvp");
    fs::copy_file(unzipped / "original.qvp", field / "Qvp" / "original.qvp");
    const struct {
        const char* zip;
        std::string source;
        const char* member;
    } uploads[] = {{"alone.zip", (field / "Qvp" / "original.qvp").string(), "original.qvp"},
                   {"in_folder.zip", (field / "Qvp").string(), "Qvp/original.qvp"}};
    for (const auto& u : uploads) {
        SCOPED_TRACE(u.zip);
        const fs::path upload = root_ / "upload" / u.zip;
        fs::create_directories(upload.parent_path());
        ASSERT_EQ(RunSevenZip({"a", "-tzip", upload.string(), u.source}), 0);
        files_.Answer("Extract Zip File Upload from Android, or IOS", upload.string());
        boxes_.Clear();
        Frame().OnCommand(ID_EXTRACT_ZIPPED_PACKAGE);
        const fs::path extracted = upload.parent_path() / upload.stem() / u.member;
        ASSERT_TRUE(boxes_.Showed("The pathname of the extracted file is " + extracted.string() + "."))
            << ::testing::PrintToString(boxes_.Texts());
        EXPECT_TRUE(qvtest::ReadFileBytes(extracted) == qvtest::ReadFileBytes(package));
        const std::string copy = Path(upload.stem().string() + ".qvd");
        ImportPackage(extracted.string(), copy);
        ExpectSameCruise(upload.stem().string());
    }
    files_.ExpectAllTaken();
}

// The tests' stand-in for the template creator, in use for a scope; it
// answers within milliseconds, so the limits only end waits for one that
// never answers.
struct FakeTemplateCreator {
    std::string savedProgram = ProgramFolder;
    FakeTemplateCreator() {
        ProgramFolder = QV_FAKE_QVE_PROGRAM_FOLDER;
        TemplateCreatorTiming = {0, 1200, 50, 60000, 60000};
    }
    ~FakeTemplateCreator() {
        TemplateCreatorTiming = {};
        ProgramFolder = savedProgram;
    }
};

// The template exchange: Create a qve Document hands the template creator
// the original's code tables and cruise text, which it keeps in the .qve
// its chooser gives (the test's stand-in keeps them as they came); Import a
// qve Document Best as Can Do on a new document of the program's defaults
// reads the code tables and the cruise text back, and Import Data From a
// qve Document the cruise text onto a new document on the template. Every
// parameter the code file carries comes back: the copy's code file is the
// original's.
TEST_P(RoundTrip, ThroughAQveDocument) {
    FakeTemplateCreator creator;
    const std::string qve = Path("tract.qve");
    qvtest::ScopedEnv chooser("FAKE_QVE_FILE", qve.c_str());
    const std::string codes = CodeFile("original.qvc");
    Frame().OnCommand(ID_CREATE_QVE_DOCUMENT);
    ASSERT_TRUE(fs::exists(qve)) << ::testing::PrintToString(boxes_.Texts());
    // The command leaves the document marked changed; nothing was.
    boxes_.Answer("Save changes to", IDNO);

    // As a document: the code tables, then the plots.
    NewDocument("");
    EXPECT_TRUE(boxes_.Showed("Template restore attempt failed"));
    boxes_.Clear();
    // A generic document first: what comes back comes from the .qve.
    boxes_.Answer("Create generic document?", IDYES);
    Frame().OnCommand(ID_IMPORT_QVE_AS_DOCUMENT);
    EXPECT_TRUE(boxes_.Showed(kQveAsDocumentWarning));
    // The code tables name the template the .qve was made with, so the
    // check of the template asks nothing.
    EXPECT_EQ(Doc().TemplatePath, template_);
    for (const std::string& text : boxes_.Texts())
        EXPECT_EQ(text.find("could not be imported"), std::string::npos) << text;
    SaveAs(Path("from_qve.qvd"));
    ExpectSameCruise("from_qve", LengthsToATenth);
    EXPECT_EQ(CodeFile("from_qve.qvc"), codes);

    // The data alone, onto the template.
    NewDocument(template_);
    boxes_.Clear();
    Frame().OnCommand(ID_IMPORT_QVE_DATA);
    for (const std::string& text : boxes_.Texts())
        EXPECT_EQ(text.find("could not be imported"), std::string::npos) << text;
    SaveAs(Path("data_from_qve.qvd"));
    ExpectSameCruise("data_from_qve");
    files_.ExpectAllTaken();
}

bool IsPlotLine(const std::string& line);

// The cruise text with its plots in an order of their own (by their text,
// each without its number): a merge of split pieces holds the plots piece
// by piece, so a split by cruiser or by a plot column regroups them.
std::string PlotsInAnyOrder(const std::string& text) {
    std::string head;
    std::vector<std::string> plots;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        std::string line = text.substr(at, end - at);
        at = end;
        if (IsPlotLine(line)) {
            line.erase(line.find_last_not_of(" \r\n0123456789") + 1);
            plots.push_back(line + "\n");
        } else if (plots.empty()) {
            head += line;
        } else {
            plots.back() += line;
        }
    }
    std::sort(plots.begin(), plots.end());
    for (const std::string& plot : plots) head += plot;
    return head;
}

enum class MergeInto { NewDocument, OneList, FirstPiece };

// Batch qvd Import.
constexpr int kBatchQvdImportCommand = 32943;

// The cruise-file list answering with the files a test chose, in order.
struct ChosenFiles : IStrataList {
    std::vector<std::string> choice;
    int DoModal() override {
        list = choice;
        count = static_cast<int>(list.size());
        return static_cast<int>(IDOK);
    }
};

struct SplitCase {
    const char* name;
    int command;
    int choice;  // the split dialog's radio (the crew command has none)
};

// A split of the original and every piece brought back. Save By
// Stratum/Plot ID (by stratum, plot id and, where the template defines
// one, the first custom plot column; each piece on its own area) or Save By
// Cruiser writes the pieces; a new document on the original's template,
// saved, takes them in one by one with Import Data From a qvd Document or
// all at once with Batch qvd Import, and the first piece, opened and saved
// under a new name, takes the others one by one. The
// import asks the user to check the tract area the last piece brought, and
// the user puts the tract's back: the merged cruise is the original's.
TEST_P(RoundTrip, ThroughSplitPiecesImportedBackIntoOneDocument) {
    const double tractArea = Doc().TractArea;
    // Planned counts of the original's own, which a split scales to each
    // piece's share: multiples of the plot count, so that every share is
    // whole and the shares add up to the original's.
    const std::uint32_t plots = Doc().PlotCount;
    Doc().NumberOfPoints = static_cast<std::uint16_t>(3 * plots);
    Doc().ReproPlotCount = static_cast<std::uint16_t>(2 * plots);
    ASSERT_EQ(Doc().OnSaveDocument(original_), 1);
    report_ = Report();
    ASSERT_NE(report_.find("Number of repro plots..: " + std::to_string(2 * plots)), std::string::npos) << report_;
    stratified_ = StratifiedReport();
    const SplitCase cases[] = {
        {"stratum", kSaveByStratumCommand, CSaveByStratum::kByStratumId},
        {"plot_id", kSaveByStratumCommand, CSaveByStratum::kByPlotId},
        {"custom_column", kSaveByStratumCommand, CSaveByStratum::kByCustomId},
        {"cruiser", kSaveByCruiserCommand, 0},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.choice == CSaveByStratum::kByCustomId && Which() != Cruise::ThreeStrata) continue;  // no custom plot field
        const fs::path folder = root_ / (std::string("split_") + c.name);
        fs::create_directories(folder);
        boxes_.Clear();
        if (c.command == kSaveByCruiserCommand) {
            files_.AnswerFolder(folder.string());
            Frame().OnCommand(c.command);
        } else {
            bool answered = false;
            WithWindows(c.command, [&](QWidget* w) {
                auto* dialog = dynamic_cast<CSaveByStratum*>(w);
                if (dialog == nullptr) return false;
                QTimer::singleShot(0, [&, dialog] {
                    dialog->SetItemText(CSaveByStratum::kFolderId, folder.string());
                    for (const int radio : dialog->RadioGroup(CSaveByStratum::kByStratumId))
                        dialog->SetCheck(radio, radio == c.choice ? 1 : 0);
                    dialog->SetCheck(CSaveByStratum::kEstimateAreaId, 0);
                    answered = true;
                    dialog->OnCommand(IDOK);
                });
                return true;
            });
            EXPECT_TRUE(answered);
        }
        ASSERT_TRUE(boxes_.Showed("Please verify that the tract acres")) << ::testing::PrintToString(boxes_.Texts());
        // The pieces in the order they were written: "<value>_<n>.qvd".
        std::vector<std::pair<int, std::string>> pieces;
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string stem = e.path().stem().string();
            pieces.emplace_back(std::stoi(stem.substr(stem.rfind('_') + 1)), e.path().string());
        }
        std::sort(pieces.begin(), pieces.end());
        ASSERT_GT(pieces.size(), 1u) << "a split into several pieces";
        EXPECT_EQ(Doc().GetPathName(), original_) << "the split leaves the original open";

        // Into a new document on the template, one piece at a time or all
        // in one list, and into the first piece.
        for (const MergeInto into : {MergeInto::NewDocument, MergeInto::OneList, MergeInto::FirstPiece}) {
            const std::string merged = std::string("merged_") + c.name +
                                       (into == MergeInto::OneList      ? "_as_list"
                                        : into == MergeInto::FirstPiece ? "_onto_first"
                                                                        : "");
            SCOPED_TRACE(merged);
            if (into == MergeInto::FirstPiece) {
                files_.Answer(kOpenChooser, pieces[0].second);
                Frame().OnCommand(ID_FILE_OPEN);
            } else {
                NewDocument(template_);
            }
            SaveAs(Path(merged + ".qvd"));
            boxes_.Answer("must be saved to disk", IDYES);
            if (into == MergeInto::OneList) {
                const auto listDialog = CruiseDialogs().CStrataList;
                CruiseDialogs().CStrataList = [&pieces] {
                    auto chosen = std::make_unique<ChosenFiles>();
                    for (const auto& piece : pieces) chosen->choice.push_back(piece.second);
                    return chosen;
                };
                Frame().OnCommand(kBatchQvdImportCommand);
                CruiseDialogs().CStrataList = listDialog;
            }
            for (std::size_t i = into == MergeInto::FirstPiece ? 1 : 0; into != MergeInto::OneList && i < pieces.size();
                 ++i) {
                files_.Answer("Open", pieces[i].second);
                boxes_.Clear();
                Frame().OnCommand(kImportDataFromDocumentCommand);
                EXPECT_TRUE(boxes_.Showed("Make sure you specified the correct tract acres"))
                    << pieces[i].second << ::testing::PrintToString(boxes_.Texts());
            }
            boxes_.Drop("must be saved to disk");
            Doc().TractArea = tractArea;
            SaveAs(Path(merged + ".qvd"));
            EXPECT_EQ(Report(), report_) << "the report of " << merged;
            EXPECT_EQ(StratifiedReport(), stratified_) << "the stratified report of " << merged;
            EXPECT_EQ(PlotsInAnyOrder(CruiseText(merged + ".qvr")), PlotsInAnyOrder(text_))
                << "the cruise text of " << merged;
            EXPECT_EQ(CustomFields(Doc()), fields_) << "the custom fields of " << merged;
            EXPECT_EQ(Doc().NumberOfPoints, 3 * plots) << "the sample units of " << merged;
            EXPECT_EQ(Doc().ReproPlotCount, 2 * plots) << "the repro plots of " << merged;
        }
        files_.Answer(kOpenChooser, original_);
        Frame().OnCommand(ID_FILE_OPEN);
        ASSERT_EQ(Doc().GetPathName(), original_);
    }
    files_.ExpectAllTaken();
}

// The audit draw answered with every plot, measured by "Ann".
std::unique_ptr<IAuditPlotNumber> DrawEveryPlot() {
    struct EveryPlot : IAuditPlotNumber {
        int DoModal() override {
            selectCount = maximum;
            measurerName = "Ann";
            return static_cast<int>(IDOK);
        }
    };
    return std::make_unique<EveryPlot>();
}

// Create an Audit Cruise of the original, every plot drawn: the audit
// cruise, written beside it and opened in its place, holds the original's
// plots and strata.
TEST_P(RoundTrip, ThroughAnAuditCruise) {
    const std::uint32_t plots = Doc().PlotCount;
    const std::vector<std::string> strata = Doc().StratumNames;
    ASSERT_GT(Doc().StratumRecordCount, 0u) << "strata of their own";
    const auto drawDialog = EntryDialogs().CAuditPlotNumber;
    EntryDialogs().CAuditPlotNumber = DrawEveryPlot;
    boxes_.Clear();
    boxes_.Answer("must be saved to disk", IDYES);
    // The new cruise is left modified, as the command leaves it, and is not saved.
    boxes_.Answer("Save changes made to the Quorvel document?", IDNO);
    Frame().OnCommand(kCreateAuditCommand);
    EntryDialogs().CAuditPlotNumber = drawDialog;
    boxes_.Drop("must be saved to disk");
    ASSERT_EQ(Doc().GetPathName(), (root_ / "original_Audit.qvd").string()) << ::testing::PrintToString(boxes_.Texts());
    EXPECT_EQ(Doc().AlternateMeasurement, 2) << "an audit cruise";
    EXPECT_EQ(Doc().PlotCount, plots);
    EXPECT_EQ(Doc().StratumNames, strata);
    EXPECT_NE(Report().find("Table   1. General cruise information"), std::string::npos);
}

// An audit cruise whose every other plot a second auditor measured, split
// with Save By Auditor and its pieces imported back one by one into a new
// document on the template: the merged cruise is the audit's, each plot
// once with both its measurements.
TEST_P(RoundTrip, ThroughAuditorPiecesImportedBackIntoOneDocument) {
    const auto drawDialog = EntryDialogs().CAuditPlotNumber;
    EntryDialogs().CAuditPlotNumber = DrawEveryPlot;
    boxes_.Answer("must be saved to disk", IDYES);
    boxes_.Answer("Save changes made to the Quorvel document?", IDNO);
    Frame().OnCommand(kCreateAuditCommand);
    EntryDialogs().CAuditPlotNumber = drawDialog;
    ASSERT_EQ(Doc().AlternateMeasurement, 2) << ::testing::PrintToString(boxes_.Texts());
    const std::uint32_t plots = Doc().PlotCount;
    for (std::uint32_t p = 1; p < plots; p += 2) {
        ASSERT_EQ(Doc().ReadPlotHeader(p), 1);
        Doc().CruiserId = "Kim";
        ASSERT_EQ(Doc().WritePlotHeader(p), 1);
    }
    SaveAs(Path("audit.qvd"));
    const double tractArea = Doc().TractArea;
    const std::string report = Report();
    // The writer's blank lines fall between plots by their place in the file.
    const auto plotsOf = [](const std::string& text) {
        std::string plotsText = PlotsInAnyOrder(text);
        for (std::size_t at; (at = plotsText.find("\r\n\r\n")) != std::string::npos;) plotsText.erase(at, 2);
        return plotsText;
    };
    const std::string text = plotsOf(CruiseText("audit.qvr"));

    const fs::path folder = root_ / "split_auditor";
    fs::create_directories(folder);
    files_.AnswerFolder(folder.string());
    boxes_.Clear();
    Frame().OnCommand(kSaveByAuditorCommand);
    ASSERT_TRUE(boxes_.Showed("Please verify that the tract acres")) << ::testing::PrintToString(boxes_.Texts());
    std::vector<std::string> pieces;
    for (const auto& e : fs::directory_iterator(folder)) pieces.push_back(e.path().string());
    std::sort(pieces.begin(), pieces.end());
    ASSERT_EQ(pieces.size(), 2u) << "one piece for each auditor";

    NewDocument(template_);
    SaveAs(Path("merged_auditors.qvd"));
    boxes_.Answer("must be saved to disk", IDYES);
    for (const std::string& piece : pieces) {
        files_.Answer("Open", piece);
        Frame().OnCommand(kImportDataFromDocumentCommand);
    }
    boxes_.Drop("must be saved to disk");
    Doc().TractArea = tractArea;
    SaveAs(Path("merged_auditors.qvd"));
    EXPECT_EQ(Doc().AlternateMeasurement, 2) << "an audit cruise";
    EXPECT_EQ(Doc().PlotCount, plots) << "each plot once";
    EXPECT_EQ(Report(), report);
    EXPECT_EQ(plotsOf(CruiseText("merged_auditors.qvr")), text);
    files_.ExpectAllTaken();
}

// ------------------------------------------------------------- batch lines

// The program run in server mode without a display on a batch file of its
// own root; its exit status.
// Programs it starts are looked for in pathFirst (when given) before PATH.
int RunServerBatch(const fs::path& root, const std::string& batch, const std::string& pathFirst = "") {
    fs::create_directories(root);
    const std::string path = pathFirst.empty() ? std::string() : "PATH='" + pathFirst + "':\"$PATH\" ";
    const std::string command = "cd '" + root.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + path + "QUORVEL_ROOT='" +
                                root.string() + "' '" + QV_QUORVEL_EXE + "' /SERVER 1 '" + batch + "' run > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The server's machine settings set to the metric measurement system, as
// the settings of a metric user's server are: the server mode takes its
// measurement system from them, not from the documents it reads.
void SetServerMetric(const fs::path& root) {
    fs::create_directories(root / "Machine");
    qvtest::WriteFileBytes(root / "Machine" / "Machine.ini",
                           "[Ostrand%20Solutions%20Quorvel]\nOptions\\MeasureSystem=1\n");
}

// One job line: input and output kinds, input, template and output paths.
std::string JobLine(const char* in, const char* out, const std::string& input, const std::string& templatePath,
                    const std::string& output) {
    return std::string(in) + "," + out + ",REPLACE,NONE," + input + "," + templatePath + "," + output +
           ",,,NO_EXPORT_TO_DB,0,,,,\r\n";
}

// The batch lines of a /SERVER job file: the original into a cruise text,
// a document, a code file and XML; the cruise text back into a document on
// its template; and the lines whose reader is missing or whose format lacks
// the template, each refused or warned about in the error file.
TEST_P(RoundTrip, ThroughBatchLines) {
    // The server mode runs in the measurement system of its own settings:
    // a metric user's server is metric.
    if (Which() == Cruise::MetricSample) SetServerMetric(root_ / "server");
    const fs::path out = root_ / "batch";
    const std::string text = (out / "cruise.qvr").string(), fromText = (out / "from_text.qvd").string(),
                      onPlotTemplate = (out / "on_plot_template.qvd").string(),
                      copy = (out / "copy.qvd").string(), codes = (out / "cruise.qvc").string(),
                      xml = (out / "cruise.xml").string(), noTemplate = (out / "no_template.qvd").string();
    const std::string batch = Path("jobs.qvb");
    qvtest::WriteFileBytes(batch, JobLine("QVD", "QVR", original_, "", text) +
                                      JobLine("QVR", "QVD", text, template_, fromText) +
                                      JobLine("QVR", "QVD", text, plotTemplate_, onPlotTemplate) +
                                      JobLine("QVD", "QVD", original_, "", copy) +
                                      JobLine("QVD", "QVC", original_, "", codes) +
                                      JobLine("QVD", "XML", original_, "", xml) +
                                      JobLine("XML", "QVD", xml, template_, (out / "from_xml.qvd").string()) +
                                      JobLine("QVC", "QVD", codes, template_, (out / "from_codes.qvd").string()) +
                                      JobLine("QVR", "QVD", text, "", noTemplate));
    EXPECT_EQ(RunServerBatch(root_ / "server", batch), 1) << "the last three lines are refused or warned about";
    const std::string errors = qvtest::ReadFileBytes(root_ / "jobs_ERRORS.txt");

    // What the formats cannot carry, the batch says.
    EXPECT_NE(errors.find("Error 0009 @ Line 000007: XML file input type is not yet supported."), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("Error 0010 @ Line 000008: QVC file input type is not yet supported."), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("Error 0024 @ Line 000009: Embedded template  not found. Default was used"),
              std::string::npos)
        << errors;
    // The last line reads the text onto the program's defaults, which lack
    // its categories' names, its custom fields and its species codes: each
    // loss is a note of that line (0074), and of no other.
    std::size_t numbered = 0, notes = 0;
    for (std::size_t at = 0; (at = errors.find("Error 00", at)) != std::string::npos; ++at) {
        if (errors.compare(at, 11, "Error 0074 ") != 0)
            ++numbered;
        else if (errors.compare(at, 25, "Error 0074 @ Line 000009:") == 0)
            ++notes;
        else
            ADD_FAILURE() << "a note of a line read onto its template: " << errors.substr(at, errors.find('\n', at) - at);
    }
    EXPECT_EQ(numbered, 3u) << errors;
    EXPECT_GT(notes, 0u) << errors;
    EXPECT_FALSE(fs::exists(out / "from_xml.qvd"));
    EXPECT_FALSE(fs::exists(out / "from_codes.qvd"));

    // The cruise text and the code file are the menu commands' own.
    EXPECT_EQ(qvtest::ReadFileBytes(text), text_);
    EXPECT_EQ(qvtest::ReadFileBytes(codes), CodeFile("menu.qvc"));
    EXPECT_NE(qvtest::ReadFileBytes(xml).find("<"), std::string::npos);

    // Each document the batch made gives the original's report.
    for (const std::string& made : {fromText, onPlotTemplate, copy}) {
        SCOPED_TRACE(made);
        files_.Answer(kOpenChooser, made);
        Frame().OnCommand(ID_FILE_OPEN);
        ASSERT_EQ(Doc().GetPathName(), made);
        ExpectSameCruise(fs::path(made).stem().string());
    }
    files_.ExpectAllTaken();
}

// The batch lines of the template exchange, through the template creator
// (the tests' stand-in, which keeps what it is given): the original into a
// .qve, and that .qve into a document on the template its code tables name
// (whose settings, log and bolt lengths whole, stand), which gives the
// original's report.
TEST_P(RoundTrip, ThroughQveBatchLines) {
    const fs::path out = root_ / "batch";
    const std::string qve = (out / "tract.qve").string(), fromQve = (out / "from_qve.qvd").string();
    const std::string batch = Path("qve_jobs.qvb");
    // A server in English units would open the metric cruise in English,
    // rounding its values to English decimals (11.6 cm dbh thresholds to
    // 4.6 in), and write English code tables; a metric user's server is metric.
    if (Which() == Cruise::MetricSample) SetServerMetric(root_ / "server");
    qvtest::WriteFileBytes(batch, JobLine("QVD", "QVE", original_, "", qve) + JobLine("QVE", "QVD", qve, "", fromQve));
    EXPECT_EQ(RunServerBatch(root_ / "server", batch, QV_FAKE_QVE_PROGRAM_FOLDER), 0)
        << qvtest::ReadFileBytes(root_ / "qve_jobs_ERRORS.txt");
    ASSERT_TRUE(fs::exists(fromQve));
    files_.Answer(kOpenChooser, fromQve);
    Frame().OnCommand(ID_FILE_OPEN);
    ASSERT_EQ(Doc().GetPathName(), fromQve);
    ExpectSameCruise("from_qve");
    files_.ExpectAllTaken();
}

// ---------------------------------------------------------------- exchange

bool IsPlotLine(const std::string& line) {
    for (const char* word : {"Plot", "Point", "Volume", "Count"}) {
        const std::size_t n = std::strlen(word);
        if (line.compare(0, n, word) == 0 && line.size() > n && std::isdigit(static_cast<unsigned char>(line[n])))
            return true;
    }
    return false;
}

// The cruise text without what the exchange tables do not carry: of each
// plot its pulpwood plot as written (a pulpwood sample on the main plot
// comes back as a pulpwood plot of the main plot's kind and size), its
// logs-to-feet factor and maximum number of logs (a new plot's), its start
// and end times, its plot-size set by dbh limit (a new plot's, from the
// importing document's defaults) and the species and product of its new
// tree rows; and, without the set's template, the cruise's pulpwood plot
// type, default reproduction and sub-merchantable plot sizes and the
// strata's plot parameter records with the blank lines around them (the
// document's own settings, which only the embedded template brings).
std::string WithoutWhatTheExchangeLeaves(const std::string& text, bool withTemplate) {
    using qvapptest::LineEdit;
    bool inStratumBlocks = false;
    return qvapptest::RewriteCruiseText(text, [&](const std::string& line, std::vector<std::string>& words) {
        const bool directive = line.rfind("@ STRATUM ", 0) == 0;
        if (!withTemplate && (directive || line == "@@ StratumPS")) inStratumBlocks = true;
        for (const char* setting : {"/| 07| ReproductionPlotSz", "/| 08| PulpwoodPlotType", "/| 14| SubMerchPlotSz"})
            if (!withTemplate && line.rfind(setting, 0) == 0) return LineEdit::Drop;
        if (directive) return LineEdit::Keep;
        if (inStratumBlocks && !IsPlotLine(line)) return LineEdit::Drop;
        inStratumBlocks = false;
        if (IsPlotLine(line) && words.size() == 8) {
            words[4] = words[5] = "-";
            return LineEdit::Changed;
        }
        // A plot's list value travels by its text, so a list that repeats a
        // text (the sample's aspects) gives the first entry of that text.
        if (!words.empty() && words[0] == "**") {
            bool changed = false;
            for (std::size_t k = 2; k + 1 < words.size(); k += 3) {
                std::string& w = words[k + 1];
                if (words[k] == "4" && w.size() > 3 &&
                    std::all_of(w.begin(), w.begin() + 3, [](char ch) { return ch >= '0' && ch <= '9'; })) {
                    w = "-" + w.substr(3);
                    changed = true;
                }
            }
            if (changed) return LineEdit::Changed;
        }
        if (!words.empty() && words[0] == "#" && words.size() >= 50) {
            for (std::size_t k : {1, 7, 19, 20, 21, 22, 48, 49}) words[k] = "-";
            for (std::size_t k = 23; k < 48; ++k) words[k] = "-";
            return LineEdit::Changed;
        }
        return LineEdit::Keep;
    });
}

// The exchange sets of "Batch Export CSV Files for External Consumers" read
// back by "Import PKN Cruise File": the CSV files, the SQLite database (with
// the document's settings kept in it as a package) and the workbook. With
// the embedded template the import starts from a document of the program's
// defaults and takes the settings the set names (the SQLite database's own
// package; the original document that the Meta row names for the others);
// without it, from a new document made on the original's template, and the
// set names no template it takes; and from one made on a template without
// the custom fields, which then come from the set's own definitions.
enum class Onto { EmbeddedTemplate, OwnTemplate, FieldlessTemplate };

struct ExchangeCase {
    Cruise cruise;
    int target;  // the options dialog's file type: 0 CSV, 1 SQLite, 3 Access, 5 workbook
    Onto onto;
};

std::string ExchangeCaseName(const ::testing::TestParamInfo<ExchangeCase>& info) {
    const ExchangeCase& c = info.param;
    return NameOf(c.cruise) +
           (c.target == 0 ? "Csv" : c.target == 1 ? "Sqlite" : c.target == 3 ? "Access" : "Workbook") +
           (c.onto == Onto::EmbeddedTemplate ? "EmbeddedTemplate"
            : c.onto == Onto::OwnTemplate    ? "OwnTemplate"
                                             : "FieldlessTemplate");
}

void PrintTo(const ExchangeCase& c, std::ostream* os) {
    *os << ExchangeCaseName(::testing::TestParamInfo<ExchangeCase>(c, 0));
}

class ExchangeRoundTrip : public CruiseWorld, public ::testing::WithParamInterface<ExchangeCase> {
protected:
    Cruise Which() const override { return GetParam().cruise; }

    // The batch export of the original, the options dialog answered with
    // the target and its defaults otherwise.
    void Export(int target) {
        StratumFileList = {original_};
        boxes_.Answer("Tract land area is kept for single stratum qvds", IDYES);
        bool answered = false;
        qvguitest::Later([&] {
            auto* dialog = dynamic_cast<CExportStandardOptions*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->SetCheck(CExportStandardOptions::IDC_FIRST_TYPE + target, 1);
            dialog->OnCommand(IDOK);
            answered = true;
        });
        // Beside the original, which the Meta row names: only a document
        // beside the set is offered as its template.
        files_.AnswerFolder(root_.string());
        Frame().OnCommand(kBatchExportCommand);
        EXPECT_TRUE(answered);
        EXPECT_TRUE(boxes_.Showed("The exported files are in the directory")) << ::testing::PrintToString(boxes_.Texts());
        EXPECT_EQ(Doc().GetPathName(), original_) << "the open document comes back";
    }

    // Import PKN Cruise File, ending in the Save As it asks for. A SQLite
    // file asks first whether the document's own settings stand; the
    // SQLite target's carries the settings itself, the others name the
    // original in their Meta row.
    void Import(const std::string& file, bool embedded, bool sqliteFile, bool carriesSettings) {
        files_.Answer(kExchangeImportChooser, file);
        if (sqliteFile && !embedded) boxes_.Answer(kUseLocalTemplateQuestion, IDYES);
        boxes_.Answer(kLoadEmbeddedTemplateQuestion, embedded && !carriesSettings ? IDYES : IDNO);
        files_.Answer(kSaveAsChooser, Path("from_exchange.qvd"));
        Frame().OnCommand(kImportPknCruiseCommand);
        EXPECT_EQ(Doc().GetPathName(), Path("from_exchange.qvd"));
        for (const std::string& text : boxes_.Texts())
            EXPECT_EQ(text.find("The import failed"), std::string::npos) << text;
        EXPECT_TRUE(boxes_.Showed(kExchangeLimitsNote)) << "the import says what the tables leave out";
    }
};

std::vector<ExchangeCase> ExchangeCases() {
    std::vector<ExchangeCase> cases;
    for (Cruise cruise : {Cruise::Sample, Cruise::MetricSample, Cruise::ResizedSample, Cruise::ThreeStrata})
        for (int target : {0, 1, 3, 5})
            for (Onto onto : {Onto::OwnTemplate, Onto::EmbeddedTemplate, Onto::FieldlessTemplate})
                if (cruise == Cruise::ThreeStrata || onto != Onto::FieldlessTemplate)
                    cases.push_back({cruise, target, onto});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sets, ExchangeRoundTrip, ::testing::ValuesIn(ExchangeCases()), ExchangeCaseName);

TEST_P(ExchangeRoundTrip, GivesTheSameReport) {
    const ExchangeCase& c = GetParam();
    if (c.target == 3) {
        qvtest::UsePrivateOdbcDrivers();
        if (qvtest::SqliteOdbcDriver().empty()) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    }
    Export(c.target);
    // The Access target is a SQLite file written through the ODBC driver
    // (no driver here writes Access files); the import reads it as SQLite.
    const std::string file = c.target == 0   ? Path("original_Plots-1.csv")
                             : c.target == 1 ? Path("original_SqlLite-1.db")
                             : c.target == 3 ? Path("original-1.db")
                                             : Path("original-1.xlsx");
    ASSERT_TRUE(fs::exists(file)) << file;
    const bool embedded = c.onto == Onto::EmbeddedTemplate;
    NewDocument(embedded ? std::string() : c.onto == Onto::OwnTemplate ? template_ : fieldlessTemplate_);
    boxes_.Clear();
    Import(file, embedded, c.target == 1 || c.target == 3, c.target == 1);
    EXPECT_EQ(Report(), report_);
    EXPECT_EQ(StratifiedReport(), stratified_);
    EXPECT_EQ(WithoutWhatTheExchangeLeaves(CruiseText("from_exchange.qvr"), embedded),
              WithoutWhatTheExchangeLeaves(text_, embedded));
    EXPECT_EQ(CustomFields(Doc()), fields_);
    files_.ExpectAllTaken();
}

}  // namespace

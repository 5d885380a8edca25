// Every command that reshapes a cruise into a new file or a new kind: what it
// writes, opened, saved and reopened, keeps each cruise parameter, tract
// field and stratum of the source the command does not mean to change, and
// the fields it does change come back as the command set them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/commands/CruiseTypeConversions.h"
#include "document/commands/DocumentCommandTable.h"
#include "document/file/CruiseTextRewrite.h"
#include "document/commands/MeasurementCruises.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/model/QuorvelDoc.h"
#include "io/rewrite/CruiseTextCodec.h"
#include "tests/document/DocumentFieldTable.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/document/ScriptedDialogs.h"
#include "tests/io/CruiseFixture.h"
#include "tests/support/RecordingPresenter.h"

namespace fs = std::filesystem;

namespace {

using qvtest::ScriptedFactory;
using FieldTexts = std::map<std::string, std::string>;

// The random plot count dialog answering with `count` plots (0: the
// proposal) and the measurer's name.
std::function<int(IAuditPlotNumber&)> ReshapeDraw(int count, const std::string& measurer) {
    return [=](IAuditPlotNumber& d) {
        if (count > 0) d.selectCount = count;
        d.measurerName = measurer;
        return static_cast<int>(IDOK);
    };
}

struct ReshapeCase;

class ReshapedCruiseRoundTrip : public ::testing::Test {
protected:
    void Check(const ReshapeCase& c);

    void SetUp() override {
        savedRunMode_ = RunMode;
        RunMode = 0;
        AuditDrawSeed = 4242;
        InstallCruiseTextCodec();
    }
    void TearDown() override {
        RunMode = savedRunMode_;
        AuditDrawSeed = 0;
        SetCruiseTextCodec({});
    }

    // A point cruise whose parameters are all off their defaults, saved.
    void BuildSource(const std::string& name) {
        dir = qvtest::MakeTempDir("reshape-roundtrip");
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        qvtest::BuildSmallCruise(*doc);
        doc->DefaultSpecies = "LP";
        doc->DefaultProduct = 2;
        doc->ConfidencePercent = 90;
        doc->NumberOfPoints = 40;
        doc->ReproPlotCount = 12;
        doc->SubmerchPlotCount = 6;
        doc->UseSeparatePwPlot = 1;
        doc->DefaultPwPlotSize = 15.0;
        doc->DefaultSubmerchPlotSize = 0.02;
        doc->DefaultGrowthInterval = 5;
        doc->SiteIndexSpecies = "SG";
        doc->SiteIndexOption = 2;
        doc->VolumePointCost = 12.5f;
        doc->CountPointCost = 3.25f;
        doc->PlotIdCase = 1;
        source = dir / (name + ".qvd");
        doc->SetPathName(source.string());
        ASSERT_EQ(doc->OnFileSave(), 1);
        // The command runs on the cruise as the file gives it back.
        ASSERT_EQ(doc->OnOpenDocument(source.string()), 1);
        doc->SetPathName(source.string());
    }

    qvtest::InstanceFolders folders_;
    qvtest::RecordingPresenter presenter_;
    fs::path dir, source;
    std::unique_ptr<CQuorvelDoc> doc;
    int savedRunMode_ = 0;
};

// Where the command's result is: the open document itself (an empty name)
// or files it wrote; and the fields it means to change in each, with the
// values it gives them (an empty value: whatever the output holds, kept through the reopen).
struct ReshapeOutput {
    std::string file;
    FieldTexts changed;
};

struct ReshapeCase {
    using Prepare = std::function<void(CQuorvelDoc&)>;
    std::string command;
    Prepare prepare;  // before the snapshot
    std::function<void(CQuorvelDoc&)> run;
    std::vector<ReshapeOutput> outputs;
};

// The cruise parameters dialog a conversion opens, answered without a
// change: OK, or Cancel (the new cruise type stays all the same).
std::function<int(ICruisDlg&)> KeepParameters(int answer) {
    return [answer](ICruisDlg&) { return answer; };
}

void RunAs(CQuorvelDoc& d, int command) { ASSERT_TRUE(RunDocumentCommand(d, command)) << command; }

void MakeRemeasurement(CQuorvelDoc& d, int command, int count) {
    ScriptedFactory<IAuditPlotNumber> dlg(DialogFactories().CAuditPlotNumber, ReshapeDraw(count, ""));
    RunAs(d, command);
    ASSERT_NE(d.AlternateMeasurement, 0) << command;
    ASSERT_EQ(d.OnFileSave(), 1);
}

void SplitByTime(CQuorvelDoc& d, int command, const std::string& mask) {
    ScriptedFactory<ISaveByStratum> dlg(SaveByStratumFactory(), [=](ISaveByStratum& s) {
        s.crewMask = mask;
        return static_cast<int>(IDOK);
    });
    RunAs(d, command);
}

// The source's cruise date and cruisers, which a remeasurement or audit keeps
// as the previous measurement's.
const FieldTexts kPreviousTract = {{"CruiseDate", "\"06/14/2023\""}, {"Cruisers", "\"J. Ortega, L. Baines\""}};

// A new measurement starts undated, by its measurer; the pages grow to hold
// each tree's two records.
const FieldTexts kRemeasured = {{"CruiseDate", "\"\""}, {"Cruisers", "\"Kim\""}, {"EntryFormLayout", ""}};
const FieldTexts kAudited = {{"CruiseDate", "\"\""}, {"Cruisers", "\"Ann\""}, {"EntryFormLayout", ""}};

// A plot cruise of fixed-area plots, saved.
void MakePlotCruise(CQuorvelDoc& d) {
    d.CruiseType = 0;
    d.DefaultPlotSize = 0.1;
    for (std::uint32_t p = 0; p < d.PlotCount; ++p) {
        ASSERT_EQ(d.ReadPlotHeader(p), 1);
        d.PlotKind = 0;
        ASSERT_EQ(d.WritePlotHeader(p), 1);
    }
    ASSERT_EQ(d.OnFileSave(), 1);
}

// A change of the sampling method, its cruise parameters dialog answered OK
// (with the new method's size where it asks for one) or Cancel: OK gives the
// open document the new method, Cancel backs the change out.
ReshapeCase Conversion(const std::string& name, int command, ReshapeCase::Prepare prepare, FieldTexts changed,
                       int answer) {
    return {name + (answer == IDOK ? "" : ", parameters cancelled"), std::move(prepare),
            [command, answer](CQuorvelDoc& d) {
                ScriptedFactory<ICruisDlg> params(DialogFactories().CCruisDlg, [answer](ICruisDlg& p) {
                    if (p.plotSize <= 0.0) p.plotSize = p.cruiseType == 0 ? 0.1 : 10.0;
                    if (p.pulpwoodPlotType == 2) p.pulpwoodPlotSize = p.plotSize;
                    return answer;
                });
                RunAs(d, command);
            },
            {{"", answer == IDOK ? std::move(changed) : FieldTexts{}}}};
}

// Every plot a point of one basal-area factor, as a cruise merged into one
// plot must be.
void MakeOneFactorCruise(CQuorvelDoc& d) {
    for (std::uint32_t p = 0; p < d.PlotCount; ++p) {
        ASSERT_EQ(d.ReadPlotHeader(p), 1);
        d.PlotSize = 10.0;
        ASSERT_EQ(d.WritePlotHeader(p), 1);
    }
    ASSERT_EQ(d.OnFileSave(), 1);
}

const std::vector<ReshapeCase>& ReshapeCases() {
    static const std::vector<ReshapeCase> cases = {
        {"Save By Measurement Time",
         [](CQuorvelDoc& d) { MakeRemeasurement(d, kCreateRemeasurementCommand, 0); },
         [](CQuorvelDoc& d) { SplitByTime(d, kSaveByMeasurementTimeCommand, ""); },
         // The previous measurement's file carries the previous tract record.
         {{"Tract7_Remeas_PrevDeadKeptIDsKept.qvd", kPreviousTract}, {"Tract7_Remeas_CurrentDeadKeptIDsKept.qvd", {}}}},
        {"Save Audit Cruise By Measurer",
         [](CQuorvelDoc& d) {
             MakeRemeasurement(d, kCreateAuditCommand, 12);
             for (std::uint32_t p = 0; p < d.PlotCount; ++p) {
                 ASSERT_EQ(d.ReadPlotHeader(p), 1);
                 d.CruiserId = p % 2 == 0 ? "JD" : "LB";
                 ASSERT_EQ(d.WritePlotHeader(p), 1);
             }
             ASSERT_EQ(d.OnFileSave(), 1);
         },
         [](CQuorvelDoc& d) { SplitByTime(d, kSaveAuditByMeasurerCommand, "jd"); },
         {{"Tract7_Audit_PrevOrginalsKeptIDsKept.qvd", kPreviousTract},
          {"Tract7_Audit_CurrentAllKeptIDsKept.qvd", {}},
          // Half the plots: the sample counts are halved with them.
          {"Tract7_Audit_Matched.qvd", {{"NumberOfPoints", "20"}, {"ReproPlotCount", "6"}}},
          {"Tract7_Audit_PrevMatchedOrginalsKeptIDsKept.qvd",
           {{"NumberOfPoints", "20"}, {"ReproPlotCount", "6"}, {"CruiseDate", "\"06/14/2023\""},
            {"Cruisers", "\"J. Ortega, L. Baines\""}}},
          {"Tract7_Audit_CurrentMatchedAllKeptIDsKept.qvd", {{"NumberOfPoints", "20"}, {"ReproPlotCount", "6"}}}}},
        {"Save Only Visited Plots",
         [](CQuorvelDoc& d) {
             ASSERT_EQ(d.ReadPlotHeader(4), 1);
             d.GpsVisitType = 0x80;
             ASSERT_EQ(d.WritePlotHeader(4), 1);
             ASSERT_EQ(d.OnFileSave(), 1);
         },
         [](CQuorvelDoc& d) { d.OnFileSaveVisitedOnly(); },
         {{"Tract7_VO.qvd", {}}}},
        {"Save By Selected Tree Category", nullptr,
         [](CQuorvelDoc& d) {
             ScriptedFactory<ITreeCatSelect> cat(DialogFactories().CTreeCatSelect, [](ITreeCatSelect& s) {
                 s.suffix = "Live";
                 s.countA = 2;
                 s.pickedA[0] = 1;
                 s.selectB = 0;
                 return static_cast<int>(IDOK);
             });
             RunAs(d, kSaveByTreeCategoryCommand);
         },
         {{"Tract7_Live.qvd", {}}}},
        Conversion("Change to Double Point Sample", kToDoublePointCommand, nullptr,
                   {{"CruiseType", "2"}, {"DefaultPwPlotKind", "1"}}, IDOK),
        Conversion("Change to Plot Sample", kToPlotSampleCommand, nullptr,
                   {{"CruiseType", "0"}, {"DefaultPlotSize", "0.10000000000000001"}, {"DefaultPwPlotSize", ""}}, IDOK),
        Conversion("Change to Point Sample", kToPointSampleCommand, MakePlotCruise,
                   {{"CruiseType", "1"}, {"DefaultPlotSize", "10"}, {"DefaultPwPlotSize", ""}}, IDOK),
        Conversion("Change to Double Point Sample", kToDoublePointCommand, nullptr,
                   {{"CruiseType", "2"}, {"DefaultPwPlotKind", "1"}}, IDCANCEL),
        Conversion("Change to Plot Sample", kToPlotSampleCommand, nullptr, {{"CruiseType", "0"}}, IDCANCEL),
        Conversion("Change to Point Sample", kToPointSampleCommand, MakePlotCruise, {{"CruiseType", "1"}}, IDCANCEL),
        {"Convert to single plot cruise (100% tally)", MakeOneFactorCruise,
         [](CQuorvelDoc& d) {
             ScriptedFactory<ICruisDlg> params(DialogFactories().CCruisDlg, KeepParameters(IDOK));
             RunAs(d, kToSinglePlotCruiseCommand);
         },
         // The one plot's page layout is the single-plot layout; it stands
         // for the twelve plots merged.
         {{"", {{"EntryFormLayout", ""}, {"NumberOfPoints", "12"}, {"ReproPlotCount", ""},
                {"SubmerchPlotCount", ""}}}}},
        {"Create a Remeasurement Cruise", nullptr,
         [](CQuorvelDoc& d) {
             ScriptedFactory<IAuditPlotNumber> dlg(DialogFactories().CAuditPlotNumber, ReshapeDraw(0, "Kim"));
             RunAs(d, kCreateRemeasurementCommand);
         },
         {{"", kRemeasured}, {"Tract7_Remeas.qvd", kRemeasured}}},
        {"Create an Audit Cruise", nullptr,
         [](CQuorvelDoc& d) {
             ScriptedFactory<IAuditPlotNumber> dlg(DialogFactories().CAuditPlotNumber, ReshapeDraw(12, "Ann"));
             RunAs(d, kCreateAuditCommand);
         },
         {{"", kAudited}, {"Tract7_Audit.qvd", kAudited}}},
    };
    return cases;
}

void ReshapedCruiseRoundTrip::Check(const ReshapeCase& c) {
    BuildSource("Tract7");
    if (c.prepare) c.prepare(*doc);
    if (HasFatalFailure()) return;
    const qvtest::FieldSnapshot before = qvtest::SnapshotFields(*doc);
    presenter_.Clear();
    presenter_.QueueAnswer(IDYES);  // a question (save first, go ahead) is answered yes
    c.run(*doc);
    if (HasFatalFailure()) return;
    int n = 0;
    for (const ReshapeOutput& out : c.outputs) {
        const std::string where = c.command + " " + (out.file.empty() ? "open document" : out.file);
        PrivateDocument opened;
        CQuorvelDoc* result = doc.get();
        if (!out.file.empty()) {
            if (!fs::exists(dir / out.file)) {
                std::string written;
                for (const auto& e : fs::directory_iterator(dir)) written += e.path().filename().string() + " ";
                ADD_FAILURE() << where << " not written; the folder holds " << written;
                continue;
            }
            ASSERT_EQ(opened.doc().OnOpenDocument((dir / out.file).string()), 1) << where;
            result = &opened.doc();
        }
        qvtest::FieldSnapshot want = before;
        for (const auto& [field, value] : out.changed) {
            ASSERT_TRUE(want.count(field)) << field;
            want[field] = value.empty() ? qvtest::SnapshotFields(*result)[field] : value;
        }
        qvtest::ExpectSameFields(want, qvtest::SnapshotFields(*result), where);
        const std::string again = (dir / ("again" + std::to_string(n++) + ".qvd")).string();
        std::unique_ptr<CQuorvelDoc> reopened = qvtest::SavedAndReopened(*result, again);
        qvtest::ExpectSameFields(want, qvtest::SnapshotFields(*reopened), where + " saved and reopened");
    }
}

TEST_F(ReshapedCruiseRoundTrip, EachCommandsOutputKeepsTheSourcesFieldsThroughSaveAndReopen) {
    for (const ReshapeCase& c : ReshapeCases()) {
        SCOPED_TRACE(c.command);
        Check(c);
        doc.reset();
    }
}

}  // namespace

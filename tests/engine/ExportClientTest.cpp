// The export client: the tree record as the module receives it (English
// values as the tally left them, metric ones per hectare) and the volumes
// file the end of a group writes in place of the module call.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/ExportInterface.h"
#include "core/ProgramGlobals.h"
#include "engine/CruiseCalc.h"
#include "engine/ExportClient.h"
#include "document/QuorvelDoc.h"
#include "engine/StandTallies.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

double receivedBasalArea = -1.0;
float receivedDbh = -1.0f;

int ReceiveTree(ExportTreeRecord* r) {
    receivedBasalArea = r->CruiseValues[1];
    receivedDbh = r->Dbh;
    return 1;
}

TEST(ExportTreeRecord, BasalAreaArrivesPerHectareInMetricAndAsTalliedInEnglish) {
    const int saved = MeasurementSystem;
    struct Case {
        int system;
        double basalArea;
        float dbh;
    };
    // 10 ft2/acre: x 2.471053815 acres per hectare x 0.09290303999749462 m2 per ft2.
    const Case cases[] = {{0, 10.0, 12.0f}, {1, 10.0 * 2.471053815 * 0.09290303999749462, 12.0f * 2.54f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        MeasurementSystem = c.system;
        CCruiseCalc calc;
        calc.Export->Entries.TreeVolume = &ReceiveTree;
        calc.Dbh = 12.0f;
        calc.ProductCategory = 2;
        calc.Tally->TreeCruiseValues[1] = 10.0;
        receivedBasalArea = -1.0;
        calc.ExportTreeVolume(5.0, 1.0, 0, 11, 0);
        EXPECT_NEAR(receivedBasalArea, c.basalArea, 1e-9);
        EXPECT_NEAR(receivedDbh, c.dbh, 1e-4);
    }
    MeasurementSystem = saved;
}

ExportInitBlock receivedInit{};

int ReceiveInit(ExportInitBlock* init, ExportSamplingBlock*, ExportReportLevelBlock*) {
    receivedInit = *init;
    return 1;
}

TEST(ExportInitBlock, RunModePrecisionAndLogTallySwitch) {
    qvtest::InstanceFolders folders;
    CQuorvelDoc doc;
    doc.ResetDocumentDefaults(0);
    doc.DbhPrecision = 1002;
    const int savedRunMode = RunMode;
    struct Case {
        int runMode, convention;
        std::uint8_t switchByte;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 7, 1}, Case{2, 6, 0}}) {
        SCOPED_TRACE(c.runMode);
        RunMode = c.runMode;
        CCruiseCalc calc;
        calc.SpecialConvention = static_cast<unsigned char>(c.convention);
        calc.Export->Entries.Initialize = &ReceiveInit;
        SendExportInitialize(doc, calc, 0);
        EXPECT_EQ(receivedInit.RunMode, c.runMode);
        EXPECT_EQ(receivedInit.DbhMeasPrecision, 1002 & 0xFF);
        EXPECT_EQ(receivedInit.LogTallySwitch, c.switchByte);
    }
    RunMode = savedRunMode;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << "CR LF line ends";
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

int Columns(const std::string& line) {
    int columns = 1;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) ++columns;
    }
    return columns;
}

TEST(VolumesFile, LinesPerProductAndTallyWithQuotedTexts) {
    CCruiseCalc calc;
    StandTallyTables& t = *calc.Tally;
    t.StratumMeans[1][0] = 12.5;  // product 2 only
    for (int k = 1; k < 20; ++k) t.StratumMeans[1][k] = k;
    t.CullTally[3][0] = 2.0;
    t.CullTally[3][1] = 1.5;
    t.CullTally[7][0] = 1.0;
    calc.ReproClassTally[4] = 30.0;
    calc.SpeciesGroupName = "Oak, \"red\"";
    calc.Export->GroupChange.GroupIndex = 7;
    calc.Export->VolumesDocumentNumber = 2;
    calc.Export->VolumesStratumKey = "North,1";

    const auto path = qvtest::MakeTempDir("volumes") / "Volumes.csv";
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    calc.Export->VolumesFile = f;
    SendExportEndGroup(calc, 10, 10, 9, 90, 1.833);
    std::fclose(f);
    calc.Export->VolumesFile = nullptr;

    const std::vector<std::string> lines = Lines(qvtest::ReadFileBytes(path));
    const std::string head = "2,\"North,1\",7,\"Oak, \"\"red\"\"\",";
    ASSERT_EQ(lines.size(), 3u);  // no pulpwood, sawtimber 3-4 or sub-merchantable line
    EXPECT_EQ(lines[0], head + "2,12.50000,1.00000,2.00000,3.00000,4.00000,5.00000,6.00000,7.00000,8.00000,9.00000,"
                               "10.00000,11.00000,12.00000,17.00000,18.00000");
    std::string zeros;
    for (int k = 0; k < 13; ++k) zeros += ",0.00000";
    EXPECT_EQ(lines[1], head + "5,3.00000,1.50000" + zeros);
    EXPECT_EQ(lines[2].rfind(head + "7,30.00000,0.00000,", 0), 0u);
    for (const std::string& line : lines) EXPECT_EQ(Columns(line), 20) << line;
    EXPECT_EQ(calc.WriteFailureError, 0);
}

TEST(VolumesFile, WriteFailureIsReportedOnce) {
    std::FILE* f = std::fopen("/dev/full", "wb");
    if (f == nullptr) GTEST_SKIP() << "no /dev/full";
    CCruiseCalc calc;
    calc.Tally->StratumMeans[0][0] = 1.0;
    calc.Export->VolumesFile = f;
    EXPECT_FALSE(WriteVolumesFileLines(calc));
    EXPECT_FALSE(WriteVolumesFileLines(calc));
    std::fclose(f);
    calc.Export->VolumesFile = nullptr;
    EXPECT_EQ(calc.WriteFailureFile, "volumes file");
    EXPECT_EQ(calc.WriteFailureError, ENOSPC);
}

}  // namespace

// The report options' stored texts: their exact formats, and which stored
// texts a read takes or ignores.
#include "QuorvelExport/ReportOptions.h"

#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace qx;

class StoredOptions : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"QVReports", "QVReportsParams", "QVReportsExpDll"}) store.DeleteValue("", name);
    }
    CSettingsStore store{SettingsScope::User};
};

TEST_F(StoredOptions, NothingStoredKeepsTheDefaultsAndWritesTheirExactTexts) {
    ReportOptions o;
    ReadReportOptionInts(o, store);
    ReadReportOptionParams(o, store);
    ReadCustomExportModulePath(o, store);
    EXPECT_EQ(o.ReportStandLister, 1);
    EXPECT_EQ(o.StatisticsTargetUnit, 7);
    EXPECT_EQ(o.ConfidencePercent, 95.0);
    WriteReportOptionInts(o, store);
    WriteReportOptionParams(o, store);
    const std::string ints = store.GetString("", "QVReports");
    ASSERT_EQ(ints.size(), 200u);
    EXPECT_EQ(ints.substr(0, 10), "0100000101");
    EXPECT_EQ(ints.substr(104, 10), "0000070101");
    EXPECT_EQ(ints.substr(44, 8), "01010101");  // the shared spare slots 22 to 25
    const std::string params = store.GetString("", "QVReportsParams");
    ASSERT_EQ(params.size(), 84u);
    EXPECT_EQ(params.substr(0, 36), "000000095.00000000010.00000000001.00");
    EXPECT_EQ(params.substr(72), "000000499.00");
}

TEST_F(StoredOptions, StoredIntsOfTheWrongLengthAreIgnoredAsAWhole) {
    const std::string defaults = FormatReportOptionInts(ReportOptions{});
    struct Case {
        std::string stored;
        int standLister;
    };
    const Case cases[] = {
        {"00" + defaults.substr(2), 0},
        {"-1" + defaults.substr(2), -1},
        {"00" + defaults.substr(4), 1},        // 198 characters
        {"00" + defaults, 1},                  // 202 characters
        {"1x" + defaults.substr(2), 1},        // leading digits count
        {"  " + defaults.substr(2), 0},        // no digits read as 0
    };
    for (const Case& c : cases) {
        store.WriteString("", "QVReports", c.stored);
        ReportOptions o;
        ReadReportOptionInts(o, store);
        EXPECT_EQ(o.ReportStandLister, c.standLister) << c.stored.substr(0, 4) << " length " << c.stored.size();
    }
    // -1 counts as selected.
    ReportOptions o;
    o.ReportStandLister = -1;
    EXPECT_NE(SelectedReportFlagSum(o), 0);
}

TEST_F(StoredOptions, AValueOfThreeDigitsMakesTheNextReadIgnoreTheText) {
    ReportOptions o;
    o.BoardFootRule = 2;
    o.StratumMaskTo[9] = 100;
    WriteReportOptionInts(o, store);
    ReportOptions next;
    ReadReportOptionInts(next, store);
    EXPECT_EQ(next.BoardFootRule, 1);
}

TEST_F(StoredOptions, ParamsAndModulePath) {
    store.WriteString("", "QVReportsParams", "000000090.00000000005.00" + std::string(60, '0'));
    store.WriteString("", "QVReportsExpDll", "/opt/export/custom.so");
    ReportOptions o;
    ReadReportOptionParams(o, store);
    ReadCustomExportModulePath(o, store);
    EXPECT_EQ(o.ConfidencePercent, 90.0);
    EXPECT_EQ(o.MaximumErrorPercent, 5.0);
    EXPECT_EQ(o.CustomExportModulePath, "/opt/export/custom.so");

    store.WriteString("", "QVReportsParams", "000000090.00000000005.00");  // too short
    ReportOptions d;
    ReadReportOptionParams(d, store);
    EXPECT_EQ(d.ConfidencePercent, 95.0);

    o.CustomExportModulePath.clear();
    WriteCustomExportModulePath(o, store);
    ReportOptions again;
    again.CustomExportModulePath = "kept";
    ReadCustomExportModulePath(again, store);
    EXPECT_EQ(again.CustomExportModulePath, "");
}

}  // namespace

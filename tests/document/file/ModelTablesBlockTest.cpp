// The document file's model tables, report settings, custom field
// definitions, alternate-measurement tract data, word lists and local models.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/document/DocBlocksTestSupport.h"

namespace {

using namespace docblocks;
using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
constexpr auto kBlock = &CQuorvelDoc::SerializeModelTablesAndReportSettings;

// Width of one species or group model entry: the first slot carries a FLOAT
// and a BYTE after its type, the other five two BYTEs.
constexpr std::size_t kEntryBytes = (24 + 1 + 4 + 1) + 5 * (24 + 1 + 1 + 1);
constexpr std::size_t kLocalEntryBytes = 4 + 5 + 15 * 8;
constexpr std::size_t kLocalBlockBytes = 6 + 200 * kLocalEntryBytes;

constexpr u32 kDesignerMagic[3] = {0x11223344u, 0x55667788u, 0x99AABBCCu};
constexpr u32 kAltTractIntMagic = 0xA1B2C3D4u;

std::size_t Find(const std::string& bytes, const void* pattern, std::size_t size) {
    const std::size_t at = bytes.find(std::string(static_cast<const char*>(pattern), size));
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(bytes.find(std::string(static_cast<const char*>(pattern), size), at + 1), std::string::npos)
        << "pattern not unique";
    return at;
}

// Offset of block 7 (the designer options), found by their distinctive values.
std::size_t Block7(const std::string& bytes) { return Find(bytes, kDesignerMagic, sizeof kDesignerMagic); }
// Offset of block 10: LogsToFeetEnabled (WORD) comes before AltTractInt.
std::size_t Block10(const std::string& bytes) { return Find(bytes, &kAltTractIntMagic, 4) - 2; }

// Values that only the block under test can have put there.
void Fill(CQuorvelDoc& d) {
    for (std::size_t i = 0; i < kSpeciesCodeCapacity; ++i)
        for (std::size_t k = 0; k < kModelSlotsPerEntry; ++k) {
            ModelSlot& s = d.SpeciesModels[i][k];
            s.A = 0.125 + i + k * 0.5;
            s.B = -1.0 - k - i / 7.0;
            s.C = 1e-3 * (i + 1);
            s.ModelType = static_cast<u8>((i + k) % 3);
            s.SlotByte1 = static_cast<u8>(k + 1);
            if (k == 0) s.SlotFloat = 1.5f + i;
            else s.SlotByte2 = static_cast<u8>(i % 250);
        }
    for (std::size_t g = 0; g < kGroupCapacity; ++g)
        for (std::size_t k = 0; k < kModelSlotsPerEntry; ++k) {
            ModelSlot& s = d.GroupModels[g][k];
            s.A = 3.0 * g - k;
            s.B = 0.25 * k;
            s.C = -7.75;
            s.ModelType = static_cast<u8>(k % 2);
            s.SlotByte1 = static_cast<u8>(9 - k);
            if (k == 0) s.SlotFloat = -2.25f;
            else s.SlotByte2 = static_cast<u8>(g % 100);
        }
    for (std::size_t p = 0; p < 5; ++p) {
        d.ProductSizeClassNames[p] = "Size" + std::to_string(p);
        d.ProductSizeClassCodes[p] = "C" + std::to_string(p);
    }
    d.CustomReportsOn = 1;
    d.CustomReportsWord = 0x0101;
    d.CustomReportOption1 = 0xE1;
    d.CustomReportOption2 = 0xE2;
    d.CustomReportOption3 = 0xE3;
    d.CustomReportOption4 = 0xE4;
    d.CustomReportOption5 = 0xE5;
    d.CustomReportListA = {"la0", "la1"};
    d.CustomReportListB = {"lb0", ""};
    for (std::size_t r = 0; r < kReportDefinitionCapacity; ++r) {
        d.ReportDefinitionNames[r] = "Report " + std::to_string(r);
        d.ReportDefinitionKinds[r] = static_cast<std::int16_t>(r - 50);
        d.ReportDefinitionBytes1[r] = static_cast<u8>(r);
        d.ReportDefinitionBytes2[r] = static_cast<u8>(255 - r);
        d.ReportDefinitionLabels[r] = "L" + std::to_string(r);
        d.ReportDefinitionTextsA[r] = r % 3 ? "A" : "";
        d.ReportDefinitionTextsB[r] = "B b";
        d.ReportDefinitionTextsC[r] = "C" + std::to_string(r * 3);
        d.ReportDefinitionWords[r] = static_cast<std::int16_t>(-static_cast<int>(r));
        d.ReportDefinitionBytes3[r] = static_cast<u8>(r * 2);
    }
    d.PrintUnitAreaGradeReport = 0x7A01;
    d.PrintTotalTractGradeReport = 0x7A02;
    d.OutputOption3 = 0x7A03;
    d.OutputOption4 = 0x7A04;
    d.SubmerchPlotCount = 0x7A05;
    d.PrintTreeLengthsByProduct = 3;
    d.PrintCullTreeStandTables = 4;
    d.DbhClassWidthIndex = 1;
    d.CompositeTableMaxDbh = 44.5f;
    d.CompositeTableMinDbh = 6.25f;
    d.PrintCompositeStandTables = 5;
    for (std::size_t r = 0; r < kNamedRunCapacity; ++r) {
        d.GroupRunNames[r] = "G run " + std::to_string(r);
        d.SpeciesRunNames[r] = r % 2 ? "" : "S run";
        d.GroupRunSelections[r].assign(16 + r, 0);
        for (std::size_t v = 0; v < d.GroupRunSelections[r].size(); ++v)
            d.GroupRunSelections[r][v] = static_cast<u32>(v * 1000003u + r);
        d.SpeciesRunSelections[r].assign(16, static_cast<u32>(0xF0000000u + r));
    }
    std::copy(std::begin(kDesignerMagic), std::end(kDesignerMagic), d.TreeFieldDesignerOptions.begin());
    d.VolumeSwitch = -3;
    d.VolumeSwitchA = 1;
    d.VolumeSwitchB = 0;
    d.VolumeByteLow = 0x12;
    d.VolumeByteHigh = 0xFE;
    d.VolumeWord1 = 321;
    d.VolumeWord2 = -321;
    d.ReportWord = 77;
    d.VolumePointCost = 6.5f;
    d.CountPointCost = 2.75f;
    d.DocumentByte = 1;
    d.SpecialConvention = 4;
    for (std::size_t e = 0; e < kExchangeMapEntries; ++e) {
        d.StandardColumnNames[e] = "xa" + std::to_string(e);
        d.StumpColumnNames[e] = "xb";
        for (std::size_t k = 0; k < kExchangeMapValueCount; ++k) d.ColumnSettingValues[k][e] = e * 10.0 + k / 8.0;
        for (std::size_t k = 0; k < kExchangeMapByteCount; ++k) d.ColumnSettingBytes[k][e] = static_cast<u8>(e + k);
    }
    d.ExchangeMapByte1 = 0x5A;
    d.ExchangeMapByte2 = 0xA5;
    d.CustomTractFieldsDefined = 1;
    d.CustomPlotFieldsDefined = 2;
    d.CustomTreeFieldsDefined = 3;
    for (std::size_t f = 0; f < kCustomTractFieldCapacity; ++f) {
        d.CustomTractFieldNames[f] = "tract" + std::to_string(f);
        d.CustomTractFieldTypes[f] = static_cast<std::int16_t>(f % 5);  // no byte blocks (type 5)
        d.CustomTractTexts[f] = "v" + std::to_string(f);
        d.CustomTractTexts2[f] = "t2";
        d.CustomTractDefaultTexts[f] = "dt";
        d.CustomTractFlags1[f] = 1;
        d.CustomTractValues[f] = f * 1.5;
        d.CustomTractNumbers1[f] = -1.0 * f;
        d.CustomTractNumbers2[f] = 99.0;
        d.CustomTractDefaultValues[f] = 0.5;
        d.CustomTractDecimals[f] = 2;
        d.CustomTractFlags2[f] = 3;
        d.CustomTractFieldInUse[f] = f % 2;
        d.CustomTractWords1[f] = static_cast<std::int16_t>(f);
        d.CustomTractWords2[f] = -7;
        d.CustomTractDefaultBytes[f] = 8;
        d.CustomTractBytes[f] = static_cast<u8>(f);
        d.CustomTractTextsAlt[f] = "alt" + std::to_string(f);
        d.CustomTractValuesAlt[f] = f + 0.25;
        d.CustomTractBytesAlt[f] = static_cast<u8>(200 - f);
    }
    for (std::size_t f = 0; f < kCustomPlotFieldCapacity; ++f) {
        d.CustomPlotFieldNames[f] = "plot" + std::to_string(f);
        d.CustomPlotFieldTypes[f] = static_cast<std::int16_t>(f % 4);
        d.CustomPlotTexts2[f] = "p2";
        d.CustomPlotDefaultTexts[f] = "pd" + std::to_string(f);
        d.CustomPlotFlags1[f] = 4;
        d.CustomPlotNumbers1[f] = 1.25 * f;
        d.CustomPlotNumbers2[f] = -2.5;
        d.CustomPlotDefaultValues[f] = f;
        d.CustomPlotFieldDecimals[f] = 1;
        d.CustomPlotFlags2[f] = 6;
        d.CustomPlotFieldInUse[f] = (f % 3) == 0;
        d.CustomPlotWords1[f] = 11;
        d.CustomPlotWords2[f] = static_cast<std::int16_t>(f * 100);
        d.CustomPlotDefaultBytes[f] = static_cast<u8>(f);
    }
    for (std::size_t f = 0; f < kCustomTreeFieldCapacity; ++f) {
        d.CustomTreeFieldNames[f] = "tree" + std::to_string(f);
        d.CustomTreeFieldTypes[f] = 1;
        d.CustomTreeTexts2[f] = "e";
        d.CustomTreeDefaultTexts[f] = "f";
        d.CustomTreeFlags1[f] = 9;
        d.CustomTreeNumbers1[f] = 0.75;
        d.CustomTreeNumbers2[f] = f;
        d.CustomTreeDefaultValues[f] = -f;
        d.CustomTreeDecimals[f] = 3;
        d.CustomTreeFlags2[f] = 2;
        d.CustomTreeFieldInUse[f] = 1;
        d.CustomTreeWords1[f] = -1;
        d.CustomTreeWords2[f] = 1;
        d.CustomTreeDefaultBytes[f] = 4;
    }
    d.LogsToFeetEnabled = 1;
    d.AltTractInt = static_cast<std::int32_t>(kAltTractIntMagic);
    d.AltTractText1 = "alt one";
    d.AltTractText2 = "alt two";
    d.AuditorName = "Auditor A";
    d.AlternateMeasurement = 1;
    d.RecordTypesInUse = 1;  // what a load with alternate data sets
    d.TractAreaAlt = 123.45;
    d.CruiseDateAlt = "2024-05-06";
    d.CruisersAlt = "JB";
    d.OtherTractInfoAlt = "other";
    d.TractLocationAlt = "loc";
    d.TractIdAlt = "T-9";
    d.TractOwnersAlt = "owners";
    d.AltTractExtraText1 = "x1";
    d.AltTractExtraText2 = "x2";
    d.AltTractExtraText3 = "x3";
    for (std::size_t c = 0; c < kTreeCategoryCapacity; ++c) d.TreeCategoryANames[c] = "cat" + std::to_string(c);
    d.OddDbhClassLowerBound = 3;
    d.EvenDbhClassLowerBound = 4;
    d.OddDbhClassMidpoints = 1;
    d.BySpeciesGroupList = {5, 4, 3};
    for (std::size_t g = 0; g < kGroupCapacity; ++g) d.GroupWordLists[g].assign(g % 4, static_cast<u16>(g));
    d.DefectOptions = 12;
    d.NoMarginalTotalAdjustment = 1;
    for (std::size_t i = 0; i < kLocalModelEntries; ++i) {
        d.LocalModelValues[i] = 0.5f * i;
        for (std::size_t t = 0; t < kLocalModelTypeCount; ++t) d.LocalModelTypes[t][i] = static_cast<u8>((i + t) % 3);
        for (std::size_t k = 0; k < kLocalModelCoefficientCount; ++k)
            d.LocalModelCoefficients[k][i] = i * 0.001 + k;
    }
}

void ExpectSlotsEqual(const ModelSlot& a, const ModelSlot& b) {
    EXPECT_EQ(a.A, b.A);
    EXPECT_EQ(a.B, b.B);
    EXPECT_EQ(a.C, b.C);
    EXPECT_EQ(a.ModelType, b.ModelType);
    EXPECT_EQ(a.SlotFloat, b.SlotFloat);
    EXPECT_EQ(a.SlotByte1, b.SlotByte1);
    EXPECT_EQ(a.SlotByte2, b.SlotByte2);
}

#define EXPECT_SAME(member) EXPECT_EQ(d.member, s.member) << #member

void ExpectLoadedAsFilled(const CQuorvelDoc& d, const CQuorvelDoc& s) {
    for (std::size_t i = 0; i < kSpeciesCodeCapacity; ++i)
        for (std::size_t k = 0; k < kModelSlotsPerEntry; ++k) ExpectSlotsEqual(d.SpeciesModels[i][k], s.SpeciesModels[i][k]);
    for (std::size_t g = 0; g < kGroupCapacity; ++g)
        for (std::size_t k = 0; k < kModelSlotsPerEntry; ++k) ExpectSlotsEqual(d.GroupModels[g][k], s.GroupModels[g][k]);
    EXPECT_SAME(ProductSizeClassNames);
    EXPECT_SAME(ProductSizeClassCodes);
    EXPECT_SAME(CustomReportsOn);
    EXPECT_SAME(CustomReportsWord);
    EXPECT_SAME(CustomReportOption1);
    EXPECT_SAME(CustomReportOption2);
    EXPECT_SAME(CustomReportOption3);
    EXPECT_SAME(CustomReportOption4);
    EXPECT_SAME(CustomReportOption5);
    EXPECT_SAME(CustomReportListA);
    EXPECT_SAME(CustomReportListB);
    EXPECT_SAME(ReportDefinitionNames);
    EXPECT_SAME(ReportDefinitionKinds);
    EXPECT_SAME(ReportDefinitionBytes1);
    EXPECT_SAME(ReportDefinitionBytes2);
    EXPECT_SAME(ReportDefinitionLabels);
    EXPECT_SAME(ReportDefinitionTextsA);
    EXPECT_SAME(ReportDefinitionTextsB);
    EXPECT_SAME(ReportDefinitionTextsC);
    EXPECT_SAME(ReportDefinitionWords);
    EXPECT_SAME(ReportDefinitionBytes3);
    EXPECT_SAME(PrintUnitAreaGradeReport);
    EXPECT_SAME(PrintTotalTractGradeReport);
    EXPECT_SAME(OutputOption3);
    EXPECT_SAME(OutputOption4);
    EXPECT_SAME(SubmerchPlotCount);
    EXPECT_SAME(PrintTreeLengthsByProduct);
    EXPECT_SAME(PrintCullTreeStandTables);
    EXPECT_SAME(DbhClassWidthIndex);
    EXPECT_SAME(CompositeTableMaxDbh);
    EXPECT_SAME(CompositeTableMinDbh);
    EXPECT_SAME(PrintCompositeStandTables);
    EXPECT_SAME(GroupRunNames);
    EXPECT_SAME(SpeciesRunNames);
    EXPECT_SAME(GroupRunSelections);
    EXPECT_SAME(SpeciesRunSelections);
    EXPECT_SAME(TreeFieldDesignerOptions);
    EXPECT_SAME(VolumeSwitch);
    EXPECT_SAME(VolumeSwitchA);
    EXPECT_SAME(VolumeSwitchB);
    EXPECT_SAME(VolumeByteLow);
    EXPECT_SAME(VolumeByteHigh);
    EXPECT_SAME(VolumeWord1);
    EXPECT_SAME(VolumeWord2);
    EXPECT_SAME(ReportWord);
    EXPECT_SAME(VolumePointCost);
    EXPECT_SAME(CountPointCost);
    EXPECT_SAME(DocumentByte);
    EXPECT_SAME(SpecialConvention);
    EXPECT_SAME(StandardColumnNames);
    EXPECT_SAME(StumpColumnNames);
    EXPECT_SAME(ColumnSettingValues);
    EXPECT_SAME(ColumnSettingBytes);
    EXPECT_SAME(ExchangeMapByte1);
    EXPECT_SAME(ExchangeMapByte2);
    EXPECT_SAME(CustomTractFieldsDefined);
    EXPECT_SAME(CustomPlotFieldsDefined);
    EXPECT_SAME(CustomTreeFieldsDefined);
    EXPECT_SAME(CustomTractFieldNames);
    EXPECT_SAME(CustomTractFieldTypes);
    EXPECT_SAME(CustomTractTexts);
    EXPECT_SAME(CustomTractTexts2);
    EXPECT_SAME(CustomTractDefaultTexts);
    EXPECT_SAME(CustomTractFlags1);
    EXPECT_SAME(CustomTractValues);
    EXPECT_SAME(CustomTractNumbers1);
    EXPECT_SAME(CustomTractNumbers2);
    EXPECT_SAME(CustomTractDefaultValues);
    EXPECT_SAME(CustomTractDecimals);
    EXPECT_SAME(CustomTractFlags2);
    EXPECT_SAME(CustomTractFieldInUse);
    EXPECT_SAME(CustomTractWords1);
    EXPECT_SAME(CustomTractWords2);
    EXPECT_SAME(CustomTractDefaultBytes);
    EXPECT_SAME(CustomTractBytes);
    EXPECT_SAME(CustomPlotFieldNames);
    EXPECT_SAME(CustomPlotFieldTypes);
    EXPECT_SAME(CustomPlotTexts2);
    EXPECT_SAME(CustomPlotDefaultTexts);
    EXPECT_SAME(CustomPlotFlags1);
    EXPECT_SAME(CustomPlotNumbers1);
    EXPECT_SAME(CustomPlotNumbers2);
    EXPECT_SAME(CustomPlotDefaultValues);
    EXPECT_SAME(CustomPlotFieldDecimals);
    EXPECT_SAME(CustomPlotFlags2);
    EXPECT_SAME(CustomPlotFieldInUse);
    EXPECT_SAME(CustomPlotWords1);
    EXPECT_SAME(CustomPlotWords2);
    EXPECT_SAME(CustomPlotDefaultBytes);
    EXPECT_SAME(CustomTreeFieldNames);
    EXPECT_SAME(CustomTreeFieldTypes);
    EXPECT_SAME(CustomTreeTexts2);
    EXPECT_SAME(CustomTreeDefaultTexts);
    EXPECT_SAME(CustomTreeFlags1);
    EXPECT_SAME(CustomTreeNumbers1);
    EXPECT_SAME(CustomTreeNumbers2);
    EXPECT_SAME(CustomTreeDefaultValues);
    EXPECT_SAME(CustomTreeDecimals);
    EXPECT_SAME(CustomTreeFlags2);
    EXPECT_SAME(CustomTreeFieldInUse);
    EXPECT_SAME(CustomTreeWords1);
    EXPECT_SAME(CustomTreeWords2);
    EXPECT_SAME(CustomTreeDefaultBytes);
    EXPECT_SAME(LogsToFeetEnabled);
    EXPECT_SAME(AltTractInt);
    EXPECT_SAME(AltTractText1);
    EXPECT_SAME(AltTractText2);
    EXPECT_SAME(AuditorName);
    EXPECT_SAME(AlternateMeasurement);
    EXPECT_SAME(RecordTypesInUse);
    EXPECT_SAME(TractAreaAlt);
    EXPECT_SAME(CruiseDateAlt);
    EXPECT_SAME(CruisersAlt);
    EXPECT_SAME(OtherTractInfoAlt);
    EXPECT_SAME(TractLocationAlt);
    EXPECT_SAME(TractIdAlt);
    EXPECT_SAME(TractOwnersAlt);
    EXPECT_SAME(AltTractExtraText1);
    EXPECT_SAME(AltTractExtraText2);
    EXPECT_SAME(AltTractExtraText3);
    EXPECT_SAME(CustomTractTextsAlt);
    EXPECT_SAME(CustomTractValuesAlt);
    EXPECT_SAME(CustomTractBytesAlt);
    EXPECT_SAME(TreeCategoryANames);
    EXPECT_SAME(OddDbhClassLowerBound);
    EXPECT_SAME(EvenDbhClassLowerBound);
    EXPECT_SAME(OddDbhClassMidpoints);
    EXPECT_SAME(BySpeciesGroupList);
    EXPECT_SAME(GroupWordLists);
    EXPECT_SAME(DefectOptions);
    EXPECT_SAME(NoMarginalTotalAdjustment);
    EXPECT_SAME(LocalModelValues);
    EXPECT_SAME(LocalModelTypes);
    EXPECT_SAME(LocalModelCoefficients);
}

#undef EXPECT_SAME

class ModelTablesBlockTest : public BlockTest {
protected:
    // The block as a filled document stores it; the document stays in src_.
    std::string FilledBytes() {
        src_ = LoadingDoc();
        Fill(*src_);
        return Store(*src_, kBlock);
    }
    std::unique_ptr<CQuorvelDoc> src_;
};



std::size_t StringBytes(const std::string& s) { return 1 + s.size(); }

// Bytes of blocks 11 to 13 of a filled document: the tail of the block.
std::size_t WordListBytes(const CQuorvelDoc& d) {
    std::size_t n = 4 + 2 + 2 + 2 * d.BySpeciesGroupList.size();
    for (const auto& list : d.GroupWordLists) n += 2 + 2 * list.size();
    return n;
}
std::size_t TreeCategoryBytes(const CQuorvelDoc& d) {
    std::size_t n = 2;
    for (const auto& name : d.TreeCategoryANames) n += StringBytes(name);
    return n;
}
std::size_t ColumnSettingsBlockSize(const CQuorvelDoc& d) {
    std::size_t n = 2;
    for (std::size_t e = 0; e < kExchangeMapEntries; ++e)
        n += StringBytes(d.StandardColumnNames[e]) + StringBytes(d.StumpColumnNames[e]) + 8 * 8 + 10;
    return n;
}

TEST_F(ModelTablesBlockTest, FilledDocumentReadsBackAndStoresTheSameBytes) {
    for (int system : {0, 1}) {
        SCOPED_TRACE(system);
        MeasurementSystem = system;
        const std::string bytes = FilledBytes();
        auto d = LoadingDoc();
        d->CustomPlotFieldInUse.fill(1);  // a load sets every definition it reads
        EXPECT_EQ(Load(*d, bytes, kBlock), 0u);
        ExpectLoadedAsFilled(*d, *src_);
        EXPECT_EQ(Store(*d, kBlock), bytes);
        // Labels of products 5 to 10 are not the document's to keep.
        EXPECT_EQ(d->ProductSizeClassNames[7], LoadingDoc()->ProductSizeClassNames[7]);
    }
    MeasurementSystem = 0;
    ExpectTruncationsFail(FilledBytes(), kBlock);
}

TEST_F(ModelTablesBlockTest, ModelEntriesAndLocalModelsHaveTheirByteLayout) {
    const std::string bytes = FilledBytes();
    const CQuorvelDoc& s = *src_;
    const ModelSlot& first = s.SpeciesModels[0][0];
    EXPECT_EQ(At<double>(bytes, 0), first.A);
    EXPECT_EQ(At<double>(bytes, 8), first.B);
    EXPECT_EQ(At<double>(bytes, 16), first.C);
    EXPECT_EQ(At<u8>(bytes, 24), first.ModelType);
    EXPECT_EQ(At<float>(bytes, 25), first.SlotFloat);
    EXPECT_EQ(At<u8>(bytes, 29), first.SlotByte1);
    const ModelSlot& second = s.SpeciesModels[0][1];
    EXPECT_EQ(At<double>(bytes, 30), second.A);
    EXPECT_EQ(At<u8>(bytes, 54), second.ModelType);
    EXPECT_EQ(At<u8>(bytes, 55), second.SlotByte1);
    EXPECT_EQ(At<u8>(bytes, 56), second.SlotByte2);
    EXPECT_EQ(At<double>(bytes, kEntryBytes), s.SpeciesModels[1][0].A);
    EXPECT_EQ(At<double>(bytes, 200 * kEntryBytes), s.GroupModels[0][0].A);
    EXPECT_EQ(bytes.substr(400 * kEntryBytes, 6), std::string("\x05Size0"));

    const std::size_t local = bytes.size() - kLocalBlockBytes;
    EXPECT_EQ(At<u16>(bytes, local), 12);
    EXPECT_EQ(At<u16>(bytes, local + 2), 1);
    EXPECT_EQ(At<u16>(bytes, local + 4), 200);
    const std::size_t last = bytes.size() - kLocalEntryBytes;
    EXPECT_EQ(At<float>(bytes, last), s.LocalModelValues[199]);
    for (std::size_t t = 0; t < 5; ++t) EXPECT_EQ(At<u8>(bytes, last + 4 + t), s.LocalModelTypes[t][199]);
    for (std::size_t k = 0; k < 15; ++k) EXPECT_EQ(At<double>(bytes, last + 9 + 8 * k), s.LocalModelCoefficients[k][199]);

    const std::size_t words = local - WordListBytes(s);
    EXPECT_EQ(bytes.substr(words, 4), std::string("\x03\x04\x01\x00", 4));
    EXPECT_EQ(At<u16>(bytes, words + 4), 200);
    EXPECT_EQ(bytes.substr(words + 6, 8), std::string("\x03\x00\x05\x00\x04\x00\x03\x00", 8));
    EXPECT_EQ(At<u16>(bytes, words - TreeCategoryBytes(s)), 20);
}

TEST_F(ModelTablesBlockTest, ReportDesignOutputOptionsRunsAndSwitchesHaveTheirByteLayout) {
    const std::string bytes = FilledBytes();
    const u8 options[] = {0xE2, 0xE1, 0xE4, 0xE3, 0xE5};
    const std::size_t opt = Find(bytes, options, sizeof options);
    EXPECT_EQ(At<u16>(bytes, opt - 2), 0x0101);
    EXPECT_EQ(At<u16>(bytes, opt + 5), 100);
    EXPECT_EQ(At<u16>(bytes, opt + 7), 2);
    EXPECT_EQ(At<u16>(bytes, opt + 9), 2);
    EXPECT_EQ(bytes.substr(opt + 11, 13), std::string("\x03la0\x03la1\x03lb0\x00", 13));
    // The four text fields of a report travel as one text, split by line feeds.
    Find(bytes, "\x0aL0\n\nB b\nC0", 11);
    Find(bytes, "\x0bL1\nA\nB b\nC3", 12);

    const u16 outputWords[] = {0x7A01, 0x7A02, 0x7A04, 0x7A03, 0x7A05};
    const std::size_t out = Find(bytes, outputWords, sizeof outputWords);
    EXPECT_EQ(bytes.substr(out + 10, 3), std::string("\x03\x04\x01", 3));
    EXPECT_EQ(At<float>(bytes, out + 13), 44.5f);
    EXPECT_EQ(At<float>(bytes, out + 17), 6.25f);
    EXPECT_EQ(At<u8>(bytes, out + 21), 5);
    const std::size_t runs = out + 22;
    EXPECT_EQ(At<u16>(bytes, runs), 20);
    EXPECT_EQ(bytes.substr(runs + 2, 14), std::string("\x07G run 0\x05S run"));
    EXPECT_EQ(At<u16>(bytes, runs + 16), 16);  // CDWordArray: WORD count, DWORD values
    EXPECT_EQ(At<u32>(bytes, runs + 18 + 4), 1000003u);

    const std::size_t b7 = Block7(bytes);
    EXPECT_EQ(At<u16>(bytes, b7 + 12), static_cast<u16>(-3));
    EXPECT_EQ(At<u16>(bytes, b7 + 14), 0x0100);  // switch A set: low byte 0; B clear: high byte 1
    EXPECT_EQ(At<u16>(bytes, b7 + 16), 0xFE12);
    EXPECT_EQ(At<u16>(bytes, b7 + 18), 321);
    EXPECT_EQ(At<u16>(bytes, b7 + 22), 77);
    EXPECT_EQ(At<float>(bytes, b7 + 24), 6.5f);
    EXPECT_EQ(At<float>(bytes, b7 + 28), 2.75f);
    EXPECT_EQ(bytes.substr(b7 + 32, 2), std::string("\x01\x04", 2));
    const std::size_t b9 = b7 + 34 + ColumnSettingsBlockSize(*src_);
    EXPECT_EQ(bytes.substr(b9 - 2, 2), std::string("\x5A\xA5"));
    EXPECT_EQ(bytes.substr(b9, 8), std::string("\x01\x00\x02\x00\x03\x00\x4B\x00", 8));
}

TEST_F(ModelTablesBlockTest, VolumeSwitchesTravelAsInvertedBytes) {
    struct Case {
        std::int16_t a, b;
        u16 word;
        std::int16_t loadedA, loadedB;
    };
    const Case cases[] = {{0, 0, 0x0101, 0, 0}, {1, 0, 0x0100, 1, 0}, {0, 1, 0x0001, 0, 1}, {7, -2, 0x0000, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        auto src = LoadingDoc();
        std::copy(std::begin(kDesignerMagic), std::end(kDesignerMagic), src->TreeFieldDesignerOptions.begin());
        src->VolumeSwitchA = c.a;
        src->VolumeSwitchB = c.b;
        const std::string bytes = Store(*src, kBlock);
        EXPECT_EQ(At<u16>(bytes, Block7(bytes) + 14), c.word);
        auto d = LoadingDoc();
        EXPECT_EQ(Load(*d, bytes, kBlock), 0u);
        EXPECT_EQ(d->VolumeSwitchA, c.loadedA);
        EXPECT_EQ(d->VolumeSwitchB, c.loadedB);
    }
}

TEST_F(ModelTablesBlockTest, WithoutPlotFieldsOnlyTheSwitchWordIsWritten) {
    const std::string withPlots = FilledBytes();
    std::size_t plotList = 2;
    for (std::size_t f = 0; f < kCustomPlotFieldCapacity; ++f)
        plotList += StringBytes(src_->CustomPlotFieldNames[f]) + 2 + StringBytes(src_->CustomPlotTexts2[f]) +
                    StringBytes(src_->CustomPlotDefaultTexts[f]) + 1 + 24 + 3 + 4 + 1;
    src_->CustomPlotFieldsDefined = 0;
    const std::string withoutPlots = Store(*src_, kBlock);
    EXPECT_EQ(withPlots.size() - withoutPlots.size(), plotList);
    const std::size_t b9 = Block7(withoutPlots) + 34 + ColumnSettingsBlockSize(*src_);
    EXPECT_EQ(At<u16>(withoutPlots, b9 + 2), 0);
    EXPECT_EQ(At<u16>(withoutPlots, b9 + 4), 3);

    auto d = LoadingDoc();
    const auto resetNames = d->CustomPlotFieldNames;
    EXPECT_EQ(Load(*d, withoutPlots, kBlock), 0u);
    EXPECT_EQ(d->CustomPlotFieldsDefined, 0);
    EXPECT_EQ(d->CustomPlotFieldNames, resetNames);
    EXPECT_EQ(d->CustomTreeFieldNames, src_->CustomTreeFieldNames);
}


// A slot as files write it; `legacyFirst` writes the first slot's FLOAT as a BYTE.
void PutSlot(CArchive& ar, double a, u8 type, bool first, bool legacyFirst = false) {
    ar << a << a + 1 << a + 2 << type;
    if (first && legacyFirst) ar << u8{9} << u8{1};
    else if (first) ar << 9.5f << u8{1};
    else ar << u8{2} << u8{3};
}

TEST_F(ModelTablesBlockTest, OlderVersionsReadTheirOwnLayouts) {
    // QV05: four discarded slots after the second slot and one after the sixth.
    std::string qv05;
    {
        CArchive ar(&qv05);
        for (int entry = 0; entry < 3; ++entry) {
            for (int k = 0; k < 6; ++k) {
                PutSlot(ar, 10.0 * entry + k, 1, k == 0);
                if (k == 1)
                    for (int x = 0; x < 4; ++x) PutSlot(ar, -99, 7, false);
            }
            PutSlot(ar, -98, 7, false);
        }
        ar.Close();
    }
    auto d = LoadingDoc(MakeDocumentTag("QV05"), 0);
    d->FileLayout.Dims[0] = 2;
    d->FileLayout.GroupCount = 1;
    EXPECT_EQ(Load(*d, qv05, kBlock), 0u);
    EXPECT_EQ(d->SpeciesModels[1][5].A, 15.0);
    EXPECT_EQ(d->SpeciesModels[1][2].C, 14.0);
    EXPECT_EQ(d->GroupModels[0][4].B, 25.0);
    EXPECT_EQ(d->SpeciesModels[0][0].SlotFloat, 9.5f);
    // Blocks 7 to 9 absent: the point costs and switches take fixed values.
    EXPECT_EQ(d->VolumePointCost, 4.0f);
    EXPECT_EQ(d->CountPointCost, 1.0f);
    EXPECT_EQ(d->CustomStratumFieldsDefined, 0);

    // QV02 files have none of these tables.
    auto qv02 = LoadingDoc(MakeDocumentTag("QV02"), 0);
    EXPECT_EQ(Load(*qv02, qv05, kBlock), qv05.size());

    // A legacy-kind QV07 file of data level 6: BYTE slot floats, BYTE dbh
    // limits, five-value run selections and an exchange map without bytes.
    std::string legacy;
    {
        CArchive ar(&legacy);
        for (int k = 0; k < 6; ++k) PutSlot(ar, k, 0, k == 0, true);  // one species code, no groups
        ar << u16{1} << u8{2} << u8{1} << u8{4} << u8{3} << u8{5} << u16{0} << u16{0} << u16{0};
        ar << u16{1} << u16{2} << u16{4} << u16{3} << u16{5} << u8{1} << u8{2} << u8{3} << u8{36} << u8{99} << u8{4};
        ar << u16{1} << std::string("g") << std::string("s");
        ar << u16{5};
        for (u32 v = 1; v <= 5; ++v) ar << v;
        ar << u16{5};
        for (u32 v = 1; v <= 5; ++v) ar << v * 10;
        ar << u32{1} << u32{2} << u32{3};
        for (int w = 0; w < 6; ++w) ar << u16{0};
        ar << 7.0f << 8.0f << u8{0} << u8{2};
        for (int e = 0; e < 32; ++e) {
            ar << std::string("m") << std::string();
            for (int v = 0; v < 8; ++v) ar << double(e);
        }
        ar << u16{0} << u16{0} << u16{0};
        ar.Close();
    }
    auto l = LoadingDoc(MakeDocumentTag("QV07"), 6, kTagEZQV);
    l->FileLayout.Dims[0] = 1;
    l->FileLayout.GroupCount = 0;
    l->FileLayout.Dims[6] = 0;
    EXPECT_EQ(Load(*l, legacy, kBlock), 0u);
    EXPECT_EQ(l->SpeciesModels[0][0].SlotFloat, 9.0f);
    EXPECT_EQ(l->CompositeTableMaxDbh, 36.0f);
    EXPECT_EQ(l->CompositeTableMinDbh, 36.0f);
    EXPECT_EQ(l->GroupRunSelections[0], (std::vector<u32>{1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(l->SpeciesRunSelections[0].size(), 16u);
    EXPECT_EQ(l->SpeciesRunSelections[0][4], 50u);
    EXPECT_EQ(l->ColumnSettingValues[7][31], 31.0);
    EXPECT_EQ(l->SpecialConvention, 2);
}

TEST_F(ModelTablesBlockTest, DataLevelsBelowEightAndSixStopEarlier) {
    const std::string bytes = FilledBytes();
    struct Case {
        std::uint16_t level;
        std::size_t end;
    };
    for (const Case c : {Case{7, Block10(bytes)}, Case{5, Block7(bytes)}}) {
        SCOPED_TRACE(c.level);
        auto d = LoadingDoc(kTagQV08, c.level);
        d->CustomStratumFieldsDefined = 1;
        const auto resetAuditor = d->AuditorName;
        EXPECT_EQ(Load(*d, bytes.substr(0, c.end), kBlock), 0u);
        EXPECT_EQ(d->CompositeTableMaxDbh, 44.5f);
        EXPECT_EQ(d->AuditorName, resetAuditor);
        EXPECT_EQ(d->VolumePointCost, c.level >= 6 ? 6.5f : 4.0f);
        EXPECT_EQ(d->CustomStratumFieldsDefined, c.level >= 6 ? 1 : 0);
        EXPECT_EQ(d->CustomTreeFieldsDefined, c.level >= 6 ? 3 : 0);
        // The grade report switches of block 7 stay off in the older files.
        EXPECT_EQ(d->VolumeWord1, c.level >= 6 ? 321 : 0);
        EXPECT_EQ(d->VolumeWord2, c.level >= 6 ? -321 : 0);
    }
}

TEST_F(ModelTablesBlockTest, ConvertingLoadsRoundAndCapDbhLimits) {
    // An English file opened in a metric program: inches to whole centimetres
    // and back; acres to hundredths of a hectare and back.
    auto src = LoadingDoc();
    src->CompositeTableMaxDbh = 60.0f;
    src->CompositeTableMinDbh = 70.0f;
    src->AlternateMeasurement = 1;
    src->TractAreaAlt = 10.0;
    src->SpeciesModels[3][1].A = 1.234567891;
    src->DbhClassWidthIndex = 3;
    const std::string english = Store(*src, kBlock);

    MeasurementSystem = 1;
    auto m = LoadingDoc();
    m->ConvertingUnits = 1;
    m->SourceUnitSystem = 0;
    EXPECT_EQ(Load(*m, english, kBlock), 0u);
    EXPECT_NEAR(m->CompositeTableMaxDbh, 152 / 2.54, 1e-4);
    EXPECT_EQ(m->CompositeTableMinDbh, m->CompositeTableMaxDbh);
    EXPECT_NEAR(m->TractAreaAlt, 4.05 / 0.40468564224, 1e-6);
    EXPECT_EQ(m->RecordTypesInUse, 1);
    EXPECT_EQ(m->DbhClassWidthIndex, 3);  // metric programs keep every width

    // A metric file opened in an English program: rounded to English
    // precision, the dbh limit capped at 50.
    MeasurementSystem = 0;
    auto e = LoadingDoc();
    e->ConvertingUnits = 1;
    e->SourceUnitSystem = 1;
    EXPECT_EQ(Load(*e, english, kBlock), 0u);
    EXPECT_EQ(e->CompositeTableMaxDbh, 50.0f);
    EXPECT_EQ(e->CompositeTableMinDbh, 50.0f);
    EXPECT_NEAR(e->SpeciesModels[3][1].A, 1.23457, 1e-12);
    EXPECT_EQ(e->DbhClassWidthIndex, 1);
}

TEST_F(ModelTablesBlockTest, DamagedCountsFailCleanly) {
    const std::string bytes = FilledBytes();
    const u8 options[] = {0xE2, 0xE1, 0xE4, 0xE3, 0xE5};
    const u16 outputWords[] = {0x7A01, 0x7A02, 0x7A04, 0x7A03, 0x7A05};
    const std::size_t local = bytes.size() - kLocalBlockBytes;
    const std::size_t words = local - WordListBytes(*src_);
    struct Case {
        const char* what;
        std::size_t offset;
        u16 value;
    };
    const Case cases[] = {
        {"report count", Find(bytes, options, sizeof options) + 5, 101},
        {"report list count", Find(bytes, options, sizeof options) + 7, 3},
        {"run count", Find(bytes, outputWords, sizeof outputWords) + 22, 21},
        {"tract field count", Block7(bytes) + 34 + ColumnSettingsBlockSize(*src_) + 6, 76},
        {"tree category count", words - TreeCategoryBytes(*src_), 21},
        {"word list count", words + 4, 201},
        {"word array length", words + 6, 0xFFFF},
        {"local model count", local + 4, 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = bytes;
        PutAt(damaged, c.offset, c.value);
        auto d = LoadingDoc();
        EXPECT_THROW(Load(*d, damaged, kBlock), CArchiveException);
    }
    // Dimension words of the settings block above the tables they fill.
    for (int which = 0; which < 3; ++which) {
        auto d = LoadingDoc();
        if (which == 0) d->FileLayout.Dims[0] = 201;
        if (which == 1) d->FileLayout.GroupCount = 201;
        if (which == 2) d->FileLayout.Dims[6] = 12;
        EXPECT_THROW(Load(*d, bytes, kBlock), CArchiveException) << which;
    }
}

}  // namespace

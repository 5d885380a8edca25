// The document file's species-code table, function numbers, product, grade
// and segment tables: round trip, plug-in numbers, older files, damage.
#include <string>

#include "tests/document/DocBlocksTestSupport.h"

namespace {

using namespace docblocks;
constexpr auto kBlock = &CQuorvelDoc::SerializeFunctionAndCodeTables;

void FillTables(CQuorvelDoc& d) {
    for (int i = 0; i < 200; ++i) {
        d.SpeciesLongNames[i] = "Species " + std::to_string(i);
        d.SpeciesCodes[i] = "S" + std::to_string(i);
        d.SpeciesFunction[i] = static_cast<std::uint16_t>(i * 7 % 240);
        d.SpeciesGroup[i] = static_cast<std::uint16_t>(199 - i);
        d.SpeciesExtraCodes[i] = static_cast<std::int16_t>(-i);
        d.SpeciesVolumeFunctions[i] = static_cast<std::int16_t>(i % 3 == 0 ? -1 : 1000 + i);
        d.SpeciesVolumeParam1[i] = 0.5f * i;
        d.SpeciesVolumeParam2[i] = -2.25f;
        d.SpeciesVolumeParam3[i] = 1e-3f;
    }
    d.SpeciesFunction[0] = 248;   // first plug-in function
    d.SpeciesFunction[1] = 999;   // last plug-in number
    d.SpeciesFunction[2] = 1000;  // a user function
    d.SpeciesFunction[3] = 3;
    d.SpeciesVolumeFunctions[4] = 250;
    for (int i = 0; i < 5; ++i) {
        d.ProductNames[i] = "Prod" + std::to_string(i);
        d.ProductCodes[i] = "P" + std::to_string(i);
    }
    d.UseSeparatePwPlot = 1;
    d.DefaultPwPlotKind = 1;
    d.DefaultPwPlotSize = 10.0;
    for (int i = 0; i < 11; ++i) {
        d.GradeTexts1[i] = "g1-" + std::to_string(i);
        d.GradeTexts6[i] = "g6";
        d.GradeFlags[i] = "1";
        d.GradeCodes[i] = "C" + std::to_string(i);
        d.GradeNames[i] = "Name " + std::to_string(i);
    }
    d.UseTotalBaForDoubleSampling = 1;
    d.DefaultSegmentGrade = 4;
    d.DefaultSegmentByte = 9;
    d.DefaultSegmentDiameter = 6.0f;
    d.DefaultSegmentFormat = 2;
    d.DefaultSegmentLength = 16.5f;
    d.MeasurementOption = 3;
    d.DocumentExtraInt1 = -77;
    d.DocumentExtraInt2 = 123456;
    d.DefaultSubmerchPlotSize = 0.1;  // an area: kind 0
    d.DefaultSubmerchPlotKind = 0;
}

class CodeTablesBlockTest : public BlockTest {
protected:
    void SetUp() override {
        BlockTest::SetUp();
        ProfilePluginFunctionCount = 800;
    }
};

TEST_F(CodeTablesBlockTest, FilledDocumentReadsBackIdenticalWithPluginNumbersMapped) {
    auto src = LoadingDoc();
    FillTables(*src);
    const std::string bytes = Store(*src, kBlock);

    // Entry 0: long name, code, the plug-in function kept as 30000.
    std::size_t pos = 1 + src->SpeciesLongNames[0].size() + 1 + src->SpeciesCodes[0].size();
    EXPECT_EQ(At<std::uint16_t>(bytes, pos), 30000);
    EXPECT_EQ(At<std::uint16_t>(bytes, pos + 2), 199);
    pos += 6 + 1 + src->SpeciesLongNames[1].size() + 1 + src->SpeciesCodes[1].size();
    EXPECT_EQ(At<std::uint16_t>(bytes, pos), 30751);
    pos += 6 + 1 + src->SpeciesLongNames[2].size() + 1 + src->SpeciesCodes[2].size();
    EXPECT_EQ(At<std::uint16_t>(bytes, pos), 1000);

    auto dst = LoadingDoc();
    EXPECT_EQ(Load(*dst, bytes, kBlock), 0u);
    EXPECT_EQ(Store(*dst, kBlock), bytes);
    EXPECT_EQ(dst->SpeciesFunction[0], 248);
    EXPECT_EQ(dst->SpeciesFunction[1], 999);
    EXPECT_EQ(dst->SpeciesVolumeFunctions[0], -1);
    EXPECT_EQ(dst->SpeciesVolumeFunctions[4], 250);
    EXPECT_EQ(dst->SpeciesGroup[5], 194);
    EXPECT_EQ(dst->ProductNames[4], "Prod4");
    EXPECT_EQ(dst->ProductCodes[5], "CL");
    EXPECT_EQ(dst->GradeNames[10], "Name 10");
    EXPECT_EQ(dst->DocumentExtraInt1, -77);
    EXPECT_FLOAT_EQ(dst->DefaultSegmentLength, 16.5f);
    EXPECT_EQ(dst->PluginFunctionReplaced, 0);
}

TEST_F(CodeTablesBlockTest, NamesAfterTheFifthProductAndFileNameTablesAreNotTaken) {
    auto src = LoadingDoc();
    FillTables(*src);
    src->ProductNames[7] = "changed";
    src->ProductCodes[5] = "XX";
    src->FunctionNames[10] = "not ours";
    src->SiteIndexFunctionNames[2] = "nor this";
    const std::string bytes = Store(*src, kBlock);
    auto dst = LoadingDoc();
    const auto reset = LoadingDoc();
    Load(*dst, bytes, kBlock);
    EXPECT_EQ(dst->ProductNames[7], reset->ProductNames[7]);
    EXPECT_EQ(dst->ProductCodes[5], "CL");
    EXPECT_EQ(dst->FunctionNames[10], reset->FunctionNames[10]);
    EXPECT_EQ(dst->SiteIndexFunctionNames[2], reset->SiteIndexFunctionNames[2]);
}

TEST_F(CodeTablesBlockTest, MissingPluginFunctionBecomesFunctionThreeWithWarningFlag) {
    auto src = LoadingDoc();
    FillTables(*src);
    src->SpeciesFunction[9] = 250;  // plug-in function 2
    src->SpeciesFunction[1] = 3;
    const std::string bytes = Store(*src, kBlock);
    struct Case { std::int32_t pluginCount; std::uint16_t first, tenth; std::int32_t warned; };
    for (const Case& c : {Case{0, 3, 3, 1}, Case{1, 248, 3, 1}, Case{3, 248, 250, 0}}) {
        SCOPED_TRACE(c.pluginCount);
        ProfilePluginFunctionCount = c.pluginCount;
        auto d = LoadingDoc();
        Load(*d, bytes, kBlock);
        EXPECT_EQ(d->SpeciesFunction[0], c.first);
        EXPECT_EQ(d->SpeciesFunction[9], c.tenth);
        EXPECT_EQ(d->SpeciesFunction[2], 1000);
        EXPECT_EQ(d->SpeciesVolumeFunctions[0], -1);  // none is never a plug-in number
        EXPECT_EQ(d->PluginFunctionReplaced, c.warned);
    }
}

TEST_F(CodeTablesBlockTest, EmptyCodeBecomesPlaceholderAndBadGroupBecomesZero) {
    auto src = LoadingDoc();
    FillTables(*src);
    src->SpeciesCodes[8].clear();
    src->SpeciesGroup[9] = 250;
    auto d = LoadingDoc();
    Load(*d, Store(*src, kBlock), kBlock);
    EXPECT_EQ(d->SpeciesLongNames[8], "TBA");
    EXPECT_EQ(d->SpeciesGroup[8], 0);
    EXPECT_EQ(d->SpeciesFunction[8], 6);
    EXPECT_EQ(d->SpeciesGroup[9], 0);
}

// Writes the block as an older file holds it.
struct OlderFile {
    bool qv02, qv03, qv04, legacy;
    std::uint16_t dataLevel;
};

std::string WriteOlder(const OlderFile& f) {
    std::string out;
    CArchive ar(&out);
    for (int i = 0; i < 200; ++i) {
        ar << std::string("Old ") + std::to_string(i) << std::string("O") + std::to_string(i) << std::uint16_t{5}
           << std::uint16_t{2};
        if (f.qv02) ar << std::int16_t{-3};
    }
    if (f.dataLevel >= 7)
        for (int i = 0; i < 200; ++i) {
            ar << std::uint16_t{0xFFFF};
            if (f.dataLevel >= 8) ar << 1.0f << 2.0f << 3.0f << std::uint64_t{0};
        }
    for (int i = 0; i < 248; ++i) ar << std::string("f");
    for (int i = 0; i < 32; ++i) ar << std::string("u");
    for (int i = 0; i < 6; ++i) ar << std::string("s");
    for (int i = 0; i < 11; ++i) ar << std::string("OldName") + std::to_string(i);
    if (f.qv02) {
        for (int i = 0; i < 11; ++i) ar << std::string("OC") + std::to_string(i);
        ar << std::uint32_t{1} << std::uint16_t{0} << 0.2;
    }
    if (f.qv04) {
        ar << std::uint16_t{11};
        for (int i = 0; i < 11 * 9; ++i) ar << std::string("x");
    }
    if (f.qv03) {
        ar << std::uint16_t{1} << std::uint16_t{2} << std::uint16_t{3};
        if (f.legacy) ar << std::uint16_t{7} << std::uint16_t{1} << std::uint16_t{165};
        else ar << 7.0f << std::uint16_t{1} << 16.5f;
        ar << std::uint32_t{4} << std::uint32_t{5} << 20.0 << std::uint16_t{0} << std::uint32_t{6};
    }
    ar.Close();
    return out;
}

TEST_F(CodeTablesBlockTest, OlderFilesKeepResetValuesForWhatTheyLack) {
    const auto reset = LoadingDoc();
    {
        SCOPED_TRACE("QV01, data level 6");
        auto d = LoadingDoc(MakeDocumentTag("QV01"), 6);
        EXPECT_EQ(Load(*d, WriteOlder({false, false, false, false, 6}), kBlock), 0u);
        EXPECT_EQ(d->SpeciesCodes[3], "O3");
        EXPECT_EQ(d->SpeciesExtraCodes[3], reset->SpeciesExtraCodes[3]);
        EXPECT_EQ(d->SpeciesVolumeFunctions[3], reset->SpeciesVolumeFunctions[3]);
        EXPECT_EQ(d->ProductNames[2], "OldName2");
        EXPECT_EQ(d->ProductCodes[2], reset->ProductCodes[2]);
        EXPECT_EQ(d->ProductCodes[5], reset->ProductCodes[5]);  // not set to "CL"
        EXPECT_EQ(d->UseSeparatePwPlot, reset->UseSeparatePwPlot);
        EXPECT_EQ(d->GradeNames[0], reset->GradeNames[0]);
        EXPECT_FLOAT_EQ(d->DefaultSegmentLength, reset->DefaultSegmentLength);
    }
    {
        SCOPED_TRACE("QV04, data level 3: grades named afresh");
        auto d = LoadingDoc(MakeDocumentTag("QV04"), 3);
        EXPECT_EQ(Load(*d, WriteOlder({true, true, true, false, 3}), kBlock), 0u);
        EXPECT_EQ(d->SpeciesExtraCodes[3], -3);
        EXPECT_EQ(d->GradeNames[0], "Grade 1");
        EXPECT_EQ(d->GradeCodes[0], "LG_1");
        EXPECT_EQ(d->GradeCodes[8], "LG_9");
        EXPECT_EQ(d->GradeCodes[9], "LG10");
        EXPECT_EQ(d->GradeCodes[10], "LG11");
        EXPECT_EQ(d->GradeFlags[4], "0");
        EXPECT_EQ(d->GradeTexts1[4], "x");
        // Data level 1 to 3: the submerch kind follows the size (20 is a factor).
        EXPECT_EQ(d->DefaultSubmerchPlotKind, 1);
        EXPECT_DOUBLE_EQ(d->DefaultSubmerchPlotSize, 20.0);
    }
    {
        SCOPED_TRACE("legacy kind, data level 0");
        auto d = LoadingDoc(MakeDocumentTag("QV04"), 0, kTagEZQV);
        EXPECT_EQ(Load(*d, WriteOlder({true, true, true, true, 0}), kBlock), 0u);
        EXPECT_FLOAT_EQ(d->DefaultSegmentDiameter, 7.0f);
        EXPECT_FLOAT_EQ(d->DefaultSegmentLength, 16.5f);
        EXPECT_EQ(d->DefaultSubmerchPlotKind, 0);
        EXPECT_DOUBLE_EQ(d->DefaultSubmerchPlotSize, 0.05);
    }
    {
        SCOPED_TRACE("data level 0 in a metric program");
        MeasurementSystem = 1;
        auto d = LoadingDoc(MakeDocumentTag("QV04"), 0);
        Load(*d, WriteOlder({true, true, true, false, 0}), kBlock);
        // 0.01875 ha held in acres (1 ha = 2.471053815 ac), as a new metric
        // document has it; not 0.01875 acres, which would show as 0.0076 ha.
        EXPECT_NEAR(d->DefaultSubmerchPlotSize, 0.01875 * 2.471053815, 1e-12);
    }
}

TEST_F(CodeTablesBlockTest, ConvertingLoadRoundsPlotSizesAndSegmentDefaults) {
    auto src = LoadingDoc();
    FillTables(*src);
    src->DefaultSegmentDiameter = 6.1f;           // 15.494 cm shows as 15 cm
    src->DefaultPwPlotSize = 10.0;                // a factor
    src->DefaultSubmerchPlotSize = 1.0 / 300.0;   // an area in acres
    const std::string bytes = Store(*src, kBlock);
    MeasurementSystem = 1;
    auto d = LoadingDoc(kTagQV08, 10, kTagEZEN);
    d->ConvertingUnits = 1;
    d->SourceUnitSystem = 0;
    Load(*d, bytes, kBlock);
    EXPECT_NEAR(d->DefaultSegmentDiameter, 15.0 / 2.54, 1e-5);
    EXPECT_EQ(d->DefaultSubmerchPlotKind, 0);
    // 1/300 acre = 0.0013489 ha; shown with 8 decimals it hardly moves.
    EXPECT_NEAR(d->DefaultSubmerchPlotSize, 1.0 / 300.0, 1e-7);
    EXPECT_NE(d->DefaultPwPlotSize, 10.0);  // 10 ft²/acre as m²/ha rounded to 4 decimals
    EXPECT_NEAR(d->DefaultPwPlotSize, 10.0, 1e-3);
}

TEST_F(CodeTablesBlockTest, DamagedInputFailsCleanly) {
    auto src = LoadingDoc();
    FillTables(*src);
    const std::string bytes = Store(*src, kBlock);
    ExpectTruncationsFail(bytes, kBlock);

    auto tooManySpecies = LoadingDoc();
    tooManySpecies->FileLayout.Dims[0] = 201;
    EXPECT_THROW(Load(*tooManySpecies, bytes, kBlock), CArchiveException);
    auto hugeNameTable = LoadingDoc();
    hugeNameTable->FileLayout.Dims[4] = 65535;
    EXPECT_THROW(Load(*hugeNameTable, bytes, kBlock), CArchiveException);

    // A grade count above the document's 11 grades.
    std::string badGrades = WriteOlder({true, true, true, false, 8});
    const std::size_t gradeCount = badGrades.size() - (11 * 9 * 2) - 2 - (2 * 3 + 4 + 2 + 4 + 4 + 4 + 8 + 2 + 4);
    ASSERT_EQ(At<std::uint16_t>(badGrades, gradeCount), 11);
    PutAt<std::uint16_t>(badGrades, gradeCount, 12);
    auto d = LoadingDoc(MakeDocumentTag("QV04"), 8);
    EXPECT_THROW(Load(*d, badGrades, kBlock), CArchiveException);
}

}  // namespace

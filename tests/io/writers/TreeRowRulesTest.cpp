// The species lookup and the tree-row rules that decide what the writers
// write.
#include <gtest/gtest.h>

#include "document/model/TreeRowRules.h"
#include "tests/io/CruiseFixture.h"
#include "tests/io/writers/WriterTestSupport.h"

class TreeRowRules : public qvtest::WriterTest {};

TEST_F(TreeRowRules, ExactSpeciesIndexIsCaseSensitive) {
    doc->SpeciesCodes[0] = "LP";
    doc->SpeciesCodes[7] = "WO";
    EXPECT_EQ(FindExactSpeciesIndex(*doc, "WO"), 7);
    EXPECT_EQ(FindExactSpeciesIndex(*doc, "wo"), -1);
    EXPECT_EQ(FindExactSpeciesIndex(*doc, "W"), -1);
    EXPECT_EQ(FindExactSpeciesIndex(*doc, ""), -1);
}

TEST_F(TreeRowRules, WhatCountsAsDataInATreeRow) {
    doc->SpeciesCodes[4] = "LP";
    doc->ResetTreeRows(1, 1, 0, "LP");
    // A count alone is data only where new rows get no default count.
    doc->PlotFrequency = 1;
    EXPECT_EQ(TreeRecordHasData(*doc, 0, 0, 1), 0);
    EXPECT_EQ(doc->CurrentSpeciesIndex, 4);
    doc->PlotFrequency = 0;
    EXPECT_EQ(TreeRecordHasData(*doc, 0, 0, 1), 1);

    // A status alone is data; the species need not be known.
    doc->PlotFrequency = 1;
    doc->TreeSpecies[0] = "ZZ";
    doc->TreeRecordType[0] = 1;
    EXPECT_EQ(TreeRecordHasData(*doc, 0, 0, 1), 1);
    EXPECT_EQ(doc->CurrentSpeciesIndex, 65535);
    doc->TreeRecordType[0] = 0;

    // A recorded stump height is data; the unset marker (-1) is not, and
    // does not cancel other measurements.
    doc->TreeExtraFloat1[0] = -1.0f;
    doc->TreeDbh[0] = 0.5f;
    EXPECT_EQ(TreeRecordHasData(*doc, 0, 0, 1), 1) << "the unset stump marker must not cancel a measurement";
    doc->TreeDbh[0] = 0.0f;
    doc->TreeExtraFloat1[0] = 0.5f;
    EXPECT_EQ(TreeRecordHasData(*doc, 0, 0, 1), 1);
}

TEST_F(TreeRowRules, ACustomValueAwayFromItsDefaultIsDataExceptUnderConventionTwo) {
    qvtest::DefineFixtureCustomFields(*doc);
    doc->CustomTreeDefaultTexts[2] = "";
    doc->PlotFrequency = 1;
    doc->ResetTreeRows(1, 1, 0, "LP");
    EXPECT_EQ(TreeRecordHasData(*doc, 0, 0, 1), 0);
    doc->CustomTreeTexts[2][0] = "leaning";
    EXPECT_EQ(TreeRecordHasData(*doc, 0, 0, 1), 1);
    doc->SpecialConvention = 2;
    EXPECT_EQ(TreeRecordHasData(*doc, 0, 0, 1), 0);

    // Convention 2 of a remeasurement: a third custom value of "6" makes a
    // second-measurement row worth writing.
    doc->RecordTypesInUse = 1;
    doc->CustomTreeFieldTypes[2] = 3;
    doc->CustomTreeTexts[2][0] = "6";
    EXPECT_EQ(TreeRecordHasData(*doc, 0, 2, 1), 1);
    EXPECT_EQ(TreeRecordHasData(*doc, 0, 2, 0), 0);
    EXPECT_EQ(TreeRecordHasData(*doc, 0, 1, 1), 0);
}

TEST_F(TreeRowRules, ConventionStatusMarksFirstMeasurementsBelowTheLimit) {
    qvtest::DefineFixtureCustomFields(*doc);
    doc->CustomTreeFieldInUse[5] = 1;
    doc->CustomTreeFieldTypes[5] = 0;
    doc->SpecialConvention = 3;
    doc->RecordTypesInUse = 1;
    doc->ResetTreeRows(2, 1, 0, "LP");
    doc->CustomTreeValues[5][0] = 6.0;
    doc->CustomTreeValues[5][1] = 7.0;
    ApplyConventionTreeStatus(*doc, 0, 0);
    EXPECT_EQ(doc->TreeRecordType[0], 0) << "selector 0 changes nothing";
    ApplyConventionTreeStatus(*doc, 0, 2);
    ApplyConventionTreeStatus(*doc, 1, 2);
    EXPECT_EQ(doc->TreeRecordType[0], 2);
    EXPECT_EQ(doc->TreeRecordType[1], 0);
    doc->TreeRecordType[0] = 0;
    doc->AlternateMeasurement = 2;  // audit cruise: the rule does not apply
    ApplyConventionTreeStatus(*doc, 0, 2);
    EXPECT_EQ(doc->TreeRecordType[0], 0);
}

// On a count point of a double-point cruise the count and product carry the
// tally; a manual merchandising string carries data by its format byte.
TEST_F(TreeRowRules, TallyOfACountPointAndManualSegmentsAreData) {
    struct Case {
        const char* what;
        int cruiseType, plotKind, totalBa, count, product, po, expected;
    };
    const Case cases[] = {
        {"count point, total BA: the count", 2, 3, 1, 2, 0, 0, 1},
        {"count point: product number", 2, 3, 0, 2, 1, 0, 1},
        {"count point: PO flag", 2, 3, 0, 2, 0, 1, 1},
        {"count point: nothing but the count", 2, 3, 0, 2, 0, 0, 0},
        {"count point: no count", 2, 3, 0, 0, 1, 0, 0},
        {"count point: product 5 and up is no tally", 2, 3, 1, 2, 5, 0, 0},
        {"volume point", 2, 2, 1, 2, 1, 0, 0},
        {"point cruise", 1, 3, 1, 2, 1, 0, 0},
    };
    for (const Case& c : cases) {
        doc->ResetTreeRows(1, 1, 0, "LP");
        doc->PlotFrequency = 1;
        doc->CruiseType = static_cast<decltype(doc->CruiseType)>(c.cruiseType);
        doc->PlotKind = static_cast<std::uint16_t>(c.plotKind);
        doc->UseTotalBaForDoubleSampling = c.totalBa;
        doc->TreeCount[0] = static_cast<std::int16_t>(c.count);
        doc->TreeProduct[0] = static_cast<std::uint16_t>(c.product);
        doc->TreePo[0] = static_cast<std::uint8_t>(c.po);
        EXPECT_EQ(TreeRecordHasData(*doc, 0, 0, 1), c.expected) << c.what;
    }

    doc->CruiseType = 1;
    doc->ResetTreeRows(1, 1, 0, "LP");
    doc->PlotFrequency = 1;
    doc->TreeSegments[0] = std::string(200, '\0');
    EXPECT_EQ(TreeRecordHasData(*doc, 0, 0, 1), 0) << "an empty segment string";
    doc->TreeSegments[0][0] = '\x01';
    EXPECT_EQ(TreeRecordHasData(*doc, 0, 0, 1), 1) << "a segment string in use";
    doc->TreeSegments[0].resize(199);
    EXPECT_EQ(TreeRecordHasData(*doc, 0, 0, 1), 0) << "a segment string shorter than 200 characters";
}

// A drop list without a default text: a row's list index is data only where
// it is not the field's own default item, so the empty rows of a field with
// no default item (255) are no trees, and a chosen first item is one.
TEST_F(TreeRowRules, AListIndexIsDataOnlyAwayFromTheFieldsDefaultItem) {
    qvtest::DefineFixtureCustomFields(*doc);
    constexpr std::size_t kList = 3;
    doc->CustomTreeFieldInUse[kList] = 1;
    doc->CustomTreeFieldTypes[kList] = 2;
    doc->CustomTreeDefaultTexts[kList] = "";
    doc->PlotFrequency = 1;
    struct {
        std::uint8_t fieldDefault, row;
        int data;
    } cases[] = {{255, 255, 0}, {255, 0, 1}, {0, 0, 0}, {0, 2, 1}, {1, 1, 0}, {1, 0, 1}};
    for (const auto& c : cases) {
        doc->CustomTreeDefaultBytes[kList] = c.fieldDefault;
        doc->ResetTreeRows(1, 1, 0, "LP");
        for (std::size_t j = 0; j < kCustomTreeFieldCapacity; ++j)
            if (j != kList) doc->CustomTreeFieldInUse[j] = 0;
        doc->CustomTreeBytes2[kList][0] = c.row;
        EXPECT_EQ(TreeRecordHasData(*doc, 0, 0, 1), c.data)
            << "default item " << int{c.fieldDefault} << ", row's item " << int{c.row};
    }
}

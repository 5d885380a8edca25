// The document file's stratum list and the stratum records, pair lists,
// polygon, descriptor texts and growth-simulator data after the model tables.
#include <cstring>
#include <string>

#include "tests/document/DocBlocksTestSupport.h"

namespace {

using namespace docblocks;
constexpr auto kList = &CQuorvelDoc::SerializeStratumList;
constexpr auto kTail = &CQuorvelDoc::SerializeStratumRecordsAndTail;

class StrataBlockTest : public BlockTest {};

// An area whose eight bytes spell letters and blanks.
double TextyArea() {
    double area = 0;
    std::memcpy(&area, "AB C\tDE@", 8);
    return area;
}

TEST_F(StrataBlockTest, StratumListKeepsExactAreasAndDropsBlanksAndBars) {
    for (std::uint8_t byteCounted : {0, 1}) {
        SCOPED_TRACE(int(byteCounted));
        auto src = LoadingDoc();
        src->FileLayout.ByteCountedTexts = byteCounted;
        src->StratumNames = {"North 1", "So|uth", "Unknown"};
        src->StratumAreas = {TextyArea(), 12.75, 1.0};
        const std::string bytes = Store(*src, kList);
        EXPECT_EQ(src->StratumNames[0], "North1");  // the document keeps the cleaned name
        EXPECT_EQ(At<std::uint16_t>(bytes, 0), 3);
        EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 14);  // 8 area bytes + "North1"
        EXPECT_EQ(bytes.substr(3, 14), std::string("AB C\tDE@North1"));

        auto d = LoadingDoc();
        d->FileLayout.ByteCountedTexts = byteCounted;
        EXPECT_EQ(Load(*d, bytes, kList), 0u);
        EXPECT_EQ(d->StratumNames, (std::vector<std::string>{"North1", "South", "Unknown"}));
        ASSERT_EQ(d->StratumAreas.size(), 3u);
        EXPECT_EQ(std::memcmp(&d->StratumAreas[0], "AB C\tDE@", 8), 0);
        EXPECT_DOUBLE_EQ(d->StratumAreas[1], 12.75);
        ExpectTruncationsFail(bytes, kList);
    }
}

TEST_F(StrataBlockTest, OlderStratumListsHaveNamesOnlyOrNoList) {
    std::string nameOnly;
    {
        CArchive ar(&nameOnly);
        ar << std::uint16_t{2} << std::string("a b") << std::string("C");
        ar.Close();
    }
    auto d = LoadingDoc(kTagQV08, 1);
    d->StratumIdCase = 1;
    EXPECT_EQ(Load(*d, nameOnly, kList), 0u);
    EXPECT_EQ(d->StratumNames, (std::vector<std::string>{"AB", "C"}));
    EXPECT_EQ(d->StratumAreas, (std::vector<double>{1.0, 1.0}));

    auto old = LoadingDoc(MakeDocumentTag("QV02"));
    const auto names = old->StratumNames;
    EXPECT_EQ(Load(*old, nameOnly, kList), nameOnly.size());  // nothing read
    EXPECT_EQ(old->StratumNames, names);
}

TEST_F(StrataBlockTest, StratumRecordsAndTailReadBack) {
    auto src = LoadingDoc();
    src->CustomStratumFieldsDefined = 1;
    src->CustomStratumFieldInUse.fill(0);
    src->CustomStratumFieldInUse[3] = 1;
    src->CustomStratumFieldTypes[3] = 0;
    src->StratumRecordCount = 2;
    for (std::uint32_t i = 0; i < 2; ++i) {
        src->ResetStratumRecord();
        src->StratumStatus = static_cast<std::int16_t>(7 + i);
        src->StratumAcres = 40.5 + i;
        src->StratumId = "S" + std::to_string(i);
        src->CustomStratumValues[3] = 2.5 * i;
        src->CustomStratumTexts[3] = "txt" + std::to_string(i);
        src->CustomStratumBytes[3] = static_cast<std::uint8_t>(9 + i);
        ASSERT_EQ(src->WriteStratumRecord(i, 0), 1);
    }
    src->PairListA1[0] = "a1";
    src->PairListB2[20] = "b2";
    src->TractPolygon.clear();
    src->StringOid1 = "oid1";
    src->AllGroupsText = "All of them";
    src->DescriptorHeader = "H";
    src->DescriptorRows = {"r1", "r2", "r3"};
    src->DescriptorDataFormat = "CSV,X";
    src->FvsStrata.assign(2, FvsGyStratumData{});
    const std::string bytes = Store(*src, kTail);
    EXPECT_EQ(src->DescriptorDataFormat, "CSVX");

    auto d = LoadingDoc();
    d->CustomStratumFieldInUse = src->CustomStratumFieldInUse;
    d->CustomStratumFieldTypes = src->CustomStratumFieldTypes;
    // What the settings block of such a file gives: all 50 definitions.
    d->CustomStratumFieldsDefined = 1;
    d->FileLayout.CustomStratumCount = 50;
    EXPECT_EQ(Load(*d, bytes, kTail), 0u);
    EXPECT_EQ(d->StratumRecordCount, 2);
    ASSERT_EQ(d->ReadStratumRecord(1, 0), 1);
    EXPECT_EQ(d->StratumStatus, 8);
    EXPECT_DOUBLE_EQ(d->StratumAcres, 41.5);
    EXPECT_EQ(d->StratumId, "S1");
    EXPECT_DOUBLE_EQ(d->CustomStratumValues[3], 2.5);
    EXPECT_EQ(d->CustomStratumTexts[3], "txt1");
    EXPECT_EQ(d->CustomStratumBytes[3], 10);
    EXPECT_EQ(d->PairListA1[0], "a1");
    EXPECT_EQ(d->PairListB2[20], "b2");
    EXPECT_TRUE(d->TractPolygon.empty());
    EXPECT_EQ(d->StringOid1, "oid1");
    EXPECT_EQ(d->AllGroupsText, "All of them");
    EXPECT_EQ(d->DescriptorRows[2], "r3");
    EXPECT_EQ(d->DescriptorDataFormat, "CSVX");
    EXPECT_EQ(d->FvsStrata.size(), 2u);
    EXPECT_EQ(d->RowsPerPage, 20);
    EXPECT_EQ(d->PageListCapacity, 50);
    // Storing the loaded document gives the same bytes.
    EXPECT_EQ(Store(*d, kTail), bytes);
    ExpectTruncationsFail(bytes, kTail);
}

TEST_F(StrataBlockTest, EmptyDescriptorAndFormatGetDefaults) {
    auto src = LoadingDoc();
    src->StratumRecordCount = 0;
    src->DescriptorHeader.clear();
    src->DescriptorDataFormat = " ";
    src->TractPolygon.clear();
    const std::string bytes = Store(*src, kTail);
    EXPECT_EQ(src->DescriptorDataFormat, "GENERIC");
    auto d = LoadingDoc();
    Load(*d, bytes, kTail);
    EXPECT_EQ(d->DescriptorHeader,
              "Login\tPassword\tOwner\tProperty\tForest\tCompartment\tTract\tStand\tTemplateID\tDirectives\tActions\tDataFormat\t");
    EXPECT_EQ(d->DescriptorRows[1], std::string(12, '\t'));
    EXPECT_EQ(d->DescriptorDataFormat, "GENERIC");
}

TEST_F(StrataBlockTest, SettingsOnlyLoadEndsWithoutPlots) {
    auto src = LoadingDoc();
    src->StratumRecordCount = 0;
    const std::string bytes = Store(*src, kTail);
    auto d = LoadingDoc();
    d->LoadSettingsOnly = 1;
    d->PlotCount = 12;
    d->StratumNames = {"B", "B", ""};
    d->StratumAreas = {2.0, 3.0, 4.0};
    EXPECT_EQ(Load(*d, bytes, kTail), 0u);
    EXPECT_EQ(d->PlotCount, 0u);
    EXPECT_EQ(d->DocumentLoaded, 1);
    ASSERT_FALSE(d->StratumNames.empty());
    EXPECT_EQ(d->StratumNames.size(), d->StratumAreas.size());
}

TEST_F(StrataBlockTest, DamagedCountsFailCleanly) {
    auto src = LoadingDoc();
    src->StratumRecordCount = 0;
    std::string bytes = Store(*src, kTail);
    std::string badPairs = bytes;
    PutAt<std::uint16_t>(badPairs, 2 + 100, 0x1616);  // 22 entries in each list
    auto d = LoadingDoc();
    EXPECT_THROW(Load(*d, badPairs, kTail), CArchiveException);
    std::string manyStrata = bytes;
    PutAt<std::uint16_t>(manyStrata, 0, 60000);
    auto e = LoadingDoc();
    EXPECT_THROW(Load(*e, manyStrata, kTail), CArchiveException);

    // A growth-data count as large as the bytes that follow: each entry needs
    // thousands of bytes of memory, so the load must not size the list by the
    // count before the file ends (a few megabytes of file would ask for gigabytes).
    std::string manyGrowthEntries = bytes;
    const std::uint32_t count = 1u << 16;
    PutAt<std::uint32_t>(manyGrowthEntries, bytes.size() - 4, count);
    manyGrowthEntries.append(count, '\0');
    auto f = LoadingDoc();
    EXPECT_THROW(Load(*f, manyGrowthEntries, kTail), CArchiveException);
    EXPECT_LT(f->FvsStrata.size(), 10000u);
}

}  // namespace

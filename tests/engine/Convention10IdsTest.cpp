#include "engine/Convention10Ids.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "document/model/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "engine/profiles/ProfilePlugin.h"
#include "tests/document/ScratchTestSupport.h"

namespace {

// The stand id is the first tract custom field's text read as a decimal
// number; the code is the third tract custom-field byte.
TEST(Convention10Ids, StandIdIsTheFirstTractFieldReadAsADecimalNumber)
{
    qvtest::InstanceFolders folders;
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->CustomTractBytes[2] = 'K';
    doc->CustomTractTexts[1] = "99";  // not the first field
    const struct {
        const char* text;
        int id;
    } cases[] = {{"1234", 1234}, {"  0042", 42}, {"-17", -17}, {"12ab", 12}, {"stand", 0}, {"", 0},
                 {"99999999999", 2147483647}};
    for (const auto& k : cases) {
        doc->CustomTractTexts[0] = k.text;
        CCruiseCalc calc;
        LoadConvention10Ids(*doc, calc);
        EXPECT_EQ(calc.Convention10StandId, k.id) << k.text;
        EXPECT_EQ(calc.Convention10Code, 'K') << k.text;
    }
}

// The weight-factor request takes the same 16-bit pair as the tree record,
// and only under convention 10.
TEST(Convention10Ids, WeightRequestGetsTheLowHalfOfTheIdOnlyUnderConventionTen)
{
    CCruiseCalc calc;
    calc.Convention10StandId = 0x12345;
    calc.Convention10Code = 3;
    const struct {
        unsigned char convention;
        std::uint16_t code, id;
    } cases[] = {{10, 3, 0x2345}, {0, 0xCDCD, 0xCDCD}, {11, 0xCDCD, 0xCDCD}};
    for (const auto& k : cases) {
        calc.SpecialConvention = k.convention;
        WeightFactorRequest request;
        std::memset(&request, 0xCD, sizeof request);
        calc.SetConvention10IdsForWeightRequest(&request);
        EXPECT_EQ(request.Convention10Code, k.code) << int(k.convention);
        EXPECT_EQ(request.Convention10StandId, k.id) << int(k.convention);
        EXPECT_EQ(request.Reserved132[3], 0xCD);  // nothing else is touched
    }
    calc.SetConvention10IdsForWeightRequest(nullptr);
}

}  // namespace

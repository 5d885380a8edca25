// Reassigning plots to strata by plot id: the listed plots take their new
// stratum, the lists are emptied, and the document is marked modified only
// when a plot changed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/model/QuorvelDoc.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/io/CruiseFixture.h"

namespace {

TEST(RenamePlotFieldsByList, ListedPlotsMoveAndTheDocumentIsModified) {
    qvtest::InstanceFolders folders;
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->ResetDocumentDefaults(0);
    qvtest::BuildSmallCruise(*doc);
    doc->SetModifiedFlag(false);

    std::vector<std::string> from{"999"}, to{"EAST"};
    doc->RenamePlotFieldsByList(from, to);
    EXPECT_FALSE(doc->IsModified()) << "no plot has the id";
    EXPECT_TRUE(from.empty());

    from = {"102", "110"};
    to = {"EAST", "WEST"};
    doc->RenamePlotFieldsByList(from, to);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(from.empty() && to.empty());
    const struct {
        std::uint32_t plot;
        const char* stratum;
    } expected[] = {{0, "PINE"}, {1, "EAST"}, {9, "WEST"}, {10, "HDWD"}};
    for (const auto& e : expected) {
        ASSERT_EQ(doc->ReadPlotHeader(e.plot), 1);
        EXPECT_EQ(doc->StratumId, e.stratum) << e.plot;
    }
}

}  // namespace

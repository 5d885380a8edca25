// The group grid's price button reaches the real price dialogs: each product
// lands on its own row, and an OK without edits hands every price and unit
// back as it came.
#include <gtest/gtest.h>

#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/CruiseAndGroupDialogs.h"
#include "ui/dialogs/GroupCodeDlg.h"
#include "ui/dialogs/StumpagePriceDlgs.h"

namespace {

using qvguitest::Later;

struct GroupPriceDialogTest : qvtest::DocumentDialogTest {};

TEST_F(GroupPriceDialogTest, ProductsLandOnTheirRowsAndComeBackUnchanged) {
    for (int byProduct : {0, 1}) {
        SCOPED_TRACE(byProduct);
        GroupPriceRequest r;
        r.document = doc.get();
        r.group = 4;
        r.byProduct = byProduct;
        r.averagePrices = {30.0f, 20.0f, 10.0f, 5.0f};  // sawlog, peeler, chip-and-saw, pulpwood
        r.averageUnits = {1, 2, 3, 0};
        r.topsPrice = 4.0f;
        r.topsUnit = 1;
        r.gradePrices[0][2] = 7.0f;
        r.gradePrices[2][2] = 8.0f;  // by product: the sawlog row
        r.gradeUnits[2][2] = 1;
        const GroupPriceRequest before = r;
        Later([byProduct] {
            auto* dlg = dynamic_cast<CStumpagePriceDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->group, 4);
            // The dialogs' products run chip-and-saw or tie, peeler, sawlog.
            EXPECT_EQ(dlg->prices.average[0], 10.0f);
            EXPECT_EQ(dlg->prices.average[2], 30.0f);
            EXPECT_EQ(dlg->prices.averageUnit[2], 1);
            EXPECT_EQ(dlg->prices.pulpwoodStanding, 5.0f);
            if (byProduct == 1)
                EXPECT_EQ(dlg->prices.gradedByProduct[2][2], 8.0f);
            else
                EXPECT_EQ(dlg->prices.graded[2], 7.0f);
            dlg->OnCommand(IDOK);
        });
        ASSERT_EQ(RunGroupPriceDialog(r), static_cast<int>(IDOK));
        EXPECT_EQ(r.averagePrices, before.averagePrices);
        EXPECT_EQ(r.averageUnits, before.averageUnits);
        EXPECT_EQ(r.topsPrice, before.topsPrice);
        EXPECT_EQ(r.topsUnit, before.topsUnit);
        EXPECT_EQ(r.gradePrices, before.gradePrices);
    }
}

}  // namespace

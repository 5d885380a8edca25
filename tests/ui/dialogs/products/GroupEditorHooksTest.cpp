// The group editors' hooks reach the real dialogs: each product lands on its
// own row of the price dialogs, and an OK without edits hands every price and
// unit back as it came; the tract's custom fields open in the custom
// information editor.
#include <gtest/gtest.h>

#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/cruise/CruiseAndGroupDialogs.h"
#include "ui/dialogs/custom/CustomInfoDlg.h"
#include "ui/dialogs/products/GroupCodeDlg.h"
#include "ui/dialogs/products/StumpagePriceDlgs.h"
#include "ui/dialogs/cruise/TractCustomFields.h"

namespace {

using qvguitest::Later;

struct GroupEditorHooksTest : qvtest::DocumentDialogTest {};

TEST_F(GroupEditorHooksTest, ProductsLandOnTheirRowsAndComeBackUnchanged) {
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

namespace {

// The tract dialog's "Enter user defined tract data" edits the document's
// own tract fields.
TEST_F(GroupEditorHooksTest, TheTractCustomFieldsEditorWorksOnTheDocumentsTractFields) {
    InstallCruiseAndGroupDialogs({});
    ASSERT_TRUE(TractCustomFieldsEditor());
    for (const bool previous : {false, true}) {
        Later([&] {
            auto* editor = dynamic_cast<CGetCustomTractPlotInfo*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->FieldCount, 75);
            EXPECT_EQ(editor->FieldStrings, previous ? doc->CustomTractTextsAlt.data() : doc->CustomTractTexts.data());
            EXPECT_EQ(editor->FieldNumbers, previous ? doc->CustomTractValuesAlt.data() : doc->CustomTractValues.data());
            EXPECT_EQ(editor->ViewOnly, previous ? 1 : 0);
            editor->OnCommand(IDCANCEL);
        });
        EXPECT_EQ(TractCustomFieldsEditor()(*doc, previous), static_cast<int>(IDCANCEL));
    }
    RemoveCruiseAndGroupDialogs();
    EXPECT_FALSE(TractCustomFieldsEditor());
}

}  // namespace

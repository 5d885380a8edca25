// "Plot ID edit" offscreen through the document's factory: the listed plots,
// the stratum filter and the plot index handed back on OK.
#include <gtest/gtest.h>

#include <QComboBox>

#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/PlotDialogs.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/plots/EditByPlotIdDlg.h"
#include "ui/dialogs/plots/PlotEditorCommands.h"

namespace {

using qvguitest::Later;

struct EditByPlotIdTest : qvtest::DocumentDialogTest {
    void SetUp() override {
        const char* strata[] = {"S1", "S2", "S1"};
        doc->PlotCount = 3;
        for (std::uint32_t i = 0; i < 3; ++i) {
            doc->PlotId = "P" + std::to_string(i + 1);
            doc->StratumId = strata[i];
            doc->PlotStatus = 1;
            ASSERT_EQ(doc->WritePlotHeader(i), 1);
        }
    }
    void TearDown() override { PlotDialogs().CEditByPlotID = nullptr; }
};

TEST_F(EditByPlotIdTest, AStratumFilterNarrowsTheListAndOkReturnsThePlotIndex) {
    InstallPlotEditorDialogs();
    ASSERT_TRUE(PlotDialogs().CEditByPlotID);
    std::unique_ptr<IEditByPlotID> command = PlotDialogs().CEditByPlotID();
    command->document = doc.get();
    Later([&] {
        CEditByPlotID* dlg = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<CEditByPlotID*>(w); d && d->isVisible()) dlg = d;
        ASSERT_NE(dlg, nullptr);
        auto* plots = static_cast<QComboBox*>(dlg->GetDlgItem(CEditByPlotID::kPlotListId));
        auto* strata = static_cast<QComboBox*>(dlg->GetDlgItem(CEditByPlotID::kStratumListId));
        EXPECT_EQ(plots->count(), 3);
        EXPECT_EQ(strata->itemText(0).toStdString(), "All Strata");
        strata->setCurrentIndex(1);  // S1
        dlg->OnStratumSelChange();
        ASSERT_EQ(plots->count(), 2);
        EXPECT_EQ(plots->itemText(1).toStdString(), "P3/3/S1 | -- Kept -- Active");
        plots->setCurrentIndex(1);
        qvguitest::PressKey(dlg, Qt::Key_Return);
        EXPECT_TRUE(dlg->isVisible()) << "Enter does not close the dialog";
        dlg->grab().save(QString::fromStdString(qvguitest::RenderPath("EditByPlotID.png")));
        dlg->OnCommand(CEditByPlotID::kOkId);
    });
    ASSERT_EQ(command->DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(command->plotIndex, 2);
}

}  // namespace

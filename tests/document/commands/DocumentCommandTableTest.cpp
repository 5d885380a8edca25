// The update rules of the document's commands, and the table's dispatch.
#include <functional>

#include "document/commands/DocumentCommandTable.h"
#include "document/commands/DocumentDialogs.h"
#include "tests/document/CommandTestSupport.h"

namespace {

using qvtest::CommandTest;

class DocumentCommandTableTest : public CommandTest {
protected:
    bool Enabled(int id) {
        CCmdUI ui(id);
        EXPECT_TRUE(UpdateDocumentCommand(*doc, ui)) << id;
        return ui.IsEnabled();
    }
};

TEST_F(DocumentCommandTableTest, EachRuleFollowsTheStateItReads) {
    struct Case {
        const char* what;
        std::function<void(CQuorvelDoc&)> state;
        int id;
        bool enabled;
    };
    const Case cases[] = {
        {"lock: unlocked", [](CQuorvelDoc&) { SettingsLocked = 0; }, 32792, true},
        {"lock: locked output options", [](CQuorvelDoc&) { SettingsLocked = 1; }, 32792, false},
        {"lock: locked profile import", [](CQuorvelDoc&) { SettingsLocked = 1; }, 32822, false},
        {"lock: locked profile manager", [](CQuorvelDoc&) { SettingsLocked = 1; }, 32823, false},
        {"lock: locked stratify options", [](CQuorvelDoc&) { SettingsLocked = 1; }, 32773, false},
        {"always: cruise parameters while locked", [](CQuorvelDoc&) { SettingsLocked = 1; }, 32806, true},
        {"plots: none, edit/view", [](CQuorvelDoc& d) { d.PlotCount = 0; }, 32808, false},
        {"plots: none, edit plot info", [](CQuorvelDoc& d) { d.PlotCount = 0; }, 44921, false},
        {"plots: none, edit by id", [](CQuorvelDoc& d) { d.PlotCount = 0; }, 32857, false},
        {"plots: stump cruise without plots", [](CQuorvelDoc& d) { d.PlotCount = 0, d.CruiseType = 3; }, 32808, false},
        {"plots: one plot", [](CQuorvelDoc& d) { d.PlotCount = 1; }, 32808, true},
        {"new plot: no plots", [](CQuorvelDoc& d) { d.PlotCount = 0; }, 32807, true},
        {"new plot: layout 5 with its plot", [](CQuorvelDoc& d) { d.PlotCount = 1, d.EntryFormLayout = 5; }, 32807,
         false},
        {"new plot: layout 5 without a plot", [](CQuorvelDoc& d) { d.PlotCount = 0, d.EntryFormLayout = 5; }, 32807,
         true},
        {"new plot: layout 0 with plots", [](CQuorvelDoc& d) { d.PlotCount = 4, d.EntryFormLayout = 0; }, 32807, true},
        {"previous tract: ordinary cruise", [](CQuorvelDoc& d) { d.AlternateMeasurement = 0; }, 32892, false},
        {"previous tract: remeasurement", [](CQuorvelDoc& d) { d.AlternateMeasurement = 1; }, 32892, true},
        {"previous tract: audit", [](CQuorvelDoc& d) { d.AlternateMeasurement = 2; }, 32892, true},
        {"never: XML export", [](CQuorvelDoc&) {}, 40012, false},
        {"double point: point cruise", [](CQuorvelDoc& d) { d.CruiseType = 1; }, 32959, true},
        {"double point: plot cruise", [](CQuorvelDoc& d) { d.CruiseType = 0; }, 32959, false},
        {"double point: already double point", [](CQuorvelDoc& d) { d.CruiseType = 2; }, 32959, false},
        {"to plots: point cruise", [](CQuorvelDoc& d) { d.CruiseType = 1; }, 32960, true},
        {"to plots: one cumulative point", [](CQuorvelDoc& d) { d.CruiseType = 1, d.EntryFormLayout = 5; }, 32960,
         false},
        {"to plots: plot cruise", [](CQuorvelDoc& d) { d.CruiseType = 0; }, 32960, false},
        {"to plots: double point", [](CQuorvelDoc& d) { d.CruiseType = 2; }, 32960, false},
        {"to plots: stump cruise", [](CQuorvelDoc& d) { d.CruiseType = 3; }, 32960, false},
        {"to points: plot cruise", [](CQuorvelDoc& d) { d.CruiseType = 0; }, 32961, true},
        {"to points: one cumulative plot", [](CQuorvelDoc& d) { d.CruiseType = 0, d.EntryFormLayout = 5; }, 32961,
         false},
        {"to points: point cruise", [](CQuorvelDoc& d) { d.CruiseType = 1; }, 32961, false},
        {"single plot: always, locked double point", [](CQuorvelDoc& d) { SettingsLocked = 1, d.CruiseType = 2; },
         40015, true},
    };
    for (const Case& c : cases) {
        SettingsLocked = 0;
        doc->PlotCount = 0;
        doc->EntryFormLayout = 0;
        doc->CruiseType = 0;
        doc->AlternateMeasurement = 0;
        c.state(*doc);
        EXPECT_EQ(Enabled(c.id), c.enabled) << c.what;
    }
}

TEST_F(DocumentCommandTableTest, RulesWithoutHandlerOrBodyAndUnknownIds) {
    CCmdUI plain(32835);
    ApplyUpdateRule(UpdateRule::None, *doc, plain);
    EXPECT_TRUE(plain.IsEnabled());
    // An operation that is not in the program yet shows greyed and is not run.
    EXPECT_FALSE(Enabled(32835));
    EXPECT_FALSE(RunDocumentCommand(*doc, 32835));
    CCmdUI unknown(57600);
    EXPECT_FALSE(UpdateDocumentCommand(*doc, unknown));
    EXPECT_FALSE(RunDocumentCommand(*doc, 57600));
}

TEST_F(DocumentCommandTableTest, BothPriceCommandsOpenTheGroupEditor) {
    qvtest::ScriptedFactory<IGroupCodeSS> editor(DialogFactories().CGroupCodeSS,
                                                 [](IGroupCodeSS&) { return static_cast<int>(IDCANCEL); });
    EXPECT_TRUE(RunDocumentCommand(*doc, 32783));
    EXPECT_TRUE(RunDocumentCommand(*doc, 32796));
    EXPECT_EQ(editor.opened, 2);
}

}  // namespace

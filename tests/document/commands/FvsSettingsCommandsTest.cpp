// The growth-simulator settings commands with scripted dialogs: the
// document's own settings, one stratum's record (made from the document's on
// first edit, replaced on later edits, dropped on Cancel) and the purge of
// records whose stratum is gone; every change marks the document modified.
#include <gtest/gtest.h>

#include "core/QuietMessageBox.h"
#include "document/commands/DocumentDialogs.h"
#include "document/commands/DocumentCommandTable.h"
#include "tests/document/CommandTestSupport.h"

namespace {

using Input = qvtest::ScriptedFactory<IFVS_Input>;
using Select = qvtest::ScriptedFactory<IStratumSelect>;

struct FvsSettingsCommands : qvtest::CommandTest {};

// The stand editor (and the keyword, group and species map editors it
// opens) works on a copy of the document's record: OK puts the copy in place
// and marks the document; Cancel drops every edit and marks nothing.
TEST_F(FvsSettingsCommands, StandInfoOkKeepsTheEditsAndCancelDropsThem) {
    doc->SpeciesCodes[0] = "LP";
    doc->StratumNames = {"North", "South"};
    doc->FvsSettings.invYear = 2020;
    int answer = IDCANCEL;
    Input input(DialogFactories().CFVS_Input, [&](IFVS_Input& d) {
        EXPECT_NE(d.record, &doc->FvsSettings);
        EXPECT_EQ(d.record->invYear, 2020);
        EXPECT_EQ(d.speciesCodes.at(0), "LP");
        d.record->invYear = 2030;
        return answer;
    });
    doc->SetModifiedFlag(false);
    ASSERT_TRUE(RunDocumentCommand(*doc, 40139));
    EXPECT_EQ(doc->FvsSettings.invYear, 2020);
    EXPECT_FALSE(doc->IsModified());

    answer = IDOK;
    ASSERT_TRUE(RunDocumentCommand(*doc, 40139));
    EXPECT_EQ(doc->FvsSettings.invYear, 2030);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(FvsSettingsCommands, ByStratumEditStartsFromTheDocumentThenReplacesItsRecord) {
    doc->StratumNames = {"North", "South"};
    doc->FvsSettings.invYear = 2020;
    int answer = IDOK;
    int year = 2031;
    Select select(DialogFactories().CStratumSelect, [](IStratumSelect& d) {
        EXPECT_EQ(d.selected, 0);
        d.selected = 1;
        return static_cast<int>(IDOK);
    });
    Input input(DialogFactories().CFVS_Input, [&](IFVS_Input& d) {
        d.record->invYear = year;
        return answer;
    });
    ASSERT_TRUE(RunDocumentCommand(*doc, 40166));
    ASSERT_EQ(doc->FvsStrata.size(), 1u);
    EXPECT_EQ(doc->FvsStrata[0].stratumName, "South");
    EXPECT_EQ(doc->FvsStrata[0].settings.invYear, 2031);
    EXPECT_EQ(doc->FvsSettings.invYear, 2020);
    EXPECT_TRUE(doc->IsModified());

    doc->FvsStrata[0].stratumName = "SOUTH";  // found without case
    year = 2032;
    ASSERT_TRUE(RunDocumentCommand(*doc, 40166));
    ASSERT_EQ(doc->FvsStrata.size(), 1u);
    EXPECT_EQ(doc->FvsStrata[0].settings.invYear, 2032);

    answer = IDCANCEL;
    year = 1999;
    doc->SetModifiedFlag(false);
    ASSERT_TRUE(RunDocumentCommand(*doc, 40166));
    EXPECT_EQ(doc->FvsStrata[0].settings.invYear, 2032);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(FvsSettingsCommands, PurgeRemovesRecordsOfStrataThatAreGone) {
    const auto records = [&](std::vector<std::string> names) {
        doc->FvsStrata.clear();
        for (const std::string& n : names) {
            FvsGyStratumData s;
            s.stratumName = n;
            doc->FvsStrata.push_back(s);
        }
    };
    const auto names = [&] {
        std::vector<std::string> out;
        for (const FvsGyStratumData& s : doc->FvsStrata) out.push_back(s.stratumName);
        return out;
    };
    doc->StratumNames = {"North", "East"};
    records({"north", "Gone", "EAST", "Old"});
    presenter.QueueAnswer(IDYES);
    ASSERT_TRUE(RunDocumentCommand(*doc, 40172));
    EXPECT_EQ(presenter.LastText(),
              "All FVS stratum settings not found in the sstratum list will be PERMANENTLY deleted. Continue?");
    EXPECT_EQ(names(), (std::vector<std::string>{"north", "EAST"}));
    EXPECT_TRUE(doc->IsModified());

    records({"Gone"});
    doc->SetModifiedFlag(false);
    presenter.QueueAnswer(IDNO);
    ASSERT_TRUE(RunDocumentCommand(*doc, 40172));
    EXPECT_EQ(names(), (std::vector<std::string>{"Gone"}));
    EXPECT_FALSE(doc->IsModified());

    doc->StratumNames.clear();
    records({"North", "East"});
    presenter.QueueAnswer(IDYES);
    ASSERT_TRUE(RunDocumentCommand(*doc, 40172));
    EXPECT_TRUE(doc->FvsStrata.empty());
}

}  // namespace

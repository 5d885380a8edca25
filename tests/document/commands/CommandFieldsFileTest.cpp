// What the tract and grade option dialogs edit must survive Save and Open:
// each value set through its dialog is offered again by the same dialog on
// the reopened document.
#include <filesystem>
#include <string>

#include "tests/document/CommandTestSupport.h"
#include "document/commands/DocumentDialogs.h"

namespace fs = std::filesystem;

namespace {

using qvtest::CommandTest;
using qvtest::ScriptedFactory;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

class CommandFieldsFileTest : public CommandTest {
protected:
    // Saves the document, forgets it and opens the file again.
    void SaveAndReopen() {
        const std::string path = (qvtest::MakeTempDir("cmdfields") / "tract.qvd").string();
        ASSERT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();
        doc->ResetDocumentDefaults(1);
        ASSERT_EQ(doc->OnOpenDocument(path), 1) << presenter.LastText();
    }
};

TEST_F(CommandFieldsFileTest, TractIdsFlagAndRequiredFieldsComeBackFromTheFile) {
    doc->RequiredInputFields = 0b10101;  // name, location, other information
    ScriptedFactory<ITractDlg> dialog(DialogFactories().CTractDlg, [](ITractDlg& d) {
        d.name = "North 40";
        d.templateId = "Pine2024";
        d.stringOid1 = "stand-a";
        d.stringOid2 = "stand-b";
        d.integerOid1 = -17;
        d.integerOid2 = 2000000001;
        d.replaceOidWithName = 1;
        return kOk;
    });
    ASSERT_EQ(doc->EditTractInformation(0), kOk);
    SaveAndReopen();

    dialog.script = [](ITractDlg& d) {
        EXPECT_EQ(d.name, "North 40");
        EXPECT_EQ(d.templateId, "Pine2024");
        EXPECT_EQ(d.stringOid1, "stand-a");
        EXPECT_EQ(d.stringOid2, "stand-b");
        EXPECT_EQ(d.integerOid1, -17);
        EXPECT_EQ(d.integerOid2, 2000000001);
        EXPECT_EQ(d.replaceOidWithName, 1);
        EXPECT_EQ(d.requiredFields, 0b10101);
        return kCancel;
    };
    doc->EditTractInformation(0);
    EXPECT_EQ(dialog.opened, 2);
}

TEST_F(CommandFieldsFileTest, EachGradeReportSwitchComesBackAloneFromTheFile) {
    // One switch on at a time, so that two switches sharing or swapping a
    // stored place show up.
    struct Case {
        const char* what;
        int IGradeOptions::*flag;
    };
    const Case cases[] = {
        {"by product", &IGradeOptions::gradeReportsByProduct},
        {"separate prices", &IGradeOptions::keepSeparateGradePricesByProduct},
        {"unit area", &IGradeOptions::printUnitAreaGradeReport},
        {"total tract", &IGradeOptions::printTotalTractGradeReport},
        {"by product and dbh", &IGradeOptions::gradeReportsByProductAndDbh},
        {"by dbh", &IGradeOptions::gradeReportsByDbh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc->ResetDocumentDefaults(1);
        ScriptedFactory<IGradeOptions> dialog(DialogFactories().CGradeOptions, [&c, &cases](IGradeOptions& d) {
            for (const Case& other : cases) d.*other.flag = 0;
            d.*c.flag = 1;
            return kOk;
        });
        ASSERT_EQ(doc->EditGradeParameters(), kOk);
        SaveAndReopen();

        dialog.script = [&c, &cases](IGradeOptions& d) {
            for (const Case& other : cases) EXPECT_EQ(d.*other.flag, other.flag == c.flag ? 1 : 0) << other.what;
            return kCancel;
        };
        doc->EditGradeParameters();
        EXPECT_EQ(dialog.opened, 2);
    }
}

}  // namespace

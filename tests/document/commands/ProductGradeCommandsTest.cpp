// The product, grade and tree category commands with scripted dialogs: what
// they copy in, what OK and Cancel bring back and when the document is
// marked modified.
#include "core/QuietMessageBox.h"
#include "document/commands/DocumentDialogs.h"
#include "document/commands/DocumentCommandTable.h"
#include "tests/document/CommandTestSupport.h"

namespace {

using qvtest::CommandTest;
using qvtest::ScriptedFactory;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

class ProductGradeCommandsTest : public CommandTest {};

TEST_F(ProductGradeCommandsTest, CopyCommandsChangeTheDocumentOnlyOnOk) {
    for (int answer : {kOk, kCancel}) {
        SCOPED_TRACE(answer);
        doc->ProductCodes[2] = "CT";
        doc->ProductNames[2] = "CSorTie";
        doc->TreeCategoryBNames[0] = "B1";
        doc->SetModifiedFlag(false);
        ScriptedFactory<IEditProductCodes> codes(DialogFactories().CEditProductCodes, [&](IEditProductCodes& d) {
            EXPECT_EQ(d.codes[2], "CT");
            EXPECT_EQ(d.descriptors[2], "CSorTie");
            d.codes[2] = "TI";
            d.descriptors[2] = "Ties";
            return answer;
        });
        EXPECT_EQ(doc->EditUserProductNamesAndCodes(), answer);
        EXPECT_EQ(doc->ProductCodes[2], answer == kOk ? "TI" : "CT");
        EXPECT_EQ(doc->ProductNames[2], answer == kOk ? "Ties" : "CSorTie");
        EXPECT_EQ(doc->IsModified(), answer == kOk);

        doc->SetModifiedFlag(false);
        doc->PlotCount = 3;
        ScriptedFactory<IEditTreeCatCodes> cats(DialogFactories().CEditTreeCatCodes, [&](IEditTreeCatCodes& d) {
            EXPECT_EQ(d.plotCount, 3u);
            EXPECT_EQ(d.listB[0], "B1");
            d.listB[0] = "B9";
            return answer;
        });
        EXPECT_EQ(doc->EditTreeCategoryList(), answer);
        EXPECT_EQ(doc->TreeCategoryBNames[0], answer == kOk ? "B9" : "B1");
        EXPECT_EQ(doc->IsModified(), answer == kOk);
        doc->PlotCount = 0;

        doc->SetModifiedFlag(false);
        doc->ProductNames[1] = "Pulpwood";
        ScriptedFactory<IPrdNamesByGrpNames> names(DialogFactories().CPrdNamesByGrpNames, [&](IPrdNamesByGrpNames& d) {
            EXPECT_EQ(d.document, doc.get());
            EXPECT_EQ(d.defaultNames[1], "Pulpwood");
            d.defaultNames[1] = "Pulp";
            return answer;
        });
        EXPECT_EQ(doc->EditProductNamesByGroup(), answer);
        EXPECT_EQ(doc->ProductNames[1], answer == kOk ? "Pulp" : "Pulpwood");
        EXPECT_EQ(doc->IsModified(), answer == kOk);
    }
}

TEST_F(ProductGradeCommandsTest, GradeNamesNeverMarkAndCopiesMarkWhateverTheButton) {
    doc->SetModifiedFlag(false);
    ScriptedFactory<IGradeNamesCodes> grades(DialogFactories().CGradeNamesCodes, [](IGradeNamesCodes& d) {
        d.document->GradeNames[0] = "Prime";
        return kOk;
    });
    EXPECT_EQ(doc->EditGradeNamesByGroup(), kOk);
    EXPECT_EQ(doc->GradeNames[0], "Prime");
    EXPECT_FALSE(doc->IsModified());

    struct Case {
        int copies;
        int answer;
        bool modified;
    } cases[] = {{0, kOk, false}, {2, kCancel, true}, {1, kOk, true}};
    for (const Case& c : cases) {
        doc->SetModifiedFlag(false);
        ScriptedFactory<IDupMerSpecs> dup(DialogFactories().CDupMerSpecs, [&](IDupMerSpecs& d) {
            d.copies = c.copies;
            return c.answer;
        });
        EXPECT_EQ(doc->DuplicateMerchSpecs(), c.answer);
        EXPECT_EQ(doc->IsModified(), c.modified) << c.copies << " copies";
    }
}

TEST_F(ProductGradeCommandsTest, MenuTextsReachTheBodies) {
    struct Case {
        int id;
        const char* text;
    } cases[] = {{32841, "User Product Names and Codes"},
                 {32865, "Grade by Group Names"},
                 {32862, "Product by Group Names"},
                 {32941, "Duplicate/Copy Merchandising Specifications/Prices"},
                 {32911, "Edit Tree Category List"}};
    int opened = 0;
    ScriptedFactory<IEditProductCodes> a(DialogFactories().CEditProductCodes, [&](IEditProductCodes&) { return ++opened, kCancel; });
    ScriptedFactory<IGradeNamesCodes> b(DialogFactories().CGradeNamesCodes, [&](IGradeNamesCodes&) { return ++opened, kCancel; });
    ScriptedFactory<IPrdNamesByGrpNames> c(DialogFactories().CPrdNamesByGrpNames, [&](IPrdNamesByGrpNames&) { return ++opened, kCancel; });
    ScriptedFactory<IDupMerSpecs> d(DialogFactories().CDupMerSpecs, [&](IDupMerSpecs&) { return ++opened, kCancel; });
    ScriptedFactory<IEditTreeCatCodes> e(DialogFactories().CEditTreeCatCodes, [&](IEditTreeCatCodes&) { return ++opened, kCancel; });
    for (const Case& k : cases) {
        const DocumentCommand* command = FindDocumentCommand(k.id);
        ASSERT_NE(command, nullptr) << k.id;
        EXPECT_EQ(std::string(command->menuText), k.text);
        const int before = opened;
        command->body(*doc);
        EXPECT_EQ(opened, before + 1) << k.text;
    }
}

}  // namespace

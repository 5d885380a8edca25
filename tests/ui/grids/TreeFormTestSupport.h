#pragma once
// Shared by the tree form tests: a real document with two species in two
// groups, product, grade and category names, the main window's settings,
// the layout files of the source tree, and an open form on the document.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/ProgramGlobals.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/TreeSegmentString.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"
#include "ui/grids/HtInFeetInput.h"
#include "ui/grids/TreeFormEditors.h"

namespace qvtreeform {

// A segment string with the format byte and one segment of a grade.
inline std::string Segment(char format, int grade = 5, float length = 16.0f, int defect = 0) {
    std::string s = ExpandSegmentString(1.0f, 0, 0, 0.0f, 1);
    s[0] = format;
    s[kSegmentStart] = static_cast<char>(grade);
    PackFloatIntoString(static_cast<int>(kSegmentStart + 1), length, s);
    s[kSegmentStart + 5] = static_cast<char>(defect);
    return s;
}

struct TreeFormFixture : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::RecordingPresenter presenter;
    MainFrameDocumentSettings frame;
    MainFrameDocumentSettings* savedFrame = nullptr;
    std::string savedProgramFolder;
    std::int32_t savedSystem = 0, savedMeterOrDM = 0;
    // Scratch files of our own: test processes run side by side.
    std::unique_ptr<qvtest::InstanceFolders> folders;
    std::unique_ptr<CQuorvelDoc> doc;
    TreeFormEditors editors;

    void SetUp() override {
        savedFrame = MainFrameSettings;
        MainFrameSettings = &frame;
        savedProgramFolder = ProgramFolder;
        ProgramFolder = QV_SOURCE_DIR "/resources";
        savedSystem = MeasurementSystem;
        savedMeterOrDM = MeterOrDM;
        MeasurementSystem = 0;
        MeterOrDM = 1;
        folders = std::make_unique<qvtest::InstanceFolders>();
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        doc->SpeciesCodes.fill("");
        doc->SpeciesCodes[0] = "DF";
        doc->SpeciesCodes[1] = "WH";
        doc->SpeciesGroup[0] = 0;
        doc->SpeciesGroup[1] = 1;
        const char* products[5] = {"Auto", "Pulp", "CNS", "Peel", "Saw"};
        for (std::size_t i = 0; i < 5; ++i) doc->ProductNames[i] = products[i];
        doc->GroupTexts2[1] = "Chipsaw";
        doc->GroupTexts4[1] = "Sawlog";
        doc->TreeCategoryANames.fill("");
        doc->TreeCategoryANames[0] = "Live";
        doc->TreeCategoryANames[1] = "Dead";
        doc->TreeCategoryBNames.fill("");
        doc->TreeCategoryBNames[0] = "Sound";
        for (std::size_t k = 0; k < 10; ++k) doc->GradeNames[k] = "G" + std::to_string(k);
        doc->CustomTreeFieldsDefined = 0;
        doc->ResetTreeRows(500, 0, 0, "DF");
        for (std::size_t i = 0; i < 500; ++i) doc->TreeSpecies[i].clear();
        SetTreeFormEditors(&editors);
    }
    void TearDown() override {
        SetTreeFormEditors(nullptr);
        doc.reset();
        folders.reset();
        MainFrameSettings = savedFrame;
        ProgramFolder = savedProgramFolder;
        MeasurementSystem = savedSystem;
        MeterOrDM = savedMeterOrDM;
        CustomCellDialogGuard = 0;
    }

    void Prepare(PlotEntryForm& form, int rows = 20) {
        form.document = doc.get();
        PlotEntryFormFields& f = form.fields;
        f.treesPerPage = rows;
        f.maxPages = 50;
        f.plotCount = 3;
        f.currentPlot = 1;
        f.currentPageSlot = 0;
        f.entryType = 1;
        f.entryFormLayout = 0;
        f.singlePlotLayout = 5;
        f.plotStatus = 1;
        f.plotSize = 0.1;
        f.pwPlotKind = 2;
        f.pwPlotSize = 0.1;
        f.plotTypeIndex = 0;
        f.existingPlot = 1;
    }
    // A form built and shown modelessly, ready for cell work.
    std::unique_ptr<CHtInFeetInput> Open(int rows = 20) {
        auto form = std::make_unique<CHtInFeetInput>(static_cast<int>(CHtInFeetInput::IDD), nullptr);
        Prepare(*form, rows);
        form->Create();
        return form;
    }
    static std::string Cell(CHtInFeetInput& form, int id, int row) {
        return form.CellText(form.ColumnOf(id), row);
    }
    static void Type(CHtInFeetInput& form, int id, int row, const std::string& text) {
        form.SetCellText(form.ColumnOf(id), row, text);
    }
};

// The first three trees of the page in the states 0, 1 and 2.
inline void GiveFirstTreesStatesZeroToTwo(CQuorvelDoc& doc) {
    for (std::size_t i = 0; i < 3; ++i) doc.TreeRecordType[i] = static_cast<std::uint8_t>(i);
}

// The look a tree's state gives its grid row in the columns given: the
// background, and the row's border (type 15, style 1, black) or none.
inline void ExpectRowLook(HSPREAD h, int row, std::initializer_list<int> columns, SSCOLORREF background,
                          bool bordered) {
    for (const int col : columns) {
        SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(col));
        SSCOLORREF back = 0, fore = 0;
        SSGetColor(h, col, row, &back, &fore);
        EXPECT_EQ(back, background);
        unsigned short type = 0, style = 0;
        SSCOLORREF colour = 1;
        SSGetBorder(h, col, row, &type, &style, &colour);
        EXPECT_EQ(type, bordered ? 15 : 0);
        if (bordered) {
            EXPECT_EQ(style, 1);
            EXPECT_EQ(colour, 0u);
        }
    }
}

}  // namespace qvtreeform

// Layout files: a good file builds the sheet; a bad one leaves it alone.
#include "tests/platform/grid/GridTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using qvtest::Data;
using qvtest::MakeGrid;

namespace {

const char* kLayout = R"({
  "layout": 1,
  "maxCols": 5,
  "maxRows": 40,
  "options": {"rowHeaders": false, "vScroll": false},
  "defaultColWidth": 7,
  "rowHeight": 18,
  "startingNumbers": [0, 1],
  "freeze": [1, 0],
  "lockColor": {"back": "#e0e0e0"},
  "columns": [
    {"header": "SpC", "width": 6, "type": "edit", "length": 5, "case": "upper", "charset": "alphanumeric"},
    {"header": "Num", "type": "integer", "min": 0, "max": 9999, "align": "center"},
    {"header": "Dbh", "type": "number", "decimals": 1, "min": 0, "max": 999},
    {"col": 5, "header": "Prod", "type": "comboex", "list": ["Saw", "Pulp", "Cull"], "editable": true, "listRows": 4, "maxLength": 8},
    {"col": 4, "hidden": true, "lock": true, "back": "#ff0000"}
  ],
  "rows": [ {"row": 2, "height": 30, "header": "Two"}, {"row": 3, "hidden": true} ],
  "cells": [ {"col": 1, "row": 1, "text": "DF", "lock": true, "type": "static"} ]
})";

std::string WriteLayout(const std::string& name, const std::string& text) {
    auto dir = qvtest::MakeTempDir("layouts");
    auto path = dir / name;
    qvtest::WriteFileBytes(path, text);
    return path.string();
}

TEST(SpreadLayout, AGoodFileBuildsTheSheet) {
    auto g = MakeGrid(2, 2);
    HSPREAD h = g.get();
    SSSetData(h, 2, 2, "old");
    SSShowRow(h, 1, 0);
    SSSetRowHeight(h, 1, 40);
    ASSERT_EQ(SSLoadFromFile(h, WriteLayout("CTreeGrid.ss6", kLayout).c_str()), 1) << SSGetLoadError(h);
    EXPECT_EQ(SSGetMaxCols(h), 5);
    EXPECT_EQ(SSGetMaxRows(h), 40);
    EXPECT_EQ(Data(h, 2, 2), "");   // the old texts are gone
    EXPECT_EQ(Data(h, 1, 0), "SpC");
    EXPECT_EQ(Data(h, 0, 2), "Two");
    EXPECT_EQ(Data(h, 1, 1), "DF");
    EXPECT_DOUBLE_EQ(SSGetColWidth(h, 1), 6);
    EXPECT_DOUBLE_EQ(SSGetColWidth(h, 2), 7);
    EXPECT_DOUBLE_EQ(SSGetRowHeight(h, 1), 18);   // the old size and hiding are gone
    EXPECT_FALSE(SSIsRowHidden(h, 1));
    EXPECT_DOUBLE_EQ(SSGetRowHeight(h, 2), 30);
    EXPECT_TRUE(SSIsColHidden(h, 4));
    EXPECT_TRUE(SSIsRowHidden(h, 3));
    EXPECT_EQ(SSGetBool(h, SSB_SHOWROWHEADERS), 0);
    EXPECT_EQ(SSGetBool(h, SSB_VERTSCROLLBAR), 0);
    EXPECT_EQ(SSGetBool(h, SSB_SHOWCOLHEADERS), 1);
    int fc = 0, fr = 0;
    SSGetFreeze(h, &fc, &fr);
    EXPECT_EQ(fc, 1);
    int sc = 9, sr = 9;
    SSGetStartingNumbers(h, &sc, &sr);
    EXPECT_EQ(sc, 0);
    EXPECT_EQ(sr, 1);

    SS_CELLTYPE ct;
    ASSERT_TRUE(SSGetCellType(h, 1, 5, &ct));
    EXPECT_EQ(ct.Type, SS_TYPE_EDIT);
    EXPECT_EQ(ct.EditLength, 5);
    EXPECT_EQ(ct.EditCase, SS_CASE_UPPER);
    EXPECT_EQ(ct.LeadWord, SS_CHRSET_ALPHANUM);
    ASSERT_TRUE(SSGetCellType(h, 1, 1, &ct));
    EXPECT_EQ(ct.Type, SS_TYPE_STATICTEXT);
    ASSERT_TRUE(SSGetCellType(h, 2, 3, &ct));
    EXPECT_EQ(ct.Type, SS_TYPE_NUMBER);
    EXPECT_EQ(ct.NumDecimals, 0);
    EXPECT_EQ(ct.NumMax, 9999);
    EXPECT_EQ(ct.Style & 0x700000, 0x200000);   // centred
    ASSERT_TRUE(SSGetCellType(h, 5, 1, &ct));
    EXPECT_EQ(ct.Type, SS_TYPE_COMBOBOX);
    EXPECT_EQ(ct.Text, "Saw\tPulp\tCull\t");
    EXPECT_EQ(ct.Style & SSS_COMBO_EDITABLE, SSS_COMBO_EDITABLE);
    EXPECT_EQ(ct.ListRows, 4);
    EXPECT_EQ(ct.MaxLength, 8);

    EXPECT_EQ(SSGetLock(h, 4, 7), 1);
    EXPECT_EQ(SSGetLock(h, 3, 7), 0);
    SSCOLORREF back, fore;
    SSGetColor(h, 4, 7, &back, &fore);
    EXPECT_EQ(back, SSRGB(255, 0, 0));
    SSGetLockColor(h, &back, &fore);
    EXPECT_EQ(back, SSRGB(0xe0, 0xe0, 0xe0));
    EXPECT_EQ(fore, SS_COLOR_DEFAULT);
}

TEST(SpreadLayout, BackslashesInThePathAreFolderSeparators) {
    auto g = MakeGrid(2, 2);
    std::string path = WriteLayout("CDbhLimitPlotSizes.ss6", kLayout);
    std::replace(path.begin(), path.end(), '/', '\\');
    EXPECT_EQ(SSLoadFromFile(g.get(), path.c_str()), 1) << SSGetLoadError(g.get());
}

TEST(SpreadLayout, ABadFileLeavesTheGridAsItWas) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"not json", "{ \"layout\": 1, ", "not a layout file"},
        {"no version", R"({"maxCols": 2, "maxRows": 2})", "layout version"},
        {"unknown type", R"({"layout":1,"maxCols":2,"maxRows":2,"columns":[{"type":"slider"}]})", "unknown type"},
        {"column beyond", R"({"layout":1,"maxCols":2,"maxRows":2,"columns":[{"col":3,"width":4}]})", "column entry 1"},
        {"misspelt key", R"({"layout":1,"maxCols":2,"maxRows":2,"columns":[{"widht":4}]})", "widht"},
        {"bad colour", R"({"layout":1,"maxCols":2,"maxRows":2,"cells":[{"col":1,"row":1,"back":"red"}]})", "colour"},
        {"list not array", R"({"layout":1,"maxCols":2,"maxRows":2,"columns":[{"type":"combo","list":"a\tb"}]})", "list"},
        {"min above max", R"({"layout":1,"maxCols":2,"maxRows":2,"columns":[{"type":"number","min":5,"max":1}]})", "min"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = MakeGrid(3, 3);
        HSPREAD h = g.get();
        SSSetData(h, 3, 3, "kept");
        SS_CELLTYPE b;
        SSSetTypeButton(h, &b, 0, "Go", nullptr, 0, nullptr, 0, 0, 1, nullptr);
        SSSetCellType(h, 1, 1, &b);
        EXPECT_EQ(SSLoadFromFile(h, WriteLayout("bad.ss6", c.text).c_str()), 0);
        EXPECT_NE(SSGetLoadError(h).find(c.reason), std::string::npos) << SSGetLoadError(h);
        EXPECT_EQ(SSGetMaxCols(h), 3);
        EXPECT_EQ(Data(h, 3, 3), "kept");
        SS_CELLTYPE ct;
        SSGetCellType(h, 1, 1, &ct);
        EXPECT_EQ(ct.Type, SS_TYPE_BUTTON);
    }
    auto g = MakeGrid(1, 1);
    EXPECT_EQ(SSLoadFromFile(g.get(), "/no/such/folder/x.ss6"), 0);
    EXPECT_NE(SSGetLoadError(g.get()).find("cannot open"), std::string::npos);
}

}  // namespace

#pragma once
// Builds cruise documents for the tests of the text writers and readers:
// custom fields of every level, stratum records, stratum parameter records,
// plots with tree pages, graded trees and custom values. Everything goes
// through the document's own scratch-record writes, so a test sees the
// document exactly as data entry would leave it.
//
// Use after qvtest::InstanceFolders and on a document that was reset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "document/model/QuorvelDoc.h"
#include "document/model/TreeSegmentString.h"

namespace qvtest {

// One tree row as the fixture writes it.
struct FixtureTree {
    std::string species;
    int count = 1;
    float dbh = 0.0f;
    float merchHeight = 0.0f;  // HM
    float sawHeight = 0.0f;    // HS
    float pulpHeight = 0.0f;   // HP
    float topDiameter = 0.0f;  // TM
    float formClass = 0.0f;
    int product = 0;
    int age = 0;
    float totalHeight = 0.0f;
    float radialGrowth = 0.0f;
    float barkThickness = 0.0f;
    int rp = 0, op = 0, po = 0;
    int status = 0;  // measurement status
    int defect = 0;
    int categoryA = 0, categoryB = 0;
    float stumpHeight = -1.0f;  // -1: none recorded
    std::string segments;       // a packed segment string, or empty
    // Tree custom values by field: number, text, list index.
    std::vector<double> customNumbers;
    std::vector<std::string> customTexts;
};

// One plot as the fixture writes it.
struct FixturePlot {
    std::string stratum = "Unknown";
    std::string plotId = "Unknown";
    std::string cruiser = "Unknown";
    double latitude = 0.0, longitude = 0.0, elevation = 0.0;
    std::uint16_t plotKind = 0;  // 0 plot, 1 point; double point: 2 volume, 3 count
    double plotSize = 0.2;
    int keep = 1;
    std::int64_t beginTime = 1700000000;  // 2023-11-14 22:13:20 UTC
    std::int64_t endTime = 1700000900;
    std::vector<double> customNumbers;       // plot custom field values
    std::vector<std::string> customTexts;
    std::vector<int> customLists;            // list indexes of drop-list fields
    std::vector<FixtureTree> trees;
};

// A graded tree's packed segment string: status 1, the top kind, top value
// and stump height, and one (grade, grade code, length feet, length code,
// defect) per segment given; the other segments stay empty.
struct FixtureSegment {
    int grade = 0, gradeCode = 0, lengthFeet = 0, lengthCode = 0, defect = 0;
};
inline std::string MakeGradeString(int topKind, float topValue, float stumpHeight,
                                   const std::vector<FixtureSegment>& segments) {
    std::string s(kSegmentStringLength, '\0');
    s[0] = 1;
    s[1] = static_cast<char>(topKind);
    PackFloatIntoString(2, topValue, s);
    PackFloatIntoString(6, 0.0f, s);
    PackFloatIntoString(10, stumpHeight, s);
    for (std::size_t k = 0; k < segments.size() && k < static_cast<std::size_t>(kSegmentCount); ++k) {
        const FixtureSegment& g = segments[k];
        const std::size_t at = kSegmentStart + kSegmentBytes * k;
        s[at] = static_cast<char>((g.gradeCode << 5) | (g.grade & 31));
        PackFloatIntoString(static_cast<int>(at + 1), static_cast<float>(g.lengthFeet + (g.lengthCode << 10)), s);
        s[at + 5] = static_cast<char>(g.defect);
    }
    return s;
}

// The tree categories as the fixture cruises name them: A 0 "Live", A 1
// "Cull", B 0 "None".
inline void NameFixtureCategories(CQuorvelDoc& doc) {
    doc.TreeCategoryANames[0] = "Live";
    doc.TreeCategoryANames[1] = "Cull";
    doc.TreeCategoryBNames[0] = "None";
}

// Custom fields: tract fields 0 numeric (2 decimals) and 1 character; plot
// fields 0 drop list and 1 numeric (1 decimal); tree fields 0 numeric
// (0 decimals), 1 drop down and 2 character; stratum fields 0 character and
// 1 numeric (2 decimals).
inline void DefineFixtureCustomFields(CQuorvelDoc& doc) {
    doc.CustomTractFieldsDefined = 1;
    doc.CustomPlotFieldsDefined = 1;
    doc.CustomTreeFieldsDefined = 1;
    doc.CustomStratumFieldsDefined = 1;
    const auto define = [](auto& names, auto& types, auto& inUse, auto& decimals, std::size_t i,
                           const char* name, int type, int places) {
        names[i] = name;
        types[i] = static_cast<std::int16_t>(type);
        inUse[i] = 1;
        decimals[i] = static_cast<std::uint8_t>(places);
    };
    define(doc.CustomTractFieldNames, doc.CustomTractFieldTypes, doc.CustomTractFieldInUse,
           doc.CustomTractDecimals, 0, "SalePrice", 0, 2);
    define(doc.CustomTractFieldNames, doc.CustomTractFieldTypes, doc.CustomTractFieldInUse,
           doc.CustomTractDecimals, 1, "Forester", 1, 0);
    define(doc.CustomPlotFieldNames, doc.CustomPlotFieldTypes, doc.CustomPlotFieldInUse,
           doc.CustomPlotFieldDecimals, 0, "Aspect", 2, 0);
    define(doc.CustomPlotFieldNames, doc.CustomPlotFieldTypes, doc.CustomPlotFieldInUse,
           doc.CustomPlotFieldDecimals, 1, "Slope", 0, 1);
    define(doc.CustomTreeFieldNames, doc.CustomTreeFieldTypes, doc.CustomTreeFieldInUse,
           doc.CustomTreeDecimals, 0, "Crown", 0, 0);
    define(doc.CustomTreeFieldNames, doc.CustomTreeFieldTypes, doc.CustomTreeFieldInUse,
           doc.CustomTreeDecimals, 1, "Damage", 3, 0);
    define(doc.CustomTreeFieldNames, doc.CustomTreeFieldTypes, doc.CustomTreeFieldInUse,
           doc.CustomTreeDecimals, 2, "Note", 1, 0);
    define(doc.CustomStratumLabels, doc.CustomStratumFieldTypes, doc.CustomStratumFieldInUse,
           doc.CustomStratumDecimals, 0, "Cover", 1, 0);
    define(doc.CustomStratumLabels, doc.CustomStratumFieldTypes, doc.CustomStratumFieldInUse,
           doc.CustomStratumDecimals, 1, "SiteIdx", 0, 2);
}

// Stratum record `index` with its name, area, status and the two custom values.
inline void AddFixtureStratumRecord(CQuorvelDoc& doc, std::uint32_t index, const std::string& name, double acres,
                                    std::int16_t status, const std::string& cover, double siteIndex) {
    doc.ResetStratumRecord();
    doc.StratumId = name;
    doc.StratumAcres = acres;
    doc.StratumStatus = status;
    doc.CustomStratumTexts[0] = cover;
    doc.CustomStratumValues[1] = siteIndex;
    ASSERT_EQ(doc.WriteStratumRecord(index), 1);
    if (doc.StratumRecordCount <= index) doc.StratumRecordCount = static_cast<std::uint16_t>(index + 1);
}

// Writes plot `index` with its trees on as many pages as they need.
inline void AddFixturePlot(CQuorvelDoc& doc, std::uint32_t index, const FixturePlot& p) {
    doc.CurrentPlot = static_cast<std::int32_t>(index);
    doc.InitNewPlotHeader(0);
    doc.StratumId = p.stratum;
    doc.PlotId = p.plotId;
    doc.CruiserId = p.cruiser;
    doc.Latitude = p.latitude;
    doc.Longitude = p.longitude;
    doc.LocationValue = p.elevation;
    doc.PlotKind = p.plotKind;
    doc.PlotSize = p.plotSize;
    doc.PlotStatus = p.keep;
    doc.BeginTime = p.beginTime;
    doc.EndTime = p.endTime;
    doc.BeginTimeAlt = p.beginTime;
    doc.EndTimeAlt = p.endTime;
    for (std::size_t j = 0; j < p.customNumbers.size(); ++j) doc.CustomPlotValues[j] = p.customNumbers[j];
    for (std::size_t j = 0; j < p.customTexts.size(); ++j) doc.CustomPlotTexts[j] = p.customTexts[j];
    for (std::size_t j = 0; j < p.customLists.size(); ++j)
        doc.CustomPlotBytes[j] = static_cast<std::uint8_t>(p.customLists[j]);
    doc.PagesInUse = 0;
    const std::size_t rowsPerPage = doc.RowsPerPage;
    for (std::size_t first = 0, page = 0; first < p.trees.size() || page == 0; first += rowsPerPage, ++page) {
        doc.ResetTreeRows(static_cast<int>(rowsPerPage), 0, 0, "");
        for (std::size_t k = first; k < p.trees.size() && k < first + rowsPerPage; ++k) {
            const FixtureTree& t = p.trees[k];
            const std::size_t r = k - first;
            doc.TreeSpecies[r] = t.species;
            doc.TreeCount[r] = static_cast<std::int16_t>(t.count);
            doc.TreeDbh[r] = t.dbh;
            doc.TreeMerchHeight[r] = t.merchHeight;
            doc.TreeSawHeight[r] = t.sawHeight;
            doc.TreePulpHeight[r] = t.pulpHeight;
            doc.TreeTm[r] = t.topDiameter;
            doc.TreeFormClass[r] = t.formClass;
            doc.TreeProduct[r] = static_cast<std::uint16_t>(t.product);
            doc.TreeAge[r] = static_cast<std::int16_t>(t.age);
            doc.TreeHeight[r] = t.totalHeight;
            doc.TreeRadialGrowth[r] = t.radialGrowth;
            doc.TreeBarkThickness[r] = t.barkThickness;
            doc.TreeRp[r] = t.rp;
            doc.TreeOp[r] = t.op;
            doc.TreePo[r] = static_cast<std::uint8_t>(t.po);
            doc.TreeRecordType[r] = static_cast<std::uint8_t>(t.status);
            doc.TreeDefect[r] = static_cast<std::uint8_t>(t.defect);
            doc.TreeCategoryA[r] = static_cast<std::uint8_t>(t.categoryA);
            doc.TreeCategoryB[r] = static_cast<std::uint8_t>(t.categoryB);
            doc.TreeExtraFloat1[r] = t.stumpHeight;
            doc.TreeSegments[r] = t.segments;
            for (std::size_t j = 0; j < t.customNumbers.size(); ++j) doc.CustomTreeValues[j][r] = t.customNumbers[j];
            for (std::size_t j = 0; j < t.customTexts.size(); ++j) doc.CustomTreeTexts[j][r] = t.customTexts[j];
        }
        const std::uint32_t number = doc.NextPageNumber++;
        ASSERT_EQ(doc.WriteTreePage(number), 1);
        doc.PageList[page] = number;
        doc.PagesInUse = static_cast<std::int16_t>(page + 1);
    }
    ASSERT_EQ(doc.WritePlotHeader(index), 1);
    if (doc.PlotCount <= index) doc.PlotCount = index + 1;
}

// A point plot of stratum PINE with its identity, position and the trees.
inline FixturePlot OnePointPlot(std::vector<FixtureTree> trees) {
    FixturePlot p;
    p.stratum = "PINE";
    p.plotId = "101";
    p.cruiser = "JO";
    p.latitude = 31.4;
    p.longitude = -92.1;
    p.elevation = 180.0;
    p.plotKind = 1;
    p.plotSize = 10.0;
    p.trees = std::move(trees);
    return p;
}

// A small realistic point cruise in English units: two strata with custom
// values and parameter records, twelve plots, 36 trees of four species and
// three products, six of them graded, tree and plot custom values.
inline void BuildSmallCruise(CQuorvelDoc& doc) {
    doc.CruiseType = 1;  // point cruise
    doc.DefaultPlotSize = 10.0;
    doc.DefaultPwPlotKind = 2;
    doc.DefaultPwPlotSize = 10.0;
    doc.DbhPrecision = 1001;
    doc.TractArea = 160.0;
    doc.CruiseDate = "06/14/2023";
    doc.TractId = "Miller Creek 14";
    doc.Cruisers = "J. Ortega, L. Baines";
    doc.TractLocation = "Sec 14 T3N R5W";
    doc.TractOwners = "Miller Family Trust";
    doc.OtherTractInfo = "Thinning cruise";
    doc.SpeciesCodes[0] = "LP";
    doc.SpeciesCodes[1] = "SG";
    doc.SpeciesCodes[2] = "WO";
    doc.SpeciesCodes[3] = "RM";
    NameFixtureCategories(doc);
    DefineFixtureCustomFields(doc);
    doc.CustomTractValues[0] = 1250.5;
    doc.CustomTractTexts[1] = "Ana Ruiz";

    doc.StratumNames = {"PINE", "HDWD"};
    doc.StratumAreas = {112.5, 47.5};
    AddFixtureStratumRecord(doc, 0, "PINE", 112.5, 0, "closed canopy", 78.0);
    AddFixtureStratumRecord(doc, 1, "HDWD", 47.5, 0, "open", 64.25);
    StratumPlotSizes pine;
    pine.stratumName = "PINE";
    pine.mainSlotKind = {1, 1, 0, 0};
    pine.mainSlotSize = {10.0, 10.0, 0.05, 0.01};
    pine.defaultSpecies = "LP";
    StratumPlotSizes hardwood = pine;
    hardwood.stratumName = "HDWD";
    hardwood.mainSlotSize = {20.0, 10.0, 0.05, 0.01};
    hardwood.defaultSpecies = "WO";
    doc.StratumPlotSizeList = {pine, hardwood};

    const char* species[4] = {"LP", "SG", "WO", "RM"};
    for (std::uint32_t i = 0; i < 12; ++i) {
        FixturePlot p;
        const bool pineStand = i < 7;
        p.stratum = pineStand ? "PINE" : "HDWD";
        p.plotId = std::to_string(101 + i);
        p.cruiser = i % 2 == 0 ? "JO" : "LB";
        p.latitude = 31.4 + 0.001 * i;
        p.longitude = -92.1 - 0.0015 * i;
        p.elevation = 180.0 + 5.0 * i;
        p.plotKind = 1;
        p.plotSize = pineStand ? 10.0 : 20.0;
        p.beginTime = 1686744000 + 1800 * static_cast<std::int64_t>(i);  // 2023-06-14 12:00 UTC on
        p.endTime = p.beginTime + 900;
        p.customNumbers = {0.0, 2.5 * i};
        p.customLists = {static_cast<int>(i % 4), 0};
        p.customTexts = {std::string(i % 2 == 0 ? "North" : "South East"), ""};
        for (int k = 0; k < 3; ++k) {
            FixtureTree t;
            const int s = pineStand ? (k == 2 ? 1 : 0) : (k == 0 ? 3 : 2);
            t.species = species[s];
            t.dbh = 6.0f + static_cast<float>((i * 3 + static_cast<std::uint32_t>(k) * 5) % 17);
            // Products as a cruiser records them: never above the class the
            // group's dbh thresholds give (sawlog from 15.6 in).
            t.product = t.dbh < 9.0f ? 1 : (t.dbh < 16.0f ? 2 : 4);
            t.totalHeight = 55.0f + 2.0f * static_cast<float>(k + static_cast<int>(i));
            t.sawHeight = t.product >= 2 ? 32.0f : 0.0f;
            t.pulpHeight = 40.0f;
            t.formClass = 78.0f;
            // Site trees are of the site index species (loblolly pine): both
            // pines of each pine point are aged, fourteen in all.
            t.age = pineStand && s == 0 ? 35 + static_cast<int>(i) : 0;
            // Growth trees carry their single bark thickness with the
            // radial growth: 5 percent of dbh, in hundredths as written.
            t.radialGrowth = k == 0 ? 0.8f : 0.0f;
            t.barkThickness = k == 0 ? std::round(5.0f * t.dbh) / 100.0f : 0.0f;
            t.defect = (i + static_cast<std::uint32_t>(k)) % 5 == 0 ? 10 : 0;
            t.categoryA = k == 1 && i % 4 == 3 ? 1 : 0;
            t.customNumbers = {static_cast<double>(40 + k * 10)};
            t.customTexts = {"", k == 2 ? "fork" : "", k == 0 ? "crook at 16 ft" : ""};
            if (k == 0 && t.product == 4)
                t.segments = MakeGradeString(1, 9.0f, 0.5f, {{4, 0, 16, 0, 0}, {5, 0, 16, 0, 5}, {1, 0, 8, 0, 0}});
            p.trees.push_back(t);
        }
        AddFixturePlot(doc, i, p);
    }
}

// The small cruise shaped for the splits: a 100-acre tract; plots 1-3 of
// stratum B, 4-6 without a stratum, 7-12 North or north under the upper-case
// rule (one stratum NORTH); crews jb, JB and none in turn; the custom Aspect
// column plain text, Ridge or Flat, empty on plots 4-6.
inline void ShapeCruiseForSplits(CQuorvelDoc& doc) {
    doc.TractArea = 100.0;
    doc.StratumIdCase = 1;
    doc.CustomPlotFieldTypes[0] = 1;
    doc.StratumNames = {"B", "NORTH"};
    doc.StratumAreas = {30.0, 55.0};
    for (std::uint32_t p = 0; p < 12; ++p) {
        ASSERT_EQ(doc.ReadPlotHeader(p), 1);
        doc.StratumId = p < 3 ? "B" : p < 6 ? "" : (p % 2 == 0 ? "North" : "north");
        doc.CruiserId = p % 3 == 0 ? "jb" : p % 3 == 1 ? "JB" : "  ";
        doc.CustomPlotTexts[0] = p >= 3 && p < 6 ? "" : (p % 2 == 0 ? "Ridge" : "Flat");
        ASSERT_EQ(doc.WritePlotHeader(p), 1);
    }
}

}  // namespace qvtest

#pragma once
// Cruise documents for the growth-simulator tests: fixed 1/10-acre plots in
// two strata, "North" and "O'Neil", with an inactive plot, plots without
// trees, a counted tree row and a tree whose segment string records a top
// kill; plus the document's and one stratum's FVS settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "document/model/QuorvelDoc.h"
#include "tests/io/CruiseFixture.h"

namespace qvtest {

inline FixtureTree FvsTree(const char* species, float dbh, float merchHeight, int count = 1, int age = 0) {
    FixtureTree t;
    t.species = species;
    t.dbh = dbh;
    t.merchHeight = merchHeight;
    t.count = count;
    t.age = age;
    t.product = 2;
    return t;
}

inline FixturePlot FvsPlot(const char* stratum, std::vector<FixtureTree> trees, int keep = 1) {
    FixturePlot p;
    p.stratum = stratum;
    p.plotKind = 0;
    p.plotSize = 0.1;
    p.keep = keep;
    p.trees = std::move(trees);
    return p;
}

// Builds the two-stratum cruise in doc and saves it to path.
inline void BuildFvsCruise(CQuorvelDoc& doc, const std::filesystem::path& path) {
    doc.ResetDocumentDefaults(0);
    doc.CruiseType = 0;
    doc.DbhPrecision = 1001;
    doc.TractArea = 40.0;
    doc.SpeciesCodes[0] = "LP";
    doc.SpeciesCodes[1] = "WO";
    doc.SpeciesGroup[0] = 0;
    doc.SpeciesGroup[1] = 1;
    doc.StratumNames = {"North", "O'Neil"};
    doc.StratumAreas = {12.37, 20.0};

    FvsGySettings& s = doc.FvsSettings;
    s.variant = "ne";
    s.invYear = 2024;
    s.elevation = 1250.0f;
    s.groupTexts[0] = "LO";
    s.groupTexts[1] = "WH";
    s.fvsKeywords = "NoTriple\r\nEcho";
    // Fuel: model 12, photo 3 "PC", litter 1.5, duff 2.5, a hard load in the 6-12 inch class only.
    s.fuelData = "12\t3\tPC\t1.5\t2.5\t0.0\t0.0\t0.0\t0.0\t4.2\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0"
                 "\t0.0\t0.0\t0.0\t0.0\t0.0";
    FvsGyStratumData oneil;
    oneil.stratumName = "o'neil";
    oneil.settings = s;
    oneil.settings.variant = "ak";
    oneil.settings.latitude = 0.0;
    oneil.settings.longitude = -135.5;
    doc.FvsStrata.push_back(oneil);

    FixtureTree killed = FvsTree("LP", 14.0f, 48.0f);
    // The second segment carries a sort code beside its length.
    killed.segments = MakeGradeString(3, 6.0f, 0.5f, {{1, 0, 16, 0, 0}, {2, 0, 12, 1, 0}});
    FixtureTree counted = FvsTree("LP", 3.0f, 0.0f, 3);  // below the pulpwood class
    counted.product = 0;

    AddFixturePlot(doc, 0, FvsPlot("North", {FvsTree("LP", 12.0f, 40.0f, 1, 30), FvsTree("WO", 10.0f, 32.0f, 1, 41)}));
    AddFixturePlot(doc, 1, FvsPlot("North", {FvsTree("LP", 11.0f, 36.0f)}, 0));
    AddFixturePlot(doc, 2, FvsPlot("North", {}));
    AddFixturePlot(doc, 3, FvsPlot("North", {killed, counted}));
    AddFixturePlot(doc, 4, FvsPlot("O'Neil", {FvsTree("WO", 16.0f, 48.0f)}));
    AddFixturePlot(doc, 5, FvsPlot("O'Neil", {}));
    ASSERT_EQ(doc.OnSaveDocument(path.string()), 1);
}

}  // namespace qvtest

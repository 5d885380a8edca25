#pragma once
// The exchange CSV rows that the cruise text writer produces while it walks
// a stratum subfile: the tract's custom values that end the Tract row, the
// Strata rows, one Plots row per plot and one Trees row per written tree.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "io/database/ExchangeCruiseRows.h"
#include "io/writers/CruiseTextSideRows.h"

class CQuorvelDoc;

// The standard part of the Tract row, without its line end (the custom
// values and the line end follow from ExchangeCsvRows::TractEnd).
bool WriteTractRowStart(std::FILE* tract, const CQuorvelDoc& doc, int fileNo, double landArea);

class ExchangeCsvRows : public CruiseTextSideRows {
public:
    // A null Tract or Strata file leaves those rows out (later subfiles).
    std::FILE* tract = nullptr;
    std::FILE* strata = nullptr;
    std::FILE* plots = nullptr;
    std::FILE* trees = nullptr;
    int fileNo = 1;
    int plotOffset = 0;  // plots of the document's earlier subfiles
    bool pknFormat = true;

    bool TractEnd(CQuorvelDoc& doc) override;
    bool Strata(CQuorvelDoc& doc) override;
    bool Plot(CQuorvelDoc& doc, int number) override;
    bool Tree(CQuorvelDoc& doc, int row) override;

private:
    bool Line(std::FILE* file, const std::vector<std::string>& fields);
    int plotNo_ = 0;
    int treeNo_ = 0;
    std::vector<std::array<ProductTops, 5>> tops_;
};

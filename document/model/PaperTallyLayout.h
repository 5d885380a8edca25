#pragma once
// The class layout of the paper tally: dbh class width, height class width,
// first and maximum height and the smallest dbh class shown, for one species
// and product. The tally dialog lays out its grid with it and the tally
// conversion classifies and places trees with it, so both agree.
#include <array>
#include <cstdint>

#include "document/model/PaperTallySettings.h"

class CQuorvelDoc;

struct PaperTallyClasses {
    int heightWidth = 8;   // height class width (feet, or decimetres in metric)
    int dbhWidth = 1;      // dbh class width (inches, or centimetres in metric)
    int minDbh = 1;
    int dbhOffset = 0;
    int heightOffset = 0;
    int firstHeight = 8;
    int maxHeight = 272;
    int lastCol = 32;
};

// Count tables of the tally: 270 dbh classes by 31 height columns.
inline constexpr int kTallyRows = 270;
inline constexpr int kTallyCols = 31;
inline constexpr int kTallySpecies = 200;
inline constexpr int kTallyProducts = 5;

// Layout for species index `species` (0 to 199; any other value takes the
// defaults only) and product 0 to 4; returns the minimum dbh (also in the
// record). The document gives the group's product specifications. A setting
// counts when above 0 (the dbh class width only within 1 to 5, a height
// class width only from 1), and in a metric program the stored widths are
// used in centimetres and decimetres.
int ComputePaperTallyClasses(const CQuorvelDoc& doc, int species, int product, PaperTallyClasses& out);

#pragma once
// Expansion factors and dbh classes of the current tree. The expansion factor
// and class operations themselves are members of CCruiseCalc
// (TreeExpansionFactor, ExpansionFactorByProductSlot, ExpansionFactorByDbhSlot,
// DbhClass); this header holds what is shared with the tallies.
#include "core/BasalArea.h"  // kBasalAreaDivisor, which the tallies share

// Class of a value (a dbh in inches, or feet when feet is 1): mode -99 gives
// the class value itself, any other mode the index (class - 1). On metric
// documents the value is classed in centimetres (or decimetres). Never below
// 0; a width below 1 is taken as 1.
int ComputeClassIndex(bool metric, int mode, int limit, int width, int feet, double value);

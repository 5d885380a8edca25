#pragma once
// Dry weights of a tree's parts (CCruiseCalc::ComputeTreeWeights, declared in
// engine/CruiseCalc.h) and the equations behind them.

// Four dry weights of one tree, pounds.
struct RegionalWeights {
    double Bole = 0.0;      // stem outside bark
    double StemWood = 0.0;  // stem inside bark
    double Crown = 0.0;
    double Foliage = 0.0;
};

// The regional equation sets: selector 0-4 the pine sets of weight systems
// 11-15, any other selector the all-hardwood set. Dbh in inches, total height
// in feet; zeros below 4.5 ft of height or without a positive dbh.
RegionalWeights RegionalWeightEquations(int selector, double dbh, double totalHeight);

// The national-scale biomass equations of Jenkins et al. (2003): total
// above-ground dry weight exp(b0 + b1 ln d) kilograms at d centimetres, and
// component ratios exp(c0 + c1 / d).
struct NationalScaleWeights {
    double Total = 0.0;  // pounds
    double Foliage = 0.0, CoarseRoots = 0.0, StemBark = 0.0, StemWood = 0.0;
};
// Weight system 1-10 (the ten species groups in the order of the dialog's
// list); zeros for any other code or a dbh that is not positive.
NationalScaleWeights NationalScaleTreeWeights(int weightSystem, double dbhInches);

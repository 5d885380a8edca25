#pragma once
// The numbered codes that the document, its files and the plug-in records
// store, by name: the cruise method, the product category of a tree or log,
// and the special conventions. The values are the stored ones; the fields
// that hold them stay plain integers, since files and modules read them so.

// Cruise method (CruiseType of the document, a stratum or a run).
enum CruiseTypeCode : int {
    CruiseTypePlot = 0,         // fixed-area plots
    CruiseTypePoint = 1,        // point sampling with a basal-area factor
    CruiseTypeDoublePoint = 2,  // volume points and count points
    CruiseTypeStumpPlot = 3,    // stumps measured on fixed-area plots
};

// Product category of a tree or a log: below every enabled product, the
// pulpwood and three sawlog products of the species group, and cull.
enum ProductCategoryCode : int {
    ProductNone = 0,
    ProductPulpwood = 1,
    ProductSmallSawlog = 2,
    ProductMediumSawlog = 3,
    ProductLargeSawlog = 4,
    ProductCull = 5,
};

// Special conventions: customer-specific rules in bucking, log rules,
// heights and product classes, known by their number only. A name here
// finds every place that applies a convention.
enum SpecialConventionCode : int {
    SpecialConventionNone = 0,
    SpecialConvention1 = 1,
    SpecialConvention2 = 2,
    SpecialConvention3 = 3,
    SpecialConvention4 = 4,
    SpecialConvention7 = 7,
    SpecialConvention8 = 8,
    SpecialConvention9 = 9,
    SpecialConvention10 = 10,
    SpecialConvention11 = 11,
    SpecialConvention15 = 15,
    SpecialConvention17 = 17,
    SpecialConvention22 = 22,
    SpecialConvention23 = 23,
    SpecialConvention25 = 25,
    SpecialConvention28 = 28,
    SpecialConvention29 = 29,
};

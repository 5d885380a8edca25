#pragma once
// Fixed capacities of the cruise document. They are part of the data model:
// the document file, the scratch record files and the export records are laid
// out with them, so they never grow at run time.
#include <cstddef>

// Species groups; the group text tables carry one more entry, the combined
// "all groups" group at index 200.
inline constexpr std::size_t kGroupCapacity = 200;
inline constexpr std::size_t kGroupTextCapacity = kGroupCapacity + 1;
inline constexpr std::size_t kCombinedGroupIndex = kGroupCapacity;
// Species-code slots of the species-code table.
inline constexpr std::size_t kSpeciesCodeCapacity = 200;
// Built-in stem-profile and volume functions (codes 0 to 247).
inline constexpr std::size_t kFunctionCapacity = 248;
// Page slots of one plot header and pages per plot.
inline constexpr std::size_t kPageListCapacity = 50;
inline constexpr std::size_t kPagesPerPlot = 50;
// Tree rows of the in-memory page (the entry layouts use 20 to 500 of them).
inline constexpr std::size_t kTreeRowCapacity = 500;
inline constexpr std::size_t kDefaultRowsPerPage = 20;
// Products: index 0 is no product, 1 to 4 the merchandised products.
inline constexpr std::size_t kProductCapacity = 11;
inline constexpr std::size_t kMerchProductCount = 4;
inline constexpr std::size_t kTreeProductCodeCount = 5;
// Site-index functional forms, and the expanded site-index functions.
inline constexpr std::size_t kSiteIndexFunctionCapacity = 6;
inline constexpr std::size_t kExpandedSiteIndexFunctionCount = 5;
inline constexpr std::size_t kExpandedSiteIndexCoefficientCount = 5;
// Custom report definitions and the two small lists of the report design.
inline constexpr std::size_t kReportDefinitionCapacity = 100;
inline constexpr std::size_t kCustomReportListCapacity = 2;
// Custom field levels.
inline constexpr std::size_t kCustomTractFieldCapacity = 75;
inline constexpr std::size_t kCustomPlotFieldCapacity = 50;
inline constexpr std::size_t kCustomStratumFieldCapacity = 50;
inline constexpr std::size_t kCustomTreeFieldCapacity = 22;
// Tree categories: two lists of twenty names.
inline constexpr std::size_t kTreeCategoryCapacity = 20;
// Nested plot sizes of a plot header.
inline constexpr std::size_t kNestedSizeCapacity = 8;
// Report groupings A to E: twenty names each.
inline constexpr std::size_t kGroupingNameCapacity = 20;
// Named group runs and species runs.
inline constexpr std::size_t kNamedRunCapacity = 20;
// Rows of the two price tables of a group.
inline constexpr std::size_t kPriceTableRows = 20;
// Coefficient model slots per species code and per group.
inline constexpr std::size_t kModelSlotsPerEntry = 6;
// Local model table: one entry per group, five model types and triples each.
inline constexpr std::size_t kLocalModelEntries = 200;
inline constexpr std::size_t kLocalModelTypeCount = 5;
inline constexpr std::size_t kLocalModelCoefficientCount = 15;
// Exchange map of the batch database export.
inline constexpr std::size_t kExchangeMapEntries = 32;
inline constexpr std::size_t kExchangeMapValueCount = 8;
inline constexpr std::size_t kExchangeMapByteCount = 10;
// Grade table and price unit names.
inline constexpr std::size_t kGradeCapacity = 11;
inline constexpr std::size_t kPriceUnitNameCount = 8;
// Pair lists A and B of the strata block.
inline constexpr std::size_t kPairListCapacity = 21;
// String lists of way-point kinds, sources and visit states.
inline constexpr std::size_t kWaypointNameListCount = 12;
// Folder of the instance files, with its terminating zero.
inline constexpr std::size_t kBaseFolderCapacity = 1024;
// Names of the stratum list: the document file counts them in 16 bits.
inline constexpr std::size_t kStratumListCapacity = 65535;
// Plots and tree pages: the plot index and the page numbers of a plot's page
// list are signed 32-bit values (a negative page number marks a free slot).
inline constexpr std::size_t kPlotCapacity = 0x7FFFFFFF;
inline constexpr std::size_t kTreePageCapacity = 0x7FFFFFFF;
// Split value and count lists.
inline constexpr std::size_t kSplitListCount = 3;
// Tag tables of the document file header.
inline constexpr std::size_t kAcceptedKindTagCount = 5;
inline constexpr std::size_t kVersionTagCount = 8;
inline constexpr std::size_t kAcceptedVariantTagCount = 4;

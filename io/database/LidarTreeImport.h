#pragma once
// The LIDAR tree import: a tree list (species, dbh, height, and optionally a
// product and a stopper height) loaded into an empty named document as a
// complete tally on equal fixed-area plots. Findings go to an error file
// beside the input ("<name>_Errors.txt").
#include <string>

class CQuorvelDoc;

// The error file of an input file: its folder, its name without its last
// extension, "_Errors.txt".
std::string LidarErrorFilePath(const std::string& inputPath);

// The product category 0 to 4 of a tree of the species (by its group's
// enabled product classes and their minimum dbh, inches).
int DefaultProductCategoryForSpecies(const CQuorvelDoc& doc, const std::string& species, double dbhInches);

// The import from a chosen input path: the result codes of the command
// (100 imported; -102, 2 to 6 refused), 7 for a tract land area of 0,
// which would give every plot the size 0, and 8 when a tree page cannot be
// written (the document is put back). The input is read once and kept,
// so the loading pass cannot lose it.
int ImportLidarTreesFromPath(CQuorvelDoc& doc, const std::string& inputPath);

// The command after the view's checks: the document checks (-1 no stored
// file name, -2 plots already there, 7 no land area), the file choice (1
// none chosen) and the import.
int ImportLidarTrees(CQuorvelDoc& doc);

// The messages of the import.
inline constexpr const char* kLidarErrorFileMessage = "Could not open error output file.";
inline constexpr const char* kLidarZeroAreaMessage =
    "The tract land area is 0. Enter the tract's land area before importing LIDAR trees, so that the plots get a size.";

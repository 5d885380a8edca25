#pragma once
// The Terrain Navigator cruise import: a main file and its "_stands.csv",
// "_plots.csv" and "_trees.csv" files beside it, read into the open document
// (stands as strata, plots with their trees). Every file is read once; the
// whole set is checked before the document changes.
#include <string>

class CQuorvelDoc;

inline constexpr const char* kTerrainNavigatorMarker = "{24CB72FB-A683-4216-BEC8-957E4266FBB6}";

// The three companion files of a main file: its name without its last
// extension and "_stands.csv", "_plots.csv", "_trees.csv".
struct TerrainNavigatorFiles {
    std::string main, stands, plots, trees;
};
TerrainNavigatorFiles TerrainNavigatorFileNames(const std::string& mainPath);

// Reads the set of the main file into the document; 1 imported, 0 refused
// (with a message naming the file, the line and the cause in *error and on
// screen). Does not offer Save As.
int ImportTerrainNavigatorFromPath(CQuorvelDoc& doc, const std::string& mainPath, std::string* error = nullptr);

// The command: the checks, the file choice, the import and Save As. The
// integer is not used. 1 imported, 0 refused, cancelled or failed.
int ImportTerrainNavigatorFile(CQuorvelDoc& doc, int unused);

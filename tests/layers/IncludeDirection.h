#pragma once
// The include direction of the source tree, read from the README's layer
// lines: an include may point to its own room or to a room further down its
// line, never up, and never sideways into a room that stands beside it.
#include <filesystem>
#include <string>
#include <vector>

namespace qvlayers {

// One line of rooms, lowest first; rooms that stand beside each other share
// a rank. Rooms of the inner line are named below their folder
// ("document/model").
struct LayerLines {
    std::vector<std::vector<std::string>> top;    // platform, core, document, ...
    std::string innerFolder;                      // "document"
    std::vector<std::vector<std::string>> inner;  // model, {stores, settings}, file, commands
};

// The two lines of the README text: "(a ← b ← c)" for the top folders, then
// "(x ← y, z ← w)" for the rooms of the one folder of the first line that has
// rooms. An empty top line when the text has none.
LayerLines ReadLayerLines(const std::string& readme);

// Every quoted include of a source below root that runs up a line, as
// "path:line: <room> includes <header>".
std::vector<std::string> UpIncludes(const std::filesystem::path& root, const LayerLines& lines);

}  // namespace qvlayers

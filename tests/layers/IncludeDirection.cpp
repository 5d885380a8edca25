#include "tests/layers/IncludeDirection.h"

#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

namespace qvlayers {
namespace {

std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\n") - a + 1);
}

// "a ← b, c ← d" as {{a}, {b, c}, {d}}.
std::vector<std::vector<std::string>> SplitLine(const std::string& text) {
    std::vector<std::vector<std::string>> ranks;
    const std::string arrow = "\xE2\x86\x90";  // ← in UTF-8
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(arrow, from);
        std::vector<std::string> rank;
        std::stringstream names(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        for (std::string name; std::getline(names, name, ',');)
            if (!Trim(name).empty()) rank.push_back(Trim(name));
        ranks.push_back(rank);
        if (at == std::string::npos) break;
        from = at + arrow.size();
    }
    return ranks;
}

struct Rooms {
    std::map<std::string, int> rank;  // room -> rank on its line
    std::string innerFolder;
    std::map<std::string, int> innerRank;
};

// The room a path lies in: the top folder, or for the folder with rooms the
// room below it; nothing for a path outside the lines.
std::optional<std::string> RoomOf(const Rooms& rooms, const std::string& path) {
    const std::size_t slash = path.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string top = path.substr(0, slash);
    if (!rooms.rank.count(top)) return std::nullopt;
    if (top != rooms.innerFolder) return top;
    const std::size_t next = path.find('/', slash + 1);
    if (next == std::string::npos) return top;  // a file of the folder itself
    const std::string room = path.substr(slash + 1, next - slash - 1);
    return rooms.innerRank.count(room) ? top + "/" + room : top;
}

}  // namespace

LayerLines ReadLayerLines(const std::string& readme) {
    LayerLines lines;
    // "(platform ← core ← ...)" and, for the folder with rooms,
    // "inside document/ ... (model ← stores, settings ← ...)".
    const std::string names = R"([a-z/ ,\n]+(?:\s*\xE2\x86\x90\s*[a-z/ ,\n]+)+)";
    std::smatch m;
    if (!std::regex_search(readme, m, std::regex(R"(\()" + names + R"(\))"))) return lines;
    lines.top = SplitLine(m.str().substr(1, m.length() - 2));
    if (std::regex_search(readme, m, std::regex(R"(inside ([a-z]+)/[^()]*\(()" + names + R"()\))"))) {
        lines.innerFolder = m[1].str();
        lines.inner = SplitLine(m[2].str());
    }
    return lines;
}

std::vector<std::string> UpIncludes(const std::filesystem::path& root, const LayerLines& lines) {
    Rooms rooms;
    for (std::size_t r = 0; r < lines.top.size(); ++r)
        for (const std::string& name : lines.top[r]) rooms.rank[name] = static_cast<int>(r);
    rooms.innerFolder = lines.innerFolder;
    for (std::size_t r = 0; r < lines.inner.size(); ++r)
        for (const std::string& name : lines.inner[r]) rooms.innerRank[name] = static_cast<int>(r);

    const auto compare = [&](const std::string& from, const std::string& to) -> bool {  // true: runs up
        const std::string fromTop = from.substr(0, from.find('/'));
        const std::string toTop = to.substr(0, to.find('/'));
        if (rooms.rank.at(toTop) != rooms.rank.at(fromTop)) return rooms.rank.at(toTop) > rooms.rank.at(fromTop);
        if (fromTop != toTop) return true;  // beside each other on the top line
        if (from == to || from == fromTop || to == toTop) return false;
        const int a = rooms.innerRank.at(from.substr(fromTop.size() + 1));
        const int b = rooms.innerRank.at(to.substr(toTop.size() + 1));
        return b >= a;  // up, or sideways into a room beside it
    };

    std::vector<std::string> found;
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const auto& rank : lines.top) {
        for (const std::string& folder : rank) {
            const std::filesystem::path dir = root / folder;
            if (!std::filesystem::is_directory(dir)) continue;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
                const std::string ext = entry.path().extension().string();
                if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".c")) continue;
                const std::string path = entry.path().lexically_relative(root).generic_string();
                const std::optional<std::string> from = RoomOf(rooms, path);
                if (!from) continue;
                std::ifstream in(entry.path());
                int number = 0;
                for (std::string text; std::getline(in, text);) {
                    ++number;
                    std::smatch m;
                    if (!std::regex_search(text, m, include)) continue;
                    const std::optional<std::string> to = RoomOf(rooms, m[1].str());
                    if (to && compare(*from, *to))
                        found.push_back(path + ":" + std::to_string(number) + ": " + *from + " includes " + m[1].str());
                }
            }
        }
    }
    return found;
}

}  // namespace qvlayers

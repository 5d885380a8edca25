#include "QuorvelExport/Names.h"

namespace qx {

std::vector<std::string> SplitItems(const std::string& list) {
    std::vector<std::string> items;
    std::string item;
    for (char c : list) {
        if (c == '\t') {
            items.push_back(item);
            item.clear();
        } else {
            item.push_back(c);
        }
    }
    if (!item.empty()) items.push_back(item);
    return items;
}

int JoinGradeNameList(NameTables& t, const std::string* strings) {
    t.GradeListBuffer.clear();
    for (int i = 0; i <= 10; ++i) t.GradeListBuffer += strings[i] + '\t';
    return 11;
}

void SplitGradeNameList(const NameTables& t, const std::string* defaults, std::string* destination) {
    const std::vector<std::string> items = SplitItems(t.GradeListBuffer);
    for (std::size_t i = 0; i < 10; ++i)
        destination[i] = i < items.size() && !items[i].empty() ? items[i] : defaults[i];
}

int SplitTabList(NameTables& t) {
    t.GroupingNames = SplitItems(t.GroupingNameText);
    return static_cast<int>(t.GroupingNames.size());
}

void MergeGroupProductNames(const NameTables& t, const std::string* defaultNames, std::string* destination) {
    for (int i = 1; i <= 4; ++i)
        destination[i] = t.GroupProductNameOverrides[i - 1].empty() ? defaultNames[i] : t.GroupProductNameOverrides[i - 1];
}

void MergeGroupProductCodes(const std::string& defaultList, const std::string& groupList, std::string* destination) {
    const std::vector<std::string> defaults = SplitItems(defaultList), own = SplitItems(groupList);
    for (std::size_t i = 1; i <= 4; ++i) {
        const std::string fallback = i < defaults.size() ? defaults[i] : std::string();
        destination[i] = i < own.size() && !own[i].empty() ? own[i] : fallback;
    }
}

void BuildGroupProductNames(NameTables& t, const std::string* defaultNames, const std::string* defaultCodes,
                            const std::function<std::string(int, int)>& overrides,
                            const std::function<std::string(int)>& codeList) {
    JoinGradeNameList(t, defaultCodes);
    t.DefaultProductCodeList = t.GradeListBuffer;
    JoinGradeNameList(t, defaultNames);
    t.DefaultProductNameList = t.GradeListBuffer;
    t.GroupProductNames.clear();
    t.GroupProductNames.resize(201);
    for (int g = 0; g < 200; ++g) {
        for (int i = 0; i < 4; ++i) t.GroupProductNameOverrides[i] = overrides(g, i);
        MergeGroupProductNames(t, defaultNames, t.ScratchNames);
        t.GradeListBuffer = codeList(g);
        MergeGroupProductCodes(t.DefaultProductCodeList, t.GradeListBuffer, t.ScratchCodes);
        for (int i = 0; i < 4; ++i) {
            t.DefaultProductNames.Names[i] = t.ScratchNames[i + 1];
            t.DefaultProductNames.Codes[i] = t.ScratchCodes[i + 1];
        }
        t.GroupProductNames[static_cast<std::size_t>(g)] = t.DefaultProductNames;
    }
    MergeGroupProductCodes(t.DefaultProductNameList, t.DefaultProductNameList, t.ScratchNames);
    MergeGroupProductCodes(t.DefaultProductCodeList, t.DefaultProductCodeList, t.ScratchCodes);
    for (int i = 0; i < 4; ++i) {
        t.DefaultProductNames.Names[i] = t.ScratchNames[i + 1];
        t.DefaultProductNames.Codes[i] = t.ScratchCodes[i + 1];
    }
    t.GroupProductNames[200] = t.DefaultProductNames;
}

}  // namespace qx

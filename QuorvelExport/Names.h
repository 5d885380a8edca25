#pragma once
// The names the report workbook labels its rows with: TAB-separated lists of
// grade names and product codes, the product names and codes of each species
// group, the grouping names, and the stand records of the stand list.
#include <functional>
#include <string>
#include <vector>

namespace qx {

// Each item of a TAB-separated list is followed by one TAB; an item may be empty.
struct ProductNamesCodes {
    std::string Names[4];  // product classes 1 to 4
    std::string Codes[4];
};

struct StandRecord {
    std::string TractName, StandName, Location, Cruisers, CruiseDate;
    double PlotSize = 0.0;
    double Area = 0.0;
    int SampleUnitCount = 0;
    void Clear() { *this = StandRecord{}; }
};

struct NameTables {
    std::string GradeListBuffer;
    std::string ScratchNames[40], ScratchCodes[40];
    std::string GroupProductNameOverrides[4];
    std::string DefaultProductNameList, DefaultProductCodeList;
    std::string GroupingNameText;
    std::vector<std::string> GroupingNames;
    ProductNamesCodes DefaultProductNames;
    std::vector<ProductNamesCodes> GroupProductNames;
};

// The items of a TAB-separated list (a last item without its TAB included).
std::vector<std::string> SplitItems(const std::string& list);

// GradeListBuffer = the eleven strings, each followed by a TAB; returns 11.
int JoinGradeNameList(NameTables& t, const std::string* strings);
// Items 0-9 of GradeListBuffer into destination; an empty or missing item takes the default.
void SplitGradeNameList(const NameTables& t, const std::string* defaults, std::string* destination);
// GroupingNames from GroupingNameText; the number of names.
int SplitTabList(NameTables& t);
// destination[1..4] = the group's overrides, or the default names where an override is empty.
void MergeGroupProductNames(const NameTables& t, const std::string* defaultNames, std::string* destination);
// destination[1..4] = item i of the group list, or of the default list where the group's is empty.
void MergeGroupProductCodes(const std::string& defaultList, const std::string& groupList, std::string* destination);

// The per-group product names and codes of the run start: defaultNames and
// defaultCodes are the eleven default texts, overrides(g, i) the name of
// class i + 1 of group g, codeList(g) the group's TAB-separated code list.
void BuildGroupProductNames(NameTables& t, const std::string* defaultNames, const std::string* defaultCodes,
                            const std::function<std::string(int group, int index)>& overrides,
                            const std::function<std::string(int group)>& codeList);

}  // namespace qx

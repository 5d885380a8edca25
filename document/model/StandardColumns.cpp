#include "document/model/StandardColumns.h"

#include "document/model/QuorvelDoc.h"

StandardColumnSet StandardColumnSettings(CQuorvelDoc& doc, int formKind) {
    const std::size_t v = formKind == 1 ? 4 : 0;
    const std::size_t b = formKind == 1 ? 5 : 0;
    return StandardColumnSet{formKind == 1 ? doc.StumpColumnNames : doc.StandardColumnNames,
                             doc.ColumnSettingValues[v],
                             doc.ColumnSettingValues[v + 1],
                             doc.ColumnSettingValues[v + 2],
                             doc.ColumnSettingValues[v + 3],
                             doc.ColumnSettingBytes[b],
                             doc.ColumnSettingBytes[b + 1],
                             doc.ColumnSettingBytes[b + 2],
                             doc.ColumnSettingBytes[b + 3],
                             doc.ColumnSettingBytes[b + 4]};
}

namespace {

// SHt's metric maximum is the English 99.99 ft in decimetres (304.8 dm),
// not a tenth of it; likewise the stump height's 9.9 ft.
constexpr FactoryColumn kStandard[kStandardColumnSlots] = {
    {"SpC", "SpCd", "", 0, 0, 5, 5, 999, 999, 999, 999, 1, 10, true, true, 0},
    {"Num", "no", "", 0, 0, 3, 3, 999, 999, 999, 999, 1, 1, false, true, 0},
    {"Dbh", "dbh", "in/cm", 1, 1, 4, 5, 99.9, 999.9, 99.9, 253.9, 0, 3, false, true, 1},
    {"Hm", "hm", "ft/dm", 0, 0, 3, 3, 999, 999, 275, 830, 0, 5, false, true, 2},
    {"Hs", "hs", "ft/dm", 0, 0, 3, 3, 999, 999, 275, 830, 0, 5, false, true, 2},
    {"Hp", "hp", "ft/dm", 0, 0, 3, 3, 999, 999, 275, 830, 0, 5, false, true, 2},
    {"Tm", "tm", "in/cm", 0, 0, 2, 3, 99, 999, 99, 99, 0, 1, false, true, 1},
    {"FC", "fc", "", 0, 0, 2, 2, 99, 99, 98, 98, 0, 1, false, true, 0},
    {"Tree Product", "prd", "", 0, 0, 3, 3, 4, 4, 9, 9, 0, 9, true, true, 0},
    {"Age", "age", "yr", 0, 0, 3, 3, 999, 999, 999, 999, 0, 1, false, true, 0},
    {"Ht", "ht", "ft/dm", 0, 0, 3, 3, 999, 999, 275, 830, 0, 1, false, true, 2},
    {"RdG", "radg", "in/cm", 2, 1, 5, 5, 99.99, 99.99, 29.99, 76.2, 0, 3, false, true, 1},
    {"SgB", "sbt", "in/cm", 2, 1, 4, 4, 9.99, 9.99, 9.99, 25.4, 0, 3, false, true, 1},
    {"Rp", "r", "", 0, 0, 1, 1, 1, 1, 1, 1, 0, 1, true, true, 0},
    {"Op", "o", "", 0, 0, 1, 1, 1, 1, 1, 1, 0, 1, true, true, 0},
    {"Po", "p", "", 0, 0, 1, 1, 1, 1, 1, 1, 0, 1, true, true, 0},
    {"TCatA", "TCAnn", "", 0, 0, 5, 5, 99999, 99999, 99999, 99999, 0, 9, true, true, 0},
    {"Def", "df", "", 0, 0, 2, 2, 99, 99, 99, 99, 0, 1, false, true, 0},
    {"TCatB", "TCBnn", "", 0, 0, 5, 5, 99999, 99999, 99999, 99999, 0, 9, true, true, 0},
    {"SHt", "SHt", "ft/dm", 2, 2, 4, 4, 99.99, 99.99, 99.99, 304.77, 0, 3, false, true, 2},
};

constexpr FactoryColumn kStump[kStumpColumnSlots] = {
    {"SpC", "SpCd", "", 0, 0, 5, 5, 999, 999, 999, 999, 1, 10, true, true, 0},
    {"Num", "no", "", 0, 0, 3, 3, 999, 999, 999, 999, 1, 1, false, true, 0},
    {"Sdm", "sdm", "in/cm", 1, 1, 4, 5, 99.9, 999.9, 99.9, 253.9, 0, 3, false, true, 1},
    {"Sht", "sht", "ft/dm", 1, 1, 3, 3, 9.9, 9.9, 9.9, 30.2, 0, 3, false, true, 2},
    {"TreeProduct", "prd", "", 0, 0, 3, 3, 9, 9, 9, 9, 0, 9, true, true, 0},
    {"Dbh", "dbh", "in/cm", 1, 1, 4, 5, 99.9, 999.9, 99.9, 253.9, 0, 3, false, true, 1},
    {"Hm", "hm", "ft/dm", 0, 0, 3, 3, 999, 999, 275, 830, 0, 5, false, true, 2},
    {"FC", "fc", "", 0, 0, 2, 2, 99, 99, 98, 98, 0, 1, false, true, 0},
    {"Age", "age", "yr", 0, 0, 3, 3, 999, 999, 999, 999, 0, 1, false, false, 0},
    {"Ht", "ht", "ft/dm", 0, 0, 3, 3, 999, 999, 275, 830, 0, 1, false, true, 2},
    {"RdG", "radg", "in/cm", 2, 1, 5, 5, 99.99, 99.99, 29.99, 76.2, 0, 3, false, true, 1},
    {"SgB", "sbt", "in/cm", 2, 1, 4, 4, 9.99, 9.99, 9.99, 25.4, 0, 3, false, true, 1},
    {"TCatA", "TCAnn", "", 0, 0, 5, 5, 99999, 99999, 99999, 99999, 0, 9, true, true, 0},
    {"TCatB", "TCBnn", "", 0, 0, 5, 5, 99999, 99999, 99999, 99999, 0, 9, true, true, 0},
    {"AutoOnPlot", "a", "", 0, 0, 1, 1, 1, 1, 1, 1, 0, 1, true, true, 0},
};

}  // namespace

const FactoryColumn* FactoryColumns(int formKind, int* count) {
    if (formKind == 1) {
        *count = kStumpColumnSlots;
        return kStump;
    }
    *count = kStandardColumnSlots;
    return kStandard;
}

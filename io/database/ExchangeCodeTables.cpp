#include "io/database/ExchangeCodeTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/ProgramGlobals.h"
#include "core/TextFields.h"
#include "core/UnitConversion.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/StumpagePrices.h"
#include "io/database/ExchangeCsv.h"
#include "io/writers/WriterHelpers.h"
#include "platform/NumericLocale.h"

namespace {

std::string OneDecimal(double value) {
    CNumericLocaleScope numbers;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

bool Store(ExchangeOutput& out, ExchangeTable table, const std::vector<SqlValue>& row) {
    if (!out.database || out.database->Insert(ExchangeColumns(table), row)) return true;
    out.error = out.database->Error();
    return false;
}

// The first count TAB-separated fields without blanks; an empty one takes its default.
std::vector<std::string> Fields(const std::string& text, std::size_t count, const std::string* defaults) {
    std::vector<std::string> fields;
    SplitTabbedText(text, fields);
    fields.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        fields[i] = qvwrite::WithoutBlanks(qvwrite::OneLine(fields[i]));
        if (fields[i].empty()) fields[i] = qvwrite::WithoutBlanks(qvwrite::OneLine(defaults[i]));
    }
    return fields;
}

// A grouping size the names can hold.
int GroupingSize(std::int16_t stored) {
    return std::clamp<int>(stored, 0, static_cast<int>(kGroupingNameCapacity));
}

// The group's stored index when it lies within the grouping, else its last entry.
int GroupingIndex(std::int16_t stored, int size) { return stored >= 0 && stored < size ? stored : size - 1; }

const char* const kFixedProductCodes[4] = {"CL", "SM", "RP", "OP"};
const char* const kFixedProductNames[4] = {"Cull", "Submerchantable", "Reproduction", "Offplot"};
const char* const kFixedGrades[4] = {"SW", "PW", "CULL", "TIP"};

bool WriteSpecies(const CQuorvelDoc& doc, ExchangeOutput& out) {
    for (std::size_t i = 0; i < kSpeciesCodeCapacity; ++i) {
        const int group = doc.SpeciesGroup[i] > 199 ? 0 : doc.SpeciesGroup[i];
        const int index = static_cast<int>(i);
        WriteMetaLine(out, CsvLine({std::to_string(index), doc.SpeciesCodes[i], doc.SpeciesLongNames[i],
                                    std::to_string(group)}));
        if (!Store(out, ExchangeTable::Species,
                   {SqlValue::Int(index), SqlValue::Str(doc.SpeciesCodes[i]), SqlValue::Str(doc.SpeciesLongNames[i]),
                    SqlValue::Int(group)}))
            return false;
    }
    WriteMetaLine(out, "END_TABLE,SPECIES");
    return true;
}

bool WriteGroups(const CQuorvelDoc& doc, ExchangeOutput& out, bool productGradeRows) {
    WriteMetaLine(out, "BEGIN_TABLE,GROUPS");
    WriteMetaLine(out, ExchangeColumns(ExchangeTable::Groups).CsvHeader());
    const int sizes[3] = {GroupingSize(doc.ComputeOptionWords[0]), GroupingSize(doc.ComputeOptionWords[1]),
                          GroupingSize(doc.ComputeOptionWords[2])};
    const bool metric = MeasurementSystem == 1;
    for (std::size_t g = 0; g < kGroupCapacity; ++g) {
        const int group = static_cast<int>(g);
        const std::string& name = doc.GroupNames[g];

        std::vector<std::string> codes = Fields(doc.GroupTexts5[g], 5, doc.ProductCodes.data());
        std::string names[9];
        FillFieldTextsWithDefaults(5, doc.ProductNames.data(), doc.GroupTexts1[g], doc.GroupTexts2[g],
                                   doc.GroupTexts3[g], doc.GroupTexts4[g], names, 1);
        for (int k = 0; k < 4; ++k) {
            codes.push_back(kFixedProductCodes[k]);
            names[5 + k] = kFixedProductNames[k];
        }
        if (productGradeRows)
            for (int k = 0; k < 9; ++k)
                if (!Store(out, ExchangeTable::ProductList,
                           {SqlValue::Int(group), SqlValue::Str(name), SqlValue::Int(k), SqlValue::Str(codes[k]),
                            SqlValue::Str(names[k])}))
                    return false;
        std::string productList;
        for (int k = 0; k < 8; ++k) productList += codes[k] + "^";

        const std::vector<std::string> gradeCodes = Fields(doc.GroupTexts7[g], 10, doc.GradeCodes.data());
        const std::vector<std::string> gradeNames = Fields(doc.GroupTexts6[g], 10, doc.GradeNames.data());
        std::string gradeList;
        for (const char* fixed : kFixedGrades) gradeList += std::string(fixed) + "^";
        for (const std::string& code : gradeCodes) gradeList += code + "^";
        if (productGradeRows) {
            for (int k = 0; k < 4; ++k)
                if (!Store(out, ExchangeTable::GradeList,
                           {SqlValue::Int(group), SqlValue::Str(name), SqlValue::Int(k), SqlValue::Str(kFixedGrades[k]),
                            SqlValue::Str(kFixedGrades[k])}))
                    return false;
            for (std::size_t k = 0; k < 10; ++k)
                if (!Store(out, ExchangeTable::GradeList,
                           {SqlValue::Int(group), SqlValue::Str(name), SqlValue::Int(static_cast<int>(k) + 4),
                            SqlValue::Str(gradeCodes[k]), SqlValue::Str(gradeNames[k])}))
                    return false;
        }

        const int groupings[3] = {GroupingIndex(doc.GroupingOfGroupA[g], sizes[0]),
                                  GroupingIndex(doc.GroupingOfGroupB[g], sizes[1]),
                                  GroupingIndex(doc.GroupingOfGroupC[g], sizes[2])};
        const float limits[4] = {doc.PulpwoodThresholdDbh[g], doc.CsOrTieThresholdDbh[g], doc.PeelerThresholdDbh[g],
                                 doc.SawlogThresholdDbh[g]};
        const int switches[4] = {doc.CalculatePulpwood[g], doc.CalculateCsOrTie[g], doc.CalculatePeeler[g],
                                 doc.CalculateSawlog[g]};
        double shown[4];
        for (int k = 0; k < 4; ++k)
            shown[k] = metric ? ConvertUnits(limits[k], -1, UnitInchCentimetre, ToMetric) : limits[k];

        std::vector<std::string> line = {std::to_string(group), name};
        std::vector<SqlValue> row = {SqlValue::Int(group), SqlValue::Str(name)};
        for (int k = 0; k < 3; ++k) {
            line.push_back(std::to_string(groupings[k]));
            row.push_back(SqlValue::Int(groupings[k]));
        }
        for (int k = 0; k < 4; ++k) {
            line.push_back(OneDecimal(shown[k]));
            row.push_back(SqlValue::Double(std::round(shown[k] * 10.0) / 10.0));
        }
        for (int k = 0; k < 4; ++k) {
            line.push_back(std::to_string(switches[k]));
            row.push_back(SqlValue::Int(switches[k]));
        }
        line.push_back(productList);
        line.push_back(gradeList);
        row.push_back(SqlValue::Str(productList));
        row.push_back(SqlValue::Str(gradeList));
        WriteMetaLine(out, CsvLine(line));
        if (!Store(out, ExchangeTable::Groups, row)) return false;
    }
    WriteMetaLine(out, "END_TABLE,GROUPS");

    const std::array<std::string, kGroupingNameCapacity>* lists[3] = {&doc.GroupingNamesA, &doc.GroupingNamesB,
                                                                      &doc.GroupingNamesC};
    const char* const blocks[3] = {"GROUPS_A", "GROUPS_B", "GROUPS_C"};
    const ExchangeTable tables[3] = {ExchangeTable::GroupsA, ExchangeTable::GroupsB, ExchangeTable::GroupsC};
    for (int k = 0; k < 3; ++k) {
        WriteMetaLine(out, std::string("BEGIN_TABLE,") + blocks[k]);
        WriteMetaLine(out, ExchangeColumns(tables[k]).CsvHeader());
        for (int i = 0; i < sizes[k]; ++i) {
            const std::string& entry = (*lists[k])[static_cast<std::size_t>(i)];
            WriteMetaLine(out, CsvLine({std::to_string(i), entry}));
            if (!Store(out, tables[k], {SqlValue::Int(i), SqlValue::Str(entry)})) return false;
        }
        WriteMetaLine(out, std::string("END_TABLE,") + blocks[k]);
    }
    return true;
}

}  // namespace

bool WriteExchangeCodeTables(const CQuorvelDoc& doc, ExchangeOutput& out, bool productGradeRows) {
    if (!WriteSpecies(doc, out) || !WriteGroups(doc, out, productGradeRows)) return false;

    // The grouping-names text holds four names; a shorter one is padded with
    // empty names so the row keeps its four fields.
    std::vector<std::string> names;
    SplitTabbedText(doc.AllGroupsText, names);
    names.resize(std::max<std::size_t>(names.size(), 4));
    WriteMetaLine(out, "BEGIN_TABLE,GROUPING_NAMES");
    WriteMetaLine(out, ExchangeColumns(ExchangeTable::GroupingNames).CsvHeader());
    WriteMetaLine(out, CsvLine({names[0], names[1], names[2], names[3]}));
    if (!Store(out, ExchangeTable::GroupingNames,
               {SqlValue::Str(names[0]), SqlValue::Str(names[1]), SqlValue::Str(names[2]), SqlValue::Str(names[3])}))
        return false;
    WriteMetaLine(out, "END_TABLE,GROUPING_NAMES");

    WriteMetaLine(out, "BEGIN_TABLE,TREE_CATS");
    WriteMetaLine(out, ExchangeColumns(ExchangeTable::TreeCats).CsvHeader());
    for (std::size_t i = 0; i < kTreeCategoryCapacity; ++i) {
        const int index = static_cast<int>(i);
        WriteMetaLine(out, CsvLine({std::to_string(index), doc.TreeCategoryANames[i], doc.TreeCategoryBNames[i]}));
        if (!Store(out, ExchangeTable::TreeCats,
                   {SqlValue::Int(index), SqlValue::Str(doc.TreeCategoryANames[i]),
                    SqlValue::Str(doc.TreeCategoryBNames[i])}))
            return false;
    }
    WriteMetaLine(out, "END_TABLE,TREE_CATS");
    return true;
}

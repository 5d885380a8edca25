#include "io/database/DataModelDescription.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/TextFields.h"
#include "platform/NumericLocale.h"

namespace {

struct Field {
    const char* name;
    const char* type;
    int maxLength;
    int precision;
    const char* allowNull;
    const char* defaultValue;
    const char* domain;
    const char* layerType = nullptr;  // null: the layer's own
    const char* table = nullptr;      // null: the layer's own
};

struct Code {
    const char* code;
    const char* label;
};

class Description {
public:
    explicit Description(ExchangeOutput& out)
        : out_(out), model_(ExchangeColumns(ExchangeTable::DataModel)), domain_(ExchangeColumns(ExchangeTable::Domain)) {}

    bool Row(const char* layer, const char* layerType, const std::string& name, const char* type, int maxLength,
             int precision, const char* allowNull, const std::string& defaultValue, const std::string& domain,
             const std::string& table, const char* readOnly = "No", const char* required = "No") {
        const std::string alias = name == "COUNT" ? "NUM" : name;
        return Store(model_, {SqlValue::Str(layer), SqlValue::Str(layerType), SqlValue::Str(name), SqlValue::Str(alias),
                              SqlValue::Str(type), SqlValue::Int(maxLength), SqlValue::Int(precision),
                              SqlValue::Str(allowNull), SqlValue::Str(defaultValue), SqlValue::Str(domain),
                              SqlValue::Str(table), SqlValue::Str(""), SqlValue::Str(readOnly), SqlValue::Str("No"),
                              SqlValue::Str(required)});
    }
    bool Fields(const char* layer, const char* layerType, const char* table, const std::vector<Field>& fields) {
        for (const Field& f : fields)
            if (!Row(layer, f.layerType ? f.layerType : layerType, f.name, f.type, f.maxLength, f.precision,
                     f.allowNull, f.defaultValue, f.domain, f.table ? f.table : table))
                return false;
        return true;
    }
    bool Domain(const std::string& name, const char* fieldType, const char* kind, const std::string& code, int index,
                const std::string& description, double min, double max, const char* lookup = "",
                const char* charSet = "") {
        return Store(domain_, {SqlValue::Str(name), SqlValue::Str(fieldType), SqlValue::Str(kind), SqlValue::Str(code),
                               SqlValue::Int(index), SqlValue::Str(description), SqlValue::Double(min),
                               SqlValue::Double(max), SqlValue::Str(lookup), SqlValue::Str(""), SqlValue::Str(charSet)});
    }
    bool Range(const char* name, const char* fieldType, double min, double max) {
        return Domain(name, fieldType, "Range", "", 0, "", min, max);
    }
    bool Format(const char* name, const char* pattern) { return Domain(name, "Text", "Format", pattern, 0, pattern, 0, 0); }
    bool Lookup(const char* name, const char* fieldType, const char* table) {
        return Domain(name, fieldType, "Lookup", "", 0, "", 0, 99, table, "A-z,0-9,-_");
    }
    bool Coded(const char* name, const std::vector<Code>& codes) {
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (!Domain(name, "INT", "Coded", codes[i].code, static_cast<int>(i), codes[i].label, 0, 0)) return false;
        return true;
    }

private:
    bool Store(const ExchangeColumnList& table, const std::vector<SqlValue>& row) {
        if (!out_.database) return true;
        if (out_.database->Insert(table, row)) return true;
        out_.error = out_.database->Error();
        return false;
    }
    ExchangeOutput& out_;
    const ExchangeColumnList& model_;
    const ExchangeColumnList& domain_;
};

const char* const kDomainKinds[8] = {"Text", "Text", "Coded", "Coded", "LatLng", "Dialog", "DateTime", "BarCode"};

// The rows of one level's defined custom fields.
bool CustomFields(Description& d, const CQuorvelDoc& doc, int level, const char* layer, const char* layerType,
                  const char* table) {
    const std::vector<ExchangeFieldDefinition> fields = CustomFieldDefinitions(doc, level);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const ExchangeFieldDefinition& f = fields[i];
        if (f.defined == 0) continue;
        const std::string name = CustomColumnName(static_cast<int>(i) + 1, f.label);
        const char* readOnly = (f.infoFlags & 1u) ? "Yes" : "No";
        const char* required = (f.infoFlags & 2u) ? "Yes" : "No";
        if (f.type == 0) {
            CNumericLocaleScope numbers;
            char value[64];
            std::snprintf(value, sizeof value, "%.*f", f.precision, f.doubleDefault);
            if (!d.Row(layer, layerType, name, f.precision == 0 ? "INT" : "DOUBLE", 0, f.precision, "No", value, name,
                       table, readOnly, required) ||
                !d.Domain(name, "DOUBLE", "Range", "", 0, "", f.minimum, f.maximum))
                return false;
            continue;
        }
        const char* kind = f.type >= 0 && f.type < 8 ? kDomainKinds[f.type] : "Text";
        const std::string defaultValue = f.comboIndex == 255 ? std::string() : f.stringDefault;
        if (!d.Row(layer, layerType, name, "TEXT", f.charLength, 0, "No", defaultValue, name, table, readOnly, required))
            return false;
        if (std::string(kind) != "Coded") {
            if (!d.Domain(name, "TEXT", kind, "", 0, "", 0, 0)) return false;
            continue;
        }
        std::vector<std::string> items;
        SplitTextAtChar('\t', f.comboData, items, 0);
        for (std::size_t k = 0; k < items.size(); ++k)
            if (!d.Domain(name, "TEXT", "Coded", items[k], static_cast<int>(k), "", 0, 0)) return false;
    }
    return true;
}

// Names of the special conventions 1 to 26, as the domain describes them.
std::vector<Code> SpecialConventions() {
    static const char* const kNames[27] = {"None",
                                           "Convention 1",  "Convention 2",  "Convention 3",  "Convention 4",
                                           "Convention 5",  "Convention 6",  "Convention 7",  "Convention 8",
                                           "Convention 9",  "Convention 10", "Convention 11", "Convention 12",
                                           "Convention 13", "Convention 14", "Convention 15", "Convention 16",
                                           "Convention 17", "Convention 18", "Convention 19", "Convention 20",
                                           "Convention 21", "Convention 22", "Convention 23", "Convention 24",
                                           "Convention 25", "Convention 26"};
    static const char* const kCodes[27] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                           "9",  "10", "11", "12", "13", "14", "15", "16", "17",
                                           "18", "19", "20", "21", "22", "23", "24", "25", "26"};
    std::vector<Code> codes;
    for (int i = 0; i < 27; ++i) codes.push_back({kCodes[i], kNames[i]});
    return codes;
}

}  // namespace

bool WriteDataModelDescription(const CQuorvelDoc& doc, ExchangeOutput& out) {
    Description d(out);
    // Batch 1: Meta and Tract, the tract domains.
    const std::vector<Field> stands = {
        {"FILENO", "INT", 0, 0, "No", "", "POSITIVE_INT", nullptr, "Meta"},
        {"TEMPLATEID", "TEXT", 20, 0, "Yes", "", "", nullptr, "Meta"},
        {"TEMPLATEPATH", "TEXT", 255, 0, "Yes", "", "", nullptr, "Meta"},
        {"DOCPATH", "TEXT", 255, 0, "Yes", "", "", nullptr, "Meta"},
        {"FILENO", "INT", 0, 0, "No", "", "POSITIVE_INT"},
        {"TRACT", "TEXT", 128, 0, "No", "", ""},
        {"LOCATION", "TEXT", 80, 0, "No", "", ""},
        {"OWNER", "TEXT", 80, 0, "No", "", ""},
        {"CRUISER", "TEXT", 80, 0, "No", "", ""},
        {"OTHERINFO", "TEXT", 80, 0, "No", "", "DateFormat"},
        {"CRUISEDATE", "TEXT", 10, 0, "No", "", "CruiseDate"},
        {"CRUISETYPE", "INT", 0, 0, "No", "0", "CruiseType"},
        {"LANDAREA", "DOUBLE", 0, 0, "No", "1", ""},
        {"CASESENPIDS", "INT", 0, 0, "No", "0", "CharacterCase"},
        {"CASESENSIDS", "INT", 0, 0, "No", "0", "CharacterCase"},
        {"MEASURESYS", "TEXT", 8, 0, "No", "ENGLISH", "MeasureSys"},
        {"MEASURETYPE", "INT", 0, 0, "No", "0", "MeasureType"},
        {"RECTYPE", "INT", 0, 0, "No", "0", "TractRecType"},
    };
    if (!d.Fields("Stands", "Polygon", "Tract", stands) || !d.Range("POSITIVE_INT", "INT", 0, 1000000000) ||
        !d.Format("DateFormat", "MM/DD/YYYY") ||
        !d.Coded("CruiseType", {{"0", "Plot"}, {"1", "Point"}, {"2", "DoublePoint"}, {"3", "Trespass"}}) ||
        !d.Coded("CharacterCase", {{"0", "Lower"}, {"1", "Upper"}, {"3", "Any"}}) ||
        !d.Coded("MeasureType", {{"0", "Original"}, {"1", "Remeasure"}, {"2", "Audit"}}) ||
        !d.Coded("TractRecType", {{"0", "Original"}, {"1", "SecondMeas"}}))
        return false;
    // Batch 2: the tract custom fields.
    if (!CustomFields(d, doc, 0, "Stands", "Polygon", "Tract_Cust")) return false;

    // Batch 3: Plots and the plot domains.
    const std::vector<Field> plots = {
        {"FILENO", "INT", 0, 0, "No", "", "POSITIVE_INT"},      {"PLOTNO", "INT", 0, 0, "No", "", "POSITIVE_INT"},
        {"PLOTID", "TEXT", 20, 0, "Yes", "", "CHARSET_AN"},     {"STRATUMID", "TEXT", 20, 0, "Yes", "", "CHARSET_AN"},
        {"CRUISER", "TEXT", 20, 0, "Yes", "", "CHARSET_AN"},    {"LATITUDE", "DOUBLE", 0, 0, "Yes", "0", "LATITUDE"},
        {"LONGITUDE", "DOUBLE", 0, 0, "Yes", "0", "LONGITUDE"}, {"ELEVATION", "DOUBLE", 0, 0, "Yes", "0", "POSITIVE_SIZE"},
        {"STPLOTSZ", "DOUBLE", 8, 0, "No", "0.20", "PLOT_SIZE"}, {"STPLOTTYPE", "INT", 0, 0, "No", "0", "PLOT_TYPE"},
        {"PWPLOTSZ", "DOUBLE", 8, 0, "No", "0.20", "PLOT_SIZE"}, {"PWPLOTTYPE", "INT", 0, 0, "No", "0", "PLOT_TYPE"},
        {"SMPLOTSZ", "DOUBLE", 8, 0, "No", "0.05", "PLOT_SIZE"}, {"RPPLOTSZ", "DOUBLE", 8, 0, "No", "0.01", "PLOT_SIZE"},
        {"DELETED", "INT", 0, 0, "No", "0", "NOYES"},           {"ACTIVE", "INT", 0, 0, "No", "1", "NOYES"},
        {"VISITED", "INT", 0, 0, "No", "0", "NOYES"},           {"RECTYPE", "INT", 0, 0, "No", "0", "RECTYPE"},
        {"SCONV", "INT", 0, 0, "No", "0", "SpecialConvention"}, {"FCOPT", "INT", 0, 0, "No", "0", "FormClassDef"},
        {"ICYRS", "INT", 0, 0, "No", "0", "IncCoreYears"},      {"DPREC", "INT", 0, 0, "No", "0", "DbhPrecision"},
        {"HTBASE", "INT", 0, 0, "No", "0", "HeightBase"},       {"HM2HT", "INT", 0, 0, "No", "0", "HT=HM"},
    };
    if (!d.Fields("Plots", "Point", "Plots", plots) || !d.Format("CHARSET_AN", "A-z,0-9,-,_") ||
        !d.Range("LATITUDE", "DOUBLE", -90, 90) || !d.Range("LONGITUDE", "DOUBLE", -180, 180) ||
        !d.Range("POSITIVE_SIZE", "DOUBLE", 0, 1000000000000.0) ||
        !d.Range("PLOT_SIZE", "DOUBLE", 0.00000001, 1000000000000.0) ||
        !d.Coded("PLOT_TYPE", {{"0", "Plot"}, {"1", "Point"}, {"2", "Volume"}, {"3", "Count"}}) ||
        !d.Coded("NoYes", {{"0", "No"}, {"1", "Yes"}}) ||
        !d.Coded("RECTYPE", {{"0", "Original"}, {"1", "Remeasure"}, {"2", "New"}}) ||
        !d.Coded("SpecialConvention", SpecialConventions()) ||
        !d.Coded("FormClassDef", {{"0", "OutsideBark"}, {"1", "InsideBark"}}) ||
        !d.Range("IncCoreYears", "INT", 1, 250) ||
        !d.Coded("DbhPrecision", {{"0", "0.1"}, {"1", "1.0"}, {"2", "2.0"}}) ||
        !d.Coded("HeightBase", {{"0", "AboveGround"}, {"1", "AboveStump"}}) ||
        !d.Coded("HT=HM", {{"0", "Do Not Set HT = HM when MT = 0 and Age != 0"},
                           {"1", "Set HT = HM when MT = 0 and Age != 0"}}))
        return false;
    // Batch 4: the plot custom fields.
    if (!CustomFields(d, doc, 1, "Plots", "Point", "Plot_Cust")) return false;

    // Batch 5: Trees, the grade columns and the tree domains.
    const char* L = "Lookup";
    const std::vector<Field> trees = {
        {"FILENO", "INT", 0, 0, "No", "", "POSITIVE_INT"}, {"PLOTNO", "INT", 0, 0, "No", "", "POSITIVE_INT"},
        {"TREENO", "INT", 0, 0, "No", "", "POSITIVE_INT"}, {"SPC", "TEXT", 5, 0, "No", "", "SPC", L},
        {"COUNT", "INT", 0, 0, "No", "0", "COUNT_"},       {"DBH", "DOUBLE", 0, 1, "No", "0", "DBHSDM"},
        {"HM", "DOUBLE", 0, 1, "No", "0", "HTS"},          {"HS", "DOUBLE", 0, 1, "No", "0", "HTS"},
        {"HP", "DOUBLE", 0, 1, "No", "0", "HTS"},          {"TM", "DOUBLE", 0, 1, "No", "0", "TMFCDEF"},
        {"FC", "DOUBLE", 0, 1, "No", "0", "TMFCDEF"},      {"PN", "INT", 0, 0, "No", "0", "PNORI", L},
        {"PNORI", "INT", 0, 0, "No", "0", "PNORI", L},     {"TCA", "INT", 0, 0, "No", "0", "TCATS", L},
        {"TCB", "INT", 0, 0, "No", "0", "TCATS", L},       {"DEF", "INT", 0, 0, "No", "0", "DEF", L},
        {"AGE", "INT", 0, 0, "No", "0", "AGE"},            {"HT", "DOUBLE", 0, 1, "No", "0", "HTS"},
        {"RDG", "DOUBLE", 0, 2, "No", "0", "RDG"},         {"SBG", "DOUBLE", 0, 2, "No", "0", "SBG"},
        {"OP", "INT", 0, 0, "No", "0", "NoYes"},           {"PO", "INT", 0, 0, "No", "0", "NoYes"},
        {"RP", "INT", 0, 0, "No", "0", "NoYes"},           {"SHT", "DOUBLE", 0, 1, "No", "0", "SHT"},
        {"SDM", "DOUBLE", 0, 1, "No", "0", "DBHSDM"},      {"RECTYPE", "INT", 0, 0, "No", "0", "RECTYPE"},
        {"STTOP", "DOUBLE", 0, 1, "No", "0", "TMFCDEF"},   {"PWTOP", "DOUBLE", 0, 1, "No", "0", "TMFCDEF"},
        {"GSHT", "DOUBLE", 0, 1, "No", "0", "SHT"},        {"GBRKTOP", "DOUBLE", 0, 0, "No", "0", "TMFCDEF"},
        {"GSTOPTOP", "INT", 0, 0, "No", "0", "GSTOPTOP"},  {"GSTATUS", "INT", 0, 0, "No", "0", "NoYes"},
    };
    if (!d.Fields("Trees", "Table", "Trees", trees)) return false;
    static const struct {
        const char* prefix;
        const char* layerType;
        const char* domain;
    } kGrades[5] = {{"GRD", "Lookup", "GRADELIST"},
                    {"GDT", "Lookup", "GRDDEFTYPE"},
                    {"GLN", "Table", "GRADELENGTH"},
                    {"GST", "Table", "GRADESORT"},
                    {"GDF", "Table", "GRADEDEFECT"}};
    for (int k = 1; k <= 20; ++k)
        for (const auto& g : kGrades) {
            char name[8];
            std::snprintf(name, sizeof name, "%s%02d", g.prefix, k);
            if (!d.Row("Trees", g.layerType, name, "INT", 0, 0, "No", "0", g.domain, "Trees")) return false;
        }
    if (!d.Range("NONNEGATIVE_INT", "INT", 0, 100000000) || !d.Range("COUNT_", "INT", 0, 999) ||
        !d.Range("DBHSDM", "DOUBLE", 0, 100) || !d.Range("HTS", "DOUBLE", 0, 275) ||
        !d.Range("TMFCDEF", "DOUBLE", 0, 99) || !d.Lookup("SPC", "CHARSET_AN", "Species") ||
        !d.Range("AGE", "INT", 0, 999) || !d.Range("RDG", "DOUBLE", 0, 30) || !d.Range("SBG", "DOUBLE", 0, 10) ||
        !d.Lookup("PNORI", "INT", "ProductList") || !d.Lookup("GRADE", "INT", "GradeList") ||
        !d.Lookup("TCATS", "INT", "Tree_Cats") || !d.Range("SHT", "DOUBLE", 0, 10) ||
        !d.Coded("GSTOPTOP", {{"0", "PW"}, {"1", "SW"}, {"2", "HM"}, {"3", "BR"}}) ||
        !d.Range("GRADELENGTH", "INT", 0, 255) || !d.Range("GRADEDEFECT", "INT", 0, 99) ||
        !d.Range("GRDDEFTYPE", "INT", 0, 3) || !d.Range("GRADESORT", "INT", 0, 15))
        return false;
    // Batch 6: the tree custom fields.
    return CustomFields(d, doc, 2, "Trees", "Table", "Tree_cust");
}

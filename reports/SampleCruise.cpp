#include "reports/SampleCruise.h"

#include "document/model/CustomFieldDefinition.h"
#include "document/model/QuorvelDoc.h"

#include <cstdint>
#include <string>

void ApplySampleCruiseTemplate(CQuorvelDoc& doc) {
    struct Species {
        const char* code;
        const char* name;
        int group;
        int function;  // stem profile
    } list[] = {{"LP", "Loblolly pine", 0, 6}, {"SG", "Sweetgum", 1, 3}, {"RM", "Red maple", 1, 3},
                {"WO", "White oak", 1, 2}};
    for (std::string& code : doc.SpeciesCodes) code.clear();
    std::size_t s = 0;
    for (const Species& sp : list) {
        doc.SpeciesCodes[s] = sp.code;
        doc.SpeciesLongNames[s] = sp.name;
        doc.SpeciesGroup[s] = static_cast<std::uint16_t>(sp.group);
        doc.SpeciesFunction[s] = sp.function;
        ++s;
    }
    doc.GroupNames[0] = "Pines";
    doc.GroupNames[1] = "Hardwoods";
    doc.SiteIndexSpecies = "LP";
    // New trees default to the sample's first species, one of its own codes.
    doc.DefaultSpecies = "LP";
    // A point cruise with a basal-area factor of 10 for the main and the
    // pulpwood sample, as the sample's plots are taken; the document's
    // settings copy follows, so that a saved sample keeps them.
    doc.CruiseType = 1;
    doc.DefaultPlotSize = 10.0;
    doc.DefaultPwPlotKind = 1;
    doc.DefaultPwPlotSize = 10.0;

    // The custom fields the sample's records carry, of the types and with
    // the decimals its cruise text gives them, so that every value is kept;
    // a numeric field's range holds the sample's values (a sale price of
    // 1250.50 is past the default maximum of 99, which the value dialog
    // would refuse).
    struct Field {
        int level;  // 0 tract, 1 plot, 2 tree, 3 stratum
        int index;
        int type;
        const char* label;
        int decimals;
        const char* list;
        double maximum = 99.0;
    } fields[] = {{0, 0, 0, "Sale price", 2, "", 1000000.0}, {0, 1, 1, "Forester", 0, ""},
                  {1, 0, 2, "Aspect", 0, "North\tSouthEast\tNorth\tSouthEast"}, {1, 1, 0, "Slope", 1, ""},
                  {2, 0, 0, "Crown", 0, ""},             {2, 1, 3, "Form", 0, ""},
                  {2, 2, 1, "Defect note", 0, ""},       {3, 0, 1, "Canopy", 0, ""},
                  {3, 1, 0, "Site index", 2, ""}};
    for (const Field& f : fields) {
        const CustomFieldDefinition level = CustomFieldDefinitionsOf(doc, f.level);
        const std::size_t i = static_cast<std::size_t>(f.index);
        level.LABEL[i] = f.label;
        level.TYPE[i] = static_cast<std::int16_t>(f.type);
        level.DOUBLE_PRECISION[i] = static_cast<std::uint8_t>(f.decimals);
        level.DOUBLE_MAX_VALUE[i] = f.maximum;
        level.COMBOBOX_DATA[i] = f.list;
        level.COMBOBOX_INDEX[i] = 255;
        level.CHAR_LENGTH[i] = f.type == 0 ? 0 : 20;
        level.DEFINED[i] = 1;
        CustomLevelImplementFlag(doc, f.level) = 1;
    }
    // The sample's tree categories by the names its cruise text gives them.
    doc.TreeCategoryANames[0] = "Live";
    doc.TreeCategoryANames[1] = "Cull";
    doc.TreeCategoryBNames[0] = "None";
    doc.SaveDocumentSettings(0);
}

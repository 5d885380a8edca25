#include "reports/SampleCruise.h"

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
    doc.SaveDocumentSettings(0);
}

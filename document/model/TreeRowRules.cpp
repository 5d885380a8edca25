#include "document/model/TreeRowRules.h"

#include <algorithm>

#include "core/CruiseCodes.h"
#include "document/model/QuorvelDoc.h"

int FindExactSpeciesIndex(const CQuorvelDoc& doc, const std::string& code) {
    if (code.empty()) return -1;
    const std::size_t count =
        std::min<std::size_t>(doc.SpeciesCodeCapacity, doc.SpeciesCodes.size());
    for (std::size_t i = 0; i < count; ++i)
        if (doc.SpeciesCodes[i] == code) return static_cast<int>(i);
    return -1;
}

namespace {

// Whether tree custom value `field` of row r differs from the field's default.
bool CustomTreeValueDiffers(const CQuorvelDoc& doc, std::size_t field, std::size_t r) {
    const int type = doc.CustomTreeFieldTypes[field] & 0xFF;
    const std::string& text = doc.CustomTreeTexts[field][r];
    switch (type) {
    case 1:
    case 3:
        return text != doc.CustomTreeDefaultTexts[field];
    case 2:
        // Without a default text the row's list index is weighed against the
        // field's own default item (255: none chosen).
        if (doc.CustomTreeDefaultTexts[field].empty())
            return doc.CustomTreeBytes2[field][r] != doc.CustomTreeDefaultBytes[field];
        return text != doc.CustomTreeDefaultTexts[field];
    case 4:
    case 7:
        return !text.empty();
    case 5:
        return doc.CustomTreeValues[field][r] != 0.0;
    case 6:
        return text == "1";
    default:
        return doc.CustomTreeValues[field][r] != doc.CustomTreeDefaultValues[field];
    }
}

bool RemeasurementConvention(const CQuorvelDoc& doc) {
    return (doc.SpecialConvention == SpecialConvention2 || doc.SpecialConvention == SpecialConvention3) && doc.RecordTypesInUse != 0 &&
           (doc.AlternateMeasurement == 0 || doc.AlternateMeasurement == 1) &&
           doc.CustomTreeFieldsDefined != 0;
}

// The data rule of a row, without the species lookup.
int RowHasData(const CQuorvelDoc& doc, int row, int selector, int secondMeasurementSwitch) {
    if (row < 0 || static_cast<std::size_t>(row) >= kTreeRowCapacity) return 0;
    const std::size_t r = static_cast<std::size_t>(row);

    double sum = doc.PlotFrequency == 0 ? static_cast<double>(doc.TreeCount[r]) : 0.0;
    // The stump height column holds -1 until a height is recorded; only a
    // recorded height counts as data.
    const float stump = doc.TreeExtraFloat1[r] > 0.0f ? doc.TreeExtraFloat1[r] : 0.0f;
    const float floats = doc.TreeMerchHeight[r] + doc.TreeHeight[r] + doc.TreeSawHeight[r] +
                         doc.TreePulpHeight[r] + doc.TreeFormClass[r] + doc.TreeDbh[r] +
                         doc.TreeRadialGrowth[r] + doc.TreeBarkThickness[r] + doc.TreeTm[r] + stump;
    sum += static_cast<double>(doc.TreeAge[r]) + doc.TreeRp[r] + doc.TreeOp[r] +
           doc.TreeRecordType[r] + doc.TreeDefect[r] + static_cast<double>(floats);

    const std::string& segment = doc.TreeSegments[r];
    if (segment.size() >= 200 && segment[0] != '\0') sum += static_cast<signed char>(segment[0]);

    // On a count point of a double-point cruise the count and product carry
    // the tally.
    if (doc.CruiseType == CruiseTypeDoublePoint && (doc.PlotKind & 0xFF) == 3 && doc.TreeProduct[r] < 5) {
        if (doc.UseTotalBaForDoubleSampling == 1)
            sum += doc.TreeCount[r];
        else if (doc.TreeCount[r] > 0)
            sum += doc.TreeProduct[r] + doc.TreePo[r];
    }

    if (doc.TreeRecordType[r] != 0) return 1;

    if (doc.SpecialConvention == SpecialConvention2 || doc.SpecialConvention == SpecialConvention3) {
        if (RemeasurementConvention(doc) && selector == 2 && secondMeasurementSwitch == 1 &&
            doc.CustomTreeFieldInUse[2] != 0 && (doc.CustomTreeFieldTypes[2] & 0xFF) == 3 &&
            doc.CustomTreeTexts[2][r] == "6")
            return 1;
    } else if (sum == 0.0 && doc.CustomTreeFieldsDefined != 0) {
        for (std::size_t j = 0; j < kCustomTreeFieldCapacity; ++j)
            if (doc.CustomTreeFieldInUse[j] != 0 && CustomTreeValueDiffers(doc, j, r)) return 1;
    }
    return sum > 0.0 ? 1 : 0;
}

}  // namespace

int TreeRecordHasData(CQuorvelDoc& doc, int row, int selector, int secondMeasurementSwitch) {
    if (row >= 0 && static_cast<std::size_t>(row) < kTreeRowCapacity) {
        const int species = FindExactSpeciesIndex(doc, doc.TreeSpecies[static_cast<std::size_t>(row)]);
        doc.CurrentSpeciesIndex = species < 0 ? 65535 : static_cast<std::uint16_t>(species);
    }
    return RowHasData(doc, row, selector, secondMeasurementSwitch);
}

int CQuorvelDoc::TreeRecordHasData(int row, int selector, int secondMeasurement) const {
    return RowHasData(*this, row, selector, secondMeasurement);
}

void ApplyConventionTreeStatus(CQuorvelDoc& doc, int row, int selector) {
    if (selector == 0 || row < 0 || static_cast<std::size_t>(row) >= kTreeRowCapacity) return;
    const std::size_t r = static_cast<std::size_t>(row);
    if (RemeasurementConvention(doc) && doc.CustomTreeFieldInUse[5] != 0 &&
        (doc.CustomTreeFieldTypes[5] & 0xFF) == 0 && doc.CustomTreeValues[5][r] < 6.5)
        doc.TreeRecordType[r] = 2;
}

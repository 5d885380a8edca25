#include "document/model/CustomFieldDefinition.h"

#include "document/model/QuorvelDoc.h"

namespace {

template <typename Names, typename Types, typename Texts, typename Bytes, typename Numbers, typename Words>
CustomFieldDefinition View(Names& labels, Types& types, Texts& combo, Texts& stringDefaults, Bytes& byteDefaults,
                           Numbers& minimums, Numbers& maximums, Numbers& defaults, Bytes& decimals,
                           Bytes& charLengths, Bytes& defined, Words& flags, Words& widths, Bytes& comboIndexes) {
    CustomFieldDefinition v;
    v.count = static_cast<int>(labels.size());
    v.LABEL = labels.data();
    v.TYPE = types.data();
    v.COMBOBOX_DATA = combo.data();
    v.STRING_DEF_VALUE = stringDefaults.data();
    v.BYTE_DEF_VALUE = byteDefaults.data();
    v.DOUBLE_MIN_VALUE = minimums.data();
    v.DOUBLE_MAX_VALUE = maximums.data();
    v.DOUBLE_DEF_VALUE = defaults.data();
    v.DOUBLE_PRECISION = decimals.data();
    v.CHAR_LENGTH = charLengths.data();
    v.DEFINED = defined.data();
    v.INFO_FLAGS = flags.data();
    v.COLUMN_WIDTH = widths.data();
    v.COMBOBOX_INDEX = comboIndexes.data();
    return v;
}

}  // namespace

CustomFieldDefinition CustomFieldDefinitionsOf(CQuorvelDoc& d, int level) {
    switch (level) {
    case 1:
        return View(d.CustomPlotFieldNames, d.CustomPlotFieldTypes, d.CustomPlotTexts2, d.CustomPlotDefaultTexts,
                    d.CustomPlotFlags1, d.CustomPlotNumbers1, d.CustomPlotNumbers2, d.CustomPlotDefaultValues,
                    d.CustomPlotFieldDecimals, d.CustomPlotFlags2, d.CustomPlotFieldInUse, d.CustomPlotWords1,
                    d.CustomPlotWords2, d.CustomPlotDefaultBytes);
    case 2:
        return View(d.CustomTreeFieldNames, d.CustomTreeFieldTypes, d.CustomTreeTexts2, d.CustomTreeDefaultTexts,
                    d.CustomTreeFlags1, d.CustomTreeNumbers1, d.CustomTreeNumbers2, d.CustomTreeDefaultValues,
                    d.CustomTreeDecimals, d.CustomTreeFlags2, d.CustomTreeFieldInUse, d.CustomTreeWords1,
                    d.CustomTreeWords2, d.CustomTreeDefaultBytes);
    case 3:
        return View(d.CustomStratumLabels, d.CustomStratumFieldTypes, d.CustomStratumTexts2,
                    d.CustomStratumDefaultTexts, d.CustomStratumFlags1, d.CustomStratumNumbers1,
                    d.CustomStratumNumbers2, d.CustomStratumDefaultValues, d.CustomStratumDecimals,
                    d.CustomStratumFlags2, d.CustomStratumFieldInUse, d.CustomStratumWords1, d.CustomStratumWords2,
                    d.CustomStratumDefaultBytes);
    default:
        return View(d.CustomTractFieldNames, d.CustomTractFieldTypes, d.CustomTractTexts2, d.CustomTractDefaultTexts,
                    d.CustomTractFlags1, d.CustomTractNumbers1, d.CustomTractNumbers2, d.CustomTractDefaultValues,
                    d.CustomTractDecimals, d.CustomTractFlags2, d.CustomTractFieldInUse, d.CustomTractWords1,
                    d.CustomTractWords2, d.CustomTractDefaultBytes);
    }
}

std::int16_t& CustomLevelImplementFlag(CQuorvelDoc& d, int level) {
    switch (level) {
    case 1: return d.CustomPlotFieldsDefined;
    case 2: return d.CustomTreeFieldsDefined;
    case 3: return d.CustomStratumFieldsDefined;
    default: return d.CustomTractFieldsDefined;
    }
}

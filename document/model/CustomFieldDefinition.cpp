#include "document/model/CustomFieldDefinition.h"

#include "core/QuietMessageBox.h"
#include "document/commands/DocumentDialogs.h"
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

int RunCustomInfoDesigner(CQuorvelDoc& doc, int level) {
    auto& factory = DialogFactories().CCustomInfoDesigner;
    if (!factory) return 0;
    if (level < 1 || level > 3) level = 0;
    std::unique_ptr<ICustomInfoDesigner> dialog = factory();
    ICustomInfoDesigner& d = *dialog;
    d.level = level;
    std::int16_t& implement = CustomLevelImplementFlag(doc, level);
    d.implement = implement;
    d.fields = CustomFieldDefinitionsOf(doc, level);
    if (level == 0) {
        d.tractStrings = doc.CustomTractTexts.data();
        d.tractNumbers = doc.CustomTractValues.data();
        d.tractSelections = doc.CustomTractBytes.data();
    }
    if (level == 2)
        for (std::size_t k = 0; k < 3; ++k) d.treeReadOnlyMasks[k] = static_cast<std::uint32_t>(doc.TreeFieldDesignerOptions[k]);
    const int result = d.DoModal();
    if (result != static_cast<int>(IDOK)) {
        // Fields written before a refused field stay written: say so to the file.
        if (d.changed != 0) doc.SetModifiedFlag();
        return result;
    }
    bool changed = d.changed != 0 || implement != static_cast<std::int16_t>(d.implement);
    implement = static_cast<std::int16_t>(d.implement);
    if (level == 2) {
        for (std::size_t k = 0; k < 3; ++k) {
            const auto mask = static_cast<std::int32_t>(d.treeReadOnlyMasks[k]);
            changed = changed || doc.TreeFieldDesignerOptions[k] != mask;
            doc.TreeFieldDesignerOptions[k] = mask;
        }
    }
    if (changed) doc.SetModifiedFlag();
    return result;
}

int EditCustomStrata(CQuorvelDoc& doc) {
    auto& factory = DialogFactories().CCustoStratumEdit;
    if (!factory) return 0;
    std::unique_ptr<ICustoStratumEdit> dialog = factory();
    dialog->document = &doc;
    dialog->removeListOnNew = doc.RemoveStrataListOnNew;
    const int result = dialog->DoModal();
    if (result == static_cast<int>(IDOK)) {
        doc.RemoveStrataListOnNew = static_cast<std::uint16_t>(dialog->removeListOnNew);
        doc.SetModifiedFlag();
    }
    if (dialog->changed != 0) doc.SetModifiedFlag();
    return result;
}

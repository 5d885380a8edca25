#include "document/commands/CustomDesignCommands.h"

#include <algorithm>
#include <memory>

#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/CustomDialogs.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "document/model/CustomFieldDefinition.h"
#include "document/model/CustomReportDesign.h"
#include "document/model/QuorvelDoc.h"

int RunCustomInfoDesigner(CQuorvelDoc& doc, int level) {
    auto& factory = CustomDialogs().CCustomInfoDesigner;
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
    auto& factory = CustomDialogs().CCustoStratumEdit;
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

int CQuorvelDoc::OnCustomReportDesign() {
    auto& factory = OptionDialogs().CCustomReportDesign;
    if (!factory) return 0;
    std::unique_ptr<ICustomReportDesign> dialog = factory();
    ICustomReportDesign& d = *dialog;
    d.document = this;
    d.printReport = CustomReportPrintFlag(*this);
    d.printErrorTable = CustomReportErrorTableFlag(*this);
    d.printValues = CustomReportValueFlag(*this);
    d.areaBasis = CustomReportAreaBasis(*this);
    d.dbhClassLines = CustomReportDbhClassLines(*this);
    std::copy_n(CustomReportHeaderLines(*this), 2, d.headerLines.begin());
    std::copy_n(CustomReportFooterLines(*this), 2, d.footerLines.begin());
    d.groupNames = GroupNames.data();
    d.lines = CustomReportLinesOf(*this);
    const int result = d.DoModal();
    if (result != static_cast<int>(IDOK)) return result;

    SetModifiedFlag();
    CustomReportPrintFlag(*this) = static_cast<std::uint8_t>(d.printReport);
    CustomReportErrorTableFlag(*this) = static_cast<std::uint8_t>(d.printErrorTable);
    CustomReportValueFlag(*this) = static_cast<std::uint8_t>(d.printValues);
    CustomReportAreaBasis(*this) = static_cast<std::uint8_t>(d.areaBasis);
    SetCustomReportDbhClassLines(*this, d.dbhClassLines != 0 ? 1 : 0);
    std::copy_n(d.headerLines.begin(), 2, CustomReportHeaderLines(*this));
    std::copy_n(d.footerLines.begin(), 2, CustomReportFooterLines(*this));
    return result;
}

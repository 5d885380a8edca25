// The product, grade and tree category commands: each runs its dialog on
// copies of the document's texts (or hands it the document for the grids
// that edit in place) and says whether the document changed.
#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/ProductDialogs.h"
#include "document/model/QuorvelDoc.h"

namespace {

constexpr int kIdOk = static_cast<int>(IDOK);

}  // namespace

int CQuorvelDoc::EditUserProductNamesAndCodes() {
    auto& factory = ProductDialogs().CEditProductCodes;
    if (!factory) return 0;
    std::unique_ptr<IEditProductCodes> dialog = factory();
    for (std::size_t i = 0; i < 5; ++i) {
        dialog->codes[i] = ProductCodes[i];
        dialog->descriptors[i] = ProductNames[i];
    }
    const int result = dialog->DoModal();
    if (result != kIdOk) return result;
    for (std::size_t i = 0; i < 5; ++i) {
        ProductCodes[i] = dialog->codes[i];
        ProductNames[i] = dialog->descriptors[i];
    }
    SetModifiedFlag();
    return result;
}

int CQuorvelDoc::EditGradeNamesByGroup() {
    auto& factory = ProductDialogs().CGradeNamesCodes;
    if (!factory) return 0;
    std::unique_ptr<IGradeNamesCodes> dialog = factory();
    dialog->document = this;
    // The grid writes the tables itself; the document is not marked.
    return dialog->DoModal();
}

int CQuorvelDoc::EditProductNamesByGroup() {
    auto& factory = ProductDialogs().CPrdNamesByGrpNames;
    if (!factory) return 0;
    std::unique_ptr<IPrdNamesByGrpNames> dialog = factory();
    dialog->document = this;
    for (std::size_t i = 0; i < 5; ++i) {
        dialog->defaultNames[i] = ProductNames[i];
        dialog->defaultCodes[i] = ProductCodes[i];
    }
    const int result = dialog->DoModal();
    if (result != kIdOk) return result;
    for (std::size_t i = 0; i < 5; ++i) {
        ProductNames[i] = dialog->defaultNames[i];
        ProductCodes[i] = dialog->defaultCodes[i];
    }
    SetModifiedFlag();
    return result;
}

int CQuorvelDoc::DuplicateMerchSpecs() {
    auto& factory = ProductDialogs().CDupMerSpecs;
    if (!factory) return 0;
    std::unique_ptr<IDupMerSpecs> dialog = factory();
    dialog->document = this;
    const int result = dialog->DoModal();
    // Every copy is made at once in the document, whichever way the dialog
    // closes, so a copy marks it modified rather than the closing button.
    if (dialog->copies > 0) SetModifiedFlag();
    return result;
}

int CQuorvelDoc::EditTreeCategoryList() {
    auto& factory = ProductDialogs().CEditTreeCatCodes;
    if (!factory) return 0;
    std::unique_ptr<IEditTreeCatCodes> dialog = factory();
    dialog->listA = TreeCategoryANames;
    dialog->listB = TreeCategoryBNames;
    dialog->plotCount = PlotCount;
    const int result = dialog->DoModal();
    if (result != kIdOk) return result;
    TreeCategoryANames = dialog->listA;
    TreeCategoryBNames = dialog->listB;
    SetModifiedFlag();
    return result;
}

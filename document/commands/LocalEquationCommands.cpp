// The local equation editors: stump diameter to dbh, form class, dbh growth
// and merchantable height, each at the species code or the species group
// level. The equations live in the model slots of each entry: three
// coefficients and three settings.
#include <string>

#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/VolumeDialogs.h"
#include "document/model/QuorvelDoc.h"

namespace {

enum class LocalKind { StumpToDbh, FormClass, Growth, Height };

struct KindInfo {
    std::size_t slot;  // model slot of the kind
    std::function<std::unique_ptr<ILocalEquationEditor>()> VolumeDialogFactories::*factory;
    const char* what;  // the equations' name in the warning
};

KindInfo InfoOf(LocalKind kind) {
    switch (kind) {
    case LocalKind::StumpToDbh: return {2, &VolumeDialogFactories::CLocalStumpDiaToDbhSSDlg, "stump diameter to dbh"};
    case LocalKind::FormClass: return {5, &VolumeDialogFactories::CLocalStumpFormClassSSDlg, "form class"};
    case LocalKind::Growth: return {1, &VolumeDialogFactories::CLocalStumpGrowthSSDlg, "growth"};
    case LocalKind::Height: break;
    }
    return {0, &VolumeDialogFactories::CLocalStumpHeightSSDlg, "height"};
}

std::string WarningOf(const char* what) {
    return std::string("If your externally derived ") + what +
           " equations, are not carefully entered, or behave badly, Quorvel could become unstable, or produce "
           "extremely bad estimates. If after entering your externally defined equations your results appear "
           "incorrect verify your equations are correct.";
}

// The three settings of a slot in editor order. The first slot (height)
// holds its second setting as a float.
std::array<std::uint8_t*, 3> ByteSettings(ModelSlot& slot, bool height) {
    if (height) return {&slot.ModelType, nullptr, &slot.SlotByte1};
    return {&slot.ModelType, &slot.SlotByte1, &slot.SlotByte2};
}

int EditLocalEquations(CQuorvelDoc& doc, LocalKind kind, int mode, int level) {
    const KindInfo info = InfoOf(kind);
    auto& factory = VolumeDialogs().*info.factory;
    if (!factory) return 0;
    QuietMessageBox(WarningOf(info.what));
    const bool groups = level == 1;
    const bool height = kind == LocalKind::Height;
    auto slotOf = [&](std::size_t row) -> ModelSlot& {
        return groups ? doc.GroupModels[row][info.slot] : doc.SpeciesModels[row][info.slot];
    };
    std::unique_ptr<ILocalEquationEditor> editor = factory();
    for (std::size_t row = 0; row < ILocalEquationEditor::kRows; ++row) {
        ModelSlot& slot = slotOf(row);
        editor->labels[row] = groups ? doc.GroupNames[row] : doc.SpeciesCodes[row];
        editor->coefficients[0][row] = slot.A;
        editor->coefficients[1][row] = slot.B;
        editor->coefficients[2][row] = slot.C;
        const auto settings = ByteSettings(slot, height);
        for (std::size_t k = 0; k < 3; ++k)
            editor->settings[k][row] = settings[k] != nullptr ? *settings[k] : 0;
        if (height) editor->floatSetting[row] = slot.SlotFloat;
    }
    editor->mode = mode;
    editor->level = level;
    const int result = editor->DoModal();
    if (result != static_cast<int>(IDOK)) return result;

    doc.SetModifiedFlag();
    for (std::size_t row = 0; row < ILocalEquationEditor::kRows; ++row) {
        ModelSlot& slot = slotOf(row);
        slot.A = editor->coefficients[0][row];
        slot.B = editor->coefficients[1][row];
        slot.C = editor->coefficients[2][row];
        if (height) slot.SlotFloat = editor->floatSetting[row];
        const auto settings = ByteSettings(slot, height);
        for (std::size_t k = 0; k < 3; ++k) {
            // The stump diameter to dbh editor has no second setting.
            if (settings[k] == nullptr || (kind == LocalKind::StumpToDbh && k == 1)) continue;
            // The grid hands back bytes; a wider value keeps its low byte.
            *settings[k] = static_cast<std::uint8_t>(editor->settings[k][row] & 0xFF);
        }
    }
    return result;
}

}  // namespace

int CQuorvelDoc::EditLocalStumpToDbhEquations(int mode, int level) {
    return EditLocalEquations(*this, LocalKind::StumpToDbh, mode, level);
}
int CQuorvelDoc::EditLocalFormClassEquations(int mode, int level) {
    return EditLocalEquations(*this, LocalKind::FormClass, mode, level);
}
int CQuorvelDoc::EditLocalGrowthEquations(int mode, int level) {
    return EditLocalEquations(*this, LocalKind::Growth, mode, level);
}
int CQuorvelDoc::EditLocalHeightEquations(int mode, int level) {
    return EditLocalEquations(*this, LocalKind::Height, mode, level);
}

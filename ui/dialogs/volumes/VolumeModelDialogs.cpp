#include "ui/dialogs/volumes/VolumeModelDialogs.h"

#include "core/QuietMessageBox.h"
#include "document/commands/DocumentDialogs.h"
#include "ui/dialogs/volumes/DefectManagerDlg.h"
#include "ui/dialogs/growth/GrowthYieldDlgs.h"
#include "ui/dialogs/volumes/LocalEquationDlgs.h"
#include "ui/dialogs/volumes/VolumeCalcSettingsDlg.h"
#include "ui/dialogs/volumes/VolumeRatioTariffDlgs.h"

namespace {

// The manager leaves the options word as it was unless it closed with OK.
class DefectManagerCommand : public IVolumeDefectEditMgr {
public:
    // The manager's own result, which the command needs to tell its OK from its Cancel.
    int DoModal() override {
        CVolumeDefectEditMgr manager;
        manager.groupNames = groupNames;
        manager.defaultTable = defaultTable;
        manager.groupTables = groupTables;
        manager.options = options;
        const int result = manager.DoModal();
        if (result == static_cast<int>(IDOK)) options = manager.options;
        return result;
    }
};

std::unique_ptr<IVolumeDefectEditMgr> MakeVolumeDefectEditMgr() { return std::make_unique<DefectManagerCommand>(); }

}  // namespace

void InstallVolumeModelDialogs(bool install) {
    DocumentDialogFactories& f = DialogFactories();
    f.CVolumeRatioEquationEdit = install ? MakeVolumeRatioEquationEdit : nullptr;
    f.CVolumeTariffTableEdit = install ? MakeVolumeTariffTableEdit : nullptr;
    f.CVolumeDefectEditMgr = install ? MakeVolumeDefectEditMgr : nullptr;
    f.CVolumeCalcSettings = install ? MakeVolumeCalcSettings : nullptr;
    f.CHeightCalcOptions = install ? MakeHeightCalcOptions : nullptr;
    f.CGrowthOptions = install ? MakeGrowthOptions : nullptr;
    using LocalFactory = std::function<std::unique_ptr<ILocalEquationEditor>()>;
    auto local = [install](LocalEquationKind kind) -> LocalFactory {
        if (!install) return nullptr;
        return [kind] { return MakeLocalEquationEditor(kind); };
    };
    f.CLocalStumpDiaToDbhSSDlg = local(LocalEquationKind::StumpToDbh);
    f.CLocalStumpFormClassSSDlg = local(LocalEquationKind::FormClass);
    f.CLocalStumpGrowthSSDlg = local(LocalEquationKind::Growth);
    f.CLocalStumpHeightSSDlg = local(LocalEquationKind::Height);
}

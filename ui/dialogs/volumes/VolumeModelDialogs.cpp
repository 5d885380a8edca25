#include "ui/dialogs/volumes/VolumeModelDialogs.h"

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
    int DoModal() override { return RunDefectTableManager(groupNames, *defaultTable, groupTables, options); }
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

#include "ui/dialogs/entry/ColumnSampleCyclesDlg.h"

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/model/MainFrameLink.h"
#include "platform/SettingsStore.h"
#include "ui/dialogs/entry/DisplayColumnsDlg.h"

namespace {

struct ColumnSetRef {
    std::uint32_t MainFrameDocumentSettings::*mask1;
    std::uint32_t MainFrameDocumentSettings::*mask2;
    std::string MainFrameDocumentSettings::*order;
    const char* mask1Name;
    const char* mask2Name;
    const char* orderName;
};

constexpr ColumnSetRef kColumnSets[3] = {
    {&MainFrameDocumentSettings::QVColumns, &MainFrameDocumentSettings::QVColumns2,
     &MainFrameDocumentSettings::QVColumnOrder, "QVColumns", "QVColumns2", "QVColumnOrder"},
    {&MainFrameDocumentSettings::QVColumnsSMPCYL, &MainFrameDocumentSettings::QVColumnsSMPCYL2,
     &MainFrameDocumentSettings::QVColumnOrderSMPCYL, "QVColumnsSMPCYL", "QVColumnsSMPCYL2", "QVColumnOrderSMPCYL"},
    {&MainFrameDocumentSettings::QVColumnsDBLCYL, &MainFrameDocumentSettings::QVColumnsDBLCYL2,
     &MainFrameDocumentSettings::QVColumnOrderDBLCYL, "QVColumnsDBLCYL", "QVColumnsDBLCYL2", "QVColumnOrderDBLCYL"},
};

}  // namespace

CColumnSampleCyles::CColumnSampleCyles(QWidget* parent) : CDialog(113, parent) {
    setWindowTitle("Column/Sample Cyles");
    // Three groups of numerator, "out of", denominator, "Deploy" and "Columns".
    struct Group { const char* caption; int numerator, denominator, deploy, columns; };
    const Group groups[3] = {{"Sample plot", 1126, 1127, 1121, 1125},
                             {"Subsample  plot cycle", 1128, 1129, 1120, 1123},
                             {"Double point cycle", 1130, 1131, 1122, 1124}};
    for (int i = 0; i < 3; ++i) {
        const Group& g = groups[i];
        const int y = 7 + 35 * i;
        AddGroupBox(-20 - i, g.caption, 7, y, 200, 30);
        AddEdit(g.numerator, 14, y + 12, 30, 12);
        AddLabel(-10 - i, "out of", 48, y + 14, 24, 10);
        AddEdit(g.denominator, 74, y + 12, 30, 12);
        AddCheck(g.deploy, "Deploy", 110, y + 13, 40, 10);
        AddButton(g.columns, "Columns", 152, y + 11, 48, 14);
        OnClicked(g.columns, [this, i] { EditColumnSet(i); });
    }
    AddButton(1, "OK", 7, 114, 50, 14, true);
    AddButton(2, "Cancel", 62, 114, 50, 14);
}

bool CColumnSampleCyles::OnInitDialog() {
    EnableItems({1126, 1127, 1121}, false);
    return CDialog::OnInitDialog();
}

void CColumnSampleCyles::DoDataExchange(CDataExchange& dx) {
    dx.UInt(1126, m_sampleNumerator, 1, 10000);
    unsigned sampleDenominator = static_cast<unsigned>(m_sampleDenominator);
    dx.UInt(1127, sampleDenominator, 1, 10000);
    m_sampleDenominator = static_cast<int>(sampleDenominator);
    dx.Check(1121, m_sampleDeploy);
    dx.UInt(1128, m_subNumerator, 1, 10000);
    dx.UInt(1129, m_subDenominator, 1, 10000);
    dx.Check(1120, m_subDeploy);
    dx.UInt(1130, m_doubleNumerator, 1, 10000);
    dx.UInt(1131, m_doubleDenominator, 1, 10000);
    dx.Check(1122, m_doubleDeploy);
}

void CColumnSampleCyles::OnOK() {
    if (!UpdateData(true)) return;
    if (m_doubleNumerator >= m_doubleDenominator) {
        QuietMessageBox("Illegal double point sampling fraction.");
        return;
    }
    if (m_subDenominator < m_subNumerator) {
        QuietMessageBox("Illegal sub-sampling fraction.");
        return;
    }
    EndDialog(static_cast<int>(IDOK));
}

void CColumnSampleCyles::EditColumnSet(int set) {
    if (set < 0 || set > 2) return;
    MainFrameDocumentSettings fallback;
    MainFrameDocumentSettings& frame = MainFrameSettings ? *MainFrameSettings : fallback;
    const ColumnSetRef& ref = kColumnSets[set];
    CDisplayColumns dialog(this);
    dialog.m_mask1 = frame.*ref.mask1;
    dialog.m_mask2 = frame.*ref.mask2;
    dialog.m_order = frame.*ref.order;
    if (dialog.DoModal() != static_cast<int>(IDOK)) return;
    frame.*ref.mask1 = dialog.m_mask1;
    frame.*ref.mask2 = dialog.m_mask2;
    frame.*ref.order = dialog.m_order;
    CSettingsStore store = CSettingsStore::ForRunMode(RunMode);
    store.WriteInt("Options", ref.mask1Name, static_cast<int>(dialog.m_mask1));
    store.WriteInt("Options", ref.mask2Name, static_cast<int>(dialog.m_mask2));
    store.WriteString("Options", ref.orderName, dialog.m_order);
    QuietMessageBox("Column changes will not take effect until you, exit, and restart the program.");
}

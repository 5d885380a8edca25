#include "ui/dialogs/entry/EntryPromptDlgs.h"

#include <QApplication>
#include <QLineEdit>

#include <cmath>

#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/EntryDialogs.h"

CBarcodeEditCapture::CBarcodeEditCapture(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle("Barcode edit and capture");
    AddLabel(-1, "Barcode:", 7, 7, 60, 8);
    AddEdit(IDC_BARCODE, 7, 17, 180, 12);
    AddButton(1, "OK", 7, 36, 40, 14, true);
    AddButton(2, "Cancel", 52, 36, 40, 14);
    AddButton(IDC_DELETE_EXIT, "Delete-exit", 97, 36, 45, 14);
    AddButton(IDC_ERASE, "Erase", 147, 36, 40, 14);
    OnClicked(IDC_ERASE, [this] {
        m_barcode.clear();
        SetItemText(IDC_BARCODE, m_barcode);
    });
    OnClicked(IDC_DELETE_EXIT, [this] {
        m_barcode.clear();
        SetItemText(IDC_BARCODE, m_barcode);
        OnOK();
    });
}

bool CBarcodeEditCapture::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CBarcodeEditCapture::DoDataExchange(CDataExchange& dx) { dx.Text(IDC_BARCODE, m_barcode, kMaxChars); }

CUndelDlg::CUndelDlg(QWidget* parent) : CPlotNumberPrompt(IDD, parent) {
    setWindowTitle("Plot Number to Undelete");
    AddLabel(-1, "Plot number to undelete", 7, 9, 85, 9);
    AddEdit(kNumberId, 95, 7, 40, 12);
    AddButton(1, "OK", 25, 26, 44, 14, true);
    AddButton(2, "Cancel", 75, 26, 44, 14);
}

CVolumeOrCountPoint::CVolumeOrCountPoint(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle("Volume or count only point?");
    AddRadio(IDC_VOLUME_POINT, "Volume Point", 7, 7, 90, 10, true);
    AddRadio(IDC_COUNT_POINT, "Count only point", 7, 21, 90, 10);
    AddButton(1, "OK", 7, 40, 44, 14, true);
    AddButton(2, "Cancel", 56, 40, 44, 14);
}

bool CVolumeOrCountPoint::OnInitDialog() {
    EnableItem(static_cast<int>(IDCANCEL), m_cancelEnabled != 0);
    SetEscapeDoesNothing(m_cancelEnabled == 0);
    UpdateData(false);
    return true;
}

void CVolumeOrCountPoint::OnCancel() {
    if (m_cancelEnabled != 0) CDialog::OnCancel();
}

void CVolumeOrCountPoint::DoDataExchange(CDataExchange& dx) { dx.Radio(IDC_VOLUME_POINT, m_choice); }

CAuditPlotNumber::CAuditPlotNumber(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle("No. of random plots");
    AddLabel(-1, "No. of plots to select", 7, 9, 80, 9);
    AddEdit(IDC_SELECT_COUNT, 90, 7, 40, 12);
    AddLabel(-2, "The no. of plots eligible for selection are", 7, 26, 150, 9);
    AddEdit(IDC_ELIGIBLE, 90, 37, 40, 12)->setReadOnly(true);
    AddLabel(-3, "Measurer", 7, 56, 80, 9);
    AddEdit(IDC_MEASURER, 90, 54, 90, 12);
    AddButton(1, "OK", 45, 74, 44, 14, true);
    AddButton(2, "Cancel", 95, 74, 44, 14);
}

bool CAuditPlotNumber::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CAuditPlotNumber::DoDataExchange(CDataExchange& dx) {
    dx.Int(IDC_SELECT_COUNT, m_selectCount, 1, m_maximum);
    dx.Int(IDC_ELIGIBLE, m_eligible);
    dx.Text(IDC_MEASURER, m_measurer, kMaxNameChars);
}

int AskVolumeOrCountPoint(int& choice) {
    CVolumeOrCountPoint dlg(QApplication::activeWindow());
    dlg.m_choice = choice;
    if (dlg.DoModal() == static_cast<int>(IDOK)) choice = dlg.m_choice;
    return 1;
}

int EditBarcodeCell(std::string& text, int /*col*/, int /*row*/, bool readOnly) {
    CBarcodeEditCapture dlg(QApplication::activeWindow());
    dlg.m_barcode = text;
    if (readOnly) {
        // A read-only form shows the code but takes nothing back.
        if (auto* edit = qobject_cast<QLineEdit*>(dlg.GetDlgItem(CBarcodeEditCapture::IDC_BARCODE)))
            edit->setReadOnly(true);
        dlg.EnableItems({CBarcodeEditCapture::IDC_DELETE_EXIT, CBarcodeEditCapture::IDC_ERASE}, false);
        dlg.DoModal();
        return 0;
    }
    if (dlg.DoModal() != static_cast<int>(IDOK)) return 0;
    text = dlg.m_barcode;
    return 1;
}

namespace {

class UndelCommand : public IUndelDlg {
public:
    int DoModal() override {
        CUndelDlg dlg(QApplication::activeWindow());
        dlg.plotNumber = plotNumber;
        dlg.highestAllowed = highestAllowed;
        const int result = dlg.DoModal();
        if (result == static_cast<int>(IDOK)) plotNumber = dlg.plotNumber;
        return result;
    }
};

class AuditPlotNumberCommand : public IAuditPlotNumber {
public:
    int DoModal() override {
        CAuditPlotNumber dlg(QApplication::activeWindow());
        dlg.m_selectCount = selectCount;
        dlg.m_eligible = eligibleCount;
        dlg.m_maximum = maximum;
        dlg.m_measurer = measurerName;
        const int result = dlg.DoModal();
        if (result == static_cast<int>(IDOK)) {
            selectCount = dlg.m_selectCount;
            measurerName = dlg.m_measurer;
        }
        return result;
    }
};

}  // namespace

std::unique_ptr<IUndelDlg> MakeUndelDlg() { return std::make_unique<UndelCommand>(); }
std::unique_ptr<IAuditPlotNumber> MakeAuditPlotNumber() { return std::make_unique<AuditPlotNumberCommand>(); }

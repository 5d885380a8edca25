#include "ui/dialogs/cruise/LatLngAcquireDlg.h"

#include <QApplication>

#include <cmath>
#include <cstdio>

#include "core/Angles.h"
#include "core/QuietMessageBox.h"
#include "platform/NumericLocale.h"

namespace {

// A piece of the position text as a number; what does not read is 0.
double Number(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return 0.0;
    return StrtodC(text.c_str() + first, nullptr);
}

std::vector<std::string> SplitColons(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(':', start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return pieces;
}

}  // namespace

CLatLngAcquire::CLatLngAcquire(QWidget* parent) : CDialog(135, parent) {
    setWindowTitle("Latitude and longitude acquire");
    AddRadio(kDmsId, "Degrees, minutes, and seconds", 7, 5, 120, 10, true);
    AddRadio(kDecimalId, "Decimal degrees", 130, 5, 80, 10);
    AddLabel(1194, "Lat/lng (ddmmss.ss)", 7, 20, 100, 9);
    AddLabel(1912, "Lat", 7, 34, 14, 9);
    AddEdit(kLatDegId, 24, 32, 22, 12);
    AddEdit(kLatMinId, 48, 32, 18, 12);
    AddEdit(kLatSecId, 68, 32, 40, 12);
    AddCombo(kLatHemId, 110, 32, 26, 12);
    AddLabel(1913, "Lng", 7, 49, 14, 9);
    AddEdit(kLngDegId, 24, 47, 22, 12);
    AddEdit(kLngMinId, 48, 47, 18, 12);
    AddEdit(kLngSecId, 68, 47, 40, 12);
    AddCombo(kLngHemId, 110, 47, 26, 12);
    AddEdit(kLatitudeId, 24, 32, 90, 12);
    AddEdit(kLongitudeId, 24, 47, 90, 12);
    AddLabel(-1, "Elevation", 7, 64, 40, 9);
    AddEdit(kElevationId, 48, 62, 60, 12);
    AddButton(kOkId, "OK", 7, 80, 40, 14, true);
    AddButton(2, "Can", 50, 80, 40, 14);
    AddButton(kEraseId, "Erase", 96, 80, 40, 14);
    OnClicked(kDmsId, [this] { OnFormatClicked(); });
    OnClicked(kDecimalId, [this] { OnFormatClicked(); });
    OnClicked(kEraseId, [this] { OnErase(); });
    OnClicked(kOkId, [this] { OnOK(); });
}

void CLatLngAcquire::DoDataExchange(CDataExchange& dx) {
    dx.Radio(kDmsId, m_format);
    dx.Int(kLatDegId, m_latDegrees, 0, 90);
    dx.Int(kLatMinId, m_latMinutes, 0, 59);
    dx.Double(kLatSecId, m_latSeconds, 0.0, 59.99999999);
    dx.ComboIndex(kLatHemId, m_latSouth);
    dx.Int(kLngDegId, m_lngDegrees, 0, 180);
    dx.Int(kLngMinId, m_lngMinutes, 0, 59);
    dx.Double(kLngSecId, m_lngSeconds, 0.0, 59.99999999);
    dx.ComboIndex(kLngHemId, m_lngWest);
    dx.Double(kLatitudeId, m_latitude, -90.0, 90.0);
    dx.Double(kLongitudeId, m_longitude, -180.0, 180.0);
    dx.Double(kElevationId, m_elevation);
}

void CLatLngAcquire::ZeroTinyValues() {
    for (double* v : {&m_latitude, &m_longitude, &m_elevation})
        if (std::fabs(*v) < 1e-12) *v = 0.0;
    for (double* v : {&m_latSeconds, &m_lngSeconds})
        if (std::fabs(*v) < 1e-8) *v = 0.0;
}

void CLatLngAcquire::DecimalToDms() {
    ZeroTinyValues();
    SplitDegreesMinutesSeconds(1, m_latDegrees, m_latMinutes, m_latSeconds, std::fabs(m_latitude));
    m_latSouth = m_latitude < 0.0 ? 1 : 0;
    SplitDegreesMinutesSeconds(2, m_lngDegrees, m_lngMinutes, m_lngSeconds, std::fabs(m_longitude));
    m_lngWest = m_longitude <= 0.0 ? 1 : 0;
    ZeroTinyValues();
}

int CLatLngAcquire::DmsToDecimal() {
    if (m_format == 0) {
        double lng = m_lngDegrees + m_lngMinutes / 60.0 + m_lngSeconds / 3600.0;
        if (lng > 180.0) {
            AfxMessageBox("Longitude exceeds 180 degrees.");
            return 0;
        }
        double lat = m_latDegrees + m_latMinutes / 60.0 + m_latSeconds / 3600.0;
        if (lat > 90.0) {
            AfxMessageBox("Latitude exceeds 90 degrees.");
            return 0;
        }
        m_longitude = m_lngWest == 1 ? -lng : lng;
        m_latitude = m_latSouth == 1 ? -lat : lat;
    }
    ZeroTinyValues();
    return 1;
}

void CLatLngAcquire::ShowFormatControls() {
    const bool dms = m_format == 0;
    ShowItems({kLatDegId, kLatMinId, kLatSecId, kLngDegId, kLngMinId, kLngSecId, kLatHemId, kLngHemId}, dms);
    ShowItems({kLatitudeId, kLongitudeId}, !dms);
}

bool CLatLngAcquire::OnInitDialog() {
    const std::vector<std::string> pieces = SplitColons(m_text);
    if (pieces.size() >= 2) {
        CNumericLocaleScope numbers;
        m_latitude = Number(pieces[0]);
        m_longitude = Number(pieces[1]);
        m_elevation = pieces.size() >= 3 ? Number(pieces[2]) : 0.0;
    } else {
        m_latitude = m_longitude = m_elevation = 0.0;
    }
    SetListItems(kLatHemId, {"N", "S"});
    SetListItems(kLngHemId, {"E", "W"});
    DecimalToDms();
    ShowFormatControls();
    if (m_readOnly != 0)
        EnableItems({kLatDegId, kLatMinId, kLatSecId, kLngDegId, kLngMinId, kLngSecId, kLatHemId, kLngHemId,
                     kLatitudeId, kLongitudeId, kOkId, kEraseId},
                    false);
    // Read-only: only Cancel and Escape close it.
    SetEnterDoesNothing(m_readOnly != 0);
    UpdateData(false);
    return true;
}

void CLatLngAcquire::OnFormatClicked() {
    if (!UpdateData(true)) return;
    if (DmsToDecimal() == 0) return;
    DecimalToDms();
    ShowFormatControls();
    UpdateData(false);
}

void CLatLngAcquire::OnErase() {
    m_latitude = 0.0;
    m_longitude = 0.0;
    DecimalToDms();
    ShowFormatControls();
    UpdateData(false);
}

void CLatLngAcquire::OnOK() {
    if (m_readOnly != 0) return;
    if (!UpdateData(true)) return;
    if (DmsToDecimal() == 0) return;
    if (m_latitude == 0.0 && m_longitude == 0.0 && m_elevation == 0.0) {
        m_text.clear();
    } else {
        CNumericLocaleScope numbers;
        char text[128];
        std::snprintf(text, sizeof text, "%.9lf:%.9lf:%.2lf", m_latitude, m_longitude, m_elevation);
        m_text = text;
    }
    ZeroTinyValues();
    EndDialog(static_cast<int>(IDOK));
}

int RunLatLngAcquire(std::string& text, bool readOnly) {
    CLatLngAcquire dlg(QApplication::activeWindow());
    dlg.m_text = text;
    dlg.m_readOnly = readOnly ? 1 : 0;
    if (dlg.DoModal() != static_cast<int>(IDOK)) return 0;
    text = dlg.m_text;
    return 1;
}

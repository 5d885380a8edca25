#pragma once
// "Latitude and longitude acquire" (CLatLngAcquire): one position with an
// elevation, typed in degrees, minutes and seconds with hemisphere letters
// or in signed decimal degrees. The text form is "%.9lf:%.9lf:%.2lf"
// (latitude, longitude, elevation); an all-zero position is the empty text.
#include <string>

#include "core/gui/DialogBase.h"

class CLatLngAcquire : public CDialog {
public:
    enum : int {
        kDmsId = 1190, kDecimalId = 1191, kLatDegId = 1009, kLatMinId = 1001, kLatSecId = 1002, kLatHemId = 1004,
        kLngDegId = 1003, kLngMinId = 1005, kLngSecId = 1006, kLngHemId = 1007, kLatitudeId = 1192,
        kLongitudeId = 1193, kElevationId = 1929, kOkId = 1000, kEraseId = 1195,
    };

    explicit CLatLngAcquire(QWidget* parent = nullptr);

    int m_format = 0;
    int m_latDegrees = 0, m_latMinutes = 0;
    double m_latSeconds = 0.0;
    int m_latSouth = 0;
    int m_lngDegrees = 0, m_lngMinutes = 0;
    double m_lngSeconds = 0.0;
    int m_lngWest = 0;
    double m_latitude = 0.0, m_longitude = 0.0, m_elevation = 0.0;
    std::string m_text;
    int m_readOnly = 0;

    // 1, or 0 after a message (degrees-minutes-seconds beyond the limits).
    int DmsToDecimal();
    void DecimalToDms();
    void ShowFormatControls();
    void ZeroTinyValues();
    void OnFormatClicked();
    void OnErase();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;
};

// Runs the dialog on a position text; 1 and the new text after OK.
int RunLatLngAcquire(std::string& text, bool readOnly);

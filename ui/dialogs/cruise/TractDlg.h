#pragma once
// "Tract Information" (CTractDlg): the tract's land area, date, names and
// the object identifiers a custom report procedure uses. A read-only opening
// shows the previous tract. Dates typed by the user are read in the user's
// locale; a date the dialog filled itself, or one left as it was stored, is
// read month-first as this program writes it, and a stored text that is no
// date at all is refused like a typed one.
#include <QDate>
#include <QLocale>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/DisplayUnitMemo.h"
#include "core/gui/DialogBase.h"

class CTractDlg : public CDialog {
public:
    enum : int {
        kLandAreaId = 1173, kDateId = 1174, kNameId = 1172, kCruiserId = 1176, kLocationId = 1175, kOwnerId = 1177,
        kOtherId = 1178, kTemplateId = 1929, kStringOid1Id = 1978, kStringOid2Id = 1999, kIntegerOid1Id = 2000,
        kIntegerOid2Id = 2001, kReplaceOidId = 1972, kCustomDataId = 1697, kFillDateId = 1870,
        kStratumAreasId = 2150, kNameLabelId = 1914, kCruiserLabelId = 1716, kLocationLabelId = 1915,
        kOwnerLabelId = 1916, kOtherLabelId = 1917,
    };

    explicit CTractDlg(QWidget* parent = nullptr);

    double m_landArea = 0.0;
    std::string m_date, m_name, m_cruiser, m_location, m_owner, m_otherInfo;
    std::string m_templateId, m_stringOid1, m_stringOid2;
    int m_integerOid1 = 0, m_integerOid2 = 0;
    int m_replaceOid1WithName = 0;

    std::uint32_t m_requiredMask = 0;
    std::array<std::string, 5> m_fieldLabels;
    int m_customInUse = 0;
    int m_autoCustomDialog = 0;
    int m_reformatDate = 0;
    int m_readOnly = 0;
    int m_auditKind = 0;
    int m_locked = 0;  // the main window's settings lock
    int m_customEntered = 0;

    // The locale dates are typed in, and today's date (tests set both).
    QLocale m_locale = QLocale::system();
    std::function<QDate()> m_today = [] { return QDate::currentDate(); };
    // Button 1697: the custom tract fields editor; returns 1 when confirmed.
    std::function<int(bool readOnly)> m_editCustomFields;
    // Button 2150: the stratum land areas, while the dialog stays open.
    std::function<void()> m_editStratumAreas;

    void OnFillDate();
    void OnCustomData();
    void OnReplaceOidClicked();

    // A date text read in a locale's short or long form (single-digit days
    // and months and four-digit years accepted) or year-first; invalid when
    // it is none.
    static QDate ParseLocaleDate(const QLocale& locale, const std::string& text);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    // The tract's texts, in one order: name, cruiser, location, owner, other
    // information, the two OID texts and the date.
    std::array<std::string*, 8> Texts();

    DisplayUnitMemo m_memo;
    // The texts as the dialog opened: a text left as shown goes back as it
    // came, so an unchanged OK neither trims it nor takes its commas out (a
    // date left alone only takes the document's short form).
    std::array<std::string, 8> m_givenTexts;
    std::string m_storedDate;  // the date text as the dialog opened
    std::string m_filledDate;  // the last date text the dialog filled itself
    QDate m_filledDay;
};

// Installs the factory of the tract commands. sendCommand carries button
// 2150's "Edit Stratum Land Area" to the main window.
void InstallTractDialog(std::function<void(int)> sendCommand);

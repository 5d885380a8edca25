#include "ui/dialogs/custom/DateTimeCustomDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QTimeZone>

#include "core/QuietMessageBox.h"

TwelveHour ToTwelveHour(int hour24) {
    TwelveHour t;
    t.pm = hour24 >= 12 ? 1 : 0;
    t.hour = hour24 % 12 == 0 ? 12 : hour24 % 12;
    return t;
}

int ToTwentyFourHour(int hour12, int pm) {
    const int base = hour12 == 12 ? 0 : hour12;
    return pm != 0 ? base + 12 : base;
}

LocalDateTimeParts LocalPartsOf(std::int64_t secondsSince1970) {
    const QDateTime local = QDateTime::fromSecsSinceEpoch(secondsSince1970, Qt::LocalTime);
    LocalDateTimeParts p;
    p.year = local.date().year();
    p.month = local.date().month();
    p.day = local.date().day();
    p.hour = local.time().hour();
    p.minute = local.time().minute();
    p.second = local.time().second();
    return p;
}

bool MomentOfLocalParts(const LocalDateTimeParts& parts, std::int64_t& secondsSince1970) {
    const QDate date(parts.year, parts.month, parts.day);
    const QTime time(parts.hour, parts.minute, parts.second);
    if (!date.isValid() || !time.isValid()) return false;
    const QDateTime local(date, time, Qt::LocalTime);
    // A time skipped when the clocks go forward either is invalid or comes
    // back moved; neither is the time that was typed.
    if (!local.isValid() || local.date() != date || local.time() != time) return false;
    secondsSince1970 = local.toSecsSinceEpoch();
    return true;
}

CDateTimeCustom::CDateTimeCustom(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle("Date and time");
    AddLabel(-1, "mmddyyyy", 7, 7, 60, 8);
    AddEdit(IDC_DATE_FIRST, 7, 17, 22, 12);
    AddEdit(IDC_DATE_SECOND, 32, 17, 22, 12);
    AddEdit(IDC_YEAR, 57, 17, 32, 12);
    AddCombo(IDC_DATE_ORDER, 95, 17, 45, 12);
    AddLabel(-2, "hhmmss", 7, 35, 60, 8);
    AddEdit(IDC_HOUR, 7, 45, 22, 12);
    AddEdit(IDC_MINUTE, 32, 45, 22, 12);
    AddEdit(IDC_SECOND, 57, 45, 22, 12);
    AddCombo(IDC_AMPM, 95, 45, 45, 12);
    AddRadio(IDC_TWELVE_HOUR, "Twelve (12) hour clock", 7, 63, 110, 10, true);
    AddRadio(IDC_TWENTY_FOUR_HOUR, "Twenty four (24) hour clock", 7, 75, 110, 10);
    AddCheck(IDC_DST, "DST", 7, 91, 35, 10);
    auto* zone = AddEdit(IDC_ZONE_NAME, 45, 89, 95, 12);
    zone->setReadOnly(true);
    AddLabel(-3, "Dates and times are local.", 7, 106, 130, 8);
    AddButton(IDC_SET_CURRENT, "Set to current d/t", 7, 120, 75, 14);
    AddButton(1, "OK", 7, 140, 40, 14, true);
    AddButton(2, "Can", 52, 140, 40, 14);
    AddButton(IDC_DELETE_EXIT, "Delete/Exit", 97, 140, 50, 14);
    OnClicked(IDC_SET_CURRENT, [this] { OnSetCurrent(); });
    OnClicked(IDC_TWELVE_HOUR, [this] { OnClockChanged(); });
    OnClicked(IDC_TWENTY_FOUR_HOUR, [this] { OnClockChanged(); });
    OnSelectionEnded(IDC_DATE_ORDER, [this] { OnDateOrderChanged(); });
    // The box shows the system's state; the user cannot change it.
    OnClicked(IDC_DST, [this] { SetCheck(IDC_DST, m_systemDst); });
    OnClicked(IDC_DELETE_EXIT, [this] {
        m_delete = 1;
        EndDialog(static_cast<int>(IDOK));
    });
}

void CDateTimeCustom::DoDataExchange(CDataExchange& dx) {
    dx.ComboIndex(IDC_AMPM, m_pm);
    // The date edits are read in the order they were shown in; a changed
    // order takes effect after them.
    int order = m_dateOrder;
    dx.ComboIndex(IDC_DATE_ORDER, order);
    dx.Int(IDC_MINUTE, m_minute, 0, 59);
    dx.Int(IDC_SECOND, m_second, 0, 59);
    const bool monthFirst = m_dateOrder == 0;
    dx.Int(monthFirst ? IDC_DATE_FIRST : IDC_DATE_SECOND, m_month, 1, 12);
    dx.Int(monthFirst ? IDC_DATE_SECOND : IDC_DATE_FIRST, m_day, 1, 31);
    dx.Int(IDC_YEAR, m_year, 1970, 9999);
    dx.Check(IDC_DST, m_dst);
    if (m_clock == 0)
        dx.Int(IDC_HOUR, m_hour, 1, 12);
    else
        dx.Int(IDC_HOUR, m_hour, 0, 24);
    dx.Text(IDC_ZONE_NAME, m_zoneName);
    dx.Radio(IDC_TWELVE_HOUR, m_clock);
    if (!dx.Failed()) m_dateOrder = order;
}

void CDateTimeCustom::ShowMoment(std::int64_t moment) {
    const LocalDateTimeParts p = LocalPartsOf(moment);
    m_year = p.year;
    m_month = p.month;
    m_day = p.day;
    m_minute = p.minute;
    m_second = p.second;
    if (m_clock == 0) {
        const TwelveHour t = ToTwelveHour(p.hour);
        m_hour = t.hour;
        m_pm = t.pm;
    } else {
        m_hour = p.hour;
        m_pm = 0;
    }
}

void CDateTimeCustom::ShowAmPm() { ShowItem(IDC_AMPM, m_clock == 0); }

bool CDateTimeCustom::OnInitDialog() {
    SetListItems(IDC_AMPM, {"AM", "PM"});
    SetListItems(IDC_DATE_ORDER, {"m/d/y", "d/m/y"});
    if (m_value < 0) m_value = QDateTime::currentSecsSinceEpoch();
    ShowMoment(m_value);
    ShowAmPm();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    m_systemDst = zone.isDaylightTime(QDateTime::currentDateTime()) ? 1 : 0;
    m_dst = m_systemDst;
    m_zoneName = zone.displayName(QTimeZone::StandardTime, QTimeZone::ShortName).toStdString();
    UpdateData(false);
    return true;
}

bool CDateTimeCustom::ComputeValue(std::int64_t& value) const {
    LocalDateTimeParts p;
    p.year = m_year;
    p.month = m_month;
    p.day = m_day;
    p.hour = m_clock == 0 ? ToTwentyFourHour(m_hour, m_pm) : m_hour;
    p.minute = m_minute;
    p.second = m_second;
    return MomentOfLocalParts(p, value);
}

void CDateTimeCustom::OnOK() {
    if (!UpdateData(true)) return;
    std::int64_t value = 0;
    if (!ComputeValue(value)) {
        AfxMessageBox("Illegal date. Please correct.");
        return;
    }
    m_value = value;
    EndDialog(static_cast<int>(IDOK));
}

void CDateTimeCustom::OnSetCurrent() {
    if (!UpdateData(true)) return;
    m_value = QDateTime::currentSecsSinceEpoch();
    ShowMoment(m_value);
    ShowAmPm();
    UpdateData(false);
}

void CDateTimeCustom::OnClockChanged() {
    const int previous = m_clock;
    if (!UpdateData(true)) {
        // The radios go back to the clock the hour is still held in.
        SetCheck(IDC_TWELVE_HOUR, previous == 0 ? 1 : 0);
        SetCheck(IDC_TWENTY_FOUR_HOUR, previous == 1 ? 1 : 0);
        return;
    }
    if (m_clock != previous) {
        if (m_clock == 0) {
            const TwelveHour t = ToTwelveHour(m_hour % 24);
            m_hour = t.hour;
            m_pm = t.pm;
        } else {
            m_hour = ToTwentyFourHour(m_hour, m_pm);
            m_pm = 0;
        }
    }
    ShowAmPm();
    UpdateData(false);
}

void CDateTimeCustom::OnDateOrderChanged() {
    const int previous = m_dateOrder;
    if (!UpdateData(true)) {
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(IDC_DATE_ORDER))) combo->setCurrentIndex(previous);
        return;
    }
    UpdateData(false);
}

int EditDateTimeCell(std::int64_t& value, bool& cleared, int /*col*/, int /*row*/, bool readOnly) {
    CDateTimeCustom dlg(QApplication::activeWindow());
    dlg.m_value = value;
    const int result = dlg.DoModal();
    if (readOnly || result != static_cast<int>(IDOK)) return 0;
    cleared = dlg.m_delete != 0;
    if (!cleared) value = dlg.m_value;
    return 1;
}

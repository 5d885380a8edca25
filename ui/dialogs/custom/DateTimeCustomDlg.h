#pragma once
// "Date and time": edits the value of a Date/Time custom field as local date
// and time parts, on a twelve- or twenty-four-hour clock and in m/d/y or
// d/m/y order. Values are seconds since 1970 UTC (-1: none); the local parts
// go through the system time zone, which also decides daylight saving.
#include <cstdint>
#include <string>

#include "core/gui/DialogBase.h"

// Hours between the two clocks: the standard clock runs 12 AM (midnight),
// 1 AM .. 11 AM, 12 PM (noon), 1 PM .. 11 PM.
struct TwelveHour {
    int hour = 12;  // 1..12
    int pm = 0;     // 0 AM, 1 PM
};
TwelveHour ToTwelveHour(int hour24);
int ToTwentyFourHour(int hour12, int pm);

// Local date and time parts of a moment, in the system time zone.
struct LocalDateTimeParts {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
LocalDateTimeParts LocalPartsOf(std::int64_t secondsSince1970);
// The moment of local parts; false when no such local time exists (a day
// past the month's end, an hour of 24, a time skipped by daylight saving).
bool MomentOfLocalParts(const LocalDateTimeParts& parts, std::int64_t& secondsSince1970);

class CDateTimeCustom : public CDialog {
public:
    enum { IDD = 292, IDC_HOUR = 1101, IDC_MINUTE = 1102, IDC_SECOND = 1103, IDC_DATE_SECOND = 1104,
           IDC_DATE_FIRST = 1105, IDC_YEAR = 1106, IDC_TWELVE_HOUR = 1204, IDC_TWENTY_FOUR_HOUR = 1205,
           IDC_AMPM = 1207, IDC_ZONE_NAME = 1208, IDC_DST = 1209, IDC_SET_CURRENT = 1210,
           IDC_DATE_ORDER = 1211, IDC_DELETE_EXIT = 1042 };
    explicit CDateTimeCustom(QWidget* parent = nullptr);

    std::int64_t m_value = -1;  // in and out; -1 on entry: none
    int m_delete = 0;           // 1 after "Delete/Exit"
    int m_clock = 1;            // 0 twelve-hour, 1 twenty-four-hour
    int m_dateOrder = 0;        // 0 m/d/y, 1 d/m/y
    int m_month = 1, m_day = 1, m_year = 1970;
    int m_hour = 0, m_minute = 0, m_second = 0;
    int m_pm = 0;
    int m_dst = 0;
    std::string m_zoneName;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void ShowMoment(std::int64_t moment);
    void ShowAmPm();
    // The value of the held parts; false when they name no local time.
    bool ComputeValue(std::int64_t& value) const;
    void OnSetCurrent();
    void OnClockChanged();
    void OnDateOrderChanged();

    int m_systemDst = 0;
};

// The Date/Time cell editor of the tree form: value in (-1 none) and out,
// cleared after "Delete/Exit"; 1 for OK. A read-only form only shows it.
int EditDateTimeCell(std::int64_t& value, bool& cleared, int col, int row, bool readOnly);

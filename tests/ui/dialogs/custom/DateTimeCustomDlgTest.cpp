// The date and time dialog offscreen under a time zone the test sets: the
// standard twelve-hour clock both ways, the clock and date-order switches
// keeping what was typed, and dates and times that do not exist refused.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTime>
#include <QRadioButton>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "tests/core/gui/GuiTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/dialogs/custom/DateTimeCustomDlg.h"

namespace {

using qvguitest::Later;
using D = CDateTimeCustom;

// New York: EST in winter, EDT from 8 March 2026 02:00 (clocks go to 03:00).
struct ZoneGuard {
    std::optional<std::string> saved;
    explicit ZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (saved)
            setenv("TZ", saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
};

struct DateTimeDialog : ::testing::Test {
    qvguitest::AppGuard app;
    ZoneGuard zone{"America/New_York"};
    qvtest::RecordingPresenter presenter;

    static std::int64_t Local(int y, int mo, int d, int h, int mi, int s) {
        std::int64_t v = 0;
        EXPECT_TRUE(MomentOfLocalParts({y, mo, d, h, mi, s}, v));
        return v;
    }
    static void ChooseDateOrder(D& dlg, int index) {
        auto* combo = qobject_cast<QComboBox*>(dlg.GetDlgItem(D::IDC_DATE_ORDER));
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    static void ChooseClock(D& dlg, int id) { qobject_cast<QRadioButton*>(dlg.GetDlgItem(id))->click(); }
    static void ChooseAmPm(D& dlg, int index) {
        qobject_cast<QComboBox*>(dlg.GetDlgItem(D::IDC_AMPM))->setCurrentIndex(index);
    }
    static int AmPm(D& dlg) { return qobject_cast<QComboBox*>(dlg.GetDlgItem(D::IDC_AMPM))->currentIndex(); }
};

TEST(DateTimeHours, StandardClockBothWays) {
    struct Case {
        int hour24, hour12, pm;
    };
    const Case cases[] = {{0, 12, 0}, {1, 1, 0}, {11, 11, 0}, {12, 12, 1}, {13, 1, 1}, {18, 6, 1}, {23, 11, 1}};
    for (const Case& c : cases) {
        const TwelveHour t = ToTwelveHour(c.hour24);
        EXPECT_EQ(t.hour, c.hour12) << c.hour24;
        EXPECT_EQ(t.pm, c.pm) << c.hour24;
        EXPECT_EQ(ToTwentyFourHour(c.hour12, c.pm), c.hour24) << c.hour12 << (c.pm ? " PM" : " AM");
    }
}

TEST_F(DateTimeDialog, LocalPartsRefuseMissingTimes) {
    std::int64_t v = 0;
    EXPECT_FALSE(MomentOfLocalParts({2026, 2, 31, 10, 0, 0}, v)) << "31 February";
    EXPECT_FALSE(MomentOfLocalParts({2026, 3, 8, 2, 30, 0}, v)) << "skipped by daylight saving";
    EXPECT_FALSE(MomentOfLocalParts({2026, 3, 8, 24, 0, 0}, v));
    EXPECT_TRUE(MomentOfLocalParts({2024, 2, 29, 10, 0, 0}, v));
    // Winter is UTC-5, summer UTC-4.
    EXPECT_EQ(Local(2026, 1, 15, 12, 0, 0), 1768496400);
    EXPECT_EQ(Local(2026, 7, 15, 12, 0, 0), 1784131200);
    const LocalDateTimeParts p = LocalPartsOf(1784131200);
    EXPECT_EQ(p.month, 7);
    EXPECT_EQ(p.hour, 12);
}

TEST_F(DateTimeDialog, EveningInTwelveHoursAndBack) {
    D dlg;
    const std::int64_t evening = Local(2026, 7, 14, 18, 30, 0);
    dlg.m_value = evening;
    dlg.m_clock = 0;
    Later([&] {
        EXPECT_EQ(dlg.GetItemText(D::IDC_HOUR), "6");
        EXPECT_EQ(dlg.GetItemText(D::IDC_MINUTE), "30");
        EXPECT_EQ(AmPm(dlg), 1);
        EXPECT_TRUE(dlg.IsItemVisible(D::IDC_AMPM));
        EXPECT_EQ(dlg.GetItemText(D::IDC_DATE_FIRST), "7");
        EXPECT_EQ(dlg.GetItemText(D::IDC_DATE_SECOND), "14");
        EXPECT_EQ(dlg.GetItemText(D::IDC_ZONE_NAME), "EST");
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("DateTimeCustom.png")));
        ChooseClock(dlg, D::IDC_TWENTY_FOUR_HOUR);
        EXPECT_EQ(dlg.GetItemText(D::IDC_HOUR), "18");
        EXPECT_FALSE(dlg.IsItemVisible(D::IDC_AMPM));
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(dlg.m_value, evening);
    EXPECT_EQ(dlg.m_delete, 0);
}

TEST_F(DateTimeDialog, MidnightAndNoonOnTheTwelveHourClock) {
    struct Case {
        int hour24;
        const char* shown;
        int pm;
    };
    for (const Case c : {Case{0, "12", 0}, Case{12, "12", 1}}) {
        D dlg;
        const std::int64_t moment = Local(2026, 1, 5, c.hour24, 15, 0);
        dlg.m_value = moment;
        dlg.m_clock = 0;
        Later([&] {
            EXPECT_EQ(dlg.GetItemText(D::IDC_HOUR), c.shown) << c.hour24;
            EXPECT_EQ(AmPm(dlg), c.pm) << c.hour24;
            ChooseClock(dlg, D::IDC_TWENTY_FOUR_HOUR);
            EXPECT_EQ(dlg.GetItemText(D::IDC_HOUR), std::to_string(c.hour24));
            ChooseClock(dlg, D::IDC_TWELVE_HOUR);
            EXPECT_EQ(dlg.GetItemText(D::IDC_HOUR), c.shown);
            dlg.OnCommand(IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
        EXPECT_EQ(dlg.m_value, moment) << c.hour24;
        EXPECT_TRUE(presenter.Boxes().empty());
    }
}

TEST_F(DateTimeDialog, TypedTwelvePmIsNoon) {
    D dlg;
    dlg.m_value = Local(2026, 1, 5, 9, 0, 0);
    dlg.m_clock = 0;
    Later([&] {
        dlg.SetItemText(D::IDC_HOUR, "12");
        dlg.SetItemText(D::IDC_MINUTE, "0");
        ChooseAmPm(dlg, 1);
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(dlg.m_value, Local(2026, 1, 5, 12, 0, 0));
}

TEST_F(DateTimeDialog, MissingDatesAndTimesAreRefusedAndKeepTheValue) {
    struct Case {
        const char *month, *day, *hour, *minute;
        const char* message;
    };
    const Case cases[] = {
        {"2", "31", "10", "0", "Illegal date. Please correct."},
        {"3", "8", "2", "30", "Illegal date. Please correct."},   // clocks jump from 2:00 to 3:00
        {"3", "8", "24", "0", "Illegal date. Please correct."},
        {"13", "1", "10", "0", "Please enter an integer between 1 and 12."},
        {"1", "1", "10", "60", "Please enter an integer between 0 and 59."},
    };
    for (const Case& c : cases) {
        D dlg;
        const std::int64_t before = Local(2026, 1, 5, 9, 0, 0);
        dlg.m_value = before;
        presenter.Clear();
        bool stayedOpen = false;
        Later([&] {
            dlg.SetItemText(D::IDC_DATE_FIRST, c.month);
            dlg.SetItemText(D::IDC_DATE_SECOND, c.day);
            dlg.SetItemText(D::IDC_HOUR, c.hour);
            dlg.SetItemText(D::IDC_MINUTE, c.minute);
            dlg.OnCommand(IDOK);
            stayedOpen = dlg.isVisible();
            EXPECT_EQ(dlg.m_value, before);
            dlg.OnCommand(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
        EXPECT_TRUE(stayedOpen) << c.month << "/" << c.day << " " << c.hour << ":" << c.minute;
        EXPECT_EQ(presenter.LastText(), c.message);
        EXPECT_EQ(dlg.m_value, before);
    }
}

TEST_F(DateTimeDialog, DateOrderSwitchKeepsTypedValues) {
    D dlg;
    dlg.m_value = Local(2026, 1, 5, 9, 0, 0);
    Later([&] {
        dlg.SetItemText(D::IDC_DATE_FIRST, "3");
        dlg.SetItemText(D::IDC_DATE_SECOND, "12");
        ChooseDateOrder(dlg, 1);
        EXPECT_EQ(dlg.GetItemText(D::IDC_DATE_FIRST), "12");
        EXPECT_EQ(dlg.GetItemText(D::IDC_DATE_SECOND), "3");
        dlg.SetItemText(D::IDC_DATE_FIRST, "13");  // day first now
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(dlg.m_dateOrder, 1);
    EXPECT_EQ(dlg.m_value, Local(2026, 3, 13, 9, 0, 0));
}

TEST_F(DateTimeDialog, ClockSwitchKeepsATypedHour) {
    D dlg;
    dlg.m_value = Local(2026, 1, 5, 9, 0, 0);
    Later([&] {
        dlg.SetItemText(D::IDC_HOUR, "21");
        ChooseClock(dlg, D::IDC_TWELVE_HOUR);
        EXPECT_EQ(dlg.GetItemText(D::IDC_HOUR), "9");
        EXPECT_EQ(AmPm(dlg), 1);
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(dlg.m_value, Local(2026, 1, 5, 21, 0, 0));
}

TEST_F(DateTimeDialog, EmptyCellOpensOnNowAndDeleteExitFlags) {
    D dlg;
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    Later([&] { dlg.OnCommand(IDOK); });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_NEAR(static_cast<double>(dlg.m_value), static_cast<double>(now), 5.0);

    D erase;
    erase.m_value = 1000;
    Later([&] {
        erase.SetItemText(D::IDC_DATE_FIRST, "99");  // not read by Delete/Exit
        erase.OnCommand(D::IDC_DELETE_EXIT);
    });
    ASSERT_EQ(erase.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(erase.m_delete, 1);
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(DateTimeDialog, DstBoxShowsTheSystemStateOnly) {
    D dlg;
    dlg.m_value = Local(2026, 1, 5, 9, 0, 0);
    Later([&] {
        const int shown = dlg.GetCheck(D::IDC_DST);
        dlg.SetCheck(D::IDC_DST, 1 - shown);
        dlg.OnCommand(D::IDC_DST);
        EXPECT_EQ(dlg.GetCheck(D::IDC_DST), shown);
        dlg.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
}

}  // namespace

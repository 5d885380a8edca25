// The latitude/longitude dialog offscreen: positions split into degrees,
// minutes and seconds (worked by hand), the limits, Erase, the format
// switch, and read-only mode.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <string>

#include "core/QuietMessageBox.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/cruise/LatLngAcquireDlg.h"

namespace {

using qvguitest::Later;
using L = CLatLngAcquire;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

void Type(CDialog& dlg, int id, const std::string& text) {
    static_cast<QLineEdit*>(dlg.GetDlgItem(id))->setText(QString::fromStdString(text));
}
std::string Hemisphere(CDialog& dlg, int id) {
    return static_cast<QComboBox*>(dlg.GetDlgItem(id))->currentText().toStdString();
}

struct LatLngTest : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::RecordingPresenter presenter;
};

struct Split {
    const char* text;
    // Shown: latitude degrees, minutes, seconds, hemisphere; the same for the longitude.
    const char *latD, *latM, *latS, *latH, *lngD, *lngM, *lngS, *lngH;
    const char* returned;  // after OK without changes
};

// 45.5 = 45 deg 30 min; 122.25 = 122 deg 15 min; 33.7490 = 33 deg 44.94 min = 44 min 56.40 s;
// 84.388 = 84 deg 23.28 min = 23 min 16.80 s; 0.999999 deg = 59 min 59.9964 s, rounded to 60.00 s,
// which carries into a whole degree.
const Split kSplits[] = {
    {"45.5:-122.25", "45", "30", "0", "N", "122", "15", "0", "W", "45.500000000:-122.250000000:0.00"},
    {"-33.749:84.388:12.5", "33", "44", "56.4", "S", "84", "23", "16.8", "E", "-33.749000000:84.388000000:12.50"},
    {"", "0", "0", "0", "N", "0", "0", "0", "W", ""},
    {"0.999999:10", "1", "0", "0", "N", "10", "0", "0", "E", "1.000000000:10.000000000:0.00"},
};

TEST_F(LatLngTest, PositionsSplitIntoDegreesMinutesAndSecondsAndComeBackAsText) {
    for (const Split& s : kSplits) {
        SCOPED_TRACE(s.text);
        L dlg;
        dlg.m_text = s.text;
        Later([&] {
            EXPECT_EQ(dlg.GetItemText(L::kLatDegId), s.latD);
            EXPECT_EQ(dlg.GetItemText(L::kLatMinId), s.latM);
            EXPECT_EQ(dlg.GetItemText(L::kLatSecId), s.latS);
            EXPECT_EQ(Hemisphere(dlg, L::kLatHemId), s.latH);
            EXPECT_EQ(dlg.GetItemText(L::kLngDegId), s.lngD);
            EXPECT_EQ(dlg.GetItemText(L::kLngMinId), s.lngM);
            EXPECT_EQ(dlg.GetItemText(L::kLngSecId), s.lngS);
            EXPECT_EQ(Hemisphere(dlg, L::kLngHemId), s.lngH);
            EXPECT_FALSE(dlg.IsItemVisible(L::kLatitudeId));
            dlg.OnCommand(L::kOkId);
        });
        ASSERT_EQ(dlg.DoModal(), kOk);
        EXPECT_EQ(dlg.m_text, s.returned);
    }
}

TEST_F(LatLngTest, DegreesBeyondTheLimitsAreRefusedLongitudeFirst) {
    struct Case {
        const char *latD, *latM, *latS, *lngD, *lngM, *lngS;
        const char* message;  // nullptr: accepted
    };
    const Case cases[] = {
        {"65", "10", "0", "0", "0", "0", nullptr},
        {"90", "30", "0", "0", "0", "0", "Latitude exceeds 90 degrees."},
        {"0", "0", "0", "180", "0", "1", "Longitude exceeds 180 degrees."},
        {"90", "30", "0", "180", "0", "1", "Longitude exceeds 180 degrees."},
    };
    for (const Case& c : cases) {
        presenter.Clear();
        L dlg;
        dlg.m_text = "1:1";
        Later([&] {
            Type(dlg, L::kLatDegId, c.latD);
            Type(dlg, L::kLatMinId, c.latM);
            Type(dlg, L::kLatSecId, c.latS);
            Type(dlg, L::kLngDegId, c.lngD);
            Type(dlg, L::kLngMinId, c.lngM);
            Type(dlg, L::kLngSecId, c.lngS);
            dlg.OnCommand(IDOK);  // Enter
            if (dlg.isVisible()) dlg.OnCommand(IDCANCEL);
        });
        const int result = dlg.DoModal();
        if (c.message == nullptr) {
            EXPECT_EQ(result, kOk);
            EXPECT_EQ(dlg.m_text, "65.166666667:0.000000000:0.00");
        } else {
            EXPECT_EQ(result, kCancel);
            EXPECT_EQ(presenter.Count(), 1u);
            EXPECT_EQ(presenter.LastText(), c.message);
            EXPECT_EQ(dlg.m_text, "1:1");  // Cancel leaves the text
        }
    }
}

TEST_F(LatLngTest, EraseKeepsTheElevationAndTheFormatSwitchShowsTheLastConvertedPosition) {
    {
        L dlg;
        dlg.m_text = "45.5:-122.25:250";
        Later([&] {
            dlg.OnCommand(L::kEraseId);
            dlg.OnCommand(L::kOkId);
        });
        ASSERT_EQ(dlg.DoModal(), kOk);
        EXPECT_EQ(dlg.m_text, "0.000000000:0.000000000:250.00");
    }
    L dlg;
    dlg.m_text = "45.5:-122.25";
    std::string latitude, longitude;
    Later([&] {
        // Typed degrees are applied by clicking the chosen format again ...
        Type(dlg, L::kLatDegId, "46");
        dlg.OnCommand(L::kDmsId);
        // ... and the decimal form then shows them.
        static_cast<QAbstractButton*>(dlg.GetDlgItem(L::kDecimalId))->setChecked(true);
        dlg.OnCommand(L::kDecimalId);
        latitude = dlg.GetItemText(L::kLatitudeId);
        longitude = dlg.GetItemText(L::kLongitudeId);
        EXPECT_TRUE(dlg.IsItemVisible(L::kLatitudeId));
        EXPECT_FALSE(dlg.IsItemVisible(L::kLatDegId));
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("LatLngAcquire.png")));
        Type(dlg, L::kLatitudeId, "-10.25");
        dlg.OnCommand(L::kOkId);
    });
    ASSERT_EQ(dlg.DoModal(), kOk);
    EXPECT_EQ(latitude, "46.5");
    EXPECT_EQ(longitude, "-122.25");
    EXPECT_EQ(dlg.m_text, "-10.250000000:-122.250000000:0.00");
}

TEST_F(LatLngTest, ReadOnlyClosesOnlyThroughCancel) {
    L dlg;
    dlg.m_text = "45.5:-122.25";
    dlg.m_readOnly = 1;
    Later([&] {
        EXPECT_FALSE(dlg.IsItemEnabled(L::kOkId));
        EXPECT_FALSE(dlg.IsItemEnabled(L::kEraseId));
        EXPECT_FALSE(dlg.IsItemEnabled(L::kLatDegId));
        dlg.OnCommand(IDOK);
        dlg.OnCommand(L::kOkId);
        EXPECT_TRUE(dlg.isVisible());
        dlg.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), kCancel);
    EXPECT_EQ(dlg.m_text, "45.5:-122.25");
}

}  // namespace

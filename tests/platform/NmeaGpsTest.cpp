#include "platform/NmeaGps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/CommaLocale.h"

namespace {

std::string Nmea(const std::string& body) { return NmeaWithChecksum(body); }

const std::string kRmc = Nmea("GPRMC,123519,A,4530.5000,N,12015.0000,W,022.4,084.4,230394,003.1,W");
const std::string kGga = Nmea("GPGGA,123520,4530.5000,N,12015.0000,W,2,08,0.9,545.4,M,46.9,M,,");
const std::string kGsa = Nmea("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1");

TEST(NmeaTest, ChecksumsAreVerified) {
    EXPECT_TRUE(NmeaChecksumValid(kRmc));
    std::string bad = kRmc;
    bad[10] = '9';
    EXPECT_FALSE(NmeaChecksumValid(bad));
    EXPECT_FALSE(NmeaChecksumValid("$GPRMC,123519,A"));  // no checksum
    EXPECT_FALSE(NmeaChecksumValid("GPRMC*00"));
}

TEST(NmeaTest, CoordinateShapes) {
    const struct {
        const char* text;
        const char* hemisphere;
        bool latitude;
        double value;
    } cases[] = {
        {"4530.5000", "N", true, 45.508333333}, {"12015.0000", "W", false, -120.25},
        {"453030.00", "N", true, 45.508333333}, {"45.5", "N", true, 0},
        {" 4530.5000 ", "S", true, -45.508333333}, {"", "N", true, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ParseNmeaCoordinate(c.text, c.hemisphere, c.latitude), c.value, 1e-6) << c.text;
}

TEST(GpsAveragerTest, AllThreeKindsCompleteAFixAtN) {
    GpsAverager gps(2);
    EXPECT_FALSE(gps.Feed(kRmc));
    EXPECT_FALSE(gps.Feed(kGga));
    EXPECT_FALSE(gps.Feed(kGsa));
    EXPECT_FALSE(gps.Feed(kRmc));
    EXPECT_FALSE(gps.Feed(kGga));
    ASSERT_TRUE(gps.Feed(kGsa));
    const GpsFixResult& r = gps.Result();
    EXPECT_NEAR(r.latitude, 45.508333333, 1e-6);
    EXPECT_NEAR(r.longitude, -120.25, 1e-9);
    EXPECT_NEAR(r.latitudeRadians, 45.508333333 * 0.01745329251994328, 1e-9);
    EXPECT_DOUBLE_EQ(r.altitude, 545.4);
    EXPECT_DOUBLE_EQ(r.geoidSeparation, 46.9);
    EXPECT_DOUBLE_EQ(r.hdop, 1.3);
    EXPECT_EQ(r.satellites, 8);
    EXPECT_EQ(r.date, "230394");
    EXPECT_TRUE(r.altitudeAvailable && r.dilutionAvailable);
    EXPECT_EQ(gps.RmcCount(), 0);  // the next cycle starts afresh
}

TEST(GpsAveragerTest, WithoutGgaRmcAloneCompletesAfterNPlusTenUnlessDgpsOnly) {
    GpsAverager gps(5);
    int fed = 0;
    bool done = false;
    while (!done && fed < 40) {
        done = gps.Feed(kRmc);
        ++fed;
        if (!done) gps.Feed(kGsa);
    }
    EXPECT_EQ(fed, 15);
    EXPECT_FALSE(gps.Result().altitudeAvailable);
    EXPECT_EQ(gps.Result().satellites, -1);

    GpsAverager dgps(5, true);
    const std::string plainGps = Nmea("GPGGA,123520,4530.5000,N,12015.0000,W,1,08,0.9,545.4,M,46.9,M,,");
    for (int i = 0; i < 40; ++i) {
        EXPECT_FALSE(dgps.Feed(kRmc));
        EXPECT_FALSE(dgps.Feed(plainGps));
        EXPECT_FALSE(dgps.Feed(kGsa));
    }
    EXPECT_EQ(dgps.GgaCount(), 0);
}

TEST(GpsAveragerTest, BadChecksumsAndVoidFixesAreIgnored) {
    GpsAverager gps(1);
    std::string bad = kGga;
    bad[20] = '7';
    EXPECT_FALSE(gps.Feed(bad));
    EXPECT_EQ(gps.GgaCount(), 0);
    EXPECT_FALSE(gps.Feed(Nmea("GPRMC,123519,V,4530.5000,N,12015.0000,W,0,0,230394,,")));
    EXPECT_EQ(gps.RmcCount(), 0);
    gps.Feed(kRmc);
    gps.ResetRmc();
    EXPECT_EQ(gps.RmcCount(), 0);
}

// A sentence without a checksum is taken (receivers may leave it out); one
// whose checksum is wrong or malformed is refused as damaged.
TEST(GpsAveragerTest, SentencesWithoutAChecksumAreTaken) {
    const struct {
        const char* what;
        std::string sentence;
        bool taken;
    } cases[] = {
        {"right checksum", kGga, true},
        {"no checksum", "$GPGGA,123520,4530.5000,N,12015.0000,W,2,08,0.9,545.4,M,46.9,M,,\r\n", true},
        {"wrong checksum", kGga.substr(0, kGga.size() - 4) + "00\r\n", false},
        {"malformed checksum", "$GPGGA,123520,4530.5000,N,12015.0000,W,2,08,0.9,545.4,M,46.9,M,,*G\r\n", false},
        {"no dollar", "GPGGA,123520,4530.5000,N,12015.0000,W,2,08,0.9,545.4,M,46.9,M,,", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NmeaSentenceAcceptable(c.sentence), c.taken);
        GpsAverager gps(1);
        gps.Feed(c.sentence);
        EXPECT_EQ(gps.GgaCount(), c.taken ? 1 : 0);
    }
}

// The fix text: longitude, latitude, altitude and geoid separation in their
// widths, four zero-terminated fields in 64 bytes, in two copies.
TEST(GpsAveragerTest, AFixCarriesItsSixtyFourByteText) {
    GpsAverager gps(1);
    gps.Feed(kRmc);
    gps.Feed(kGga);
    ASSERT_TRUE(gps.Feed(kGsa));
    const GpsFixResult& r = gps.Result();
    const char* text = r.text.data();
    EXPECT_STREQ(text, " -120.2500000000");
    EXPECT_STREQ(text + 17, "   45.5083333333");
    EXPECT_STREQ(text + 34, "        545.40");
    EXPECT_STREQ(text + 49, "         46.90");
    EXPECT_EQ(r.text[63], '\0');
    EXPECT_EQ(r.textCopy, r.text);
}

// Sentences carry a decimal point whatever the user's locale.
TEST(NmeaTest, CoordinatesReadUnderADecimalCommaLocale) {
    qvtest::ScopedCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma can be had";
    EXPECT_NEAR(ParseNmeaCoordinate("4530.5000", "N", true), 45.508333333, 1e-6);
    EXPECT_NEAR(ParseNmeaCoordinate("12015.0000", "W", false), -120.25, 1e-6);
}

}  // namespace

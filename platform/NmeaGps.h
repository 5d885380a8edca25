#pragma once
// The GPS part of the serial device readers: NMEA sentences checked against
// their checksums where they carry one, positions read from them, and fixes
// averaged over a number of RMC, GGA and GSA sentences. Plain code, fed by a
// reader thread.
#include <array>
#include <string>
#include <vector>

// True when the sentence has the form "$...*hh" and hh is the XOR of the
// characters between "$" and "*" (a sentence without a checksum is refused).
bool NmeaChecksumValid(const std::string& sentence);
// Whether the averager takes the sentence: one that begins with "$" and
// either carries no checksum (receivers may leave it out) or a right one; a
// wrong or malformed checksum marks a damaged sentence.
bool NmeaSentenceAcceptable(const std::string& sentence);

// "$" + body + "*hh" + CR LF, with hh the body's checksum.
std::string NmeaWithChecksum(const std::string& body);

// A position field: "ddmm.mmmm" (dddmm.mmmm for longitude) or "ddmmss.ss";
// any other shape gives 0. A hemisphere other than "N" or "E" negates it.
double ParseNmeaCoordinate(const std::string& text, const std::string& hemisphere, bool latitude);

// The fields of a sentence, numbered from 0 for its name; a field ends at a
// comma, an asterisk or a blank.
std::vector<std::string> NmeaFields(const std::string& sentence);

// One averaged fix.
struct GpsFixResult {
    double latitude = 0, longitude = 0;  // decimal degrees, south and west negative
    double latitudeRadians = 0, longitudeRadians = 0;
    double variation = 0, altitude = 0, geoidSeparation = 0;
    double pdop = 0, hdop = 0, vdop = 0;
    int satellites = -1;
    std::string time, date;
    bool altitudeAvailable = false, dilutionAvailable = false;
    // "%16.10lf %16.10lf %14.2lf %14.2lf" of longitude, latitude, altitude
    // and geoid separation in 64 bytes, the blanks at 16, 33 and 48 made
    // zero bytes (four zero-terminated fields); kept in two copies.
    std::array<char, 64> text{};
    std::array<char, 64> textCopy{};
};

// The 64-byte fix text of a fix (see GpsFixResult::text).
std::array<char, 64> GpsFixText(const GpsFixResult& fix);

// Averages fixes: a fix is complete when RMC, GGA and GSA have each reached
// n sentences, or when RMC alone has reached n + 10 and dgpsOnly is off.
class GpsAverager {
public:
    explicit GpsAverager(int n = 5, bool dgpsOnly = false) { Reset(n, dgpsOnly); }
    void Reset(int n, bool dgpsOnly);
    // Clears the RMC sums (the fix request's reset).
    void ResetRmc();
    // Takes one sentence (with or without its CR LF). True when it completed
    // a fix, which Result() then holds; the sums start again.
    bool Feed(const std::string& sentence);
    const GpsFixResult& Result() const { return result_; }
    int RmcCount() const { return rmc_; }
    int GgaCount() const { return gga_; }

private:
    int n_ = 5;
    bool dgpsOnly_ = false;
    int rmc_ = 0, gga_ = 0, gsa_ = 0;
    double rmcLat_ = 0, rmcLon_ = 0, ggaLat_ = 0, ggaLon_ = 0, varSum_ = 0, altSum_ = 0, sepSum_ = 0, pdopSum_ = 0, hdopSum_ = 0, vdopSum_ = 0;
    int lastSatellites_ = -1;
    std::string lastTime_, lastDate_;
    GpsFixResult result_;
};

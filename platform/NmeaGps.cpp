#include "platform/NmeaGps.h"

#include <cstdio>
#include <cstdlib>

#include "platform/NumericLocale.h"

namespace {

constexpr double kDegreesToRadians = 0.01745329251994328;

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::string WithoutBlanks(std::string s) {
    std::erase(s, ' ');
    return s;
}

double Number(const std::vector<std::string>& f, std::size_t i) { return i < f.size() ? StrtodC(f[i].c_str(), nullptr) : 0; }
std::string Field(const std::vector<std::string>& f, std::size_t i) { return i < f.size() ? f[i] : std::string(); }

}  // namespace

bool NmeaChecksumValid(const std::string& sentence) {
    const std::string s = Trim(sentence);
    const auto star = s.rfind('*');
    if (s.empty() || s[0] != '$' || star == std::string::npos || star + 3 != s.size()) return false;
    unsigned sum = 0;
    for (std::size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(s[i]);
    // The digits are kept in a named string: the end pointer must point into
    // text that is still alive when it is read.
    const std::string digits = s.substr(star + 1);
    char* end = nullptr;
    const unsigned long given = std::strtoul(digits.c_str(), &end, 16);
    return end != nullptr && *end == '\0' && given == sum;
}

bool NmeaSentenceAcceptable(const std::string& sentence) {
    const std::string s = Trim(sentence);
    if (s.empty() || s[0] != '$') return false;
    return s.find('*') == std::string::npos || NmeaChecksumValid(s);
}

std::array<char, 64> GpsFixText(const GpsFixResult& fix) {
    std::array<char, 64> text{};
    CNumericLocaleScope numbers;
    std::snprintf(text.data(), text.size(), "%16.10lf %16.10lf %14.2lf %14.2lf", fix.longitude, fix.latitude,
                  fix.altitude, fix.geoidSeparation);
    for (const std::size_t at : {std::size_t{16}, std::size_t{33}, std::size_t{48}})
        if (text[at] == ' ') text[at] = '\0';
    return text;
}

std::string NmeaWithChecksum(const std::string& body) {
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

std::vector<std::string> NmeaFields(const std::string& sentence) {
    std::vector<std::string> fields(1);
    for (std::size_t i = 1; i < sentence.size(); ++i) {
        const char c = sentence[i];
        if (c == '*' || c == ' ' || c == '\r' || c == '\n') break;
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

double ParseNmeaCoordinate(const std::string& text, const std::string& hemisphere, bool latitude) {
    const std::string t = Trim(text);
    const std::size_t degreeDigits = latitude ? 2 : 3;
    const auto dot = t.find('.');
    if (t.size() < degreeDigits || dot == std::string::npos) return 0;
    const double degrees = StrtodC(t.substr(0, degreeDigits).c_str(), nullptr);
    double value;
    if (dot == degreeDigits + 2) {
        value = degrees + StrtodC(t.substr(degreeDigits).c_str(), nullptr) / 60.0;
    } else if (dot == degreeDigits + 4) {
        value = degrees + StrtodC(t.substr(degreeDigits, 2).c_str(), nullptr) / 60.0 +
                StrtodC(t.substr(degreeDigits + 2).c_str(), nullptr) / 3600.0;
    } else {
        return 0;
    }
    return hemisphere == "N" || hemisphere == "E" ? value : -value;
}

void GpsAverager::Reset(int n, bool dgpsOnly) {
    n_ = n < 1 ? 1 : n;
    dgpsOnly_ = dgpsOnly;
    rmc_ = gga_ = gsa_ = 0;
    rmcLat_ = rmcLon_ = ggaLat_ = ggaLon_ = varSum_ = altSum_ = sepSum_ = pdopSum_ = hdopSum_ = vdopSum_ = 0;
    lastSatellites_ = -1;
}

void GpsAverager::ResetRmc() {
    rmc_ = 0;
    rmcLat_ = rmcLon_ = varSum_ = 0;
}

bool GpsAverager::Feed(const std::string& sentence) {
    const std::string s = Trim(sentence);
    if (!NmeaSentenceAcceptable(s)) return false;
    const std::vector<std::string> f = NmeaFields(s);
    const std::string kind = f[0].size() >= 5 ? f[0].substr(f[0].size() - 3) : std::string();
    if (kind == "RMC") {
        lastTime_ = WithoutBlanks(Field(f, 1));
        if (Field(f, 2) != "A" || Field(f, 3).empty()) return false;
        rmcLat_ += ParseNmeaCoordinate(Field(f, 3), Field(f, 4), true);
        rmcLon_ += ParseNmeaCoordinate(Field(f, 5), Field(f, 6), false);
        varSum_ += Number(f, 10);
        lastDate_ = WithoutBlanks(Field(f, 9));
        ++rmc_;
    } else if (kind == "GGA") {
        const std::string quality = Field(f, 6);
        if (Field(f, 2).empty() || quality.empty() || quality[0] == '0') return false;
        if (dgpsOnly_ && quality[0] != '2') return false;
        ggaLat_ += ParseNmeaCoordinate(Field(f, 2), Field(f, 3), true);
        ggaLon_ += ParseNmeaCoordinate(Field(f, 4), Field(f, 5), false);
        lastSatellites_ = std::atoi(Field(f, 7).c_str());
        altSum_ += Number(f, 9);
        sepSum_ += Number(f, 11);
        ++gga_;
    } else if (kind == "GSA") {
        pdopSum_ += Number(f, 15);
        hdopSum_ += Number(f, 16);
        vdopSum_ += Number(f, 17);
        ++gsa_;
    } else {
        return false;
    }
    const bool complete = (rmc_ >= n_ && gga_ >= n_ && gsa_ >= n_) || (rmc_ >= n_ + 10 && !dgpsOnly_);
    if (!complete) return false;
    GpsFixResult r;
    const int fixes = rmc_ + gga_;
    r.latitude = (rmcLat_ + ggaLat_) / fixes;
    r.longitude = (rmcLon_ + ggaLon_) / fixes;
    r.latitudeRadians = r.latitude * kDegreesToRadians;
    r.longitudeRadians = r.longitude * kDegreesToRadians;
    r.variation = rmc_ > 0 ? varSum_ / rmc_ : 0;
    r.altitudeAvailable = gga_ > 0;
    r.altitude = gga_ > 0 ? altSum_ / gga_ : 0;
    r.geoidSeparation = gga_ > 0 ? sepSum_ / gga_ : 0;
    r.dilutionAvailable = gsa_ > 0;
    if (gsa_ > 0) {
        r.pdop = pdopSum_ / gsa_;
        r.hdop = hdopSum_ / gsa_;
        r.vdop = vdopSum_ / gsa_;
    }
    r.satellites = gga_ > 0 ? lastSatellites_ : -1;
    r.time = lastTime_;
    r.date = lastDate_;
    r.text = r.textCopy = GpsFixText(r);
    result_ = r;
    Reset(n_, dgpsOnly_);
    return true;
}

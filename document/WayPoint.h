#pragma once
// One GPS way point or stand-boundary vertex of the document's two way-point
// lists. The way-point work (reading, writing, name tables) completes its
// behaviour; here it is the plain record with every field at its reset value.
#include <array>
#include <cstdint>
#include <string>

struct WayPoint {
    std::uint8_t Status = 0;
    std::uint8_t List = 0;      // 0 way point, 1 boundary point
    std::uint8_t Source = 0;    // index into the source (or boundary) names
    std::uint8_t Kind = 0;      // index into the kind (or ring) names
    std::uint8_t Visit = 0;     // index into the visit names
    std::int32_t Sequence = 0;  // running number in its list
    std::string Name;
    std::string Group;
    std::string PlotId;
    std::string StratumId;
    std::string PersonId;
    std::array<std::string, 2> UnusedTexts;
    std::string Note;
    std::string Feature;
    std::string UnusedText3;
    std::string Time;
    std::string Date;
    std::array<double, 2> UnusedValues{};
    double Latitude = 0.0;   // decimal degrees, south negative
    double Longitude = 0.0;  // decimal degrees, west negative
    double Elevation = 0.0;
    std::int32_t UnusedInt = 0;
};

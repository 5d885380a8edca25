#pragma once
// The program settings a compilation reads, taken once when its computation
// object is made. A run keeps the settings it started with, and a run on
// another thread never reads the program-wide values while they change.
#include <cstdint>

struct RunSettings {
    std::int32_t MeasurementSystem = 0;  // 0 English, 1 metric
    std::int32_t RunMode = 0;            // 0 interactive, 1 server (window hidden), 2 server with the window

    bool Metric() const { return MeasurementSystem == 1; }
    // A hidden server run: nobody reads its report beyond the volumes.
    bool HiddenServerRun() const { return RunMode == 1; }

    // The program's settings as they stand now.
    static RunSettings Current();
};

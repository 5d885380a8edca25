#include "engine/RunSettings.h"

#include "core/ProgramGlobals.h"

RunSettings RunSettings::Current() {
    RunSettings s;
    s.MeasurementSystem = ::MeasurementSystem;
    s.RunMode = ::RunMode;
    return s;
}

#pragma once
// The program folder pointed at the source tree's resources, so grid
// dialogs load their real layout files; the measurement system and the
// English-units suppression are put back afterwards.
#include <string>

#include "core/ProgramGlobals.h"

namespace qvtest {

struct ResourceFolder {
    ResourceFolder() : saved(ProgramFolder), savedSystem(MeasurementSystem), savedSuppress(SuppressEnglishVUs) {
        ProgramFolder = std::string(QV_SOURCE_DIR) + "/resources";
    }
    ~ResourceFolder() {
        ProgramFolder = saved;
        MeasurementSystem = savedSystem;
        SuppressEnglishVUs = savedSuppress;
    }
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;
    std::string saved;
    std::int32_t savedSystem, savedSuppress;
};

}  // namespace qvtest

#pragma once
// A reset document in its own instance folders, a recording message box,
// and way-point records to write.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/PlotRecordExchange.h"
#include "document/model/QuorvelDoc.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"

namespace qvtest {

class GisTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSystem_ = MeasurementSystem;
        MeasurementSystem = 0;
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
    }
    void TearDown() override { MeasurementSystem = savedSystem_; }

    static StratumPlotSizes Waypoint(const std::string& stratum, const std::string& plot, double lat, double lon) {
        StratumPlotSizes r;
        r.stratumName = stratum;
        r.plotId = plot;
        r.cruiserId = "JS";
        r.latitude = lat;
        r.longitude = lon;
        r.elevation = 512.0;
        PresentByteOf(r) = 1;
        return r;
    }

    std::string Folder() { return MakeTempDir("gis").string(); }

    InstanceFolders folders;
    RecordingPresenter boxes;
    std::unique_ptr<CQuorvelDoc> doc;

private:
    std::int32_t savedSystem_ = 0;
};

// Runs a command line; its standard output, or "" when it could not run.
inline std::string RunTool(const std::string& command, int* status = nullptr) {
    std::string out;
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int rc = ::pclose(pipe);
    if (status) *status = rc;
    return out;
}

inline bool HaveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Renames the shapefile set folder/name (.shp, .shx, .dbf, .prj) to
// folder/newName with the four extensions given, in that order.
inline void RenameShapeSet(const std::string& folder, const std::string& name, const std::string& newName,
                           const std::vector<std::string>& extensions) {
    const char* const from[4] = {".shp", ".shx", ".dbf", ".prj"};
    for (std::size_t i = 0; i < 4 && i < extensions.size(); ++i)
        std::filesystem::rename(folder + "/" + name + from[i], folder + "/" + newName + extensions[i]);
}

}  // namespace qvtest

// A cruise file imported onto a plot-cruise document, saved and reopened:
// the file's cruise method and every other cruise parameter, tract field
// and stratum come back as the import left them, whichever route the
// import took.
#include <functional>

#include "io/imports/CruiseFileAppend.h"
#include "io/imports/ImportHost.h"
#include "tests/document/DocumentFieldTable.h"
#include "tests/io/imports/ImportTestSupport.h"
#include "tests/support/RecordingPresenter.h"

namespace {

// The bundled sample: a point cruise (basal-area factor 10) of two strata.
std::string PointCruiseFile() { return std::string(QV_FIXTURES_DIR) + "/small_cruise.qvr"; }

struct Route {
    const char* name;
    std::function<int(CQuorvelDoc&, const std::string&)> import;
};

const std::vector<Route>& Routes() {
    static const std::vector<Route> routes = {
        // The import command's one-file read: the document's settings are
        // restored before and after the file.
        {"one file on the document's settings",
         [](CQuorvelDoc& doc, const std::string& path) {
             std::FILE* in = std::fopen(path.c_str(), "rb");
             if (in == nullptr) return -1;
             std::int32_t errors = 0;
             return ReadCruiseFileOnSettings(doc, in, nullptr, &errors);
         }},
        {"appended file list", [](CQuorvelDoc& doc, const std::string& path) {
             return AppendCruiseTextFiles(doc, {path});
         }},
        // The reader alone, as the sample job and the rewrites call it.
        {"reader alone", [](CQuorvelDoc& doc, const std::string& path) {
             std::FILE* in = std::fopen(path.c_str(), "rb");
             if (in == nullptr) return -1;
             std::int32_t errors = 0;
             doc.InputFile = in;
             const int read = ReadCruiseTextFile(doc, nullptr, &errors, 0);
             doc.InputFile = nullptr;
             std::fclose(in);
             return read;
         }},
    };
    return routes;
}

struct NoHost : ImportHost {
    void ClearOutputView() override {}
    void ShowOutputFile(const std::string&, int) override {}
};

class ImportedSettingsRoundTrip : public qvtest::ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        SetImportHost(&host);
    }
    void TearDown() override {
        SetImportHost(nullptr);
        ImportTest::TearDown();
    }
    NoHost host;
    qvtest::RecordingPresenter boxes;
};

TEST_F(ImportedSettingsRoundTrip, EveryFieldOfAnImportedPointCruiseSurvivesSaveAndReopen) {
    const auto dir = qvtest::MakeTempDir("imported-roundtrip");
    int n = 0;
    for (const Route& route : Routes()) {
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        ASSERT_EQ(doc->CruiseType, 0) << "a new document is a plot cruise";
        ASSERT_EQ(route.import(*doc, PointCruiseFile()), 0) << route.name;
        // The file's method is the document's, in memory already.
        EXPECT_EQ(doc->CruiseType, 1) << route.name;
        EXPECT_EQ(doc->TractId, "Miller Creek 14") << route.name;
        const qvtest::FieldSnapshot imported = qvtest::SnapshotFields(*doc);

        const std::string path = (dir / ("imported" + std::to_string(n++) + ".qvd")).string();
        std::unique_ptr<CQuorvelDoc> reopened = qvtest::SavedAndReopened(*doc, path);
        EXPECT_EQ(reopened->CruiseType, 1) << route.name;
        qvtest::ExpectSameFields(imported, qvtest::SnapshotFields(*reopened), route.name);
        // The open document is unchanged by its save.
        qvtest::ExpectSameFields(imported, qvtest::SnapshotFields(*doc), std::string(route.name) + " after save");
    }
}

}  // namespace

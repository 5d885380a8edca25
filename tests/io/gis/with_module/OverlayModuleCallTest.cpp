// The overlay's call of the geodatabase module, seen by a stand-in module
// that sits beside this test program where the overlay looks for it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "document/model/QuorvelDoc.h"
#include "io/gis/PolygonOverlayCommand.h"
#include "platform/SettingsStore.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestSupport.h"

namespace {

class GeodatabaseChoice : public PolygonOverlayUi {
public:
    bool RunSelections(OverlaySelections& s) override {
        s.source = 2;
        s.databasePath = "/db/stands.gdb";
        s.tableName = "Stands";
        s.standIdColumn = "StandId";
        s.calculateAreas = 1;
        return true;
    }
    std::vector<std::string> ChooseShapeFiles() override { return {}; }
};

TEST(OverlayModuleCall, TheConventionGoesAsItsNumberAndName) {
    qvtest::InstanceFolders folders;
    qvtest::RecordingPresenter presenter;
    const std::string log = (qvtest::MakeTempDir("geodb") / "call.txt").string();
    qvtest::ScopedEnv env("QV_GEODB_LOG", log.c_str());
    CSettingsStore store{SettingsScope::User, "Overlay module call test profile"};
    store.DeleteSection(kOverlaySettingsSection);
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->SpecialConvention = 18;
    GeodatabaseChoice ui;
    const PolygonSourceOpener open = [](const std::string&) { return std::unique_ptr<PolygonOverlaySource>(); };
    EXPECT_EQ(OverlayPolygonShapes(*doc, ui, store, "", open), 0);
    EXPECT_EQ(presenter.LastText(), "Could not create overlay polygons from GEO database");
    std::ifstream in(log);
    std::vector<std::string> texts;
    for (std::string line; std::getline(in, line);) texts.push_back(line);
    ASSERT_EQ(texts.size(), 12u);
    EXPECT_EQ(texts[0], "18,Batch Interface");
    EXPECT_EQ(texts[1], "/db/stands.gdb");
    EXPECT_EQ(texts[7], "YES");
    EXPECT_EQ(texts[10], "POLYGON");
    EXPECT_EQ(texts[11], "FILEGEODB");
}

}  // namespace

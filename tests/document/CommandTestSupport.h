#pragma once
// A fresh document in fresh instance folders for the command bodies' tests,
// with a message recorder; the program-wide values the commands read are put
// back afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/PlotEntryFlags.h"
#include "core/ProgramGlobals.h"
#include "document/file/DocumentFile.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "platform/SettingsStore.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/document/ScriptedDialogs.h"
#include "tests/support/RecordingPresenter.h"

namespace qvtest {

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The commands write settings: each test starts from an empty profile.
        std::filesystem::remove(CSettingsStore(SettingsScope::User).FilePath());
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        doc->SetModifiedFlag(false);
        presenter.Clear();
    }
    void TearDown() override {
        doc.reset();
        SettingsLocked = 0;
        MainFrameSettings = nullptr;
        ResetPlotInfoCarryFlags();
    }

    InstanceFolders folders_;
    RecordingPresenter presenter;
    std::unique_ptr<CQuorvelDoc> doc;
};

}  // namespace qvtest

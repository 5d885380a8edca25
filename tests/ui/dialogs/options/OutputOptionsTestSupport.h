#pragma once
// A document with the output, display and compute options dialogs installed,
// on a main frame's settings of its own, in English units.
#include <QApplication>

#include "document/model/MainFrameLink.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/options/OutputOptionsDlgs.h"

namespace qvtest {

struct OutputOptionsDialogTest : DocumentDialogTest {
    MainFrameDocumentSettings frame;
    MainFrameDocumentSettings* savedFrame = MainFrameSettings;
    void SetUp() override {
        MainFrameSettings = &frame;
        MeasurementSystem = 0;
        InstallOutputOptionsDialogs(true);
    }
    void TearDown() override {
        InstallOutputOptionsDialogs(false);
        MainFrameSettings = savedFrame;
    }
};

}  // namespace qvtest

#include "core/QuietMessageBox.h"

#include "core/ProgramGlobals.h"
#include "platform/StringTable.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Keeps the two run-state globals of one test from leaking into the next.
class QuietMessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRunMode_ = RunMode;
        savedQuiet_ = QuietFlag;
    }
    void TearDown() override {
        RunMode = savedRunMode_;
        QuietFlag = savedQuiet_;
    }
    void SetRunState(std::int32_t runMode, std::int32_t quiet) {
        RunMode = runMode;
        QuietFlag = quiet;
    }

private:
    std::int32_t savedRunMode_ = 0;
    std::int32_t savedQuiet_ = 0;
};

struct RunState {
    std::int32_t runMode;
    std::int32_t quiet;
    bool shown;
};

const RunState kRunStates[] = {
    {0, 0, true},  {2, 0, true},                  // a user can answer
    {1, 0, false}, {0, 1, false}, {1, 1, false},  // server mode or a batch step
    {2, 1, false}, {3, 0, false}, {-1, 0, false}, // only 0 and 2 count as attended
};

TEST_F(QuietMessageBoxTest, ShowsOnlyWhenAUserCanAnswer) {
    for (const auto& st : kRunStates) {
        SCOPED_TRACE(testing::Message() << "RunMode " << st.runMode << " QuietFlag " << st.quiet);
        SetRunState(st.runMode, st.quiet);
        qvtest::RecordingPresenter rec;
        // The user's answer differs from both the preset and the default, so
        // the result shows which of the three was used.
        rec.QueueAnswer(IDNO);
        const unsigned type = MB_YESNOCANCEL | MB_ICONQUESTION;
        int r = QuietMessageBox("Save changes?", type, IDCANCEL);
        if (st.shown) {
            ASSERT_EQ(rec.Count(), 1u);
            EXPECT_EQ(rec.Boxes()[0].text, "Save changes?");
            EXPECT_EQ(rec.Boxes()[0].type, type);  // passed on unchanged
            EXPECT_EQ(r, static_cast<int>(IDNO));
        } else {
            EXPECT_EQ(rec.Count(), 0u);
            EXPECT_EQ(r, static_cast<int>(IDCANCEL));
        }
    }
}

// Unattended answers: the preset when it is 1..9, otherwise the default
// chosen by the whole type value.
struct UnattendedCase {
    unsigned type;
    unsigned preset;
    int expected;
};

const UnattendedCase kUnattended[] = {
    // preset within 1..9 wins, whatever the type
    {MB_YESNO, IDNO, IDNO},
    {MB_YESNO, IDYES, IDYES},
    {MB_OK, IDHELP, IDHELP},
    {MB_ABORTRETRYIGNORE, IDABORT, IDABORT},
    // no preset: 0, above 9, or -1 as an unsigned number
    {MB_YESNO, 0, IDYES},
    {MB_YESNO, 10, IDYES},
    {MB_YESNO, static_cast<unsigned>(-1), IDYES},
    {MB_YESNOCANCEL, 0, IDYES},
    {MB_YESNOCANCEL, 0xF103, IDYES},
    {MB_ABORTRETRYIGNORE, 0, IDIGNORE},
    {MB_ABORTRETRYIGNORE, static_cast<unsigned>(-1), IDIGNORE},
    {MB_RETRYCANCEL, 0, IDCANCEL},
    {MB_RETRYCANCEL, 10, IDCANCEL},
    {MB_OK, 0, IDOK},
    {MB_OKCANCEL, 0, IDOK},
    {MB_OKCANCEL, static_cast<unsigned>(-1), IDOK},
    // icon or default-button bits make the type another value: OK
    {MB_YESNO | MB_DEFBUTTON2, 0, IDOK},
    {MB_YESNO | MB_ICONQUESTION, 0, IDOK},
    {MB_YESNOCANCEL | MB_ICONEXCLAMATION, 0, IDOK},
    {MB_ABORTRETRYIGNORE | MB_ICONSTOP, 0, IDOK},
    {MB_RETRYCANCEL | MB_ICONINFORMATION, 0, IDOK},
    {6, 0, IDOK},
};

TEST_F(QuietMessageBoxTest, UnattendedAnswersPresetOrDefaultOfType) {
    qvtest::RecordingPresenter rec;
    for (std::int32_t runMode : {0, 1, 2}) {
        for (std::int32_t quiet : {0, 1}) {
            if (quiet == 0 && runMode != 1) continue;  // attended states
            SetRunState(runMode, quiet);
            for (const auto& c : kUnattended) {
                SCOPED_TRACE(testing::Message() << "RunMode " << runMode << " QuietFlag " << quiet
                                                << " type 0x" << std::hex << c.type << " preset 0x"
                                                << c.preset);
                EXPECT_EQ(QuietMessageBox("question", c.type, c.preset), c.expected);
                EXPECT_EQ(QuietMessageBoxId(1, c.type, c.preset), c.expected);
            }
        }
    }
    EXPECT_EQ(rec.Count(), 0u);
}

TEST_F(QuietMessageBoxTest, IdFormShowsTheResourceText) {
    SetRunState(0, 0);
    qvtest::RecordingPresenter rec;
    rec.QueueAnswer(IDRETRY);
    // A resource that exists, so the shown text is a real message.
    const unsigned id = StringResourceCount() > 0 ? StringResourceAt(0).id : 1;
    EXPECT_EQ(QuietMessageBoxId(id, MB_RETRYCANCEL, IDCANCEL), static_cast<int>(IDRETRY));
    ASSERT_EQ(rec.Count(), 1u);
    EXPECT_EQ(rec.Boxes()[0].text, LoadStringResource(id));
    EXPECT_EQ(rec.Boxes()[0].type, MB_RETRYCANCEL);
}

TEST_F(QuietMessageBoxTest, DirectBoxShowsInEveryRunMode) {
    for (const auto& st : kRunStates) {
        SCOPED_TRACE(testing::Message() << "RunMode " << st.runMode << " QuietFlag " << st.quiet);
        SetRunState(st.runMode, st.quiet);
        qvtest::RecordingPresenter rec;
        rec.QueueAnswer(IDNO);
        EXPECT_EQ(AfxMessageBox("Overwrite?", MB_YESNO), static_cast<int>(IDNO));
        ASSERT_EQ(rec.Count(), 1u);
        EXPECT_EQ(rec.LastText(), "Overwrite?");
    }
}

TEST_F(QuietMessageBoxTest, WithoutPresenterAnswersDefaultAndWritesStderr) {
    ASSERT_EQ(GetMessagePresenter(), nullptr);
    SetRunState(0, 0);  // a box is due, but there is nobody to show it
    testing::internal::CaptureStderr();
    int quiet = QuietMessageBox("Plot file is missing.", MB_YESNO, IDNO);
    int direct = AfxMessageBox("Retry the transfer?", MB_RETRYCANCEL);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(quiet, static_cast<int>(IDYES));  // the type's default: a user would have been asked
    EXPECT_EQ(direct, static_cast<int>(IDCANCEL));
    EXPECT_NE(err.find("Plot file is missing."), std::string::npos);
    EXPECT_NE(err.find("Retry the transfer?"), std::string::npos);
}

TEST_F(QuietMessageBoxTest, RecorderAnswersInQueueOrderThenOkAndRestoresPrevious) {
    SetRunState(0, 0);
    {
        qvtest::RecordingPresenter outer;
        {
            qvtest::RecordingPresenter inner;
            inner.QueueAnswer(IDYES);
            inner.QueueAnswer(IDCANCEL);
            EXPECT_EQ(QuietMessageBox("a", MB_YESNO), static_cast<int>(IDYES));
            EXPECT_EQ(QuietMessageBox("b", MB_OKCANCEL), static_cast<int>(IDCANCEL));
            EXPECT_EQ(QuietMessageBox("c", MB_YESNO), static_cast<int>(IDOK));
            EXPECT_EQ(inner.Count(), 3u);
        }
        EXPECT_EQ(GetMessagePresenter(), &outer);
        QuietMessageBox("d");
        EXPECT_EQ(outer.LastText(), "d");
    }
    EXPECT_EQ(GetMessagePresenter(), nullptr);
}

}  // namespace

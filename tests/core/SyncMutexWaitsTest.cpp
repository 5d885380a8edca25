#include "core/SyncMutexWaits.h"

#include "core/ProgramGlobals.h"
#include "platform/NamedMutex.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using qvtest::ForkedChild;
using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point t) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

ForkedChild HoldInChild(const char* name) {
    return ForkedChild([name](int ready, int go) {
        CNamedMutex m(name);
        ForkedChild::Report(ready, m.Lock(0) ? 'L' : 'F');
        ForkedChild::AwaitGo(go);
    });
}

TEST(SharedResourceWaitTest, NullMutexRefusesAtOnce) {
    EXPECT_EQ(WaitForSharedResourceMutex(nullptr, 1, 60000), 0);
    ReleaseSharedResourceMutex(nullptr, 1);  // no effect, no crash
}

TEST(SharedResourceWaitTest, AnotherProcessHoldsItPastTheTimeOut) {
    qvtest::RecordingPresenter presenter;
    ForkedChild holder = HoldInChild("QVDT_Wait_Test");
    ASSERT_EQ(holder.WaitReady(), 'L');
    CNamedMutex mutex("QVDT_Wait_Test");

    // Silent: goes ahead without the lock after the time-out (a loaded
    // machine makes the wait longer, never shorter).
    const auto start = Clock::now();
    const int result = WaitForSharedResourceMutex(&mutex, 1, 200);
    EXPECT_EQ(result, 1);
    EXPECT_GE(MsSince(start), 190);
    EXPECT_FALSE(mutex.IsLocked());
    ReleaseSharedResourceMutex(&mutex, result);  // refused without harm
    EXPECT_EQ(presenter.Count(), 0u);

    // Not silent: asks; only No gives up, any other answer waits another round.
    presenter.QueueAnswer(IDYES);
    presenter.QueueAnswer(IDCANCEL);
    presenter.QueueAnswer(IDNO);
    EXPECT_EQ(WaitForSharedResourceMutex(&mutex, 0, 100), 0);
    ASSERT_EQ(presenter.Count(), 3u);
    EXPECT_EQ(presenter.LastText(), kSharedResourceBusyQuestion);

    // The holder lets go during a wait: the waiter gets it (the limit only
    // ends a wait for a holder that never lets go).
    holder.Go();
    EXPECT_EQ(WaitForSharedResourceMutex(&mutex, 0, 60000), 1);
    EXPECT_TRUE(mutex.IsLocked());
    ReleaseSharedResourceMutex(&mutex, 1);
    EXPECT_FALSE(mutex.IsLocked());
}

// Every silent value but 0 goes ahead after the time-out without asking;
// silent 0 asks until the answer is No; without the sync lock the wait
// refuses at once.
TEST(SyncMutexWaitTest, AnyNonZeroSilentFlagGoesAheadWithoutAsking) {
    qvtest::RecordingPresenter presenter;
    ForkedChild holder = HoldInChild("QV_Sync_Wait_Test");
    ASSERT_EQ(holder.WaitReady(), 'L');
    CNamedMutex mutex("QV_Sync_Wait_Test");
    CNamedMutex* const saved = SyncMutex;
    SyncMutex = &mutex;
    for (const int silent : {1, 2, -1}) {
        EXPECT_EQ(WaitForSyncMutex(silent, 100), 1) << silent;
        ReleaseSyncMutex();  // not held: refused without harm
    }
    EXPECT_EQ(presenter.Count(), 0u);
    // Not silent: the same question; only No gives up.
    presenter.QueueAnswer(IDOK);
    presenter.QueueAnswer(IDNO);
    EXPECT_EQ(WaitForSyncMutex(0, 100), 0);
    EXPECT_EQ(presenter.Count(), 2u);
    ReleaseSyncMutex();
    SyncMutex = nullptr;
    EXPECT_EQ(WaitForSyncMutex(1, 100), 0);
    SyncMutex = saved;
}

TEST(SharedResourceWaitTest, AKilledHolderFreesItForTheNextWait) {
    ForkedChild holder = HoldInChild("QVDT_Killed_Test");
    ASSERT_EQ(holder.WaitReady(), 'L');
    holder.Kill();
    CNamedMutex mutex("QVDT_Killed_Test");
    // Gone ahead with the lock, not without it after the time-out.
    EXPECT_EQ(WaitForSharedResourceMutex(&mutex, 1, 60000), 1);
    EXPECT_TRUE(mutex.IsLocked());
    ReleaseSharedResourceMutex(&mutex, 1);
}

}  // namespace

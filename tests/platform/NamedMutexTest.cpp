#include "platform/NamedMutex.h"

#include "platform/Folders.h"
#include "tests/support/ForkedChild.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

long ElapsedMs(Clock::time_point since) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

using Child = qvtest::ForkedChild;

// A lock another process lets go of comes within milliseconds; only one
// that never comes waits this long.
constexpr unsigned kLongWaitMs = 60000;

TEST(NamedMutexTest, TwoObjectsInOneProcessExcludeEachOther) {
    CNamedMutex a("QuorvelStoreMutex"), b("QuorvelStoreMutex"), other("OtherMutex");
    ASSERT_TRUE(a.Lock(0));
    EXPECT_TRUE(a.IsLocked());
    EXPECT_FALSE(b.Lock(0));
    EXPECT_TRUE(other.Lock(0)) << "a different name is a different mutex";

    // A wait that times out has waited its time (a loaded machine makes it
    // longer, never shorter).
    const auto start = Clock::now();
    EXPECT_FALSE(b.Lock(150));
    EXPECT_GE(ElapsedMs(start), 140);
    EXPECT_FALSE(b.IsLocked());

    a.Unlock();
    EXPECT_FALSE(a.IsLocked());
    EXPECT_TRUE(b.Lock(0));
}

TEST(NamedMutexTest, RelockingNestsAndDestructorReleases) {
    CNamedMutex probe("Nested");
    {
        CNamedMutex a("Nested");
        ASSERT_TRUE(a.Lock(0));
        ASSERT_TRUE(a.Lock(0));
        a.Unlock();
        EXPECT_TRUE(a.IsLocked());
        EXPECT_FALSE(probe.Lock(0));
        a.Unlock();
        EXPECT_TRUE(probe.Lock(0));
        probe.Unlock();
        ASSERT_TRUE(a.Lock(0));
        a.Lock(0);
    }  // destroyed while locked twice
    EXPECT_TRUE(probe.Lock(0));
    probe.Unlock();
    probe.Unlock();  // unlocking an unlocked mutex is harmless
    EXPECT_FALSE(probe.IsLocked());
}

TEST(NamedMutexTest, AnotherProcessHoldsAndReleases) {
    Child child([](int ready, int go) {
        CNamedMutex m("Cross");
        Child::Report(ready, m.Lock(0) ? 'L' : 'F');
        Child::AwaitGo(go);
        m.Unlock();
        Child::AwaitGo(go);  // stay alive without the lock
    });
    ASSERT_EQ(child.WaitReady(), 'L');
    CNamedMutex m("Cross");
    EXPECT_FALSE(m.Lock(100));
    child.Go();
    EXPECT_TRUE(m.Lock(kLongWaitMs));
}

// The holder lets go while this process waits (told to a moment after the
// wait began; had the wait begun later, it finds the lock free).
TEST(NamedMutexTest, WaiterGetsTheLockWhenItIsReleasedDuringTheWait) {
    Child child([](int ready, int go) {
        CNamedMutex m("Handover");
        if (!m.Lock(0)) _exit(1);
        Child::Report(ready, 'L');
        Child::AwaitGo(go);
        m.Unlock();
        pause();
    });
    ASSERT_EQ(child.WaitReady(), 'L');
    CNamedMutex m("Handover");
    EXPECT_FALSE(m.Lock(0));
    std::thread release([&child] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        child.Go();
    });
    EXPECT_TRUE(m.Lock(kLongWaitMs));
    release.join();
}

TEST(NamedMutexTest, DeadHolderFreesTheLock) {
    Child child([](int ready, int go) {
        CNamedMutex m("Dead");
        Child::Report(ready, m.Lock(0) ? 'L' : 'F');
        Child::AwaitGo(go);  // killed while holding
    });
    ASSERT_EQ(child.WaitReady(), 'L');
    CNamedMutex m("Dead");
    EXPECT_FALSE(m.Lock(0));
    child.Kill();
    EXPECT_TRUE(m.Lock(1000));
}

TEST(NamedMutexTest, LockFilesHaveSafeDistinctNames) {
    const std::string plain = NamedObjectFileName("mutex-", "QuorvelVolumeStore");
    EXPECT_EQ(plain, "mutex-QuorvelVolumeStore.lock");
    const char* awkward[] = {"Global\\Quorvel", "Global_Quorvel", "../../etc/passwd", "", ".hidden",
                             "a b", "a_b"};
    std::set<std::string> seen;
    for (const char* n : awkward) {
        SCOPED_TRACE(n);
        const std::string f = NamedObjectFileName("mutex-", n);
        EXPECT_EQ(f.find('/'), std::string::npos);
        EXPECT_EQ(f.find('\\'), std::string::npos);
        EXPECT_EQ(f.rfind("mutex-", 0), 0u);
        EXPECT_TRUE(seen.insert(f).second) << "collides: " << f;
    }
    EXPECT_LT(NamedObjectFileName("mutex-", std::string(1000, 'x')).size(), 200u);

    CNamedMutex m("../../escape");
    EXPECT_EQ(std::filesystem::path(m.LockFilePath()).parent_path().string(), SharedLockFolder());
    EXPECT_TRUE(m.Lock(0));
}

TEST(NamedMappingTest, FirstHolderIsFirstUntilAllAreGone) {
    bool exists = true;
    CNamedMapping first("QuorvelFirstInstance");
    ASSERT_TRUE(first.Create(&exists));
    EXPECT_FALSE(exists);

    CNamedMapping second("QuorvelFirstInstance");
    ASSERT_TRUE(second.Create(&exists));
    EXPECT_TRUE(exists);

    CNamedMapping other("AnotherMarker");
    ASSERT_TRUE(other.Create(&exists));
    EXPECT_FALSE(exists);

    // The marker lives while any holder does, not only the first.
    first.Close();
    CNamedMapping third("QuorvelFirstInstance");
    ASSERT_TRUE(third.Create(&exists));
    EXPECT_TRUE(exists);

    second.Close();
    third.Close();
    CNamedMapping fresh("QuorvelFirstInstance");
    ASSERT_TRUE(fresh.Create(&exists));
    EXPECT_FALSE(exists);
}

TEST(NamedMappingTest, AnotherRunningProcessIsSeenAndItsDeathForgotten) {
    Child child([](int ready, int go) {
        CNamedMapping m("Instance");
        bool exists = true;
        Child::Report(ready, m.Create(&exists) ? (exists ? 'E' : 'N') : 'F');
        Child::AwaitGo(go);
    });
    ASSERT_EQ(child.WaitReady(), 'N');
    bool exists = false;
    {
        CNamedMapping m("Instance");
        ASSERT_TRUE(m.Create(&exists));
        EXPECT_TRUE(exists);
    }
    child.Kill();
    CNamedMapping m("Instance");
    ASSERT_TRUE(m.Create(&exists));
    EXPECT_FALSE(exists);
}

TEST(NamedMappingTest, FirstInstanceMarkerIsHeldForTheProcess) {
    bool exists = true;
    ASSERT_TRUE(CreateFirstInstanceMarker("ProcessMarker", &exists));
    EXPECT_FALSE(exists);
    ASSERT_TRUE(CreateFirstInstanceMarker("ProcessMarker", &exists));
    EXPECT_TRUE(exists);
    CNamedMapping probe("ProcessMarker");
    ASSERT_TRUE(probe.Create(&exists));
    EXPECT_TRUE(exists);
}

}  // namespace

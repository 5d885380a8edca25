#include "platform/SerialReaders.h"
#include "tests/platform/PtyPair.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/Eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

using qvtest::Eventually;
using qvtest::kEventually;

// Collects what a reader sends.
struct Collector {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> items;
    int kind = -99;
    SerialReader::Receiver Receiver() {
        return [this](int k, const std::string& item) {
            std::lock_guard<std::mutex> lock(mutex);
            kind = k;
            items.push_back(item);
            changed.notify_all();
        };
    }
    std::vector<std::string> WaitFor(std::size_t count, std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, limit, [&] { return items.size() >= count; });
        return items;
    }
    std::vector<std::string> Now() { return WaitFor(0, 0ms); }
};

// The serial clock for a test: it stands still until the test moves it,
// and counts how often the readers look at it, so the test knows when a
// reader has seen what it did.
class TestSerialClock {
public:
    TestSerialClock() { SetSerialClock(&Now); }
    ~TestSerialClock() { SetSerialClock(nullptr); }
    TestSerialClock(const TestSerialClock&) = delete;
    TestSerialClock& operator=(const TestSerialClock&) = delete;

    void Advance(std::int64_t ms) { now_ += ms; }
    // Waits until a reader has looked at the clock three times more: one
    // look may end a wait that began before now, the next comes after the
    // bytes written before now were read, the third after they were framed
    // (or after a time-out was weighed on the time set before now).
    void LetTheReaderSee() {
        const int from = looks_.load();
        ASSERT_TRUE(Eventually([&] { return looks_.load() >= from + 3; })) << "the reader stopped looking at the clock";
    }

private:
    static std::int64_t Now() {
        ++looks_;
        return now_.load();
    }
    static inline std::atomic<std::int64_t> now_{1000000};
    static inline std::atomic<int> looks_{0};
};

std::string Nmea(const std::string& body) { return NmeaWithChecksum(body); }

TEST(SerialPortNamesTest, ComPortsMapToSerialDevices) {
    EXPECT_EQ(SerialPortDevice("COM1:"), "/dev/ttyS0");
    EXPECT_EQ(SerialPortDevice("com10"), "/dev/ttyS9");
    EXPECT_EQ(SerialPortDevice("/dev/ttyUSB0"), "/dev/ttyUSB0");
    std::string text = "x";
    EXPECT_EQ(FindIrCommPort(text), 0);
    EXPECT_EQ(text, "");
}

// The block reader throws away what came in behind a block or a line it
// sent (the second burst is written after the first was read): a device's
// trailing bytes never shift the next item.
TEST(SerialReaderTest, EachReaderFramesItsItems) {
    const struct {
        const char* what;
        SerialFraming framing;
        int lineMode;
        std::string input;
        std::vector<std::string> expected;
        int kind;
        std::string secondBurst = {};
    } cases[] = {
        {"line", SerialFraming::Line, -1, "ab\rabc\n" + std::string(41, 'x') + "\nxyz\n",
         {"abc\n", "xyz\n"}, -1},
        {"short line", SerialFraming::ShortLine, -1, "ab\n" + std::string(25, 's') + "\nok line\n", {"ab\n", "ok line\n"}, 0},
        {"blocks", SerialFraming::Block, -1, std::string(40, 'b') + std::string(39, 'c'), {std::string(40, 'b')}, 2},
        {"block lines", SerialFraming::Block, 1, "short\n12345678\n", {"12345678\n"}, 2},
        {"block, then its trailing bytes", SerialFraming::Block, -1, std::string(40, 'a') + "\r\n",
         {std::string(40, 'a'), std::string(40, 'b')}, 2, std::string(40, 'b')},
        {"block line, then the rest of its burst", SerialFraming::Block, 1, "12345678\nJUNK",
         {"12345678\n", "abcdefgh\n"}, 2, "abcdefgh\n"},
        {"rangefinder", SerialFraming::Rangefinder, -1, "junk$PLTIT,HV,12.0,M\r\n", {"$PLTIT,HV,12.0,M"}, 4},
    };
    TestSerialClock clock;  // standing still: no item is given up for its time
    for (const auto& c : cases) {
        PtyPair pty;
        ASSERT_FALSE(pty.slaveName.empty());
        Collector collector;
        SerialReader reader(c.framing, collector.Receiver());
        reader.SetLineMode(c.lineMode);
        ASSERT_EQ(reader.Open(pty.slaveName, {}), 0) << c.what;
        ASSERT_TRUE(reader.Start());
        clock.LetTheReaderSee();
        pty.Write(c.input);
        clock.LetTheReaderSee();
        if (!c.secondBurst.empty()) {
            pty.Write(c.secondBurst);
            clock.LetTheReaderSee();
        }
        EXPECT_EQ(collector.Now(), c.expected) << c.what;
        EXPECT_EQ(collector.kind, c.kind) << c.what;
        reader.Stop();
    }
}

// A device that pauses inside an item keeps it while the pause stays within
// the port's read time-out for one byte (2125 ms for the short-line, block
// and rangefinder readers; 625 ms for the line reader at 9600 baud, more at
// slower rates); a pause as long gives the partial item up (the line reader
// sends one of 4 to 15 bytes). The clock moves only as the test moves it.
TEST(SerialReaderTest, APauseInsideAnItemKeepsItUntilTheReadTimeOut) {
    const struct {
        const char* what;
        SerialFraming framing;
        int baudRate;
        std::string first, second;
        std::int64_t pauseMs;
        std::vector<std::string> expected;
    } cases[] = {
        {"short line, kept", SerialFraming::ShortLine, 9600, "slow ", "line\n", 2124, {"slow line\n"}},
        {"short line, given up", SerialFraming::ShortLine, 9600, "lost ", "ok\n", 2125, {"ok\n"}},
        {"block, kept", SerialFraming::Block, 9600, std::string(25, 'b'), std::string(15, 'c'), 2124,
         {std::string(25, 'b') + std::string(15, 'c')}},
        {"block, given up", SerialFraming::Block, 9600, std::string(25, 'b'), std::string(40, 'c'), 2125,
         {std::string(40, 'c')}},
        {"rangefinder, kept", SerialFraming::Rangefinder, 9600, "$PLTIT,HV,", "12.0,M\r\n", 2124, {"$PLTIT,HV,12.0,M"}},
        {"line, kept", SerialFraming::Line, 9600, "12345", "6789\n", 624, {"123456789\n"}},
        {"line, sent at the time-out", SerialFraming::Line, 9600, "12345", "6789\n", 625, {"12345", "6789\n"}},
        {"line at 1200 baud, kept", SerialFraming::Line, 1200, "12345", "6789\n", 924, {"123456789\n"}},
        {"line at 1200 baud, sent", SerialFraming::Line, 1200, "12345", "6789\n", 925, {"12345", "6789\n"}},
        {"line, too short to send", SerialFraming::Line, 9600, "123", "6789\n", 625, {"6789\n"}},
    };
    TestSerialClock clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PtyPair pty;
        ASSERT_FALSE(pty.slaveName.empty());
        Collector collector;
        SerialReader reader(c.framing, collector.Receiver());
        SerialLineSettings settings;
        settings.baudRate = c.baudRate;
        ASSERT_EQ(reader.Open(pty.slaveName, settings), 0);
        ASSERT_TRUE(reader.Start());
        clock.LetTheReaderSee();
        pty.Write(c.first);
        clock.LetTheReaderSee();
        clock.Advance(c.pauseMs);
        clock.LetTheReaderSee();
        pty.Write(c.second);
        clock.LetTheReaderSee();
        EXPECT_EQ(collector.Now(), c.expected);
        reader.Stop();
    }
}

void ExpectAveragedFixAndPromptStop() {
    // The serial clock stands still: a stop that waited for any time-out on
    // it would never return.
    TestSerialClock clock;
    PtyPair pty;
    Collector collector;
    SerialReader reader(SerialFraming::Gps, collector.Receiver());
    reader.SetGpsOptions(1, false);
    ASSERT_EQ(reader.Open(pty.slaveName, {4800, 0, 8, 0}), 0);
    ASSERT_TRUE(reader.Start());
    reader.RequestFix();
    std::string badGga = Nmea("GPGGA,1,4530.5000,N,12015.0000,W,1,08,0.9,545.4,M,46.9,M,,");
    badGga[12] = '9';
    pty.Write(Nmea("GPRMC,123519,A,4530.5000,N,12015.0000,W,0,0,230394,,") + badGga +
              Nmea("GPGSA,A,3,,,,,,,,,,,,,2.5,1.3,2.1") +
              Nmea("GPGGA,1,4530.5000,N,12015.0000,W,1,08,0.9,545.4,M,46.9,M,,"));
    const auto items = collector.WaitFor(1, kEventually);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], "-120.2500000000 45.5083333333");
    GpsFixResult fix;
    ASSERT_TRUE(reader.LastFix(fix));
    EXPECT_DOUBLE_EQ(fix.altitude, 545.4);

    reader.Stop();
    EXPECT_FALSE(reader.Running());
}

TEST(SerialReaderTest, GpsFixesAreAveragedAndTheReaderStopsPromptly) { ExpectAveragedFixAndPromptStop(); }

// The fix text carries decimal points whatever the user's locale: its
// receivers read it so.
TEST(SerialReaderTest, GpsFixesCarryDecimalPointsUnderADecimalCommaLocale) {
    qvtest::ScopedCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma can be had";
    ExpectAveragedFixAndPromptStop();
}

TEST(SerialReaderTest, AMissingPortIsRefused) {
    SerialReader reader(SerialFraming::Line, {});
    EXPECT_EQ(reader.Open("/dev/quorvel-no-such-port", {}), 1);
    EXPECT_FALSE(reader.Start());
}

// Shortens the readers' waits for a test and puts them back afterwards.
struct ShortSerialTimings {
    SerialReaderTimings saved = SerialReaderTiming;
    explicit ShortSerialTimings(SerialReaderTimings t) { SerialReaderTiming = t; }
    ~ShortSerialTimings() { SerialReaderTiming = saved; }
};

std::string FiveSentenceFix() {
    std::string text;
    for (int i = 0; i < 2; ++i)
        text += Nmea("GPRMC,123519,A,4530.5000,N,12015.0000,W,0,0,230394,,") +
                Nmea("GPGGA,1,4530.5000,N,12015.0000,W,1,08,0.9,545.4,M,46.9,M,,") +
                Nmea("GPGSA,A,3,,,,,,,,,,,,,2.5,1.3,2.1");
    return text;
}

TEST(SerialReaderTest, TheGpsReaderAveragesOneFixPerCycleStart) {
    TestSerialClock clock;  // standing still: a stop must not wait for it
    PtyPair pty;
    Collector collector;
    SerialReader reader(SerialFraming::Gps, collector.Receiver());
    reader.SetGpsOptions(2, false);
    ASSERT_EQ(reader.Open(pty.slaveName, {}), 0);
    ASSERT_TRUE(reader.Start());
    pty.Write(FiveSentenceFix());
    // No cycle was started: the sentences wait (however long the reader
    // takes, it sends nothing before its cycle).
    EXPECT_TRUE(collector.WaitFor(1, 500ms).empty());
    reader.RequestFix();
    EXPECT_EQ(collector.WaitFor(1, kEventually).size(), 1u);
    // After a fix the reader waits again, even with sentences at hand.
    pty.Write(FiveSentenceFix());
    EXPECT_EQ(collector.WaitFor(2, 500ms).size(), 1u);
    reader.RequestFix();
    EXPECT_EQ(collector.WaitFor(2, kEventually).size(), 2u);
    // A stop releases a reader waiting for its cycle.
    reader.Stop();
    EXPECT_FALSE(reader.Running());
}

TEST(SerialReaderTest, AQuietGpsPortIsReopenedInReconnectModesZeroAndOne) {
    ShortSerialTimings timings({300, 100, 50, 1000});
    TestSerialClock clock;
    for (const int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        PtyPair pty;
        Collector collector;
        SerialReader reader(SerialFraming::Gps, collector.Receiver());
        reader.SetGpsOptions(1, false);
        ASSERT_EQ(reader.Open(pty.slaveName, {}), 0);
        reader.SetReconnectMode(mode);
        ASSERT_TRUE(reader.Start());
        reader.RequestFix();
        clock.LetTheReaderSee();
        // Quiet for a moment less than the read time-out: nothing happens.
        clock.Advance(299);
        clock.LetTheReaderSee();
        EXPECT_EQ(reader.Reconnects(), 0);
        clock.Advance(1);
        if (mode == 2) {
            clock.LetTheReaderSee();
            EXPECT_EQ(reader.Reconnects(), 0);
        } else {
            EXPECT_TRUE(Eventually([&] { return reader.Reconnects() >= 1; }));
            EXPECT_EQ(reader.Reconnects(), 1);
        }
        // The reopened port still delivers the fix.
        pty.Write(FiveSentenceFix());
        EXPECT_EQ(collector.WaitFor(1, kEventually).size(), 1u);
        reader.Stop();
    }
}

TEST(SerialResultWaitTest, WaitsRunToTheirLimitOrAnswerTheFlag) {
    ShortSerialTimings timings({8000, 2000, 250, 10});
    TestSerialClock clock;
    std::mutex mutex;
    std::vector<std::pair<int, int>> answers;
    SerialResultWait wait([&](int message, int value) {
        std::lock_guard<std::mutex> lock(mutex);
        answers.emplace_back(message, value);
    });
    auto Answers = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return answers;
    };

    // Nobody sets the flag: result wait B answers 0 after its 15 steps.
    SerialResults.b.store(0);
    StartResultWaitB(wait);
    wait.Stop();  // Stop joins: the wait has ended
    EXPECT_TRUE(Answers().empty());  // a stopped wait does not answer
    StartResultWaitB(wait);
    clock.LetTheReaderSee();  // the wait has begun, on the clock as it stands
    clock.Advance(149);
    clock.LetTheReaderSee();
    EXPECT_TRUE(Answers().empty()) << "answered before its 15 steps";
    clock.Advance(1);
    ASSERT_TRUE(Eventually([&] { return !Answers().empty(); }));
    ASSERT_EQ(Answers().size(), 1u);
    EXPECT_EQ(Answers()[0], std::make_pair(kResultWaitBAnswer, 0));
    wait.Stop();

    // The fix request: the reader gets a cycle, the wait answers the flag once it is 1.
    PtyPair pty;
    Collector collector;
    SerialReader gps(SerialFraming::Gps, collector.Receiver());
    gps.SetGpsOptions(2, false);
    ASSERT_EQ(gps.Open(pty.slaveName, {}), 0);
    ASSERT_TRUE(gps.Start());
    pty.Write(FiveSentenceFix());
    SerialResults.gps.store(1);
    StartGpsFixRequest(gps, wait);
    EXPECT_EQ(collector.WaitFor(1, kEventually).size(), 1u);
    EXPECT_TRUE(Eventually([&] { return Answers().size() >= 2; }));
    wait.Stop();
    ASSERT_EQ(Answers().size(), 2u);
    EXPECT_EQ(Answers()[1], std::make_pair(kGpsFixAnswer, 1));
    SerialResults.gps.store(0);
    gps.Stop();
}

TEST(SerialReaderTest, InfraredReadsOneItemOfEightBytesAndWritesOnce) {
    EXPECT_EQ(IrPortName("IrCOMM on COM3:"), "COM3:");
    EXPECT_EQ(IrPortName("/dev/ttyUSB1"), "/dev/ttyUSB1");
    SerialReader missing(SerialFraming::Infrared, {});
    EXPECT_EQ(OpenIrPort(missing, "/dev/quorvel-no-such-port"), 2);

    PtyPair pty;
    Collector collector;
    SerialReader reader(SerialFraming::Infrared, collector.Receiver());
    ASSERT_EQ(OpenIrPort(reader, pty.slaveName), 0);
    TestSerialClock clock;
    ASSERT_TRUE(reader.Start());
    clock.LetTheReaderSee();
    pty.Write("12345678abcdefgh");
    ASSERT_TRUE(Eventually([&] { return !reader.Running(); }));  // one item, then the reader ends
    reader.Stop();
    EXPECT_EQ(collector.Now(), std::vector<std::string>{"12345678"});
    EXPECT_EQ(collector.kind, -2);

    EXPECT_EQ(WriteIrPort(pty.slaveName, "IRDATA"), 6);
    std::string got;
    char piece[16];
    for (ssize_t n; got.size() < 6 && (n = read(pty.master, piece, sizeof piece)) > 0;)
        got.append(piece, static_cast<std::size_t>(n));
    EXPECT_EQ(got, "IRDATA");
    EXPECT_EQ(WriteIrPort("/dev/quorvel-no-such-port", "x"), -1);
}

}  // namespace

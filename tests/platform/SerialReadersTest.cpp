#include "platform/SerialReaders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A pseudo-terminal pair: the reader opens the slave, the test writes to the master.
struct PtyPair {
    int master = -1, slave = -1;
    std::string slaveName;
    PtyPair() {
        char name[256] = {};
        termios raw{};
        cfmakeraw(&raw);
        if (openpty(&master, &slave, name, &raw, nullptr) == 0) slaveName = name;
    }
    ~PtyPair() {
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }
    void Write(const std::string& bytes) const { (void)!write(master, bytes.data(), bytes.size()); }
};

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

TEST(SerialReaderTest, EachReaderFramesItsItems) {
    const struct {
        const char* what;
        SerialFraming framing;
        int lineMode;
        std::string input;
        std::vector<std::string> expected;
        int kind;
    } cases[] = {
        {"line", SerialFraming::Line, -1, "ab\rabc\n" + std::string(41, 'x') + "\nxyz\n",
         {"abc\n", "xyz\n"}, -1},
        {"short line", SerialFraming::ShortLine, -1, "ab\n" + std::string(25, 's') + "\nok line\n", {"ab\n", "ok line\n"}, 0},
        {"blocks", SerialFraming::Block, -1, std::string(40, 'b') + std::string(39, 'c'), {std::string(40, 'b')}, 2},
        {"block lines", SerialFraming::Block, 1, "short\n12345678\n", {"12345678\n"}, 2},
        {"rangefinder", SerialFraming::Rangefinder, -1, "junk$PLTIT,HV,12.0,M\r\n", {"$PLTIT,HV,12.0,M"}, 4},
    };
    for (const auto& c : cases) {
        PtyPair pty;
        ASSERT_FALSE(pty.slaveName.empty());
        Collector collector;
        SerialReader reader(c.framing, collector.Receiver());
        reader.SetLineMode(c.lineMode);
        ASSERT_EQ(reader.Open(pty.slaveName, {}), 0) << c.what;
        ASSERT_TRUE(reader.Start());
        std::this_thread::sleep_for(200ms);
        pty.Write(c.input);
        const auto items = collector.WaitFor(c.expected.size() + 1, 1200ms);  // one more than expected must not come
        EXPECT_EQ(items, c.expected) << c.what;
        EXPECT_EQ(collector.kind, c.kind) << c.what;
        reader.Stop();
    }
}

// A device that pauses inside an item keeps it while the pause stays within
// the port's read time-out for one byte (about two seconds for the short-line,
// block and rangefinder readers, 625 ms for the line reader at 9600 baud);
// a longer pause gives the partial item up.
TEST(SerialReaderTest, APauseInsideAnItemKeepsItUntilTheReadTimeOut) {
    const struct {
        const char* what;
        SerialFraming framing;
        std::string first, second;
        std::chrono::milliseconds pause;
        std::vector<std::string> expected;
    } cases[] = {
        {"short line, 1 s", SerialFraming::ShortLine, "slow ", "line\n", 1000ms, {"slow line\n"}},
        {"block, 1 s", SerialFraming::Block, std::string(25, 'b'), std::string(15, 'c'), 1000ms,
         {std::string(25, 'b') + std::string(15, 'c')}},
        {"rangefinder, 1 s", SerialFraming::Rangefinder, "$PLTIT,HV,", "12.0,M\r\n", 1000ms, {"$PLTIT,HV,12.0,M"}},
        {"short line, 2.6 s", SerialFraming::ShortLine, "lost ", "ok\n", 2600ms, {"ok\n"}},
        {"line, 1 s", SerialFraming::Line, "12345", "6789\n", 1000ms, {"12345", "6789\n"}},
    };
    for (const auto& c : cases) {
        PtyPair pty;
        ASSERT_FALSE(pty.slaveName.empty());
        Collector collector;
        SerialReader reader(c.framing, collector.Receiver());
        ASSERT_EQ(reader.Open(pty.slaveName, {}), 0) << c.what;
        ASSERT_TRUE(reader.Start());
        std::this_thread::sleep_for(200ms);
        pty.Write(c.first);
        std::this_thread::sleep_for(c.pause);
        pty.Write(c.second);
        const auto items = collector.WaitFor(c.expected.size() + 1, 800ms);  // one more than expected must not come
        EXPECT_EQ(items, c.expected) << c.what;
        reader.Stop();
    }
}

TEST(SerialReaderTest, GpsFixesAreAveragedAndTheReaderStopsPromptly) {
    PtyPair pty;
    Collector collector;
    SerialReader reader(SerialFraming::Gps, collector.Receiver());
    reader.SetGpsOptions(1, false);
    ASSERT_EQ(reader.Open(pty.slaveName, {4800, 0, 8, 0}), 0);
    ASSERT_TRUE(reader.Start());
    reader.RequestFix();
    std::this_thread::sleep_for(200ms);
    std::string badGga = Nmea("GPGGA,1,4530.5000,N,12015.0000,W,1,08,0.9,545.4,M,46.9,M,,");
    badGga[12] = '9';
    pty.Write(Nmea("GPRMC,123519,A,4530.5000,N,12015.0000,W,0,0,230394,,") + badGga +
              Nmea("GPGSA,A,3,,,,,,,,,,,,,2.5,1.3,2.1") +
              Nmea("GPGGA,1,4530.5000,N,12015.0000,W,1,08,0.9,545.4,M,46.9,M,,"));
    const auto items = collector.WaitFor(1, 2000ms);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], "-120.2500000000 45.5083333333");
    GpsFixResult fix;
    ASSERT_TRUE(reader.LastFix(fix));
    EXPECT_DOUBLE_EQ(fix.altitude, 545.4);

    const auto start = std::chrono::steady_clock::now();
    reader.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_FALSE(reader.Running());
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
    PtyPair pty;
    Collector collector;
    SerialReader reader(SerialFraming::Gps, collector.Receiver());
    reader.SetGpsOptions(2, false);
    ASSERT_EQ(reader.Open(pty.slaveName, {}), 0);
    ASSERT_TRUE(reader.Start());
    pty.Write(FiveSentenceFix());
    // No cycle was started: the sentences wait.
    EXPECT_TRUE(collector.WaitFor(1, 500ms).empty());
    reader.RequestFix();
    EXPECT_EQ(collector.WaitFor(1, 2000ms).size(), 1u);
    // After a fix the reader waits again, even with sentences at hand.
    pty.Write(FiveSentenceFix());
    EXPECT_EQ(collector.WaitFor(2, 500ms).size(), 1u);
    reader.RequestFix();
    EXPECT_EQ(collector.WaitFor(2, 2000ms).size(), 2u);
    // A stop releases a reader waiting for its cycle at once.
    const auto start = std::chrono::steady_clock::now();
    reader.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

TEST(SerialReaderTest, AQuietGpsPortIsReopenedInReconnectModesZeroAndOne) {
    ShortSerialTimings timings({300, 100, 50, 1000});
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
        std::this_thread::sleep_for(1000ms);
        if (mode == 2) {
            EXPECT_EQ(reader.Reconnects(), 0);
        } else {
            EXPECT_GE(reader.Reconnects(), 1);
        }
        // The reopened port still delivers the fix (sent again should it land
        // while the port is closed for a reopening).
        for (int i = 0; i < 10 && collector.WaitFor(1, 0ms).empty(); ++i) {
            pty.Write(FiveSentenceFix());
            collector.WaitFor(1, 300ms);
        }
        EXPECT_EQ(collector.WaitFor(1, 0ms).size(), 1u);
        reader.Stop();
    }
}

TEST(SerialResultWaitTest, WaitsRunToTheirLimitOrAnswerTheFlag) {
    ShortSerialTimings timings({8000, 2000, 250, 10});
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
    auto start = std::chrono::steady_clock::now();
    StartResultWaitB(wait);
    wait.Stop();  // Stop joins: the wait has ended
    EXPECT_TRUE(Answers().empty());  // a stopped wait does not answer
    StartResultWaitB(wait);
    // The limit is generous: a loaded machine may be slow to run the wait's steps.
    while (Answers().empty() && std::chrono::steady_clock::now() - start < 15s) std::this_thread::sleep_for(5ms);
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
    EXPECT_EQ(collector.WaitFor(1, 10000ms).size(), 1u);
    start = std::chrono::steady_clock::now();
    while (Answers().size() < 2 && std::chrono::steady_clock::now() - start < 15s) std::this_thread::sleep_for(5ms);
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
    ASSERT_TRUE(reader.Start());
    std::this_thread::sleep_for(200ms);
    pty.Write("12345678abcdefgh");
    const auto items = collector.WaitFor(2, 1000ms);
    EXPECT_EQ(items, std::vector<std::string>{"12345678"});
    EXPECT_EQ(collector.kind, -2);
    EXPECT_FALSE(reader.Running());  // one item, then the reader ends

    EXPECT_EQ(WriteIrPort(pty.slaveName, "IRDATA"), 6);
    char got[16] = {};
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(read(pty.master, got, sizeof got), 6);
    EXPECT_EQ(std::string(got), "IRDATA");
    EXPECT_EQ(WriteIrPort("/dev/quorvel-no-such-port", "x"), -1);
}

}  // namespace

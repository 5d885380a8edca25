// The device slots of the serial readers: which slot a number opens, the
// GPS slot's remembered settings, and stopping one slot or all; the line and
// infrared ports beside them.
#include "platform/SerialDevices.h"
#include "tests/platform/PtyPair.h"
#include "tests/support/Eventually.h"
#include "tests/support/ForkedChild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <string>
#include <utility>
#include <vector>

namespace {

class SerialDevicesTest : public ::testing::Test {
protected:
    void TearDown() override {
        StopDeviceReaders(kAllDeviceReaders);
        StopLineReader();
        CloseIrPort();
    }
};

// What the readers hand on, gathered from their threads.
struct Items {
    std::mutex lock;
    std::vector<std::pair<int, std::string>> items;
    SerialReader::Receiver Receiver() {
        return [this](int kind, const std::string& item) {
            const std::lock_guard<std::mutex> hold(lock);
            items.emplace_back(kind, item);
        };
    }
    std::size_t Count() {
        const std::lock_guard<std::mutex> hold(lock);
        return items.size();
    }
    std::vector<std::pair<int, std::string>> Taken() {
        const std::lock_guard<std::mutex> hold(lock);
        return items;
    }
};

// Slots 1 to 4 are their own; 0, 5 and 99 all name slot 0. Opening a slot
// closes what it held.
TEST_F(SerialDevicesTest, SlotNumbersOutsideOneToFourAreSlotZero) {
    PtyPair pty;
    ASSERT_FALSE(pty.slaveName.empty());
    for (const int slot : {0, 5, 99}) {
        SCOPED_TRACE(slot);
        StopDeviceReaders(kAllDeviceReaders);
        ASSERT_EQ(OpenCommDevice(slot, 9600, pty.slaveName, 0, 8, 0), 0);
        EXPECT_NE(DeviceReader(0), nullptr);
        for (int other = 1; other < kDeviceSlotCount; ++other) EXPECT_EQ(DeviceReader(other), nullptr) << other;
    }
    ASSERT_EQ(OpenCommDevice(4, 9600, pty.slaveName, 0, 8, 0), 0);
    EXPECT_NE(DeviceReader(4), nullptr);
    // A port that cannot be opened leaves the slot closed.
    EXPECT_EQ(OpenCommDevice(4, 9600, "/dev/quorvel-no-such-port", 0, 8, 0), 1);
    EXPECT_EQ(DeviceReader(4), nullptr);
}

// The GPS slot remembers the settings it was last opened with: 10001 opens
// it on them again; 10002 on the default port and baud rate with the line
// settings given.
TEST_F(SerialDevicesTest, TheGpsSlotRemembersItsSettings) {
    PtyPair pty;
    ASSERT_FALSE(pty.slaveName.empty());
    ASSERT_EQ(OpenCommDevice(1, 4800, pty.slaveName, 2, 7, 0), 0);
    EXPECT_EQ(RememberedGpsPort(), pty.slaveName);
    StopDeviceReaders(1);
    EXPECT_EQ(DeviceReader(1), nullptr);
    ASSERT_EQ(OpenCommDevice(kReopenGpsSlot, 0, "", 0, 0, 0), 0);
    EXPECT_NE(DeviceReader(1), nullptr);
    EXPECT_EQ(RememberedGpsSettings().baudRate, 4800);
    EXPECT_EQ(RememberedGpsSettings().parity, 2);
    EXPECT_EQ(RememberedGpsSettings().dataBits, 7);

    OpenCommDevice(kDefaultGpsSlot, 19200, pty.slaveName, 0, 8, 0);
    EXPECT_EQ(RememberedGpsPort(), "COM1:");
    EXPECT_EQ(RememberedGpsSettings().baudRate, 9600);
    EXPECT_EQ(RememberedGpsSettings().parity, 0);
    EXPECT_EQ(RememberedGpsSettings().dataBits, 8);
}

// A started reader hands its items on; stopping its slot (or all slots)
// ends it and closes its port; the spare slot has no reader to start.
TEST_F(SerialDevicesTest, StartedReadersStopBySlotOrAll) {
    PtyPair shortLine, rangefinder, spare;
    ASSERT_EQ(OpenCommDevice(0, 9600, shortLine.slaveName, 0, 8, 0), 0);
    ASSERT_EQ(OpenCommDevice(4, 9600, rangefinder.slaveName, 0, 8, 0), 0);
    ASSERT_EQ(OpenCommDevice(3, 9600, spare.slaveName, 0, 8, 0), 0);
    EXPECT_FALSE(StartDeviceReader(3, {}));
    std::mutex lock;
    std::vector<std::pair<int, std::string>> items;
    const auto receiver = [&](int kind, const std::string& item) {
        const std::lock_guard<std::mutex> hold(lock);
        items.emplace_back(kind, item);
    };
    ASSERT_TRUE(StartDeviceReader(0, receiver));
    ASSERT_TRUE(StartDeviceReader(4, receiver));
    shortLine.Write("AB\n");
    rangefinder.Write("$PLTIT,HV,12.5\r\n");
    ASSERT_TRUE(qvtest::Eventually([&] {
        const std::lock_guard<std::mutex> hold(lock);
        return items.size() == 2;
    }));
    {
        const std::lock_guard<std::mutex> hold(lock);
        EXPECT_NE(std::find(items.begin(), items.end(), std::make_pair(0, std::string("AB\n"))), items.end());
        EXPECT_NE(std::find(items.begin(), items.end(), std::make_pair(4, std::string("$PLTIT,HV,12.5"))),
                  items.end());
    }
    StopDeviceReaders(0);
    EXPECT_EQ(DeviceReader(0), nullptr);
    ASSERT_NE(DeviceReader(4), nullptr);
    EXPECT_TRUE(DeviceReader(4)->Running());
    StopDeviceReaders(kAllDeviceReaders);
    for (int slot = 0; slot < kDeviceSlotCount; ++slot) EXPECT_EQ(DeviceReader(slot), nullptr) << slot;
}

// A receiver that asks for its reader while its slot is being stopped gets
// its answer: the stop does not hold the slots while it waits for the
// reader's thread. Run in a child process, which says when it is done; a
// child whose stop never ends gives up and says nothing.
TEST_F(SerialDevicesTest, AReceiverMayAskForItsReaderWhileItsSlotStops) {
    qvtest::ForkedChild child([](int ready, int) {
        std::thread([] {
            std::this_thread::sleep_for(qvtest::kEventually);
            _exit(3);
        }).detach();
        PtyPair pty;
        if (pty.slaveName.empty() || OpenCommDevice(0, 9600, pty.slaveName, 0, 8, 0) != 0) _exit(2);
        std::atomic<int> phase{0};
        std::atomic<bool> answered{false};
        StartDeviceReader(0, [&](int, const std::string&) {
            phase = 1;
            qvtest::Eventually([&] { return phase.load() == 2; });
            // Give the stop time to begin waiting for this thread.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            DeviceReader(0);
            RememberedGpsSettings();
            answered = true;
        });
        pty.Write("AB\n");
        if (!qvtest::Eventually([&] { return phase.load() == 1; })) _exit(2);
        phase = 2;
        StopDeviceReaders(0);
        qvtest::ForkedChild::Report(ready, answered && DeviceReader(0) == nullptr ? 'd' : 'x');
    });
    EXPECT_EQ(child.WaitReady(), 'd');
}

// The line port is a port of its own: the slots do not close it, and its
// reader frames lines (a line of three bytes is too short for it, one of
// four is sent). Stopping it closes the port; a port that cannot be opened
// leaves it closed.
TEST_F(SerialDevicesTest, TheLinePortStandsBesideTheSlots) {
    PtyPair line;
    ASSERT_FALSE(line.slaveName.empty());
    EXPECT_FALSE(StartLineReader({}));
    ASSERT_EQ(OpenLineReaderPort(9600, line.slaveName, 0, 8, 0), 0);
    Items got;
    ASSERT_TRUE(StartLineReader(got.Receiver()));
    StopDeviceReaders(kAllDeviceReaders);
    ASSERT_NE(LineReader(), nullptr);
    EXPECT_TRUE(LineReader()->Running());
    line.Write("AB\nABC\r");
    ASSERT_TRUE(qvtest::Eventually([&] { return got.Count() >= 1; }));
    EXPECT_EQ(got.Taken(), (std::vector<std::pair<int, std::string>>{{-1, "ABC\r"}}));

    StopLineReader();
    EXPECT_EQ(LineReader(), nullptr);
    ASSERT_EQ(OpenLineReaderPort(9600, line.slaveName, 0, 8, 0), 0);
    EXPECT_EQ(OpenLineReaderPort(9600, "/dev/quorvel-no-such-port", 0, 8, 0), 1);
    EXPECT_EQ(LineReader(), nullptr);
    EXPECT_FALSE(StartLineReader({}));
}

// The infrared port reads one item of eight bytes and may be started again
// for the next; closing it ends the reader. A port that cannot be opened
// answers 2.
TEST_F(SerialDevicesTest, TheInfraredPortReadsEightBytesAtATime) {
    PtyPair ir;
    ASSERT_FALSE(ir.slaveName.empty());
    EXPECT_EQ(OpenIrPort("/dev/quorvel-no-such-port"), 2);
    EXPECT_EQ(IrReader(), nullptr);
    EXPECT_FALSE(StartIrReader({}));
    ASSERT_EQ(OpenIrPort(ir.slaveName), 0);
    EXPECT_EQ(IrReader()->Running(), false);
    Items got;
    ASSERT_TRUE(StartIrReader(got.Receiver()));
    ir.Write("12345678");
    ASSERT_TRUE(qvtest::Eventually([&] { return got.Count() == 1 && !IrReader()->Running(); }));
    ASSERT_TRUE(StartIrReader(got.Receiver()));
    ir.Write("abcdefgh");
    ASSERT_TRUE(qvtest::Eventually([&] { return got.Count() == 2; }));
    EXPECT_EQ(got.Taken(), (std::vector<std::pair<int, std::string>>{{-2, "12345678"}, {-2, "abcdefgh"}}));
    ASSERT_TRUE(StartIrReader(got.Receiver()));
    CloseIrPort();
    EXPECT_EQ(IrReader(), nullptr);
}

}  // namespace

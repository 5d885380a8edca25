// The device slots of the serial readers: which slot a number opens, the
// GPS slot's remembered settings, and stopping one slot or all.
#include "platform/SerialDevices.h"
#include "tests/platform/PtyPair.h"
#include "tests/support/Eventually.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

class SerialDevicesTest : public ::testing::Test {
protected:
    void TearDown() override { StopDeviceReaders(kAllDeviceReaders); }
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

}  // namespace

#include "platform/SerialDevices.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>

namespace {

constexpr const char* kDefaultGpsPort = "COM1:";
constexpr int kDefaultGpsBaud = 9600;

struct DeviceSlot {
    std::unique_ptr<SerialReader> reader;
    // What the reader hands on: set by each start, read by the reader's thread.
    std::shared_ptr<SerialReader::Receiver> receiver = std::make_shared<SerialReader::Receiver>();
};

struct Slots {
    std::mutex lock;
    std::array<DeviceSlot, kDeviceSlotCount> slot;
    std::string gpsPort = kDefaultGpsPort;
    SerialLineSettings gpsSettings{kDefaultGpsBaud, 0, 8, 0};
};

Slots& TheSlots() {
    static Slots slots;
    return slots;
}

SerialFraming FramingOf(int slot) {
    switch (slot) {
    case 0: return SerialFraming::ShortLine;
    case 1: return SerialFraming::Gps;
    case 2: return SerialFraming::Block;
    case 4: return SerialFraming::Rangefinder;
    default: return SerialFraming::Line;  // the spare slot: a port without a reader
    }
}

int SlotNumber(int slot) { return slot >= 1 && slot <= 4 ? slot : 0; }

}  // namespace

int OpenCommDevice(int slot, int baudRate, const std::string& port, int parity, int dataBits, int stopBits) {
    Slots& s = TheSlots();
    const std::lock_guard<std::mutex> hold(s.lock);
    std::string name = port;
    SerialLineSettings settings{baudRate, parity, dataBits, stopBits};
    int n = SlotNumber(slot);
    if (slot == kReopenGpsSlot) {
        n = 1;
        name = s.gpsPort;
        settings = s.gpsSettings;
    } else if (slot == kDefaultGpsSlot) {
        n = 1;
        name = kDefaultGpsPort;
        settings.baudRate = kDefaultGpsBaud;
    }
    DeviceSlot& d = s.slot[static_cast<std::size_t>(n)];
    d.reader.reset();
    if (n == 1) {
        s.gpsPort = name;
        s.gpsSettings = settings;
    }
    std::shared_ptr<SerialReader::Receiver> receiver = d.receiver;
    auto reader = std::make_unique<SerialReader>(FramingOf(n), [receiver](int kind, const std::string& item) {
        if (*receiver) (*receiver)(kind, item);
    });
    if (reader->Open(name, settings) != 0) return 1;
    d.reader = std::move(reader);
    return 0;
}

int OpenGpsPort(int baudRate) { return OpenCommDevice(1, baudRate, kDefaultGpsPort, 0, 8, 0); }

int OpenBlockReaderPort(int baudRate, const std::string& port) { return OpenCommDevice(2, baudRate, port, 2, 7, 0); }

bool StartDeviceReader(int slot, SerialReader::Receiver receiver) {
    Slots& s = TheSlots();
    const std::lock_guard<std::mutex> hold(s.lock);
    const int n = SlotNumber(slot);
    DeviceSlot& d = s.slot[static_cast<std::size_t>(n)];
    if (n == 3 || !d.reader) return false;
    if (d.reader->Running()) return true;
    // The reader is not running: its thread reads no receiver now.
    *d.receiver = std::move(receiver);
    return d.reader->Start();
}

void StopDeviceReaders(int kind) {
    Slots& s = TheSlots();
    const std::lock_guard<std::mutex> hold(s.lock);
    for (int n = 0; n < kDeviceSlotCount; ++n) {
        if (kind != kAllDeviceReaders && kind != n) continue;
        DeviceSlot& d = s.slot[static_cast<std::size_t>(n)];
        // Stopping joins the thread (the GPS reader's wait for a cycle ends
        // with it, and its reconnect mode goes back to 0); the port closes
        // with the reader.
        if (d.reader) d.reader->Stop();
        d.reader.reset();
    }
}

SerialReader* DeviceReader(int slot) {
    Slots& s = TheSlots();
    const std::lock_guard<std::mutex> hold(s.lock);
    return s.slot[static_cast<std::size_t>(SlotNumber(slot))].reader.get();
}

std::string RememberedGpsPort() {
    Slots& s = TheSlots();
    const std::lock_guard<std::mutex> hold(s.lock);
    return s.gpsPort;
}

SerialLineSettings RememberedGpsSettings() {
    Slots& s = TheSlots();
    const std::lock_guard<std::mutex> hold(s.lock);
    return s.gpsSettings;
}

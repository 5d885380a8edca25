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

// Two locks: `change` is held by whoever opens, starts or stops a port, for
// the whole of it; `state` guards the readers and the remembered settings
// and is never held while a reader's thread is waited for. So a receiver
// that asks for its reader or the GPS settings while its port is being
// stopped gets an answer instead of waiting on a thread that waits on it.
struct Slots {
    std::mutex change;
    std::mutex state;
    std::array<DeviceSlot, kDeviceSlotCount> slot;
    DeviceSlot linePort;
    DeviceSlot irPort;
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

// Every port, a slot's or the line or infrared port, opens, starts and stops
// the same way; the caller holds `change`.

// Takes the port's reader out and stops it (its thread ends and its port
// closes) without holding `state`.
void StopPort(Slots& s, DeviceSlot& d) {
    std::unique_ptr<SerialReader> stopping;
    {
        const std::lock_guard<std::mutex> hold(s.state);
        stopping = std::move(d.reader);
    }
    // Stopping joins the thread (the GPS reader's wait for a cycle ends with
    // it, and its reconnect mode goes back to 0).
    if (stopping) stopping->Stop();
}

// Closes what the port held first: a port is opened by one reader at a time.
int OpenPort(Slots& s, DeviceSlot& d, SerialFraming framing, const std::string& name,
             const SerialLineSettings& settings) {
    StopPort(s, d);
    std::shared_ptr<SerialReader::Receiver> receiver = d.receiver;
    auto reader = std::make_unique<SerialReader>(framing, [receiver](int kind, const std::string& item) {
        if (*receiver) (*receiver)(kind, item);
    });
    if (reader->Open(name, settings) != 0) return 1;
    const std::lock_guard<std::mutex> hold(s.state);
    d.reader = std::move(reader);
    return 0;
}

bool StartPort(DeviceSlot& d, SerialReader::Receiver receiver) {
    // Only `change` may replace the reader, and it is held.
    SerialReader* reader = d.reader.get();
    if (!reader) return false;
    if (reader->Running()) return true;
    // The reader is not running: its thread reads no receiver now.
    *d.receiver = std::move(receiver);
    return reader->Start();
}

SerialReader* ReaderOf(Slots& s, DeviceSlot& d) {
    const std::lock_guard<std::mutex> hold(s.state);
    return d.reader.get();
}

// Runs a change on the line or infrared port.
template <class Operation>
auto ChangePort(DeviceSlot Slots::*port, Operation operation) {
    Slots& s = TheSlots();
    const std::lock_guard<std::mutex> hold(s.change);
    return operation(s, s.*port);
}

}  // namespace

int OpenCommDevice(int slot, int baudRate, const std::string& port, int parity, int dataBits, int stopBits) {
    Slots& s = TheSlots();
    const std::lock_guard<std::mutex> hold(s.change);
    std::string name = port;
    SerialLineSettings settings{baudRate, parity, dataBits, stopBits};
    int n = SlotNumber(slot);
    if (slot == kReopenGpsSlot || slot == kDefaultGpsSlot) {
        n = 1;
        const std::lock_guard<std::mutex> read(s.state);
        if (slot == kReopenGpsSlot) {
            name = s.gpsPort;
            settings = s.gpsSettings;
        } else {
            name = kDefaultGpsPort;
            settings.baudRate = kDefaultGpsBaud;
        }
    }
    if (n == 1) {
        const std::lock_guard<std::mutex> write(s.state);
        s.gpsPort = name;
        s.gpsSettings = settings;
    }
    return OpenPort(s, s.slot[static_cast<std::size_t>(n)], FramingOf(n), name, settings);
}

int OpenGpsPort(int baudRate) { return OpenCommDevice(1, baudRate, kDefaultGpsPort, 0, 8, 0); }

int OpenBlockReaderPort(int baudRate, const std::string& port) { return OpenCommDevice(2, baudRate, port, 2, 7, 0); }

bool StartDeviceReader(int slot, SerialReader::Receiver receiver) {
    Slots& s = TheSlots();
    const std::lock_guard<std::mutex> hold(s.change);
    const int n = SlotNumber(slot);
    if (n == 3) return false;
    return StartPort(s.slot[static_cast<std::size_t>(n)], std::move(receiver));
}

void StopDeviceReaders(int kind) {
    Slots& s = TheSlots();
    const std::lock_guard<std::mutex> hold(s.change);
    for (int n = 0; n < kDeviceSlotCount; ++n) {
        if (kind == kAllDeviceReaders || kind == n) StopPort(s, s.slot[static_cast<std::size_t>(n)]);
    }
}

SerialReader* DeviceReader(int slot) {
    Slots& s = TheSlots();
    return ReaderOf(s, s.slot[static_cast<std::size_t>(SlotNumber(slot))]);
}

std::string RememberedGpsPort() {
    Slots& s = TheSlots();
    const std::lock_guard<std::mutex> hold(s.state);
    return s.gpsPort;
}

SerialLineSettings RememberedGpsSettings() {
    Slots& s = TheSlots();
    const std::lock_guard<std::mutex> hold(s.state);
    return s.gpsSettings;
}

int OpenLineReaderPort(int baudRate, const std::string& port, int parity, int dataBits, int stopBits) {
    return ChangePort(&Slots::linePort, [&](Slots& s, DeviceSlot& d) {
        return OpenPort(s, d, SerialFraming::Line, port, {baudRate, parity, dataBits, stopBits});
    });
}

bool StartLineReader(SerialReader::Receiver receiver) {
    return ChangePort(&Slots::linePort, [&](Slots&, DeviceSlot& d) { return StartPort(d, std::move(receiver)); });
}

void StopLineReader() { ChangePort(&Slots::linePort, StopPort); }

SerialReader* LineReader() {
    Slots& s = TheSlots();
    return ReaderOf(s, s.linePort);
}

int OpenIrPort(const std::string& text) {
    return ChangePort(&Slots::irPort, [&](Slots& s, DeviceSlot& d) {
        return OpenPort(s, d, SerialFraming::Infrared, IrPortName(text), IrLineSettings()) == 0 ? 0 : 2;
    });
}

bool StartIrReader(SerialReader::Receiver receiver) {
    return ChangePort(&Slots::irPort, [&](Slots&, DeviceSlot& d) { return StartPort(d, std::move(receiver)); });
}

void CloseIrPort() { ChangePort(&Slots::irPort, StopPort); }

SerialReader* IrReader() {
    Slots& s = TheSlots();
    return ReaderOf(s, s.irPort);
}

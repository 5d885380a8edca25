#pragma once
// Serial device readers: a port opened with fixed line settings and a thread
// that frames the bytes into lines, sentences or blocks and hands a copy of
// each item to a receiver. Stopping is cooperative (the thread checks an
// atomic flag between short waits), so no thread is ever killed. Nothing in
// the program starts a reader yet.
#include "platform/NmeaGps.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// "COMn:" (or "COMn") is /dev/ttyS(n-1) here; any other name is used as it is.
std::string SerialPortDevice(const std::string& name);
// There is no infrared serial port on this platform: always 0, text emptied.
int FindIrCommPort(std::string& text);

enum class SerialFraming {
    Line,         // CR or LF ends a line; 4 bytes or more (terminator included) are sent
    ShortLine,    // 3 to 20 bytes ending with LF
    Block,        // 40-byte blocks, or with line mode 8 to 20 bytes ending with LF
    Rangefinder,  // "$" sentences up to 511 bytes, sent without CR LF
    Gps,          // NMEA sentences averaged into fixes; each fix is sent
};

struct SerialLineSettings {
    int baudRate = 9600;
    int parity = 0;    // 0 none, 2 even
    int dataBits = 8;
    int stopBits = 0;  // 0 one, 2 two
};

class SerialReader {
public:
    // kind: the reader's slot number (0 short line, 1 GPS, 2 block, 4
    // rangefinder, -1 line); item: the framed bytes.
    using Receiver = std::function<void(int kind, const std::string& item)>;

    SerialReader(SerialFraming framing, Receiver receiver);
    ~SerialReader();
    SerialReader(const SerialReader&) = delete;
    SerialReader& operator=(const SerialReader&) = delete;

    // Remembers the port and settings; 0 when the port can be opened, else 1.
    int Open(const std::string& port, const SerialLineSettings& settings);
    // Starts the thread unless it runs; false when no port was opened.
    bool Start();
    // Asks the thread to stop and waits for it (a fraction of a second).
    void Stop();
    bool Running() const { return running_.load(); }

    // Block reader: above 0 reads lines instead of blocks.
    void SetLineMode(int mode) { lineMode_.store(mode); }
    // GPS reader: fixes per average and the DGPS-only rule, taken at the next cycle.
    void SetGpsOptions(int fixesPerAverage, bool dgpsOnly);
    // The last published fix, and whether there is one.
    bool LastFix(GpsFixResult& fix) const;

private:
    void Run();
    void Frame(const char* data, std::size_t count, std::string& buffer);
    void FlushOnTimeout(std::string& buffer);
    void Send(const std::string& item);

    SerialFraming framing_;
    Receiver receiver_;
    std::string port_;
    SerialLineSettings settings_;
    bool opened_ = false;
    std::atomic<bool> running_{false};
    std::atomic<bool> stop_{false};
    std::atomic<int> lineMode_{-1};
    std::atomic<int> gpsFixes_{5};
    std::atomic<bool> gpsDgpsOnly_{false};
    std::thread thread_;
    GpsAverager gps_;
    bool discarding_ = false;  // worker thread only
    mutable std::mutex fixMutex_;
    bool haveFix_ = false;
    GpsFixResult fix_;
};

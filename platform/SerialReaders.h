#pragma once
// Serial device readers: a port opened with fixed line settings and a thread
// that frames the bytes into lines, sentences or blocks and hands a copy of
// each item to a receiver. Stopping is cooperative (the thread checks an
// atomic flag between short waits), so no thread is ever killed. Nothing in
// the program starts a reader yet.
//
// The GPS reader averages one fix per cycle: it waits for a cycle start (a
// fix request) before its first cycle and after each fix it published, and
// when its port goes quiet or fails it reopens the port with the settings
// it was opened with (reconnect modes 0 and 1).
#include "platform/NmeaGps.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// "COMn:" (or "COMn") is /dev/ttyS(n-1) here; any other name is used as it is.
std::string SerialPortDevice(const std::string& name);
// There is no infrared serial port on this platform: always 0, text emptied.
int FindIrCommPort(std::string& text);
// The port an infrared port text names: its last five characters for a
// "COMn:" text, else the text as it is (a device path).
std::string IrPortName(const std::string& text);

// The clock the readers' time-outs (a partial item given up, a quiet GPS
// port reopened) and the result waits' steps are counted on, in
// milliseconds: the steady clock, unless a test puts a clock of its own in
// its place (null puts the steady clock back). The readers look at it at
// least every tenth of a second while they wait.
using SerialClock = std::int64_t (*)();
void SetSerialClock(SerialClock clock);
std::int64_t SerialClockMs();

// The waits of the readers; tests shorten them.
struct SerialReaderTimings {
    int gpsReadTimeoutMs = 8000;   // a GPS port quiet this long is reopened
    int reconnectWaitMs = 2000;    // between closing and reopening it
    int reopenSettleMs = 250;      // after reopening it
    int resultStepMs = 1000;       // one step of the fix request and result waits
};
extern SerialReaderTimings SerialReaderTiming;

enum class SerialFraming {
    Line,         // CR or LF ends a line; 4 bytes or more (terminator included) are sent
    ShortLine,    // 3 to 20 bytes ending with LF
    Block,        // 40-byte blocks, or with line mode 8 to 20 bytes ending with LF
    Rangefinder,  // "$" sentences up to 511 bytes, sent without CR LF
    Gps,          // NMEA sentences averaged into fixes; each fix is sent
    Infrared,     // one item of 8 bytes, then the reader ends
};

struct SerialLineSettings {
    int baudRate = 9600;
    int parity = 0;    // 0 none, 2 even
    int dataBits = 8;
    int stopBits = 0;  // 0 one, 2 two
    bool controlLines = true;  // DTR and RTS on (left as they are for the infrared port)
};

// The infrared port's line settings: 19200 baud, 8 data bits, no parity, one stop bit.
SerialLineSettings IrLineSettings();

class SerialReader {
public:
    // kind: the reader's slot number (0 short line, 1 GPS, 2 block, 4
    // rangefinder, -1 line, -2 infrared); item: the framed bytes.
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
    // GPS reader: clears the RMC sums before the next byte and starts a cycle.
    void RequestFix();
    // GPS reader: 0 or 1 reopen a quiet or failed port, other values do not.
    // Stop sets it back to 0.
    void SetReconnectMode(int mode) { reconnectMode_.store(mode); }
    // How often the GPS reader reopened its port.
    int Reconnects() const { return reconnects_.load(); }

private:
    void Run();
    void Frame(const char* data, std::size_t count, std::string& buffer);
    void FlushOnTimeout(std::string& buffer);
    void Send(const std::string& item);
    // Sleeps in short slices; false when a stop was asked for meanwhile.
    bool Pause(int ms) const;
    bool WaitForCycleStart();
    template <class Port>
    void Reconnect(Port& port);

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
    std::atomic<bool> cycleStart_{false};
    std::atomic<bool> resetRequest_{false};
    std::atomic<int> reconnectMode_{0};
    std::atomic<int> reconnects_{0};
    bool awaitingCycle_ = false;  // worker thread only
    bool finished_ = false;       // worker thread only: a one-shot reader is done
    std::thread thread_;
    GpsAverager gps_;
    bool discarding_ = false;  // worker thread only
    mutable std::mutex fixMutex_;
    bool haveFix_ = false;
    GpsFixResult fix_;
};

// Opens the infrared port a text names (IrPortName) on an infrared reader:
// 0 when it opens, 2 when it cannot be opened.
int OpenIrPort(SerialReader& reader, const std::string& text);
// Writes the bytes to the infrared port once: the number written, or -1
// when the port cannot be opened or the write fails.
int WriteIrPort(const std::string& text, const std::string& bytes);

// The result flags the fix request and the result waits watch (set to 1 by
// whoever has a result); a new document clears them.
struct SerialResultFlags {
    std::atomic<int> gps{0};
    std::atomic<int> b{0};
    std::atomic<int> c{0};
};
extern SerialResultFlags SerialResults;

// Message numbers of the waits' answers.
inline constexpr int kGpsFixAnswer = 1075;
inline constexpr int kResultWaitBAnswer = 1076;
inline constexpr int kResultWaitCAnswer = 1079;

// A wait in a thread of its own: up to `steps` steps of
// SerialReaderTiming.resultStepMs (on the serial clock) for a flag to become
// 1, then the receiver gets the message number and the flag's value (0 when
// it never came).
class SerialResultWait {
public:
    using Receiver = std::function<void(int message, int value)>;
    explicit SerialResultWait(Receiver receiver) : receiver_(std::move(receiver)) {}
    ~SerialResultWait() { Stop(); }
    SerialResultWait(const SerialResultWait&) = delete;
    SerialResultWait& operator=(const SerialResultWait&) = delete;

    // Starts a new wait; a wait still running is ended first, unanswered.
    void Start(int message, const std::atomic<int>& flag, int steps);
    void Stop();

private:
    Receiver receiver_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The GPS fix request: the reader starts a cycle with fresh RMC sums and the
// wait watches the GPS flag for 55 steps, answering kGpsFixAnswer.
void StartGpsFixRequest(SerialReader& gps, SerialResultWait& wait);
// Result wait B: 15 steps for flag b, answering kResultWaitBAnswer.
void StartResultWaitB(SerialResultWait& wait);

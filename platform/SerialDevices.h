#pragma once
// The device slots of the serial readers: five numbered slots, each the
// port of one device and its reader (0 short-line device, 1 GPS receiver,
// 2 line or block device, 3 spare without a reader, 4 laser rangefinder).
// Opening a slot closes what it held; the GPS slot remembers the settings it
// was last opened with. Nothing in the program opens a slot yet.
#include "platform/SerialReaders.h"

#include <string>

// Slot codes of OpenCommDevice beside 0 to 4 (any other number is slot 0).
inline constexpr int kReopenGpsSlot = 10001;   // slot 1 with the settings it was last opened with
inline constexpr int kDefaultGpsSlot = 10002;  // slot 1 on its default port "COM1:" and 9600 baud
inline constexpr int kDeviceSlotCount = 5;
inline constexpr int kAllDeviceReaders = -1;

// Opens a slot's port (closing the slot's old one) with the line settings
// (parity 0 none, 2 even; stop bits 0 one): 0 when it opened, 1 when it
// cannot be opened (the slot then stays closed).
int OpenCommDevice(int slot, int baudRate, const std::string& port, int parity, int dataBits, int stopBits);
// The GPS slot with the fixed settings of a GPS receiver: "COM1:", 8 data
// bits, no parity, one stop bit.
int OpenGpsPort(int baudRate);
// Slot 2 with 7 data bits, even parity, one stop bit.
int OpenBlockReaderPort(int baudRate, const std::string& port);

// Starts the reader of an open slot, handing its items to the receiver,
// unless it runs already; false for a closed slot and for the spare slot.
bool StartDeviceReader(int slot, SerialReader::Receiver receiver);
// Stops the reader of slot kind (0 to 4), or of every slot for -1, and
// closes its port. Stopping the GPS slot also clears its reconnect mode.
void StopDeviceReaders(int kind);
// The reader of an open slot (its settings and fixes), or null.
SerialReader* DeviceReader(int slot);
// The port and settings the GPS slot was last opened with.
std::string RememberedGpsPort();
SerialLineSettings RememberedGpsSettings();

// The serial ports this computer has now, for the operator to choose from: USB serial
// adapters and boards, and the built-in ports that are really there. A pseudo-terminal
// is never listed; it is given by its path. SerialPortList_posix.cpp or
// SerialPortList_windows.cpp looks, as CMake chooses.
#pragma once

#include <string>
#include <vector>

namespace orvane {

struct SerialPortInfo {
  std::string name;         // what SerialPort::Open takes: /dev/ttyUSB0, COM3
  std::string description;  // what the system says of it (the adapter's name); may be empty
};

// In the order of PortNameBefore.
std::vector<SerialPortInfo> ListSerialPorts();

}  // namespace orvane

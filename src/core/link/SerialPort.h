// A serial port: a USB serial adapter or board (/dev/ttyUSB0, /dev/ttyACM0), a
// pseudo-terminal, COM3 on Windows. 8 data bits, no parity, one stop bit, no flow
// control, as grbl speaks. SerialPort_posix.cpp (termios) or SerialPort_windows.cpp
// (the Win32 communications API) implements it, as CMake chooses.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "link/ByteLink.h"

namespace orvane {

inline constexpr int kDefaultBaud = 115200;  // grbl 1.1's rate

// Whether this system can set a serial port to `baud` bits per second.
bool IsSupportedBaud(int baud);

class SerialPort final : public ByteLink {
 public:
  // Opens the port `name` at `baud`. nullptr, with the reason (the port named, the
  // system's words) in `error`, when it cannot be opened or is not a serial port.
  static std::unique_ptr<SerialPort> Open(const std::string& name, int baud, std::string& error);

  ~SerialPort() override;  // closes the port
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  LinkResult Write(std::string_view bytes, std::chrono::milliseconds timeout) override;
  LinkResult Read(std::string& into, std::chrono::milliseconds timeout) override;

  const std::string& name() const { return name_; }

 private:
  SerialPort(std::string name, std::intptr_t handle) : name_(std::move(name)), handle_(handle) {}

  std::string name_;
  std::intptr_t handle_;  // the file descriptor, or the Windows HANDLE
};

}  // namespace orvane

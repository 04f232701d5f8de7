#include <windows.h>

#include <array>
#include <utility>

#include "link/SerialPort.h"

namespace orvane {
namespace {

// The system's words for a Win32 error code, without the line end it ends them with.
std::string SystemReason(DWORD error) {
  char* text = nullptr;
  const DWORD length = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string reason = length > 0 && text != nullptr ? std::string(text, length) : std::string();
  if (text != nullptr) ::LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.')) {
    reason.pop_back();
  }
  if (reason.empty()) reason = "system error " + std::to_string(error);
  return reason;
}

HANDLE PortHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

DWORD Milliseconds(std::chrono::milliseconds timeout) {
  return timeout.count() <= 0 ? 1 : static_cast<DWORD>(timeout.count());
}

constexpr std::array<int, 8> kBauds = {9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};

// A read or write that fails, rather than times out, means the port went away: an
// adapter pulled out, a driver that closed it.
LinkResult Lost() { return {LinkStatus::kLost, SystemReason(::GetLastError())}; }

}  // namespace

bool IsSupportedBaud(int baud) {
  for (const int rate : kBauds) {
    if (rate == baud) return true;
  }
  return false;
}

std::unique_ptr<SerialPort> SerialPort::Open(const std::string& name, int baud,
                                             std::string& error) {
  if (!IsSupportedBaud(baud)) {
    error =
        name + ": " + std::to_string(baud) + " baud is not a rate this system's serial ports take";
    return nullptr;
  }
  // COM10 and above are reached only through the device namespace; the lower ones too.
  const std::string device = name.rfind("\\\\.\\", 0) == 0 ? name : "\\\\.\\" + name;
  const HANDLE handle = ::CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = name + ": " + SystemReason(::GetLastError());
    return nullptr;
  }
  auto fail = [&](DWORD code) -> std::unique_ptr<SerialPort> {
    ::CloseHandle(handle);
    error =
        name + ": " +
        (code == ERROR_INVALID_FUNCTION ? std::string("not a serial port") : SystemReason(code));
    return nullptr;
  };
  DCB settings{};
  settings.DCBlength = sizeof settings;
  if (!::GetCommState(handle, &settings)) return fail(::GetLastError());
  // 8N1, binary, no flow control of either kind; DTR and RTS up as a terminal has them.
  settings.BaudRate = static_cast<DWORD>(baud);
  settings.ByteSize = 8;
  settings.Parity = NOPARITY;
  settings.StopBits = ONESTOPBIT;
  settings.fBinary = TRUE;
  settings.fParity = FALSE;
  settings.fOutxCtsFlow = FALSE;
  settings.fOutxDsrFlow = FALSE;
  settings.fDsrSensitivity = FALSE;
  settings.fDtrControl = DTR_CONTROL_ENABLE;
  settings.fRtsControl = RTS_CONTROL_ENABLE;
  settings.fOutX = FALSE;
  settings.fInX = FALSE;
  settings.fNull = FALSE;
  settings.fAbortOnError = FALSE;
  if (!::SetCommState(handle, &settings)) return fail(::GetLastError());
  return std::unique_ptr<SerialPort>(new SerialPort(name, reinterpret_cast<std::intptr_t>(handle)));
}

SerialPort::~SerialPort() { ::CloseHandle(PortHandle(handle_)); }

LinkResult SerialPort::Write(std::string_view bytes, std::chrono::milliseconds timeout) {
  COMMTIMEOUTS timeouts{};
  timeouts.WriteTotalTimeoutConstant = Milliseconds(timeout);
  if (!::SetCommTimeouts(PortHandle(handle_), &timeouts)) return Lost();
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!::WriteFile(PortHandle(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr)) {
      return Lost();
    }
    if (written == 0) return {LinkStatus::kTimedOut, "the port takes no more bytes"};
    bytes.remove_prefix(written);
  }
  return {};
}

LinkResult SerialPort::Read(std::string& into, std::chrono::milliseconds timeout) {
  // Return as soon as a byte has come, or when `timeout` has passed without one.
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
  timeouts.ReadTotalTimeoutConstant = Milliseconds(timeout);
  if (!::SetCommTimeouts(PortHandle(handle_), &timeouts)) return Lost();
  std::array<char, 4096> buffer;
  DWORD got = 0;
  if (!::ReadFile(PortHandle(handle_), buffer.data(), static_cast<DWORD>(buffer.size()), &got,
                  nullptr)) {
    return Lost();
  }
  if (got == 0) return {LinkStatus::kTimedOut, {}};
  into.append(buffer.data(), got);
  return {};
}

}  // namespace orvane

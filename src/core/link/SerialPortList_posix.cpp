#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "link/PortNameOrder.h"
#include "link/SerialPortList.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Device names that are serial adapters and boards whenever they exist: USB serial
// (ttyUSB), USB modems as Arduinos and most grbl boards show (ttyACM), the UARTs of a
// Raspberry Pi or Jetson (ttyAMA, ttyTHS), Bluetooth serial (rfcomm).
constexpr std::string_view kSerialPrefixes[] = {"ttyUSB", "ttyACM", "ttyAMA", "ttyTHS", "rfcomm"};

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The kernel makes ttyS0..ttyS31 whether or not a port is there; those without one hang
// off the legacy placeholder device "serial8250".
bool IsRealBuiltInPort(const std::string& name) {
  std::error_code error;
  const fs::path device = fs::read_symlink(fs::path("/sys/class/tty") / name / "device", error);
  return !error && device.filename() != "serial8250";
}

}  // namespace

std::vector<SerialPortInfo> ListSerialPorts() {
  std::vector<SerialPortInfo> ports;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/dev", error)) {
    const std::string name = entry.path().filename().string();
    const bool serial =
        std::any_of(std::begin(kSerialPrefixes), std::end(kSerialPrefixes),
                    [&](std::string_view prefix) { return StartsWith(name, prefix); });
    if (serial || (StartsWith(name, "ttyS") && IsRealBuiltInPort(name))) {
      ports.push_back({entry.path().string(), {}});
    }
  }
  // udev names each USB device after its maker, product and serial number.
  for (const fs::directory_entry& link : fs::directory_iterator("/dev/serial/by-id", error)) {
    std::error_code resolved;
    const fs::path target = fs::canonical(link.path(), resolved);
    if (resolved) continue;
    for (SerialPortInfo& port : ports) {
      if (port.name == target.string()) port.description = link.path().filename().string();
    }
  }
  std::sort(ports.begin(), ports.end(), [](const SerialPortInfo& a, const SerialPortInfo& b) {
    return PortNameBefore(a.name, b.name);
  });
  return ports;
}

}  // namespace orvane

#include <windows.h>

#include <algorithm>
#include <array>

#include "link/PortNameOrder.h"
#include "link/SerialPortList.h"

namespace orvane {

// The ports the system's drivers registered: each value of SERIALCOMM names a device
// (\Device\USBSER000) and holds the port's name (COM3).
std::vector<SerialPortInfo> ListSerialPorts() {
  std::vector<SerialPortInfo> ports;
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return ports;
  }
  for (DWORD index = 0;; ++index) {
    std::array<char, 256> device{};
    std::array<char, 256> name{};
    DWORD deviceLength = static_cast<DWORD>(device.size());
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD type = 0;
    const LONG result = ::RegEnumValueA(key, index, device.data(), &deviceLength, nullptr, &type,
                                        reinterpret_cast<BYTE*>(name.data()), &nameLength);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS || type != REG_SZ) continue;
    std::string portName(name.data(), strnlen(name.data(), nameLength));
    if (!portName.empty()) ports.push_back({portName, std::string(device.data(), deviceLength)});
  }
  ::RegCloseKey(key);
  std::sort(ports.begin(), ports.end(), [](const SerialPortInfo& a, const SerialPortInfo& b) {
    return PortNameBefore(a.name, b.name);
  });
  return ports;
}

}  // namespace orvane

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "link/SerialPort.h"

namespace orvane {
namespace {

struct BaudConstant {
  int baud;
  speed_t constant;
};

// The rates grbl boards are set to, as far as this system names them.
constexpr BaudConstant kBauds[] = {
    {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400},
#ifdef B460800
    {460800, B460800},
#endif
#ifdef B921600
    {921600, B921600},
#endif
};

std::string SystemReason(int error) { return std::strerror(error); }

int Milliseconds(std::chrono::milliseconds timeout) {
  return timeout.count() < 0 ? 0 : static_cast<int>(timeout.count());
}

// A read or write error that means the port is gone rather than busy.
LinkResult Lost(int error) { return {LinkStatus::kLost, SystemReason(error)}; }

}  // namespace

bool IsSupportedBaud(int baud) {
  for (const BaudConstant& entry : kBauds) {
    if (entry.baud == baud) return true;
  }
  return false;
}

std::unique_ptr<SerialPort> SerialPort::Open(const std::string& name, int baud,
                                             std::string& error) {
  speed_t speed = B0;
  for (const BaudConstant& entry : kBauds) {
    if (entry.baud == baud) speed = entry.constant;
  }
  if (speed == B0) {
    error =
        name + ": " + std::to_string(baud) + " baud is not a rate this system's serial ports take";
    return nullptr;
  }
  // Not our controlling terminal; without blocking, so that a port whose modem lines
  // are down still opens.
  const int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = name + ": " + SystemReason(errno);
    return nullptr;
  }
  auto fail = [&](const std::string& reason) -> std::unique_ptr<SerialPort> {
    ::close(fd);
    error = name + ": " + reason;
    return nullptr;
  };
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) {
    return fail(errno == ENOTTY ? "not a serial port" : SystemReason(errno));
  }
  // Raw bytes, 8N1, no flow control of either kind; reads return what has arrived.
  ::cfmakeraw(&settings);
  settings.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CSIZE | CRTSCTS);
  settings.c_cflag |= CS8 | CLOCAL | CREAD;
  settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  if (::cfsetispeed(&settings, speed) != 0 || ::cfsetospeed(&settings, speed) != 0 ||
      ::tcsetattr(fd, TCSANOW, &settings) != 0) {
    return fail(SystemReason(errno));
  }
  // No other program may open the port while this one speaks to the machine.
  ::ioctl(fd, TIOCEXCL);
  return std::unique_ptr<SerialPort>(new SerialPort(name, fd));
}

SerialPort::~SerialPort() { ::close(static_cast<int>(handle_)); }

LinkResult SerialPort::Write(std::string_view bytes, std::chrono::milliseconds timeout) {
  const int fd = static_cast<int>(handle_);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return Lost(errno);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {LinkStatus::kTimedOut, "the port takes no more bytes"};
    pollfd wait{fd, POLLOUT, 0};
    if (::poll(&wait, 1, Milliseconds(left)) < 0 && errno != EINTR) return Lost(errno);
    if ((wait.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return Lost(EIO);
  }
  return {};
}

LinkResult SerialPort::Read(std::string& into, std::chrono::milliseconds timeout) {
  const int fd = static_cast<int>(handle_);
  pollfd wait{fd, POLLIN, 0};
  const int ready = ::poll(&wait, 1, Milliseconds(timeout));
  if (ready < 0) {
    if (errno == EINTR) return {LinkStatus::kTimedOut, {}};
    return Lost(errno);
  }
  if (ready == 0) return {LinkStatus::kTimedOut, {}};
  std::array<char, 4096> buffer;
  const ssize_t got = ::read(fd, buffer.data(), buffer.size());
  if (got > 0) {
    into.append(buffer.data(), static_cast<std::size_t>(got));
    return {};
  }
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
    return {LinkStatus::kTimedOut, {}};
  }
  // Ready but nothing to read: the other end hung up (an unplugged adapter, a closed
  // pseudo-terminal).
  return Lost(got < 0 ? errno : EIO);
}

}  // namespace orvane

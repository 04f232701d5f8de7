#include "link/SerialPort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "link/PortNameOrder.h"
#include "link/SerialPortList.h"
#include "support/TempDir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#endif

namespace orvane {
namespace {

using std::chrono::milliseconds;

TEST(SerialPortTest, APortThatCannotBeOpenedIsNamedWithTheReason) {
#ifdef _WIN32
  const std::string missing = "COM250";
#else
  const std::string missing = "/dev/orvane-no-such-port";
#endif
  std::string error;
  EXPECT_EQ(SerialPort::Open(missing, kDefaultBaud, error), nullptr);
  EXPECT_EQ(error.substr(0, missing.size() + 2), missing + ": ");
  EXPECT_GT(error.size(), missing.size() + 2) << "the system's reason follows the name";

  EXPECT_EQ(SerialPort::Open(missing, 1234, error), nullptr);
  EXPECT_EQ(error, missing + ": 1234 baud is not a rate this system's serial ports take");
  EXPECT_TRUE(IsSupportedBaud(115200));
  EXPECT_TRUE(IsSupportedBaud(9600));
  EXPECT_FALSE(IsSupportedBaud(0));
}

TEST(SerialPortTest, PortsAreListedInTheirNumbersOrder) {
  std::vector<std::string> names = {"/dev/ttyUSB10", "COM10", "/dev/ttyACM0", "/dev/ttyUSB2",
                                    "COM2",          "COM1",  "/dev/ttyUSB1", "/dev/ttyS0"};
  std::sort(names.begin(), names.end(), PortNameBefore);
  EXPECT_EQ(names,
            (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB1", "/dev/ttyUSB2",
                                      "/dev/ttyUSB10", "COM1", "COM2", "COM10"}));
  const std::vector<SerialPortInfo> ports = ListSerialPorts();
  for (std::size_t k = 0; k < ports.size(); ++k) {
    EXPECT_FALSE(ports[k].name.empty());
    if (k > 0) {
      EXPECT_FALSE(PortNameBefore(ports[k].name, ports[k - 1].name));
    }
  }
}

#ifndef _WIN32

TEST(SerialPortTest, AFileIsNoSerialPort) {
  testing::TempDir dir;
  const std::string file = dir.File("plain.txt");
  testing::WriteFileBytes(file, "not a port\n");
  std::string error;
  EXPECT_EQ(SerialPort::Open(file, kDefaultBaud, error), nullptr);
  EXPECT_EQ(error, file + ": not a serial port");
}

// The other end of a pseudo-terminal, as a board's would be.
class PseudoTerminal {
 public:
  PseudoTerminal() : master_(::posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
      name_ = ::ptsname(master_);
    }
  }
  ~PseudoTerminal() { Close(); }
  void Close() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }
  const std::string& name() const { return name_; }
  void Send(std::string_view bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string Received() {
    std::string got;
    char buffer[256];
    for (int wait = 0; wait < 100; ++wait) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n > 0) return got.append(buffer, static_cast<std::size_t>(n));
      ::usleep(10000);
    }
    return got;
  }

 private:
  int master_;
  std::string name_;
};

TEST(SerialPortTest, BytesGoBothWaysAndAHangUpIsALostLink) {
  PseudoTerminal board;
  ASSERT_FALSE(board.name().empty());
  std::string error;
  std::unique_ptr<SerialPort> port = SerialPort::Open(board.name(), kDefaultBaud, error);
  ASSERT_NE(port, nullptr) << error;

  std::string got;
  EXPECT_EQ(port->Read(got, milliseconds(20)).status, LinkStatus::kTimedOut);
  EXPECT_TRUE(got.empty());

  // Raw bytes: a CR, a Ctrl-X and a byte above 127 arrive as they were sent.
  board.Send("ok\r\n\x18\xfe");
  while (got.size() < 6 && port->Read(got, milliseconds(1000)).status == LinkStatus::kDone) {
  }
  EXPECT_EQ(got, "ok\r\n\x18\xfe");

  ASSERT_EQ(port->Write("G0 X1\n?", milliseconds(1000)).status, LinkStatus::kDone);
  EXPECT_EQ(board.Received(), "G0 X1\n?");

  board.Close();
  const LinkResult hungUp = port->Read(got, milliseconds(1000));
  EXPECT_EQ(hungUp.status, LinkStatus::kLost);
  EXPECT_FALSE(hungUp.reason.empty());
}

#endif

}  // namespace
}  // namespace orvane

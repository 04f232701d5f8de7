// Which units a program says it is written in: G20 (inches) or G21 (millimetres). The
// commands never convert anything; the operator is only told what the program states.
#pragma once

#include <string_view>

namespace orvane {

enum class ProgramUnits { kUnstated, kInches, kMillimetres, kBoth };

// Watches the raw lines of a program for G20 and G21 words outside comments.
class UnitsWatcher {
 public:
  void See(std::string_view line);
  ProgramUnits units() const;

 private:
  bool inches_ = false;
  bool millimetres_ = false;
};

}  // namespace orvane

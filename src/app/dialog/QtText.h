// Text from the core (UTF-8, in std::string or std::string_view) as Qt shows it.
#pragma once

#include <QString>
#include <string_view>

namespace orvane::app {

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace orvane::app

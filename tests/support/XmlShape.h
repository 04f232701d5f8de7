// A light check of generated XML (the height map's SVG): enough to catch an element left
// open or closed out of turn, without an XML library.
#pragma once

#include <regex>
#include <string>
#include <vector>

namespace orvane::testing {

// Every element opened is closed, in order; the document has one root.
inline bool IsWellFormed(const std::string& xml) {
  std::vector<std::string> open;
  const std::regex tag(R"(<(/?)([A-Za-z][A-Za-z0-9]*)[^>]*?(/?)>)");
  int roots = 0;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), tag); it != std::sregex_iterator();
       ++it) {
    const std::smatch& m = *it;
    if (m[1] == "/") {
      if (open.empty() || open.back() != m[2]) return false;
      open.pop_back();
    } else if (m[3] != "/") {
      if (open.empty()) ++roots;
      open.push_back(m[2]);
    }
  }
  return open.empty() && roots == 1;
}

}  // namespace orvane::testing

// A light check of generated XML (the height map's SVG): enough to catch an element left
// open or closed out of turn, without an XML library.
#pragma once

#include <cctype>
#include <string>
#include <vector>

namespace orvane::testing {

// Every element opened is closed, in order; the document has one root. The XML
// declaration ("<?...?>") is passed over.
inline bool IsWellFormed(const std::string& xml) {
  std::vector<std::string> open;
  int roots = 0;
  for (std::size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
    const std::size_t end = xml.find('>', at);
    if (end == std::string::npos) return false;
    std::string tag = xml.substr(at + 1, end - at - 1);
    if (!tag.empty() && tag.front() == '?') continue;
    const bool closing = !tag.empty() && tag.front() == '/';
    const bool selfClosing = !tag.empty() && tag.back() == '/';
    std::size_t nameStart = closing ? 1 : 0;
    std::size_t nameEnd = nameStart;
    while (nameEnd < tag.size() && std::isalnum(static_cast<unsigned char>(tag[nameEnd]))) {
      ++nameEnd;
    }
    const std::string name = tag.substr(nameStart, nameEnd - nameStart);
    if (name.empty()) return false;
    if (closing) {
      if (open.empty() || open.back() != name) return false;
      open.pop_back();
    } else if (!selfClosing) {
      if (open.empty()) ++roots;
      open.push_back(name);
    }
  }
  return open.empty() && roots == 1;
}

}  // namespace orvane::testing

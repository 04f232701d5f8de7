// Just enough XML for the height maps .NET programs write (OpenCNCPilot, ioSender,
// GRBL-Plotter): elements with attributes and text, the declaration, comments and
// processing instructions passed over, CDATA sections, and the predefined and numeric
// character references. No library: the maps need no namespaces, schemas or document
// types, and a file from elsewhere must never make the reader fault, recurse without
// end or expand entities without end (a DOCTYPE is refused).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane {

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // in the file's order
  std::string text;  // the character data directly inside, references replaced
  std::vector<XmlElement> children;
  std::int64_t line = 0;  // where its start tag begins, from 1

  // The value of the attribute `attribute`, or null when it has none.
  const std::string* Attribute(std::string_view attribute) const;
};

struct XmlError {
  std::int64_t line = 0;
  std::string reason;
};

// The document's root element; nullopt, with the line and why in `error`, for text that
// is not a well-formed document of that kind.
std::optional<XmlElement> ParseXmlDocument(std::string_view text, XmlError& error);

}  // namespace orvane

#include "maps/MapReading.h"

#include "text/Number.h"

namespace orvane {

std::string MapRefusalText(const MapRefusal& refusal) {
  if (refusal.line <= 0) return refusal.reason;
  std::string text = "line ";
  AppendInteger(text, refusal.line);
  text += ": ";
  text += refusal.reason;
  return text;
}

}  // namespace orvane

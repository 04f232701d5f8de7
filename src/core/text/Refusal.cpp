#include "text/Refusal.h"

#include "text/Number.h"

namespace orvane {

std::string RefusalText(const Refusal& refusal) {
  std::string text = "LINE ";
  AppendInteger(text, refusal.line);
  text += ": ";
  text += refusal.text;
  return text;
}

}  // namespace orvane

// Why a program cannot be taken, and at which of its lines: the one way every reading
// says why not, from the line that cannot be lexed to the move after the program's end,
// so that the commands show every refusal alike ("LINE N: text") and the probing code
// can name its own lines the same way.
#pragma once

#include <cstdint>
#include <string>

namespace orvane {

// What stopped the reading, which tells the operator where the remedy lies.
enum class RefusalKind : std::int32_t {
  kControllerStops,     // the controller would stop on the line too: mend the program
  kNotFollowed,         // the controller runs it, but no reading here follows it exactly
  kPlaceUnknown,        // a move from where the reading does not know the tool stands
  kMisread,             // the strict reading would misread the move: read it the modal way
  kAfterEnd,            // a move after the program's end, which a sender still streams
  kCompensatedAlready,  // the program is one this program wrote: its surface is in it
};

struct Refusal {
  RefusalKind kind = RefusalKind::kControllerStops;
  std::int64_t line = 0;  // counting from 1; 0 until the reading that refuses names it
  std::string text;       // why, and what to do where the text can say
};

// A refusal whose line the reading fills in.
inline Refusal Refused(RefusalKind kind, std::string text) { return {kind, 0, std::move(text)}; }

// "LINE N: text", as a refusal is shown.
std::string RefusalText(const Refusal& refusal);

}  // namespace orvane

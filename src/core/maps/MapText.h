// A map file's text cut into lines and fields, as every reader of the formats needs it:
// the whole file at once (a row of a 200-point Candle map is thousands of characters long,
// beyond what a line of the G-code reader holds), line ends LF, CR LF or a lone CR, and a
// UTF-8 byte order mark at the start passed over, as the .NET writers put one there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// `text` without a byte order mark at its start.
std::string_view WithoutByteOrderMark(std::string_view text);

struct TextLine {
  std::string_view text;    // without its line end
  std::int64_t number = 0;  // from 1
};

// The lines of `text` (after a byte order mark). A last line without a line end counts;
// an empty text has no line.
std::vector<TextLine> SplitLines(std::string_view text);

// `text` without blanks (spaces, tabs) at either end.
std::string_view TrimBlanks(std::string_view text);

// The runs of non-blank characters of `line`.
std::vector<std::string_view> BlankSeparatedFields(std::string_view line);

// The pieces of `line` between `separator`s, each trimmed of blanks; an empty line gives
// one empty field.
std::vector<std::string_view> SeparatedFields(std::string_view line, char separator);

// `field` in double quotes for a message, cut short after a few dozen characters.
std::string QuotedField(std::string_view field);

}  // namespace orvane

// Changes made alike to a program and to its compensated output before rs274 reads them,
// for what the modal reading takes as grbl runs it but rs274 refuses: a grbl "$H" line,
// "K0" on a G17 arc, a comment holding parentheses, a first cut without a feed rate, an
// arc of radius 0. Both paths then come from the same program, less what was taken out.
#pragma once

#include <functional>
#include <string>

namespace orvane::testing {

using Rs274Edit = std::function<std::string(const std::string& program)>;

// Drops every line holding `text`.
Rs274Edit DropLinesHolding(std::string text);
// Drops every word of `letter` (either case) outside comments.
Rs274Edit DropWordsOf(char letter);
// Drops each comment that holds parentheses: from its "(" to the line's last ")".
Rs274Edit DropNestedComments();
// Puts `feed` ("F100") on a line of its own first, after a leading "%" line.
Rs274Edit SetFeedRateFirst(std::string feed);

}  // namespace orvane::testing

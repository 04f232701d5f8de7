// The comments LinuxCNC shows or logs as a program runs with the values of the
// parameters they name: "(DEBUG,depth #1)" shows "depth 1.500000" on the operator's
// screen, "(PRINT,...)" writes it out, "(LOG,...)" into the log file. The program as it
// ran sets no parameter any more (its assignments are comments), so such a comment is
// written with the values it showed then, as LinuxCNC writes them ("%lf", six decimals).
// What the run does not know (a parameter only the controller keeps, a name not set) is
// kept as written: the controller fills it in, or shows "######", as it always would.
#pragma once

#include <string>
#include <string_view>

#include "language/ParameterStore.h"

namespace orvane {

// True when `comment` ("(...)", as written) is a DEBUG, PRINT or LOG comment that names a
// parameter: the keyword after the "(" and any blanks, in any case, followed by ",".
bool IsParameterMessage(std::string_view comment);

// Appends `comment` with each parameter it names written as the value `store` holds:
// "#" and digits, or "#<" and a name to its ">" (blanks in it dropped, case ignored).
void AppendMessageWithValues(std::string_view comment, const ParameterStore& store,
                             std::string& out);

}  // namespace orvane

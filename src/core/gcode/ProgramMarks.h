// The lines that mark a program rather than move the machine: the "%" that opens and
// closes a program file, the comment that opens every program the modal reading's
// output was written as, which that reading refuses to compensate again, and the note
// after it on a program that ran LinuxCNC's language.
#pragma once

#include <string_view>

#include "words/PercentLine.h"

namespace orvane {

// The first line of every program the modal reading writes starts with this comment,
// followed by the surface file it was compensated over. A program that starts with it
// is refused: compensating it again would add the surface twice.
inline constexpr std::string_view kModalOutputMarker = "(ORVANE MODAL COMPENSATED OVER ";

// The line after the marker of a program that runs LinuxCNC's language: what follows is
// the program as it ran, which any controller streams.
inline constexpr std::string_view kRanLanguageNote =
    "(LINUXCNC PARAMETERS, EXPRESSIONS AND O-WORDS RUN BY ORVANE: EACH LINE AS IT RAN, VALUES "
    "WORKED OUT, ASSIGNMENTS AND O-WORDS AS COMMENTS)\n";

}  // namespace orvane

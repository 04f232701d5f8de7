// What both readings say of a feed move from a place not known yet (before the program
// has given X, Y and Z): no surface height lies under it, so only a move that stays above
// the work's top can be taken, clearing the highest probed point as a rapid does.
#pragma once

#include <string_view>

namespace orvane {

inline constexpr std::string_view kFeedFromPlaceUnknown =
    "feed move from a position that is not known yet (give X, Y and Z with G0 first)";
inline constexpr std::string_view kCutWherePlaceUnknown =
    "feed move from a position that is not known yet (give X, Y and Z with G0 first): a cut "
    "below Z 0 where X and Y are not known";

}  // namespace orvane

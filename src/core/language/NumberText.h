// Numbers a run of the program writes into its lines: plain decimal, as every controller
// reads numbers (no exponent), with the fewest digits that read back as the same double,
// so that what the controller would have computed is what it now reads.
#pragma once

#include <string>

namespace orvane {

void AppendRoundTrip(std::string& out, double value);

}  // namespace orvane

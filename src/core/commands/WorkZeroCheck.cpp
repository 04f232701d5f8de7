#include "commands/WorkZeroCheck.h"

#include "probing/G38ProbeProgram.h"
#include "text/Number.h"

namespace orvane {

std::optional<std::string> CutStartAboveApproach(const JobSettings& job,
                                                 const ProgramExtent& extent) {
  const double approach = ApproachHeight(job);
  // A NaN height fails the comparison, so it asks.
  if (!extent.firstCutZ || *extent.firstCutZ <= approach) return std::nullopt;
  std::string text = "the first cut is at Z";
  AppendFixed(text, *extent.firstCutZ, kShownDecimals);
  text += ", above the probe's approach height Z";
  AppendFixed(text, approach, kShownDecimals);
  return text;
}

bool CheckWorkZero(const JobSettings& job, const ProgramExtent& extent, CommandUi& ui,
                   std::string* refusal) {
  const std::optional<std::string> above = CutStartAboveApproach(job, extent);
  if (!above || ui.Ask(Question::kWorkZero, *above)) return true;
  if (refusal != nullptr) {
    *refusal = *above + " (Z zero on the spoilboard?), and \"Map anyway?\" was not answered Yes";
  }
  return false;
}

}  // namespace orvane

#include "machine/Jog.h"

#include <cmath>

#include "probing/GrblCodes.h"
#include "probing/ProbeProgramText.h"

namespace orvane {

std::string JogLine(const JogStep& step) {
  std::string line = "$J=G91 ";
  line += step.units == LengthUnits::kInches ? "G20 " : "G21 ";
  AppendProbeNumber(line, step.axis, step.distance);
  line += ' ';
  AppendProbeNumber(line, 'F', step.feed);
  return line;
}

StepResult Jog(GrblSession& session, const JogStep& step) {
  if (step.axis != 'X' && step.axis != 'Y' && step.axis != 'Z') {
    return StepFailure{false, false, std::string("There is no axis ") + step.axis + " to jog."};
  }
  if (!std::isfinite(step.distance) || step.distance == 0.0) {
    return StepFailure{false, false, "The jog step must be a number other than 0."};
  }
  if (!std::isfinite(step.feed) || !(step.feed > 0.0)) {
    return StepFailure{false, false, "The jog feed must be above 0."};
  }
  const std::string line = JogLine(step);
  const Answer answer = session.Send(line);
  if (answer.kind == AnswerKind::kOk) return std::nullopt;
  if (answer.kind == AnswerKind::kError) {
    return StepFailure{false, false,
                       "grbl refused the jog \"" + line + "\": " + GrblErrorText(answer.code) +
                           ". Nothing moved."};
  }
  return FaultOf(answer, "the answer to \"" + line + "\"");
}

}  // namespace orvane

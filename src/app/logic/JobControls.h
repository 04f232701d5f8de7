// The job's controls in the main dialog: which field shows which value, the lists'
// entries, the job shown in them and read back from them.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "commands/BrowseCommand.h"
#include "job/JobInput.h"
#include "job/JobSettings.h"
#include "logic/DialogView.h"

namespace orvane::app {

// An editable number field, the job value it shows and the input it gives when read, in
// the order ReadJob reads them.
struct NumberField {
  int id;
  double JobSettings::*value;
  std::optional<double> JobInput::*typed;
};
extern const std::array<NumberField, 11> kNumberFields;

// The point, controller, units and split lists' entries, with their tooltips.
void FillJobLists(DialogView& dialog);

// Job to controls; the path field and the derived fields are left alone.
void ShowJob(DialogView& dialog, const JobSettings& job);

// The program's extent in the read-only Min/Max fields.
void ShowExtent(DialogView& dialog, const ProgramExtent& extent);

// True when a typed text is acceptable as a number. Letters, punctuation other than
// "." and "-", and a second "." reject it; everything else passes, the empty text too.
bool IsNumericText(std::string_view text);

// What the controls give for the job: a typed number only when IsNumericText accepts it.
JobInput ReadInput(const DialogView& dialog);

// Controls to job: the job with ReadInput's values.
void ReadJob(const DialogView& dialog, JobSettings& job);

// The read-only figures: total points and grid spacing beside the point lists, and the
// G38.2 probing program's machine time (probing/ProbingTime.h; for the probe cycle the
// controller's own moves, which are not known here).
void ShowGridInfo(DialogView& dialog, const JobSettings& job);

}  // namespace orvane::app

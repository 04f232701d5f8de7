#include "logic/JobControls.h"

#include <algorithm>
#include <optional>

#include "probing/ProbeController.h"
#include "probing/ProbingTime.h"
#include "text/Number.h"

namespace orvane::app {
namespace {

// The entry a choice shows: the lists hold the choices in the order of their values;
// none (-1) for a value no choice has.
template <typename E>
int ListEntry(std::optional<E> choice) {
  return choice ? static_cast<int>(*choice) : -1;
}

// The point lists hold every count from 2 to 200, in order: entry n is n + 2 points.
int PointEntry(int count) { return IsGridPointCount(count) ? count - kMinGridPoints : -1; }

constexpr std::array<std::string_view, 2> kUnitsEntries = {"mm", "inch"};  // by ProbeUnits
// The split list's entries, in the order of the SplitRule values they stand for.
constexpr std::array<std::string_view, 2> kSplitRuleNames = {"Fixed (0.015 pieces)",
                                                             "Surface (exact)"};

}  // namespace

const std::array<NumberField, 11> kNumberFields = {{
    {kXStartField, &JobSettings::xStart, &JobInput::xStart},
    {kYStartField, &JobSettings::yStart, &JobInput::yStart},
    {kXEndField, &JobSettings::xEnd, &JobInput::xEnd},
    {kYEndField, &JobSettings::yEnd, &JobInput::yEnd},
    {kXOffsetField, &JobSettings::xOffset, &JobInput::xOffset},
    {kYOffsetField, &JobSettings::yOffset, &JobInput::yOffset},
    {kCalibrationField, &JobSettings::probeCalibration, &JobInput::probeCalibration},
    {kClearanceField, &JobSettings::probeClearance, &JobInput::probeClearance},
    {kProbeDepthField, &JobSettings::probeDepth, &JobInput::probeDepth},
    {kProbeFeedField, &JobSettings::probeFeed, &JobInput::probeFeed},
    {kSeekFeedField, &JobSettings::seekFeed, &JobInput::seekFeed},
}};

void FillJobLists(DialogView& dialog) {
  for (int count = kMinGridPoints; count <= kMaxGridPoints; ++count) {
    std::string text;
    AppendInteger(text, count);
    dialog.AddListEntry(kXPointsList, text, count);
    dialog.AddListEntry(kYPointsList, text, count);
  }
  // Filled lists start without a selection until the job's is shown.
  dialog.SetCurSel(kXPointsList, -1);
  dialog.SetCurSel(kYPointsList, -1);

  for (int value = 0; value < kProbeControllerCount; ++value) {
    dialog.AddListEntry(kControllerList, ControllerLabel(static_cast<ProbeController>(value)),
                        value);
  }
  for (std::size_t value = 0; value < kUnitsEntries.size(); ++value) {
    dialog.AddListEntry(kProbeUnitsList, kUnitsEntries[value], static_cast<int>(value));
  }
  for (std::size_t rule = 0; rule < kSplitRuleNames.size(); ++rule) {
    dialog.AddListEntry(kSplitList, kSplitRuleNames[rule], static_cast<int>(rule));
  }
  dialog.SetCurSel(kSplitList, -1);

  for (int id : {kControllerList, kImportLogButton, kCalibrationField}) {
    dialog.SetToolTip(id, kCalibrationNote);
  }
  dialog.SetToolTip(kProbeUnitsList,
                    "Units of the probing program when the G-code states no G20 or G21");
  dialog.SetToolTip(kSeekFeedField,
                    "G38.2: the fast seek's feed before each slow touch, per minute. At most "
                    "60 mm/min (2.3622 in/min): at the 10 mm/s^2 assumed it runs on 0.05 mm "
                    "past the touch, what a probe that is the cutting bit bears");
  dialog.SetToolTip(kSingleTouchCheck,
                    "G38.2: one slow touch from the approach height at each point, without "
                    "the fast seek");
  dialog.SetToolTip(kProbeTimeField,
                    "The probing program's machine time: its distances over its feeds, rapids "
                    "at the rapid rate (RAPD in SETTINGS.SAV), acceleration left out");
}

bool IsNumericText(std::string_view text) {
  bool seenPoint = false;
  for (char c : text) {
    bool isLetter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (isLetter) return false;
    bool isDigit = c >= '0' && c <= '9';
    bool isPunctuation = c > ' ' && c < 0x7f && !isDigit;
    if (c == '.') {
      if (seenPoint) return false;
      seenPoint = true;
    } else if (isPunctuation && c != '-') {
      return false;
    }
  }
  return true;
}

void ShowJob(DialogView& dialog, const JobSettings& job) {
  dialog.SetCurSel(kXPointsList, PointEntry(job.xPoints));
  dialog.SetCurSel(kYPointsList, PointEntry(job.yPoints));
  dialog.SetCurSel(kSplitList, ListEntry(job.splitRule.get()));  // an unknown rule shows no entry

  for (const NumberField& field : kNumberFields) {
    dialog.SetItemText(field.id, FormatFixed(job.*field.value, kShownDecimals));
  }

  dialog.SetCheck(kAutoRunCheck, job.autoRun.get());
  // A stored value that names no entry shows no selection, and stays as it is.
  dialog.SetCurSel(kControllerList, ListEntry(job.controller.get()));
  dialog.SetCurSel(kProbeUnitsList, ListEntry(job.probeUnits.get()));
  dialog.SetCheck(kModalCheck, job.reading.get() == Reading::kModal);
  dialog.SetCheck(kSingleTouchCheck, job.singleTouch.get());
}

void ShowExtent(DialogView& dialog, const ProgramExtent& extent) {
  const std::array<std::pair<int, double>, 4> fields = {{
      {kXMinField, extent.min.x},
      {kYMinField, extent.min.y},
      {kXMaxField, extent.max.x},
      {kYMaxField, extent.max.y},
  }};
  for (const auto& [id, value] : fields) dialog.SetItemText(id, FormatFixed(value, kShownDecimals));
}

JobInput ReadInput(const DialogView& dialog) {
  JobInput input;
  // A list without a selection (a count no entry has) reads as a new job's count.
  auto readList = [&dialog](int id) -> std::int32_t {
    const int entry = dialog.GetCurSel(id);
    return entry < 0 ? kStartGridPoints : std::max(dialog.GetItemData(id, entry), 0);
  };
  input.xPoints = readList(kXPointsList);
  input.yPoints = readList(kYPointsList);
  if (const int controller = dialog.GetCurSel(kControllerList); controller >= 0) {
    input.controller =
        ControllerSetting::FromStored(dialog.GetItemData(kControllerList, controller));
  }
  if (const int units = dialog.GetCurSel(kProbeUnitsList); units >= 0) {
    input.probeUnits = UnitsSetting::FromStored(dialog.GetItemData(kProbeUnitsList, units));
  }
  input.splitRule = SplitRuleSetting::FromStored(
      std::max(dialog.GetItemData(kSplitList, std::max(dialog.GetCurSel(kSplitList), 0)), 0));

  for (const NumberField& field : kNumberFields) {
    const std::string text = dialog.GetItemText(field.id, kMaxItemText);
    // A rejected entry gives nothing: the job keeps its value, which the next
    // UpdateControls puts back.
    if (IsNumericText(text)) input.*field.typed = ParseDecimal(text);
  }
  return input;
}

void ReadJob(const DialogView& dialog, JobSettings& job) { TakeInput(job, ReadInput(dialog)); }

void ShowGridInfo(DialogView& dialog, const JobSettings& job) {
  const GridInfo info = ComputeGridInfo(job);
  dialog.SetItemText(kTotalField, info.total);
  dialog.SetItemText(kProbeTimeField,
                     ProbesWithG38(job.controller.get())
                         ? ProbingTimeText(EstimateGridProbingSeconds(job, ProbeWalk(job), true))
                         : std::string("the controller's own"));
  dialog.SetItemText(kXSizeField, info.xSize);
  dialog.SetItemText(kYSizeField, info.ySize);
}

}  // namespace orvane::app

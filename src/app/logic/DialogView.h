// What the dialog's logic needs of the window in front of the operator: its controls by
// id (logic/ControlIds.h), message boxes and questions, the file dialogs, the busy cursor
// and the progress of a long command, and the preview. The desktop's widgets provide it
// (dialog/WidgetView.h), the tests a fake that records what the operator would see.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "logic/ControlIds.h"
#include "maps/MapFormat.h"
#include "preview/SurfacePreview.h"
#include "preview/ViewState.h"
#include "text/TextLineReader.h"

namespace orvane::app {

// The files the operator picks with an open-file dialog, each kind with its own filters.
enum class FileToOpen {
  kProgram,       // a G-code program
  kProbeResults,  // a sender's saved console log, or the results LinuxCNC logged
  kHeightMap,     // a height map another tool wrote (maps/MapFormat.h)
};

// A height map to write: where, and in which format.
struct MapFileChoice {
  std::string path;
  MapFormat format = MapFormat::kLinuxCnc;
};

// What the progress of a probing run shows from its start: the grid whose points fill in.
struct ProbeProgressStart {
  std::string activity;            // "Probing lid.nc with grbl on /dev/ttyUSB0"
  int columns = 0;                 // the grid's points along X
  int rows = 0;                    // along Y
  std::function<void()> onCancel;  // the operator pressed Cancel
};

class DialogView {
 public:
  virtual ~DialogView() = default;

  // The controls. Setting one from code raises none of the notifications the operator
  // raises. Lists: an index outside the list leaves it without a selection; -1 means
  // none, and the item data of an index outside the list is -1 too.
  virtual void SetItemText(int id, std::string_view text) = 0;
  // At most `maxBytes` bytes, whole characters.
  virtual std::string GetItemText(int id, std::size_t maxBytes) const = 0;
  virtual void SetToolTip(int id, std::string_view text) = 0;
  virtual void AddListEntry(int id, std::string_view text, int itemData) = 0;
  virtual void SetCurSel(int id, int index) = 0;
  virtual int GetCurSel(int id) const = 0;
  virtual int GetItemData(int id, int index) const = 0;
  virtual void SetCheck(int id, bool checked) = 0;
  virtual bool IsChecked(int id) const = 0;
  // Whether the operator can use the control now; every control starts usable.
  virtual void SetEnabled(int id, bool enabled) = 0;
  virtual void ClearList(int id) = 0;

  // Modal boxes, captioned with the application's name: a message with an OK button, the
  // same as a warning (a command that succeeded with something to heed), a Yes/No
  // question (true only for Yes), and a line of text typed below `text`, starting as
  // `initial` (nullopt when the operator cancels).
  virtual void ShowMessage(std::string_view text) = 0;
  virtual void ShowWarning(std::string_view text) = 0;
  virtual bool AskYesNo(std::string_view text) = 0;
  virtual std::optional<std::string> AskText(std::string_view text, std::string_view initial) = 0;
  // The open-file dialog for `kind`, starting in `initialDir`; nullopt when the operator
  // confirmed no file.
  virtual std::optional<std::string> ChooseFileToOpen(FileToOpen kind,
                                                      const std::string& initialDir) = 0;
  // The save-file dialog for a height map, a file type for each format, starting in
  // `initialDir`; nullopt when the operator confirmed no file.
  virtual std::optional<MapFileChoice> ChooseMapToSave(const std::string& initialDir) = 0;

  // The busy cursor, from the first BeginBusy to the matching EndBusy; the boxes above
  // show the ordinary one while they wait.
  virtual void BeginBusy() = 0;
  virtual void EndBusy() = 0;

  // The progress of a command reading its program, `activity` saying what it does; shown
  // only once the command has worked for a moment. ReportProgress is false once the
  // operator cancelled. HideProgress takes it away before a box; should the command read
  // on, it shows again after another moment.
  virtual void BeginProgress(std::string_view activity) = 0;
  virtual bool ReportProgress(const ReadProgress& progress) = 0;
  virtual void HideProgress() = 0;
  virtual void EndProgress() = 0;

  // The progress of a probing run, shown at once and until EndProbeProgress: the grid,
  // each point in the colour of its height as it is measured (column and row from 0), a
  // line saying how far the run is, and Cancel, which calls the start's onCancel.
  virtual void BeginProbeProgress(const ProbeProgressStart& start) = 0;
  virtual void ShowProbePoint(int column, int row, double z) = 0;
  virtual void SetProbeProgressText(std::string_view text) = 0;
  virtual void EndProbeProgress() = 0;

  // Runs `task` on the interface thread once it has finished what it is doing; called
  // from any thread (the link to the machine reports through it).
  virtual void Post(std::function<void()> task) = 0;

  // The preview: a repaint from the segment data and view state the logic holds; the
  // probed surface of its height map (null: none); the view whose segment file was just
  // loaded.
  virtual void RepaintPreview() = 0;
  virtual void ShowSurface(std::unique_ptr<SurfacePreview> surface) = 0;
  virtual void ShowingMode(ViewMode mode) = 0;
};

}  // namespace orvane::app

// The height map's controls below the preview: "Height map" shows the probed surface,
// the exaggeration stretches its heights (×1, ×10, ×100 or automatic), "Colour path"
// colours the compensated path by the height added, and the legend gives the colour
// map's lowest and highest height. Keys in the preview do the same: H, E (the next
// exaggeration) and C. The choices live in the job, which keeps them in SETTINGS.SAV.
// It holds the surface the preview shows and what is drawn of it, and hands both over.
#pragma once

#include <QWidget>
#include <memory>

#include "job/JobSettings.h"
#include "preview/PathByHeight.h"
#include "preview/SegmentFile.h"
#include "preview/SurfaceMesh.h"
#include "preview/SurfacePreview.h"
#include "preview/ViewState.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace orvane::app {

class DialogWindow;
class PreviewWindow;

class HeightMapControls : public QWidget {
 public:
  // Placed in `dialog` below the view group; draws through `preview` the surface with
  // the data the dialog loaded. All three must outlive it.
  HeightMapControls(DialogWindow& dialog, PreviewWindow& preview, const SegmentData& segments,
                    JobSettings& job);

  // The job's choices to the controls (after the settings were read).
  void ShowJob();
  // The surface to show from now on; null for none.
  void SetSurface(std::unique_ptr<SurfacePreview> surface);
  const SurfacePreview* surface() const { return surface_.get(); }
  // The view whose segment file was just loaded: only the compensated path is lifted
  // and coloured.
  void ShowingMode(ViewMode mode);
  // Below the view group, which grows with the window.
  void FollowWindowSize();

  // What the preview is given, for the tests.
  const SurfaceMesh& mesh() const { return mesh_; }
  const PathOnSurface& path() const { return path_; }
  double exaggeration() const { return factor_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnChoice();
  // Rebuilds what is drawn and hands it to the preview.
  void Refresh();
  void ShowLegend();

  DialogWindow& dialog_;
  PreviewWindow& preview_;
  // The preview's widget, kept to recognise its key presses without a call into the
  // preview, which the filter may see while the preview is being destroyed.
  QWidget* const previewWidget_;
  const SegmentData& data_;
  JobSettings& job_;
  std::unique_ptr<SurfacePreview> surface_;
  ViewMode mode_ = ViewMode::kOriginal;
  SurfaceMesh mesh_;
  PathOnSurface path_;
  double factor_ = 1.0;

  QCheckBox* shown_;
  QComboBox* exaggerationList_;
  QCheckBox* coloured_;
  QLabel* lowest_;
  QLabel* bar_;
  QLabel* highest_;
};

}  // namespace orvane::app

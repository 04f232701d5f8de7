// The progress of a probing run with grbl: the job's grid, each point filled in with the
// colour of its height as grbl measures it (the colours of the height map, from the lowest
// height so far to the highest), a line saying how far the run is, and Cancel, which
// stops grbl safely. Shown at once, modal over the main dialog, until the run has ended;
// closing it (Escape, the close box) is Cancel too.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <map>
#include <utility>

class QLabel;
class QPushButton;

namespace orvane::app {

// The grid's points, row 0 at the foot as the machine's Y runs.
class ProbeMapView : public QWidget {
  Q_OBJECT

 public:
  ProbeMapView(int columns, int rows, QWidget* parent);

  void SetPoint(int column, int row, double z);
  // The lowest and highest height shown (before any point the lowest is above the highest).
  double lowest() const { return lowest_; }
  double highest() const { return highest_; }
  int pointsShown() const { return static_cast<int>(heights_.size()); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int columns_;
  int rows_;
  std::map<std::pair<int, int>, double> heights_;
  double lowest_ = 1.0;
  double highest_ = 0.0;
};

class ProbeProgress : public QDialog {
  Q_OBJECT

 public:
  ProbeProgress(QWidget* owner, const QString& activity, int columns, int rows,
                std::function<void()> onCancel);

  void SetPoint(int column, int row, double z);
  void SetText(const QString& text);

  ProbeMapView* map() const { return map_; }
  QLabel* textLine() const { return text_; }
  QPushButton* cancelButton() const { return cancel_; }

  // Escape and the close box cancel the run; the dialog stays until the run has ended.
  void reject() override;

 private:
  void Cancel();

  ProbeMapView* map_;
  QLabel* range_;
  QLabel* text_;
  QPushButton* cancel_;
  std::function<void()> onCancel_;
};

}  // namespace orvane::app

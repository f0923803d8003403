#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// Picks a colour from anywhere on the screen: a still picture of the primary
// screen covers it; a left click reports the pixel under the pointer, a right
// click, Esc or switching away ends without a pick. The cross cursor shows
// while picking.
class TColorPickerPick : public QObject {
  Q_OBJECT
 public:
  explicit TColorPickerPick(QObject* Parent = nullptr);
  ~TColorPickerPick() override;

  bool Active() const { return FWindow != nullptr; }
  // Nothing when already picking.
  void Start();
  // Nothing when not picking.
  void Stop();
  // The picking window while active.
  QWidget* Window() const { return FWindow; }
  QImage Snapshot() const { return FSnapshot; }

  std::function<void(QObject* Sender, int Color)> OnPick;
  // Picking ended, with or without a pick.
  std::function<void(QObject* Sender)> OnStop;
  // The picture of the primary screen; replaced by tests.
  std::function<QImage()> GrabScreen;

 private:
  friend class TPickWindow;
  void Picked(const QPoint& Pos);

  QPointer<QWidget> FWindow;
  QImage FSnapshot;
};

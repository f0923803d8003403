#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "controls/dragshellfile.h"

class TMusicPianoRoll;

// The output page of the piano roll: a list of the editor's layers; the
// button inserts the piano-roll object on the chosen layer at the editor's
// cursor, and a drag from the list carries it as the temporary alias file.
// Outside the editor the button is disabled and the page says why. The
// document is not owned.
class TFrameMusicPianoRollSend : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameMusicPianoRollSend(QWidget* AOwner = nullptr);
  ~TFrameMusicPianoRollSend() override;

  // Refills the list with "レイヤー 1" to "レイヤー 100", keeps PianoRoll
  // and enables the button only inside the editor.
  void ShowSend(TMusicPianoRoll* PianoRoll);
  // Sends to the selected layer (-1 when none is selected: nothing is sent);
  // LabelMessage() says what happened.
  void Button1Click();

  QListWidget* LBoxLayer() const { return FLBoxLayer; }
  QPushButton* Button1() const { return FButton1; }
  QLabel* LabelMessage() const { return FLabelMessage; }
  TDragShellFile* Drag() const { return FDrag; }

  static constexpr int kLayerCount = 100;

 private:
  QPointer<QListWidget> FLBoxLayer;
  QPointer<QPushButton> FButton1;
  QPointer<QLabel> FLabelMessage;
  QPointer<TDragShellFile> FDrag;
  TMusicPianoRoll* FPianoRoll = nullptr;
};

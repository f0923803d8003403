#pragma once

#include <QPointer>
#include <QWidget>

#include "controls/dragshellfile.h"

class QLabel;
class QListWidget;
class QPushButton;
class TMusicLyricTelop;

// The send page of the lyric captions: a list of the editor's layers; the
// button inserts the caption object on the chosen layer at the editor's
// cursor, and a drag from the list carries it as the temporary alias file.
// Outside the editor the button is disabled and the page says why. The
// document is not owned. User-interface thread only.
class TFrameMusicLyricTelopSend : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameMusicLyricTelopSend(QWidget* AOwner = nullptr);
  ~TFrameMusicLyricTelopSend() override;

  // Keeps both, refills the list with "レイヤー 1" to "レイヤー 100" and
  // enables the button only inside the editor.
  void ShowSend(const QString& SongFileName, TMusicLyricTelop* LyricTelop);
  // Sends to the selected layer; none selected sends nothing. Either way
  // LabelMessage() says what happened.
  void Button1Click();

  QListWidget* LBoxLayer() const { return FLBoxLayer; }
  QPushButton* Button1() const { return FButton1; }
  QLabel* LabelMessage() const { return FLabelMessage; }
  TDragShellFile* Drag() const { return FDrag; }

  // Runs before every send, so that the document holds what the user sees.
  std::function<void(QObject* Sender)> OnBeforeSend;

  static constexpr int kLayerCount = 100;

 private:
  QListWidget* FLBoxLayer;
  QPushButton* FButton1;
  QLabel* FLabelMessage;
  QPointer<TDragShellFile> FDrag;
  TMusicLyricTelop* FLyricTelop = nullptr;
  QString FSongFileName;
};

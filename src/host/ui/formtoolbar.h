#pragma once

#include <QWidget>
#include <memory>

#include "controls/imagelist.h"

class TRTTIFormPosition;
class TToolbarCaptions;

// The small stay-on-top window from which the user starts a tool: a strip of
// captioned icons. It hides while the started tool runs and shows again when
// the tool's window is gone; its place is kept in
// "ToolBar/ToolBarWindow.ini". Frees itself when closed.
class TFormToolBar : public QWidget {
  Q_OBJECT
 public:
  explicit TFormToolBar(QWidget* Parent = nullptr);
  ~TFormToolBar() override;

  TToolbarCaptions* ToolCaptions() const { return FToolCaptions; }
  TRTTIFormPosition* Bound() const { return FBound.get(); }
  TImageList& ImageList1() { return FImageList1; }

  // A strip button: 0 closes the tool bar; any other number starts that tool
  // and hides the tool bar when it started.
  void OnToolClick(QObject* Sender, int Tag);
  // The running tool's window is gone: show again.
  void OnToolFinish(QObject* Sender);
  void tbExitClick();

 protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  void FormCreate();
  void FormShow();
  void FormClose();
  void BuildButtons();

  TImageList FImageList1;
  std::unique_ptr<TRTTIFormPosition> FBound;
  TToolbarCaptions* FToolCaptions = nullptr;
  int FLaunchShortCut = 0;
};

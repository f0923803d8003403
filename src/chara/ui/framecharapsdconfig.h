#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QToolBar;
class TCharaPSDItem;
class TConfigPanel;
class TFrameToolBarAction;
class TListViewRTTI;
class TToolBarPanelManager;

// The grid rows of the costume settings page: caption, hint, row colour and
// cell editor of each property, hidden rows included.
void SetCharaPSDBaseRows(TListViewRTTI& Grid);
void SetCharaPSDEyeBlinkRows(TListViewRTTI& Grid);
void SetCharaPSDLipTalkRows(TListViewRTTI& Grid);
void SetCharaPSDLipSongRows(TListViewRTTI& Grid);

// The settings page of the costume editor: the placement, eye blink, talk
// and song settings of a costume in four property grids switched by "基本",
// "目パチ", "トーク" and "ソング". On "基本", inside the editor, "読込" and
// "書込" read and write the placement from and to the editor's focused
// object. The costume is not owned.
class TFrameCharaPSDConfig : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameCharaPSDConfig(QWidget* AOwner = nullptr);
  ~TFrameCharaPSDConfig() override;

  // Shows Config's settings, "基本" first.
  void ShowItem(TCharaPSDItem* Config);
  // Reads the placement from the editor's focused object, shows it and
  // reports the change; nothing when the editor gives none.
  void ItemRead();
  // Writes the placement to the editor's focused object.
  void ItemWrite();
  // Every grid shows its object's values again.
  void View();

  QToolBar* ToolBar1() const { return FToolBar1; }
  QWidget* PanelTool() const { return FPanelTool; }
  TFrameToolBarAction* FrameToolBar() const { return FFrameToolBar; }
  TToolBarPanelManager* TBarManager() const { return FTBarManager; }
  TConfigPanel* PanelBase() const;
  TConfigPanel* PanelEyeBlink() const;
  TConfigPanel* PanelLipTalk() const;
  TConfigPanel* PanelLipSong() const;

  std::function<void(QObject* Sender)> OnChange;

 private:
  void PageChange(int Index);
  void DoChange();
  // The panels still there, in page order.
  QList<TConfigPanel*> Panels() const;

  QToolBar* FToolBar1;
  QWidget* FPanelTool;
  TFrameToolBarAction* FFrameToolBar;
  TToolBarPanelManager* FTBarManager;
  QPointer<TConfigPanel> FPanelBase;
  QPointer<TConfigPanel> FPanelEyeBlink;
  QPointer<TConfigPanel> FPanelLipTalk;
  QPointer<TConfigPanel> FPanelLipSong;
  QPointer<TCharaPSDItem> FConfig;
};

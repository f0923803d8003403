#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "controls/shortcutaction.h"
#include "explorer/ui/explorernotice.h"

class QAction;
class QActionGroup;
class QToolBar;
class TCellDialogs;
class TExplorerHistList;
class TListBoxExplorerHist;

// The upper page of the Explorer: the folder history as rows with style
// icons, and a tool bar to pick a folder ("開く"), delete an entry ("削除",
// never the last one), move entries ("上へ", "下へ") and choose the kind a
// folder is listed as (four exclusive buttons). It owns no data: the window
// hands it the history and acts on its events. User-interface thread.
class TFrameExplorerHist : public QWidget {
  Q_OBJECT
 public:
  using TFrameExplorerHistListClick = std::function<void(QObject* Sender, const QString& FolderName)>;
  using TFrameExplorerHistListStyleChange =
      std::function<void(QObject* Sender, const QString& FolderName, int Style)>;

  explicit TFrameExplorerHist(QWidget* AOwner = nullptr);
  ~TFrameExplorerHist() override;

  // Shows Hists (not owned; must outlive the page or be replaced): one row
  // per entry, row 0 selected and its style button pressed. Fires nothing.
  void ShowList(TExplorerHistList* Hists);
  // Selects the row of the entry whose FolderName is Value exactly and
  // scrolls it into view; no match changes nothing.
  void SetSelectFolder(const QString& Value);
  // Paints the rows again (after a style change).
  void ViewList();

  // Exchanges the selected entry with the one above (below) in the history
  // and the rows, saves the history and keeps the entry selected.
  void ItemUp();
  void ItemDown();
  // Deletes the selected entry when at least two are left and Confirm says
  // yes to the question naming it: OnListDelete fires first, then the entry goes and the history is saved,
  // the row at the same place (or the new last one) is selected and OnListClick fires.
  // The last entry stays, and OnRefuse says why.
  void ItemDelete();

  TListBoxExplorerHist* ListBox() const { return FListBox; }
  TExplorerHistList* Hists() const { return FHists; }
  // The style button of Style (0 "一般", 1 "画像", 2 "音声", 3 "Alias").
  QAction* StyleButton(int Style) const;
  // The pressed style, -1 when none is.
  int PressedStyle() const;
  QAction* FolderOpenButton() const { return FtbFolderOpen; }
  QAction* DeleteButton() const { return FtbDelete; }
  QAction* UpButton() const { return FtbUp; }
  QAction* DownButton() const { return FtbDown; }
  QToolBar* ToolBar() const { return FToolBar; }
  // The folder chooser of "開く"; Qt's dialog unless replaced (not owned).
  void SetDialogs(TCellDialogs* Dialogs) { FDialogs = Dialogs; }

  // Asked before an entry goes with its folder's per-file settings; true
  // deletes. The system's question window unless replaced.
  std::function<bool(const QString& Question)> Confirm;

  TFrameExplorerHistListClick OnListClick;
  TFrameExplorerHistListStyleChange OnStyleChange;
  TFrameExplorerHistListClick OnListDelete;
  TFrameExplorerHistListClick OnFolderOpen;
  // Tells the user why a delete did nothing.
  TExplorerNoticeEvent OnRefuse;

 protected:
  virtual void DoListClick(const QString& FolderName);
  virtual void DoStyleChange(const QString& FolderName, int Style);
  virtual void DoListDelete(const QString& FolderName);
  virtual void DoFolderOpen(const QString& FolderName);

 private:
  QAction* AddButton(const QString& Caption, const QString& Hint, const QImage& Image);
  void ListClick();
  void StyleClick(int Style);
  void FolderOpenClick();
  void MoveSelected(int Step);
  void UpdateMoveButtons();
  void PressStyle(int Style);
  // The selected row when it has an entry, else -1.
  int SelectedEntry() const;

  TExplorerHistList* FHists = nullptr;
  QToolBar* FToolBar;
  QAction* FtbFolderOpen;
  QAction* FtbDelete;
  QAction* FtbUp;
  QAction* FtbDown;
  QAction* FtbNon;
  QAction* FtbAlias;
  QAction* FtbSound;
  QAction* FtbPicture;
  QActionGroup* FStyleGroup;
  TListBoxExplorerHist* FListBox;
  TShortcutAction FShortCut;
  TCellDialogs* FDialogs;
};

#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "explorer/explorerfolderlist.h"
#include "explorer/ui/explorernotice.h"

class QAction;
class QSplitter;
class QToolBar;
class TExplorerFileItem;
class TExplorerHistItem;
class TExplorerListViewBase;
class TListViewRTTI;

// The lower page of the Explorer: one history entry's folder in the view of
// the entry's style, a tool bar to move entries, zoom and paste, and below
// it the settings of the selected entry, saved to the folder's list file at
// each edit. It owns the folder table "Folders.ini", which gives a folder
// its list file the first time it is shown. User-interface thread.
class TFrameExplorerListView : public QWidget {
  Q_OBJECT
 public:
  using TFrameExplorerListViewListClick = std::function<void(QObject* Sender, TExplorerFileItem* Item)>;
  using TZoomChangeEvent = std::function<void(QObject* Sender, int ZoomIndex)>;

  // Reads the folder table from the data folder's "Explorer" sub-folder.
  explicit TFrameExplorerListView(QWidget* AOwner = nullptr);
  ~TFrameExplorerListView() override;

  // Shows Hist's folder in the view of Hist's style; nothing when that
  // folder is already shown in that style. Once the view has read the folder
  // the first entry is selected and its settings shown; a picture view
  // takes PictureZoomIndex at once (outside 0..5 it keeps its own start).
  // EFileError when the folder table cannot be saved.
  void ShowList(const TExplorerHistItem& Hist);
  // Forgets a folder the history dropped: its list file is deleted and its
  // table entry removed (the table saved). Its cached thumbnails stay. A
  // view of that folder is closed, so it cannot write the list again.
  void DeleteHistItem(const QString& HistFolderName);

  void ItemUp();
  void ItemDown();
  void ItemPaste();
  void ZoomIn();
  void ZoomOut();

  int PictureZoomIndex() const { return FPictureZoomIndex; }
  void SetPictureZoomIndex(int Value) { FPictureZoomIndex = Value; }

  // The shown folder (with its trailing "/") and style; "" and -1 before
  // the first ShowList.
  QString Folder() const { return FFolder; }
  int Style() const { return FStyle; }
  TExplorerListViewBase* Explorer() const { return FExplorer.get(); }
  TListViewRTTI* ListViewConfig() const { return FListViewConfig; }
  QWidget* PanelConfig() const { return FPanelConfig; }
  TExplorerFolderList& Folders() { return FFolders; }
  QAction* UpButton() const { return FtbUp; }
  QAction* DownButton() const { return FtbDown; }
  QAction* ZoomInButton() const { return FtbZoomIn; }
  QAction* ZoomOutButton() const { return FtbZoomOut; }
  QAction* PasteButton() const { return FtbPaste; }

  TFrameExplorerListViewListClick OnListClick;
  std::function<void(QObject* Sender)> OnDataChange;
  TZoomChangeEvent OnZoomChange;
  // The view's word to the user when an action did nothing.
  TExplorerNoticeEvent OnRefuse;

 protected:
  virtual void DoListClick(TExplorerFileItem* Item);
  virtual void DoDataChange();
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  QAction* AddButton(const QString& Caption, const QString& Hint, const QImage& Image);
  void ViewListed();
  void ViewClick();
  void CurrentRowChanged();
  void EnableViewButtons(bool Pictures);
  // 上へ and 下へ are offered only where they move the selected entry.
  void UpdateMoveButtons();
  void ShowConfig(TExplorerFileItem* Item);
  void CloseView();
  void PanelResize();

  QString FFolder;
  int FStyle = -1;
  TExplorerFolderList FFolders;
  QWidget* FPanelBase;
  QToolBar* FToolBar;
  QAction* FtbUp;
  QAction* FtbDown;
  QAction* FtbZoomIn;
  QAction* FtbZoomOut;
  QAction* FtbPaste;
  QSplitter* FSplitter;
  QWidget* FPanelExplorer;
  QWidget* FPanelConfig;
  TListViewRTTI* FListViewConfig;
  std::unique_ptr<TExplorerListViewBase> FExplorer;
  int FPictureZoomIndex = 2;
};

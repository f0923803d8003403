#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "controls/dropfile.h"
#include "controls/rttiformbounds.h"
#include "explorer/explorerhistlist.h"
#include "explorer/ui/explorernotice.h"

class TFrameExplorerHist;
class TSaveFailureView;
class TFrameExplorerListView;

// The Explorer window's bounds and the zoom of its picture views, in
// "ExplorerWindow.ini" of the data folder's "Explorer" sub-folder. The zoom
// key comes first in the file.
class TFormExplorerBound : public TRTTIFormBounds {
  Q_OBJECT
  Q_PROPERTY(int PictureZoomIndex READ PictureZoomIndex WRITE SetPictureZoomIndex)
  RTTI_FIELD(int, PictureZoomIndex, 2)
 public:
  using TRTTIFormBounds::TRTTIFormBounds;
};

// The Explorer tool's window: a small window that stays on top of the
// others, the folder history above and the shown folder below. It owns the
// history "ExplorerHist.Ini", opens the folders dropped on it or picked with
// "開く", and refuses drops for one second after each click in the history
// or change of a folder's kind, so that a slip of the mouse while choosing
// does not open another folder. On its first showing it puts the user's
// Pictures folder into an empty history, and the data folder's "Alias"
// folder (where the plug-in keeps copied objects) whenever no folder is
// listed as alias files. Frees itself when closed. User-interface thread.
class TFormExplorer : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 399;
  static constexpr int kClientHeight = 441;
  static constexpr int kHistHeight = 129;
  static constexpr int kDropLockMs = 1000;

  explicit TFormExplorer(QWidget* AOwner = nullptr);
  ~TFormExplorer() override;

  // Opens Folder: selects and shows its history entry, or puts it at the top
  // of the history first. Nothing for an empty text or (after a message)
  // a folder that does not exist.
  void OpenOrAddFolder(const QString& Folder);
  // What a drop on the window does with the dropped paths: the first one's
  // folder (itself, or a file's folder) is opened. A ".object" file, a drop
  // during the lock and a path that does not exist are refused with a
  // message and change nothing; an entry of the window's own view dropped
  // back on it changes nothing without one.
  void DropFiles(const QStringList& FileNames);

  TExplorerHistList& Hists() { return FHists; }
  TFormExplorerBound& Bound() { return *FBound; }
  // The pages; null once freed.
  TFrameExplorerHist* FrameHist() const;
  TFrameExplorerListView* FrameExplorer() const;
  bool DropLocked() const { return FDandDDisable; }

  // Tells the user why an action did nothing (a refused drop, a failed
  // paste); a message box unless replaced.
  TExplorerNoticeEvent OnRefuse;
  // The failed saves of the tool's lists, in view under the file list.
  TSaveFailureView* SaveFailures() const { return FSaveFailures; }

 protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  void FormShow();
  // False when the user keeps the window rather than lose what failed to save.
  bool FormClose();
  void SeedHistory();
  void LockDrops();
  void ListClick(const QString& FolderName);
  void StyleChange(const QString& FolderName, int Style);
  void Refuse(const QString& Message, TExplorerNotice Kind = TExplorerNotice::enRefusal);

  std::unique_ptr<TFormExplorerBound> FBound;
  TExplorerHistList FHists;
  QWidget* FPanelHist;
  // Pages may go before the window (a test frees them in every order).
  QPointer<TFrameExplorerHist> FFrameHist;
  QPointer<TFrameExplorerListView> FFrameExplorer;
  TSaveFailureView* FSaveFailures = nullptr;
  TDropFile FDrop;
  QTimer FTimerDandD;
  bool FDandDDisable = false;
};

// The user's Pictures folder, as the desktop names it ("" when it has none).
QString UserPicturesFolder();

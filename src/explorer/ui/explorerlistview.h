#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

#include "controls/backgroundjob.h"
#include "controls/dragshellfile.h"
#include "controls/listviewthumbnail.h"
#include "controls/shortcutaction.h"
#include "explorer/explorerfilelist.h"
#include "explorer/explorerstyle.h"
#include "explorer/ui/explorernotice.h"
#include "persistence/folderwatch.h"

class TExplorerFolderItem;

// One folder's entries as rows of a thumbnail list: row i always shows entry
// i of the folder's entry list, captioned with the entry's Name exactly, but
// where two entries have the same Name (tone.ogg and tone.flac), each shows
// its file name too; the hint always names the file. The
// view keeps the list in step with the folder through a folder watch, lets
// the user reorder (Ctrl+Up, Ctrl+Down) and rename (F2) entries, and hands
// the selected entry to a drag. Every change of the entries is saved at once
// to the folder's list file, and only a change: a view of the folder that
// holds the list file itself does not answer its own saves. The concrete
// views choose the entry kind and what a drag carries. User-interface thread.
class TExplorerListViewBase : public TListViewThumbnail {
  Q_OBJECT
 public:
  using TExplorerListViewZoomChangeEvent = std::function<void(QObject* Sender, int ZoomIndex)>;

  explicit TExplorerListViewBase(QWidget* AOwner = nullptr);
  ~TExplorerListViewBase() override;

  // Entry Index's path; EListError outside the list.
  virtual QString GetFileNames(int Index) const;
  virtual void SetFileNames(int Index, const QString& Value);
  // Fires OnZoomChange with the current zoom index.
  virtual void DoZoomChange();
  // Exchanges the selected entry with the one above (below), saves, and
  // keeps it selected; nothing at the first (last) row or without a selection.
  virtual void ItemUp();
  virtual void ItemDown();
  // The selected row when it has an entry, else -1.
  int SelectedEntry() const;
  // Paste, zoom: nothing but in the picture view.
  virtual void ItemPaste() {}
  virtual void ZoomIn() {}
  virtual void ZoomOut() {}
  virtual void SetZoomIndex(int Value) {}
  // Writes the entry list when it changed (EFileError when it cannot). A
  // long list is written on a worker from its values as they are now, one
  // write after the other; a failure is then told through OnRefuse.
  virtual void SaveToFile();
  // A long list's save is still being written.
  bool Saving() const { return FSaveJob.Busy(); }
  // Waits for a list save on its way, its end run here.
  void FinishSaving() { FSaveJob.Finish(); }
  int ZoomIndex() const { return FZoomIndex; }

  // Shows the folder of Item with its list file (Item.FileName in the data
  // folder's "Explorer" sub-folder): the list is loaded, merged with the
  // folder's entries sorted by name, shown, saved when that changed it, and
  // the folder watched. A folder that does not exist leaves the view empty
  // and its list file untouched, and watches nothing.
  // The reading, merging and saving run on a worker: the view is empty, says
  // that it reads the folder, and shows the whole list at once when the
  // worker is done, then fires OnListed. A list file that cannot be saved
  // is told through OnRefuse; the rows show all the same.
  void ShowList(const TExplorerFolderItem& Item);
  // The folder of the last ShowList is still being read.
  bool Listing() const { return FListJob.Busy(); }
  // Waits for the folder being read and shows it now; nothing otherwise.
  void FinishListing() { FListJob.Finish(); }

  virtual TExplorerFileListBase& FileList() = 0;
  virtual TExplorerStyle Style() const = 0;
  // The shown folder with its trailing "/" ("" before ShowList).
  QString Folder() const { return FFolder; }

  TFolderWatch& Watch() { return FWatch; }
  TDragShellFile& DragSource() { return FDrag; }
  TShortcutAction& Shortcuts() { return FShortcuts; }

  TExplorerListViewZoomChangeEvent OnZoomChange;
  // The rows of a ShowList are in: the whole folder, or none for a folder
  // that is missing.
  std::function<void()> OnListed;
  // Tells the user why an action did nothing: a paste without a picture is
  // refused, a list or picture that cannot be read or written failed.
  TExplorerNoticeEvent OnRefuse;

 protected:
  // The files a drag from the selected row would carry, asked at every
  // press: the entry's path. Must not write anything.
  virtual void DragRequest(QStringList& FileNames);
  // The pointer moved far enough for a drag from this press: the moment to
  // write what DragRequest named. Once per press.
  virtual void DragStarting() {}
  // Entry Index's file was rewritten on disk.
  virtual void EntryUpdated(int Index) {}
  // Rows were inserted, deleted or exchanged.
  virtual void RowsRearranged() {}
  // The row the worker starts from after a change of the rows.
  virtual int RedrawStartRow() const { return 0; }
  // An empty list of the view's entry class, and the list taking the place
  // of the shown one (it must be one NewFileList made).
  virtual std::unique_ptr<TExplorerFileListBase> NewFileList() const = 0;
  virtual void TakeFileList(std::unique_ptr<TExplorerFileListBase> List) = 0;
  // Column 0 takes the whole client width.
  void FitColumn();
  // Ends a thumbnail update and fits the column the update made anew.
  void EndRowsUpdate();
  void StoreZoomIndex(int Value) { FZoomIndex = Value; }
  // Path's row is selected and scrolled into view once the watch lists it:
  // a file this view made, which the watch, not the view, adds.
  void SelectWhenListed(const QString& Path) { FSelectWhenListed = Path; }

  void DoGetDisplayText(int Index, int Column, QString& Text) override;
  void DoGetHint(int Index, QString& AHint) override;
  // Rows without thumbnails show the desktop's icon of the entry's file or
  // folder in the square at their left.
  void DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) override;
  // The column spans the view: no caption is measured.
  void FitThumbnailColumn() override { FitColumn(); }
  void paintEvent(QPaintEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;

 private:
  struct TListOutcome {
    bool FolderFound = false;
    bool Merged = false;
  };
  void Listed(std::unique_ptr<TExplorerFileListBase> List, const TListOutcome& Outcome,
              std::exception_ptr Error);
  void FilesAdded(const QStringList& FileNames);
  void FilesDeleted(const QStringList& FileNames);
  void FilesUpdated(const QStringList& FileNames);
  void SaveMerged();
  void MoveSelected(int Step);
  void RenameSelected();
  // Counts the entries per Name and brings every row's caption in line.
  void RefreshCaptions();
  QString RowCaption(int Index) const;

  TFolderWatch FWatch;
  TShortcutAction FShortcuts;
  QString FFolder;
  int FZoomIndex = 0;
  TDragShellFile FDrag;
  bool FDragPending = false;
  QString FSelectWhenListed;
  // How many entries have each Name, as of the last RefreshCaptions.
  QHash<QString, int> FNameUses;
  // Set when the listing running is no longer wanted: it stops before its
  // next step and saves nothing.
  std::shared_ptr<std::atomic<bool>> FListAbandoned;
  int FListGeneration = 0;
  // The word that the folder is being read shows only when the reading
  // takes long enough to be seen.
  QTimer FListingWord;
  // Last: the workers end before anything they report to goes; a save
  // still running is written whole before the view is gone.
  TBackgroundJob FSaveJob{this};
  TBackgroundJob FListJob{this};
};

// A view of entries of class T.
template <class T>
class TExplorerListView : public TExplorerListViewBase {
 public:
  using TExplorerListViewBase::TExplorerListViewBase;
  ~TExplorerListView() override { Watch().Stop(); }

  TExplorerFileList<T>& Files() { return *FFiles; }
  TExplorerFileListBase& FileList() override { return *FFiles; }

 protected:
  std::unique_ptr<TExplorerFileListBase> NewFileList() const override {
    return std::make_unique<TExplorerFileList<T>>();
  }
  void TakeFileList(std::unique_ptr<TExplorerFileListBase> List) override {
    FFiles.reset(static_cast<TExplorerFileList<T>*>(List.release()));
  }

 private:
  std::unique_ptr<TExplorerFileList<T>> FFiles = std::make_unique<TExplorerFileList<T>>();
};

// The list file of a folder table entry's FileName in the data folder's
// "Explorer" sub-folder; "" when there is no data folder or the name is not
// one of a list file.
QString ExplorerListFilePath(const QString& ListFileName);

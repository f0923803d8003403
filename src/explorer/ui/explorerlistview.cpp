#include "explorer/ui/explorerlistview.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <optional>

#include "controls/guardedcall.h"
#include "controls/shellicons.h"
#include "explorer/explorerfolderlist.h"
#include "explorer/explorerpath.h"
#include "persistence/appfolder.h"
#include "persistence/exception.h"
#include "persistence/usermessage.h"

namespace {

// Shown after this long without the folder read: a quick folder flashes no word.
constexpr int kListingWordDelayMs = 150;
// A list of up to this many entries is saved at once, well within a frame;
// a longer one on a worker.
constexpr int kSaveHereEntries = 500;

// What a worker's failure says, for the message that names its file.
QString ErrorDetail(std::exception_ptr Error) {
  try {
    std::rethrow_exception(Error);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
  }
  return QString();
}

}  // namespace

QString ExplorerListFilePath(const QString& ListFileName) {
  if (!IsEntryListFileName(ListFileName) || AppFolderRoot().isEmpty()) return QString();
  return GetAppSubFolder(QStringLiteral("Explorer")) + ListFileName;
}

TExplorerListViewBase::TExplorerListViewBase(QWidget* AOwner) : TListViewThumbnail(AOwner) {
  SetViewStyle(TViewStyle::vsReport);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // The hint follows the pointer, which Qt reports only while tracking.
  setMouseTracking(true);
  FShortcuts.Add(Qt::Key_Up, Qt::ControlModifier, [this] { ItemUp(); });
  FShortcuts.Add(Qt::Key_Down, Qt::ControlModifier, [this] { ItemDown(); });
  FShortcuts.Add(Qt::Key_V, Qt::ControlModifier, [this] { ItemPaste(); });
  FWatch.OnFileAdd = [this](TFolderWatch*, const QStringList& Files) {
    RunGuarded(QStringLiteral("Explorer files added"), [&] { FilesAdded(Files); });
  };
  FWatch.OnFileDelete = [this](TFolderWatch*, const QStringList& Files) {
    RunGuarded(QStringLiteral("Explorer files deleted"), [&] { FilesDeleted(Files); });
  };
  FWatch.OnFileUpdate = [this](TFolderWatch*, const QStringList& Files) {
    RunGuarded(QStringLiteral("Explorer files updated"), [&] { FilesUpdated(Files); });
  };
  FDrag.Attach(this);
  FDrag.OnDragRequest = [this](QObject*, QStringList& FileNames) { DragRequest(FileNames); };
  FDrag.OnDragTarget = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    FDragPending = true;
  };
  FDrag.OnDragging = [this](QObject*) {
    if (!FDragPending) return;
    FDragPending = false;
    DragStarting();
  };
  FListingWord.setSingleShot(true);
  FListingWord.setInterval(kListingWordDelayMs);
  connect(&FListingWord, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
}

TExplorerListViewBase::~TExplorerListViewBase() {
  // A listing still running is not waited for longer than its current step.
  if (FListAbandoned) FListAbandoned->store(true);
  FWatch.Stop();
  FDrag.Detach();
}

QString TExplorerListViewBase::GetFileNames(int Index) const {
  return const_cast<TExplorerListViewBase*>(this)->FileList().FileAt(Index)->FileName();
}

void TExplorerListViewBase::SetFileNames(int Index, const QString& Value) {
  FileList().FileAt(Index)->SetFileName(Value);
}

void TExplorerListViewBase::DoZoomChange() {
  if (OnZoomChange) OnZoomChange(this, FZoomIndex);
}

void TExplorerListViewBase::SaveToFile() {
  TExplorerFileListBase& files = FileList();
  const QString file = files.Store().Filename();
  if (file.isEmpty() || files.FileCount() <= kSaveHereEntries) {
    files.SaveIfChanged();
    return;
  }
  // Making the text of thousands of entries takes longer than a frame. The
  // values taken are freed by the worker too, once written. A save of the
  // list asked after this one is never overtaken by it.
  FSaveJob.Finish();
  auto taken = std::make_shared<std::unique_ptr<TExplorerListSnapshot>>(
      std::make_unique<TExplorerListSnapshot>(files.Snapshot()));
  const quint64 changeCount = (*taken)->ChangeCount();
  auto save = std::make_shared<const TKnownFileBytes::TSave>(files.AskSave());
  using TWritten = std::pair<TKnownFileBytes::TOutcome, QByteArray>;
  auto written = std::make_shared<std::optional<TWritten>>();
  const int generation = FListGeneration;
  FSaveJob.Start(
      [taken, save, written] {
        QByteArray bytes = (*taken)->Bytes();
        taken->reset();
        *written = TWritten(TKnownFileBytes::Write(*save, bytes), std::move(bytes));
      },
      [this, file, save, written, generation, changeCount](std::exception_ptr Error) {
        if (Error) {
          if (OnRefuse) OnRefuse(CannotSaveFileMessage(file, ErrorDetail(Error)), TExplorerNotice::enFailure);
          return;
        }
        // Another folder shown meanwhile has a list of its own.
        if (generation == FListGeneration && *written)
          FileList().SaveEnded(*save, (*written)->first, changeCount, std::move((*written)->second));
      });
}

void TExplorerListViewBase::SaveMerged() {
  if (FileList().EntriesRearranged()) SaveToFile();
}

int TExplorerListViewBase::SelectedEntry() const {
  const int row = ItemIndex();
  return row >= 0 && row < const_cast<TExplorerListViewBase*>(this)->FileList().FileCount() ? row : -1;
}

void TExplorerListViewBase::FitColumn() { AutoAdjustColumnWidth(0); }

void TExplorerListViewBase::EndRowsUpdate() {
  EndThumbnailUpdate();
  RefreshCaptions();
  FitColumn();
}

void TExplorerListViewBase::RefreshCaptions() {
  TExplorerFileListBase& files = FileList();
  FNameUses.clear();
  for (int i = 0; i < files.FileCount(); ++i) ++FNameUses[files.FileAt(i)->Name()];
  for (int i = 0; i < files.FileCount() && i < Items()->Count(); ++i) {
    const QString caption = RowCaption(i);
    if (Items()->Caption(i) != caption) Items()->SetCaption(i, caption);
  }
}

// A Name that another entry has too is told apart by the file name: alone
// when the Name is the one made from it, beside it when the user gave one.
QString TExplorerListViewBase::RowCaption(int Index) const {
  const TExplorerFileItem* entry = const_cast<TExplorerListViewBase*>(this)->FileList().FileAt(Index);
  const QString name = entry->Name();
  if (FNameUses.value(name) < 2) return name;
  const QString file = QFileInfo(entry->FileName()).fileName();
  if (name == EntryNameOf(entry->FileName())) return file;
  return QStringLiteral("%1（%2）").arg(name, file);
}

void TExplorerListViewBase::ShowList(const TExplorerFolderItem& Item) {
  // What was saved last is on disk before any list file is read again.
  FSaveJob.Finish();
  // A listing of the folder shown before is of no use any more.
  if (FListAbandoned) FListAbandoned->store(true);
  const int generation = ++FListGeneration;
  FWatch.Stop();
  Clear();
  ClearColumns();
  AddColumn(QString(), 50);
  FitColumn();
  // The entries of the folder shown before go with its rows: nothing may
  // edit them while the new list is read, nor write them over their file.
  FileList().Store().Clear();
  FileList().Store().SetFilename(QString());
  FNameUses.clear();
  FFolder = NormalFolderPath(Item.FolderName());

  // The worker owns the new list until its end hands it over; it reads
  // nothing of this view.
  auto list = std::make_shared<std::unique_ptr<TExplorerFileListBase>>(NewFileList());
  (*list)->Store().SetFilename(ExplorerListFilePath(Item.FileName()));
  auto abandoned = std::make_shared<std::atomic<bool>>(false);
  auto outcome = std::make_shared<TListOutcome>();
  FListAbandoned = abandoned;
  const QString folder = FFolder;
  QThread* ui = thread();
  FListingWord.start();
  FListJob.Start(
      [list, abandoned, outcome, folder, ui] {
        TExplorerFileListBase& files = **list;
        // Whatever happens below, the entries are used on the view's thread.
        struct THandOver {
          TExplorerFileListBase& Files;
          QThread* Ui;
          ~THandOver() { Files.MoveEntriesToThread(Ui); }
        } handOver{files, ui};
        files.LoadFile();
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
        outcome->FolderFound = true;
        if (abandoned->load()) return;
        files.AddFiles(ListFolderEntries(folder));
        outcome->Merged = true;
        // Only added, removed or moved entries are new after a merge; a
        // listing no longer wanted leaves the file as it was, and the next
        // one merges again.
        if (!abandoned->load() && files.EntriesRearranged()) files.SaveIfChanged();
      },
      [this, list, outcome, generation](std::exception_ptr Error) {
        if (generation != FListGeneration) return;
        Listed(std::move(*list), *outcome, Error);
      });
}

void TExplorerListViewBase::Listed(std::unique_ptr<TExplorerFileListBase> List, const TListOutcome& Outcome,
                                   std::exception_ptr Error) {
  FListingWord.stop();
  viewport()->update();
  if (Error) {
    const QString detail = ErrorDetail(Error);
    // A merge cut short is no list of the folder: nothing is shown of it.
    if (!Outcome.Merged) {
      if (OnRefuse) OnRefuse(CannotReadFileMessage(FFolder, detail), TExplorerNotice::enFailure);
      if (OnListed) OnListed();
      return;
    }
    if (OnRefuse)
      OnRefuse(CannotSaveFileMessage(List->Store().Filename(), detail), TExplorerNotice::enFailure);
  }
  TakeFileList(std::move(List));
  if (Outcome.FolderFound) {
    TExplorerFileListBase& files = FileList();
    BeginThumbnailUpdate(0);
    FNameUses.clear();
    for (int i = 0; i < files.FileCount(); ++i) ++FNameUses[files.FileAt(i)->Name()];
    QStringList captions;
    captions.reserve(files.FileCount());
    for (int i = 0; i < files.FileCount(); ++i) captions.append(RowCaption(i));
    AddThumbnailItems(captions);
    RowsRearranged();
    EndThumbnailUpdate();
    FitColumn();

    // The worker reads the folder once it runs, which may be after a file
    // was made here: it reports the whole folder first, and what is listed
    // already is skipped, so no file made meanwhile goes unseen.
    FWatch.SetFolderPath(FFolder);
    FWatch.SetFirstScanDone(false);
    FWatch.Start();
  }
  if (OnListed) OnListed();
}

void TExplorerListViewBase::paintEvent(QPaintEvent* Event) {
  TListViewThumbnail::paintEvent(Event);
  if (!Listing() || FListingWord.isActive()) return;
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(viewport()->rect(), Qt::AlignCenter, QStringLiteral("フォルダを読み込んでいます…"));
}

void TExplorerListViewBase::FilesAdded(const QStringList& FileNames) {
  TExplorerFileListBase& files = FileList();
  QSet<QString> present;
  present.reserve(files.FileCount());
  for (int i = 0; i < files.FileCount(); ++i) present.insert(files.FileAt(i)->FileName());
  QStringList added;
  for (const QString& path : FileNames)
    if (!present.contains(path) && files.IsTargetFile(path)) added.append(path);
  if (added.isEmpty()) return;
  std::sort(added.begin(), added.end());
  added.erase(std::unique(added.begin(), added.end()), added.end());
  BeginThumbnailUpdate(RedrawStartRow());
  // Inserted at the top last-first, so that a batch reads in name order there.
  for (auto it = added.crbegin(); it != added.crend(); ++it) {
    TExplorerFileItem* entry = files.InsertFile(0);
    entry->SetFileName(*it);
    entry->SetName(EntryNameOf(*it));
    AddThumbnailItem(*it, 0);
  }
  RowsRearranged();
  EndRowsUpdate();
  SaveMerged();
  if (!FSelectWhenListed.isEmpty() && added.contains(FSelectWhenListed)) {
    for (int i = 0; i < files.FileCount() && i < Items()->Count(); ++i)
      if (files.FileAt(i)->FileName() == FSelectWhenListed) {
        SetItemIndex(i);
        scrollTo(Items()->index(i));
        break;
      }
    FSelectWhenListed.clear();
  }
}

void TExplorerListViewBase::FilesDeleted(const QStringList& FileNames) {
  TExplorerFileListBase& files = FileList();
  const QSet<QString> gone(FileNames.cbegin(), FileNames.cend());
  QList<int> rows;
  for (int i = files.FileCount() - 1; i >= 0; --i)
    if (gone.contains(files.FileAt(i)->FileName())) rows.append(i);
  if (rows.isEmpty()) return;
  BeginThumbnailUpdate(RedrawStartRow());
  for (const int row : rows) {
    files.Store().Delete(row);
    Items()->Delete(row);
  }
  RowsRearranged();
  EndRowsUpdate();
  SaveMerged();
}

void TExplorerListViewBase::FilesUpdated(const QStringList& FileNames) {
  TExplorerFileListBase& files = FileList();
  const QSet<QString> changed(FileNames.cbegin(), FileNames.cend());
  QList<int> rows;
  for (int i = 0; i < files.FileCount(); ++i)
    if (changed.contains(files.FileAt(i)->FileName())) rows.append(i);
  if (rows.isEmpty()) return;
  BeginThumbnailUpdate(RedrawStartRow());
  for (const int row : rows) EntryUpdated(row);
  EndRowsUpdate();
  viewport()->update();
  SaveMerged();
}

void TExplorerListViewBase::ItemUp() { MoveSelected(-1); }
void TExplorerListViewBase::ItemDown() { MoveSelected(1); }

void TExplorerListViewBase::MoveSelected(int Step) {
  const int row = SelectedEntry();
  const int target = row + Step;
  if (row < 0 || target < 0 || target >= FileList().FileCount() || target >= Items()->Count()) return;
  FileList().Store().Exchange(row, target);
  Exchange(row, target);
  RowsRearranged();
  SaveToFile();
  SetItemIndex(target);
  scrollTo(Items()->index(target));
}

void TExplorerListViewBase::RenameSelected() {
  const int row = SelectedEntry();
  if (row < 0) return;
  // An edit left as it began keeps the Name: the caption may show the file
  // name beside it, which is no part of the Name.
  const QString typed = Items()->Caption(row);
  if (typed != RowCaption(row)) {
    FileList().FileAt(row)->SetName(typed);
    SaveToFile();
  }
  RefreshCaptions();
}

void TExplorerListViewBase::DragRequest(QStringList& FileNames) {
  const int row = SelectedEntry();
  if (row >= 0) FileNames.append(FileList().FileAt(row)->FileName());
}

void TExplorerListViewBase::DoGetDisplayText(int Index, int Column, QString& Text) {
  if (Column == 0 && Index >= 0 && Index < FileList().FileCount()) Text = RowCaption(Index);
  TListViewThumbnail::DoGetDisplayText(Index, Column, Text);
}

void TExplorerListViewBase::DoGetHint(int Index, QString& AHint) {
  if (Index >= 0 && Index < FileList().FileCount())
    AHint = QFileInfo(FileList().FileAt(Index)->FileName()).fileName();
  TListViewThumbnail::DoGetHint(Index, AHint);
}

void TExplorerListViewBase::DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) {
  TListViewThumbnail::DrawItem(Painter, Index, Rect, State);
  if (DrawThumbnail() || Index < 0 || Index >= FileList().FileCount()) return;
  DrawShellIcon(Painter, QRect(Rect.topLeft(), QSize(Rect.height(), Rect.height())),
                FileList().FileAt(Index)->FileName());
}

void TExplorerListViewBase::keyPressEvent(QKeyEvent* Event) {
  if (!FShortcuts.HandleKeyEvent(Event)) TListViewThumbnail::keyPressEvent(Event);
}

// A double click opens nothing and starts no edit.
void TExplorerListViewBase::mouseDoubleClickEvent(QMouseEvent* Event) { Event->accept(); }

void TExplorerListViewBase::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) {
  TListViewThumbnail::closeEditor(Editor, Hint);
  RunGuarded(QStringLiteral("Explorer rename"), [this] { RenameSelected(); });
}

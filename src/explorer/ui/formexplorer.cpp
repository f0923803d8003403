/*
 * Joins the folder history and the folder view into one window and keeps the files behind them.
 * The pages do not call each other: the history page reports a folder name, the window looks it up
 * in FHists, and the view is shown the entry found. Drops and picked folders meet in
 * OpenOrAddFolder, which either selects a listed folder or adds a new one. The history is loaded
 * in the constructor, the bounds and zoom at each showing, and the bounds go back to their file
 * when the window closes.
 */
#include "explorer/ui/formexplorer.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "controls/guardedcall.h"
#include "controls/savefailureview.h"
#include "explorer/explorerpath.h"
#include "explorer/ui/explorerlistview.h"
#include "explorer/ui/frameexplorerhist.h"
#include "explorer/ui/frameexplorerlistview.h"
#include "persistence/appfolder.h"

namespace {

// The extension of a path's file name from its last ".", as written.
QString ExtensionOf(const QString& Path) {
  // Only the file name is searched, so a dot in a folder's name does not count: "D:/a.b/name"
  // gives "", "D:/a/x.y.object" gives ".object".
  const QString name = QFileInfo(Path).fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? QString() : name.mid(dot);
}

}  // namespace

QString UserPicturesFolder() { return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation); }

TFormExplorer::TFormExplorer(QWidget* AOwner)
    : QWidget(AOwner, Qt::Window | Qt::WindowStaysOnTopHint), FBound(std::make_unique<TFormExplorerBound>()) {
  setObjectName(QStringLiteral("FormExplorer"));
  setWindowTitle(QStringLiteral("Explorer"));
  resize(kClientWidth, kClientHeight);
  // The default way to show a message; a caller may put its own handler here, and Refuse reads it
  // anew at each call.
  OnRefuse = [this](const QString& Message, TExplorerNotice Kind) {
    ShowExplorerNotice(this, Message, Kind);
  };

  // The root comes before the first sub-folder is asked for. The view page, made further down,
  // asks for the same folder in its own constructor, so this has to stay above it.
  SetAppFolderRoot(QStringLiteral("Plenvik"));
  const QString folder = GetAppSubFolder(QStringLiteral("Explorer"));
  // File names are appended directly, so the folder text has to end with its separator.
  FBound->SetFilename(folder + QStringLiteral("ExplorerWindow.ini"));
  FHists.SetFilename(folder + QStringLiteral("ExplorerHist.Ini"));
  FHists.LoadFromFile();

  FPanelHist = new QWidget(this);
  FPanelHist->setObjectName(QStringLiteral("PanelHist"));
  FPanelHist->setFixedHeight(kHistHeight);
  FFrameHist = new TFrameExplorerHist(FPanelHist);
  auto* histLayout = new QVBoxLayout(FPanelHist);
  histLayout->setContentsMargins(0, 0, 0, 0);
  histLayout->addWidget(FFrameHist);
  FFrameHist->OnListClick = [this](QObject*, const QString& FolderName) { ListClick(FolderName); };
  FFrameHist->OnStyleChange = [this](QObject*, const QString& FolderName, int Style) {
    StyleChange(FolderName, Style);
  };
  // The history page takes the entry out of FHists itself; what is left to do here is to drop the
  // view's record of the folder and its list file.
  FFrameHist->OnListDelete = [this](QObject*, const QString& FolderName) {
    if (FFrameExplorer) FFrameExplorer->DeleteHistItem(FolderName);
  };
  FFrameHist->OnFolderOpen = [this](QObject*, const QString& FolderName) { OpenOrAddFolder(FolderName); };
  FFrameHist->OnRefuse = [this](const QString& Message, TExplorerNotice Kind) { Refuse(Message, Kind); };

  FFrameExplorer = new TFrameExplorerListView(this);
  // The zoom is only noted here; it reaches the ini file with the bounds in FormClose.
  FFrameExplorer->OnZoomChange = [this](QObject*, int ZoomIndex) { FBound->SetPictureZoomIndex(ZoomIndex); };
  FFrameExplorer->OnRefuse = [this](const QString& Message, TExplorerNotice Kind) { Refuse(Message, Kind); };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FPanelHist);
  // The stretch gives all spare height to the view, as the history panel above is fixed at 129
  // pixels.
  layout->addWidget(FFrameExplorer, 1);
  // A renamed entry or a moved one is kept in the tool's lists; the
  // thumbnail cache beside them holds nothing of the user's.
  FSaveFailures = new TSaveFailureView(FilesInFolders({folder}, {folder + QStringLiteral("Cache")}), this);
  layout->addWidget(FSaveFailures);

  FTimerDandD.setSingleShot(false);
  FTimerDandD.setInterval(kDropLockMs);
  // The timer repeats, so the handler stops it: the first tick ends the lock.
  connect(&FTimerDandD, &QTimer::timeout, this, [this] {
    FTimerDandD.stop();
    FDandDDisable = false;
  });
  FDrop.OnDropReceived = [this](QObject*, QWidget*, const QStringList& FileNames) { DropFiles(FileNames); };
  FDrop.Attach(this);
}

// The pages' handlers reach into the window and each other: they are
// cleared before anything goes, and the drop target is given back first.
TFormExplorer::~TFormExplorer() {
  FDrop.Detach(this);
  FTimerDandD.stop();
  if (FFrameHist) {
    FFrameHist->OnListClick = nullptr;
    FFrameHist->OnStyleChange = nullptr;
    FFrameHist->OnListDelete = nullptr;
    FFrameHist->OnFolderOpen = nullptr;
    FFrameHist->OnRefuse = nullptr;
  }
  if (FFrameExplorer) {
    FFrameExplorer->OnZoomChange = nullptr;
    FFrameExplorer->OnRefuse = nullptr;
  }
  // Freed here while FHists and FBound still exist. Left to QWidget's destructor, the pages would
  // go as children after the window's members, to which they hold a pointer. A page that is
  // already gone gives null, and deleting null does nothing.
  delete FFrameExplorer.data();
  delete FFrameHist.data();
}

TFrameExplorerHist* TFormExplorer::FrameHist() const { return FFrameHist; }

TFrameExplorerListView* TFormExplorer::FrameExplorer() const { return FFrameExplorer; }

void TFormExplorer::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // A window brought back from the task bar is no new showing.
  if (Event->spontaneous()) return;
  RunGuarded(QStringLiteral("Explorer FormShow"), [this] { FormShow(); });
}

void TFormExplorer::FormShow() {
  // Without stored bounds the form's present ones are taken over, so that the next call has
  // something valid to apply either way.
  if (!FBound->LoadFromFile()) FBound->InitializeFromForm(this);
  FBound->SelfToForm(this);
  SeedHistory();
  if (!FFrameHist || !FFrameExplorer) return;
  FFrameHist->ShowList(&FHists);
  // Set before the list is shown, because the page's ShowList hands its zoom index to a new
  // picture view.
  FFrameExplorer->SetPictureZoomIndex(FBound->PictureZoomIndex());
  // The history page selects row 0 without firing an event, so the view has to be given entry 0
  // here to match.
  if (FHists.Count() > 0) FFrameExplorer->ShowList(*FHists.GetHists(0));
}

// The Pictures folder keeps the kind detected for it. The "Alias" folder is
// set to the alias kind once added, so that it stays where the user moves
// it instead of coming back to the top at every showing.
void TFormExplorer::SeedHistory() {
  if (FHists.Count() == 0) {
    const QString pictures = UserPicturesFolder();
    if (!pictures.isEmpty()) FHists.AddHist(pictures);
  }
  // The search goes by kind, not by name: any folder listed as alias files keeps this one from
  // being added.
  if (FHists.IndexOfStyle(int(TExplorerStyle::esAlias)) < 0) {
    if (TExplorerHistItem* alias = FHists.AddHist(GetAppSubFolder(QStringLiteral("Alias")))) {
      alias->SetStyle(int(TExplorerStyle::esAlias));
      // An empty history has no alias entry either, so this save also writes the Pictures entry
      // added above.
      FHists.SaveToFile();
    }
  }
}

void TFormExplorer::closeEvent(QCloseEvent* Event) {
  // Starts as true so that only a clear refusal by FormClose keeps the window open.
  bool close = true;
  RunGuarded(QStringLiteral("Explorer FormClose"), [this, &close] { close = FormClose(); });
  if (close)
    Event->accept();
  else
    Event->ignore();
}

bool TFormExplorer::FormClose() {
  // A list save on its way ends first: its failure is asked about too.
  if (FFrameExplorer && FFrameExplorer->Explorer()) FFrameExplorer->Explorer()->FinishSaving();
  // Asked before anything is written: when the user stays, the bounds file is left as it was.
  if (!FSaveFailures->ConfirmDiscard(QStringLiteral("保存せずに閉じる"))) return false;
  FBound->FormToSelf(this);
  FBound->SaveToFile();
  return true;
}

// Starts the full lock time again at each call: clicks at 0 and 600 ms keep drops out until 1600
// ms.
void TFormExplorer::LockDrops() {
  FDandDDisable = true;
  FTimerDandD.stop();
  FTimerDandD.start();
}

// The event carries a name, not a row, so the entry is looked up afresh; a name no longer listed
// only locks drops.
void TFormExplorer::ListClick(const QString& FolderName) {
  LockDrops();
  const int index = FHists.IndexOfFolderName(FolderName);
  if (index >= 0 && FFrameExplorer) FFrameExplorer->ShowList(*FHists.GetHists(index));
}

void TFormExplorer::StyleChange(const QString& FolderName, int Style) {
  LockDrops();
  const int index = FHists.IndexOfFolderName(FolderName);
  if (index < 0) return;
  TExplorerHistItem* entry = FHists.GetHists(index);
  entry->SetStyle(Style);
  // The history page sets the style but leaves the saving to this handler.
  FHists.SaveToFile();
  // A repaint is enough for the new style icon, since the row texts do not change; the view is
  // rebuilt because its kind differs.
  if (FFrameHist) FFrameHist->ViewList();
  if (FFrameExplorer) FFrameExplorer->ShowList(*entry);
}

void TFormExplorer::OpenOrAddFolder(const QString& Folder) {
  if (Folder.isEmpty() || !FFrameHist || !FFrameExplorer) return;
  const int index = FHists.IndexOfFolderName(Folder);
  if (index >= 0) {
    TExplorerHistItem* entry = FHists.GetHists(index);
    // SetSelectFolder compares names exactly, so it gets the entry's own spelling and not the
    // caller's.
    FFrameHist->SetSelectFolder(entry->FolderName());
    FFrameExplorer->ShowList(*entry);
    return;
  }
  // Only a folder new to the history is checked on disk; a listed one is shown without this test.
  if (!QFileInfo(Folder).isDir()) {
    Refuse(QStringLiteral("フォルダが見つかりません: %1").arg(Folder));
    return;
  }
  TExplorerHistItem* added = FHists.AddHist(Folder);
  // ShowList fills the rows again and selects row 0, which is where the new entry is expected; it
  // fires nothing, so the view is told separately.
  FFrameHist->ShowList(&FHists);
  if (added) FFrameExplorer->ShowList(*added);
}

void TFormExplorer::DropFiles(const QStringList& FileNames) {
  // An entry dragged out of the window and let go over it again: the user
  // changed their mind, which needs no message.
  if (FFrameExplorer && FFrameExplorer->Explorer() && FFrameExplorer->Explorer()->DragSource().IsDragging())
    return;
  if (FDandDDisable) {
    Refuse(QStringLiteral(
        "履歴を選んだ直後のため、ドロップを受け付けませんでした。もう一度ドロップしてください。"));
    return;
  }
  // Only the first path counts; value(0) gives an empty text for an empty list.
  const QString path = FileNames.value(0);
  if (path.isEmpty()) return;
  if (ExtensionOf(path) == QStringLiteral(".object")) {
    Refuse(QStringLiteral(
        "オブジェクトファイル（.object）は開けません。フォルダかファイルをドロップしてください。"));
    return;
  }
  const QFileInfo info(path);
  if (info.isDir()) {
    OpenOrAddFolder(path);
  } else if (info.exists()) {
    // A file stands for its folder: "D:/pics/a.png" opens "D:/pics/".
    OpenOrAddFolder(info.absolutePath() + u'/');
  } else {
    Refuse(QStringLiteral("ドロップされたファイルが見つかりません: %1").arg(path));
  }
}

void TFormExplorer::Refuse(const QString& Message, TExplorerNotice Kind) {
  if (OnRefuse) OnRefuse(Message, Kind);
}

/*
 * Shows one folder in a view made for its style, with a settings grid below for the entry chosen
 * in it. ShowList frees the old view, builds the new one and connects it; ViewListed then picks
 * the first entry once the listing is done. From there clicks and row changes lead to ShowConfig,
 * and an edit in the grid is saved through the view. The grid works on an item of the view's file
 * list, so CloseView always empties the grid before it frees the view. FFolder and FStyle remember
 * what is shown, and a repeated request for the same pair does nothing.
 */
#include "explorer/ui/frameexplorerlistview.h"

#include <QAction>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/guardedcall.h"
#include "controls/listviewrtti.h"
#include "controls/rowswatch.h"
#include "explorer/explorerhistlist.h"
#include "explorer/explorerpath.h"
#include "explorer/ui/explorerconfigrows.h"
#include "explorer/ui/explorericons.h"
#include "explorer/ui/explorerlistview.h"
#include "explorer/ui/explorerlistviews.h"
#include "explorer/ui/explorertoolbar.h"
#include "persistence/appfolder.h"

namespace {

constexpr int kConfigHeight = 92;
constexpr int kSplitterWidth = 5;
constexpr int kConfigRowHeight = 24;

// Styles 1 to 3 have settings to show; for any other, such as 0 or the -1 of an empty page, the
// grid stays hidden.
bool HasSettings(int Style) { return Style >= 1 && Style <= 3; }

}  // namespace

TFrameExplorerListView::TFrameExplorerListView(QWidget* AOwner)
    : QWidget(AOwner),
      FPanelBase(new QFrame(this)),
      FToolBar(new QToolBar(FPanelBase)),
      FSplitter(new QSplitter(Qt::Vertical, FPanelBase)),
      FPanelExplorer(new QWidget(FSplitter)),
      FPanelConfig(new QWidget(FSplitter)),
      FListViewConfig(new TListViewRTTI(FPanelConfig)) {
  setObjectName(QStringLiteral("FrameExplorerListView"));
  FFolders.SetFilename(GetAppSubFolder(QStringLiteral("Explorer")) + QStringLiteral("Folders.ini"));
  FFolders.LoadFromFile();

  auto* base = static_cast<QFrame*>(FPanelBase);
  base->setObjectName(QStringLiteral("PanelBase"));
  base->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  base->setLineWidth(2);
  FToolBar->setObjectName(QStringLiteral("ToolBar1"));
  SetupExplorerToolBar(*FToolBar);
  FtbUp =
      AddButton(QStringLiteral("上へ"), QStringLiteral("上へ移動"), DrawExplorerIcon(TExplorerIcon::eiUp));
  FtbDown =
      AddButton(QStringLiteral("下へ"), QStringLiteral("下へ移動"), DrawExplorerIcon(TExplorerIcon::eiDown));
  FtbZoomIn = AddButton(QStringLiteral("拡大"), QString(), DrawExplorerIcon(TExplorerIcon::eiZoomIn));
  FtbZoomOut = AddButton(QStringLiteral("縮小"), QString(), DrawExplorerIcon(TExplorerIcon::eiZoomOut));
  FToolBar->addSeparator();
  FtbPaste = AddButton(QStringLiteral("貼付"), QStringLiteral("クリップボードから貼り付け"),
                       DrawExplorerIcon(TExplorerIcon::eiPaste));
  // Pairs each button with its method, so that one loop connects them all with the same guard.
  const std::pair<QAction*, void (TFrameExplorerListView::*)()> buttons[] = {
      {FtbUp, &TFrameExplorerListView::ItemUp},
      {FtbDown, &TFrameExplorerListView::ItemDown},
      {FtbZoomIn, &TFrameExplorerListView::ZoomIn},
      {FtbZoomOut, &TFrameExplorerListView::ZoomOut},
      {FtbPaste, &TFrameExplorerListView::ItemPaste}};
  for (const auto& [button, proc] : buttons)
    connect(button, &QAction::triggered, this, [this, proc = proc] {
      // proc is a pointer to a member function and needs this object to be called on.
      RunGuarded(QStringLiteral("Explorer tool button"), [&] { (this->*proc)(); });
    });
  FtbZoomIn->setEnabled(false);
  FtbZoomOut->setEnabled(false);
  FtbPaste->setEnabled(false);
  // There is no view yet, so both move buttons start disabled.
  UpdateMoveButtons();

  FPanelExplorer->setObjectName(QStringLiteral("PanelExplorer"));
  auto* explorerLayout = new QVBoxLayout(FPanelExplorer);
  explorerLayout->setContentsMargins(0, 0, 0, 0);
  FPanelConfig->setObjectName(QStringLiteral("PanelConfig"));
  auto* configLayout = new QVBoxLayout(FPanelConfig);
  configLayout->setContentsMargins(0, 0, 0, 0);
  configLayout->addWidget(FListViewConfig);
  FListViewConfig->setObjectName(QStringLiteral("ListViewConfig"));
  FListViewConfig->SetItemHeight(kConfigRowHeight);
  // Each edit is saved at once, before the listeners hear of it, so they find the list already
  // handed over for saving.
  FListViewConfig->OnDataChange = [this](QObject*) {
    RunGuarded(QStringLiteral("Explorer settings"), [this] {
      if (FExplorer) FExplorer->SaveToFile();
      DoDataChange();
    });
  };
  FSplitter->setObjectName(QStringLiteral("Splitter1"));
  FSplitter->setHandleWidth(kSplitterWidth);
  FSplitter->setChildrenCollapsible(false);
  // Extra height goes to the view; the grid keeps its own when the window grows.
  FSplitter->setStretchFactor(0, 1);
  FSplitter->setStretchFactor(1, 0);
  // A starting share only: the grid is hidden next, and ShowConfig sets real sizes when it first
  // appears.
  FSplitter->setSizes({1000, kConfigHeight});
  FPanelConfig->hide();
  // The panels are watched instead of the page, because dragging the splitter resizes them while
  // the page keeps its size.
  FPanelExplorer->installEventFilter(this);
  FPanelConfig->installEventFilter(this);

  // Inside the two-pixel bevel, which the frame keeps clear by itself.
  auto* baseLayout = new QVBoxLayout(FPanelBase);
  baseLayout->setContentsMargins(0, 0, 0, 0);
  baseLayout->setSpacing(0);
  baseLayout->addWidget(FToolBar);
  baseLayout->addWidget(FSplitter, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPanelBase);
}

// The grid's handler reaches the view: both go before the widgets do.
TFrameExplorerListView::~TFrameExplorerListView() {
  // Cleared first, so that emptying the grid in CloseView cannot start a save or an event.
  FListViewConfig->OnDataChange = nullptr;
  CloseView();
}

QAction* TFrameExplorerListView::AddButton(const QString& Caption, const QString& Hint, const QImage& Image) {
  return AddExplorerButton(*FToolBar, Caption, Hint, Image);
}

void TFrameExplorerListView::CloseView() {
  // The grid lets go of its item before the view that holds the file list is freed.
  FListViewConfig->LoadFromObject(nullptr);
  // The pointer is null before the view's destructor runs, so a signal fired during it finds no
  // view in the handlers.
  FExplorer.reset();
  UpdateMoveButtons();
}

void TFrameExplorerListView::ShowList(const TExplorerHistItem& Hist) {
  // Brought to the normal form that FFolder and DeleteHistItem use, so that two spellings of one
  // folder compare equal.
  const QString folder = NormalFolderPath(Hist.FolderName());
  const int style = Hist.Style();
  // A second click on the same entry keeps the view with its selection and scroll position; a new
  // style for the same folder does rebuild it.
  if (folder == FFolder && style == FStyle) return;
  // Taken first: a table that cannot be saved leaves the page as it was.
  TExplorerFolderItem* item = FFolders.FindOrAddFolder(folder, QDateTime::currentDateTime());
  FFolder = folder;
  FStyle = style;
  CloseView();
  FPanelConfig->hide();
  // Off for every style at first; the picture style turns them on again at the end.
  EnableViewButtons(false);
  if (!item) return;

  // Owned by FExplorer although it has a parent: deleting a child widget takes it out of the
  // parent's list, so it is not freed twice.
  FExplorer = CreateExplorerListView(style, FPanelExplorer);
  FExplorer->setObjectName(QStringLiteral("Explorer"));
  FPanelExplorer->layout()->addWidget(FExplorer.get());
  // Passed on with this page as the sender; the handler is looked up at each event, so it may be
  // set or cleared later.
  FExplorer->OnZoomChange = [this](QObject*, int ZoomIndex) {
    if (OnZoomChange) OnZoomChange(this, ZoomIndex);
  };
  FExplorer->OnRefuse = [this](const QString& Message, TExplorerNotice Kind) {
    if (OnRefuse) OnRefuse(Message, Kind);
  };
  connect(FExplorer.get(), &QAbstractItemView::clicked, this,
          [this] { RunGuarded(QStringLiteral("Explorer list click"), [this] { ViewClick(); }); });
  // A row chosen by the keyboard or by the view itself (a pasted picture)
  // shows its settings as a clicked one does.
  connect(FExplorer->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { RunGuarded(QStringLiteral("Explorer current row"), [this] { CurrentRowChanged(); }); });
  // Files the watch adds or removes change which moves are possible.
  auto moves = [this] {
    RunGuarded(QStringLiteral("Explorer move buttons"), [this] { UpdateMoveButtons(); });
  };
  WatchRowsAndSelection(*FExplorer, this, moves);
  // Set before ShowList is called, so that the end of the listing is not missed however early it
  // comes.
  FExplorer->OnListed = [this] { RunGuarded(QStringLiteral("Explorer listed"), [this] { ViewListed(); }); };
  FListViewConfig->Clear();
  // The grid's rows depend on the style, so they are declared anew before any item is loaded into
  // it.
  DeclareExplorerConfigRows(*FListViewConfig, style);
  FExplorer->ShowList(*item);
  FExplorer->show();

  // Style 1 is the picture view, the one kind with zoom and paste.
  if (style == 1) {
    EnableViewButtons(true);
    FExplorer->SetZoomIndex(FPictureZoomIndex);
  }
}

// The first entry is chosen once the view holds the whole folder.
void TFrameExplorerListView::ViewListed() {
  UpdateMoveButtons();
  // An empty folder has nothing to select, and the grid stays hidden.
  if (!FExplorer || FExplorer->Items()->Count() == 0) return;
  FExplorer->SetItemIndex(0);
  // Loaded directly, because no change of the current row is signalled when row 0 is current
  // already.
  if (HasSettings(FStyle) && FExplorer->FileList().FileCount() > 0)
    ShowConfig(FExplorer->FileList().FileAt(0));
}

// Zoom and paste act only in the picture view.
void TFrameExplorerListView::EnableViewButtons(bool Pictures) {
  FtbZoomIn->setEnabled(Pictures);
  FtbZoomOut->setEnabled(Pictures);
  FtbPaste->setEnabled(Pictures);
}

void TFrameExplorerListView::UpdateMoveButtons() {
  const int row = FExplorer ? FExplorer->SelectedEntry() : -1;
  // The file list and the rows can differ in length while one is being updated, so the smaller
  // counts. With 5 files and 3 rows, row 2 can go up but not down.
  const int count = FExplorer ? std::min(FExplorer->FileList().FileCount(), FExplorer->Items()->Count()) : 0;
  FtbUp->setEnabled(row > 0 && row < count);
  FtbDown->setEnabled(row >= 0 && row + 1 < count);
}

// Shows the settings without firing OnListClick, which is kept for real clicks.
void TFrameExplorerListView::CurrentRowChanged() {
  UpdateMoveButtons();
  if (!FExplorer || !HasSettings(FStyle)) return;
  const int row = FExplorer->ItemIndex();
  // The signal can come with no current row, or with a row the file list does not cover.
  if (row < 0 || row >= FExplorer->FileList().FileCount()) return;
  ShowConfig(FExplorer->FileList().FileAt(row));
}

void TFrameExplorerListView::ShowConfig(TExplorerFileItem* Item) {
  FListViewConfig->LoadFromObject(Item);
  // Sizes are set only when the grid appears, so a splitter position chosen by the user stays from
  // one entry to the next.
  if (!FPanelConfig->isVisible()) {
    FPanelConfig->show();
    const int total = FSplitter->height();
    // With a height of 400 the view gets 400 - 92 - 5 = 303 and the grid 92; a splitter lower than
    // 97 gives the view 0 instead of a negative size.
    FSplitter->setSizes({qMax(0, total - kConfigHeight - kSplitterWidth), kConfigHeight});
  }
}

void TFrameExplorerListView::DeleteHistItem(const QString& HistFolderName) {
  const QString folder = NormalFolderPath(HistFolderName);
  const int index = FFolders.IndexOfFolderName(folder);
  // A folder that was never shown has no record here, so there is nothing to remove.
  if (index < 0) return;
  // The view of this folder is closed before its list file is removed.
  if (folder == FFolder) {
    CloseView();
    FPanelConfig->hide();
    EnableViewButtons(false);
    // Forgotten along with the style, or ShowList would take a later request for this folder as
    // already shown and leave the page empty.
    FFolder.clear();
    FStyle = -1;
  }
  // The path is worked out now, because the record that holds the file name goes with Delete.
  const QString list = ExplorerListFilePath(FFolders.GetFolders(index)->FileName());
  if (!list.isEmpty() && QFile::exists(list)) QFile::remove(list);
  FFolders.Delete(index);
  FFolders.SaveToFile();
}

// Needed beside CurrentRowChanged, as a click on the row that is already current changes no row.
// OnListClick fires for every style, the settings only where there are some.
void TFrameExplorerListView::ViewClick() {
  if (!FExplorer) return;
  const int row = FExplorer->ItemIndex();
  if (row < 0 || row >= FExplorer->FileList().FileCount()) return;
  TExplorerFileItem* entry = FExplorer->FileList().FileAt(row);
  if (HasSettings(FStyle)) ShowConfig(entry);
  DoListClick(entry);
}

// The five button methods pass straight to the view and do nothing while there is none.
void TFrameExplorerListView::ItemUp() {
  if (FExplorer) FExplorer->ItemUp();
}
void TFrameExplorerListView::ItemDown() {
  if (FExplorer) FExplorer->ItemDown();
}
void TFrameExplorerListView::ItemPaste() {
  if (FExplorer) FExplorer->ItemPaste();
}
void TFrameExplorerListView::ZoomIn() {
  if (FExplorer) FExplorer->ZoomIn();
}
void TFrameExplorerListView::ZoomOut() {
  if (FExplorer) FExplorer->ZoomOut();
}

void TFrameExplorerListView::PanelResize() {
  // Fits one column of each list to the new width; the counts are tested because a list may not
  // have that column yet.
  if (FExplorer && FExplorer->ColumnCount() > 0) FExplorer->AutoAdjustColumnWidth(0);
  if (FListViewConfig->ColumnCount() > 1) FListViewConfig->AutoAdjustColumnWidth(1);
}

bool TFrameExplorerListView::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::Resize && (Watched == FPanelExplorer || Watched == FPanelConfig))
    RunGuarded(QStringLiteral("Explorer panel resize"), [this] { PanelResize(); });
  // The filter only watches: the event goes on to the panel, whose layout needs it.
  return QWidget::eventFilter(Watched, Event);
}

// An event without a handler is dropped, here and in DoDataChange.
void TFrameExplorerListView::DoListClick(TExplorerFileItem* Item) {
  if (OnListClick) OnListClick(this, Item);
}

void TFrameExplorerListView::DoDataChange() {
  if (OnDataChange) OnDataChange(this);
}

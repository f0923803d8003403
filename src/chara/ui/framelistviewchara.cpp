/*
 * Shows a character list under a tool bar and reads dropped PSD files in the background. Dropped
 * and opened files both go through DropANMFiles into a queue; StartDrop reads the front drop on a
 * worker thread, which posts progress and result back to the user-interface thread, where DropRead
 * adds the rows and starts the next drop. One worker runs at a time, and a drop stays at the front
 * of the queue until its result is taken. Clicks, key choices and deletions end in OnListClick,
 * which tells the owner which character to show.
 */
#include "chara/ui/framelistviewchara.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLabel>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "chara/charaitem.h"
#include "chara/ui/charamessage.h"
#include "chara/ui/charapsdlistview.h"
#include "chara/workerpriority.h"
#include "controls/formconfirmdialog.h"
#include "controls/frametoolbaraction.h"
#include "controls/guardedcall.h"
#include "controls/rowswatch.h"
#include "host/editorlink.h"

namespace {

constexpr int kToolHeight = 89;

QStringList RunOpenDialog(QWidget* Owner) {
  return QFileDialog::getOpenFileNames(Owner, QString(), QString(), QStringLiteral("PSD (*.psd *.PSD)"));
}

}  // namespace

TFrameListViewChara::TFrameListViewChara(QWidget* AOwner) : QWidget(AOwner), DlgOpen(&RunOpenDialog) {
  resize(290, 480);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FPanelTool = new QWidget(this);
  FPanelTool->setFixedHeight(kToolHeight);
  auto* toolLayout = new QVBoxLayout(FPanelTool);
  toolLayout->setContentsMargins(0, 0, 0, 0);
  FFrameToolBar = new TFrameToolBarAction(FPanelTool);
  // The window's character column is far narrower than the six buttons.
  FFrameToolBar->SetWrapable(true);
  toolLayout->addWidget(FFrameToolBar);
  layout->addWidget(FPanelTool);

  // Over the list, right under the buttons that started the read: below it
  // a window made low leaves no room for it.
  FDropStatus = new QLabel(this);
  FDropStatus->setObjectName(QStringLiteral("DropStatus"));
  FDropStatus->setWordWrap(true);
  FDropStatus->hide();
  layout->addWidget(FDropStatus);
  FListView = new TCharaPSDListView(this);
  FListView->SetReadOnly(true);
  FListView->SetMultiSelect(true);
  FListView->SetEnableShorcut(GAviUtl2Plugin);
  layout->addWidget(FListView);
  // The model and its selection are the view's own for its whole life.
  WatchRowsAndSelection(*FListView, this, [this] { UpdateToolButtons(); });
  connect(FListView, &QAbstractItemView::clicked, this,
          [this] { RunGuarded(QStringLiteral("Character list click"), [this] { ListClick(); }); });
  // The character shown is the current row's, however the keyboard got there.
  FListView->OnKeyChoose = [this](QObject*) {
    TCharaItem* chara = FListView ? FListView->Chara(FListView->currentIndex().row()) : nullptr;
    // The current row need not be a selected one in a list that allows several selections; moving
    // onto such a row shows nothing.
    if (chara && FListView->selectionModel()->isRowSelected(FListView->currentIndex().row()))
      ShowChosen(chara);
  };

  FDialog = new TFormConfirmDialog(this);
}

TFrameListViewChara::~TFrameListViewChara() {
  // The flag has to be set before the join, or the join would last until the whole drop was read.
  // The join has to come before the members go, because the worker posts to this frame. Drops
  // still queued end here without their Done being called.
  FDropCancel->store(true);
  if (FDropWorker.joinable()) FDropWorker.join();
  // The list's handlers reach into this frame; none may run while it goes.
  if (!FListView) return;
  FListView->OnDblClick = nullptr;
  FListView->OnKeyChoose = nullptr;
}

TCharaPSDListView* TFrameListViewChara::ListView() const { return FListView; }
TFormConfirmDialog* TFrameListViewChara::Dialog() const { return FDialog; }

void TFrameListViewChara::ShowList(TCharaList* Charas) {
  FCharas = Charas;
  if (FListView) FListView->ShowList(Charas);
  ShowToolBar();
}

void TFrameListViewChara::ShowToolBar() {
  FFrameToolBar->Clear();
  FFrameToolBar->Add(TToolBarActionKind::taOpen, [this] { OpenFiles(); });
  FDeleteButton = FFrameToolBar->Add(TToolBarActionKind::taDelete, [this] { DeleteConfirmed(); });
  FRefreshButton = FFrameToolBar->Add(TToolBarActionKind::taRefresh, [this] {
    if (FListView) FListView->Refresh();
    if (OnRefresh) OnRefresh(this);
  });
  FFaceButton = FFrameToolBar->Add(TToolBarActionKind::taFace, [this] {
    if (OnElementReLoad) OnElementReLoad(this);
  });
  FUpButton = FFrameToolBar->Add(TToolBarActionKind::taUp, [this] {
    if (FListView) FListView->ItemUp();
  });
  FDownButton = FFrameToolBar->Add(TToolBarActionKind::taDown, [this] {
    if (FListView) FListView->ItemDown();
  });
  // Both calls need the new buttons: the first sets their states, the second measures the rows
  // they take.
  UpdateToolButtons();
  FitToolPanel();
}

// The row watch set up in the constructor can call this before the first ShowList has made any
// button, so a missing button is passed over.
void TFrameListViewChara::UpdateToolButtons() {
  const int rows = FListView ? FListView->model()->rowCount() : 0;
  const int index = FListView ? FListView->ItemIndex() : -1;
  const auto enable = [](QToolButton* Button, bool Acts) {
    if (Button) Button->setEnabled(Acts);
  };
  enable(FDeleteButton, index >= 0);
  enable(FRefreshButton, index >= 0);
  enable(FFaceButton, rows > 0);
  // With three rows, index 0 can only go down, index 1 both ways and index 2 only up, since 2 + 1
  // is not below 3. Index -1, no selection, allows neither move.
  enable(FUpButton, index > 0);
  enable(FDownButton, index >= 0 && index + 1 < rows);
}

void TFrameListViewChara::ShowFaceNote(const QString& Text) {
  QWidget* at = FFaceButton ? static_cast<QWidget*>(FFaceButton.data()) : this;
  // Where the user just pressed; it stays until the pointer moves on.
  QToolTip::showText(at->mapToGlobal(at->rect().bottomLeft()), Text, at);
}

void TFrameListViewChara::FitToolPanel() {
  // The buttons wrap, so a narrow frame needs a higher panel; kToolHeight is the least it gets.
  FPanelTool->setFixedHeight(qMax(kToolHeight, FFrameToolBar->RowsHeight(width())));
}

void TFrameListViewChara::SetThumbnailSize(int W, int H) {
  if (FListView) FListView->SetThumbnailSize(TViewStyle::vsReport, H, W, true);
}

// With drops A and B made in quick succession, A starts the worker and B only joins the queue, as
// StartDrop returns early; DropRead for A then starts B.
void TFrameListViewChara::DropANMFiles(const QStringList& FileNames, std::function<void(bool Added)> Done) {
  FDrops.push_back({FileNames, std::move(Done)});
  StartDrop();
}

void TFrameListViewChara::StartDrop() {
  // A joinable worker means that a read is running or that its result still waits for DropRead.
  // Assigning a new thread over it would end the program.
  if (FDrops.empty() || FDropWorker.joinable()) return;
  setCursor(Qt::BusyCursor);
  FDropStatus->setText(QStringLiteral("PSD を読み込んでいます…"));
  FDropStatus->show();
  // A hundred headers of large files on a slow disk take seconds: the
  // window answers meanwhile, and the list is only touched once they are in.
  FDropWorker = std::thread([this, names = FDrops.front().FileNames,
                             listed = FListView ? FListView->ListedFileNames() : QSet<QString>(),
                             cancel = FDropCancel] {
    LowerCurrentThreadPriority();
    std::vector<TCharaPSDListView::TCheckedPsd> checked;
    QString failure;
    try {
      checked = TCharaPSDListView::CheckDroppedPsds(
          names, listed, [&cancel] { return cancel->load(); },
          [this](int Done, int Count) {
            // This runs on the worker, so the label is changed through the frame's event queue.
            // Posts from one thread to one object arrive in order, so a drop's progress comes
            // before its DropRead.
            QMetaObject::invokeMethod(
                this, [this, Done, Count] { DropProgress(Done, Count); }, Qt::QueuedConnection);
          });
    } catch (const std::exception& e) {
      // The result is posted after a failure too, with checked left empty. DropRead has to run for
      // each read, or the worker would stay joinable and the waiting drops would never start.
      failure = QString::fromLocal8Bit(e.what());
    }
    // Posted to the frame: dropped unread when the frame is gone first.
    QMetaObject::invokeMethod(
        this,
        [this, checked = std::move(checked), failure] {
          RunGuarded(QStringLiteral("Character drop"), [&] {
            if (!failure.isEmpty()) ShowError(failure);
            DropRead(checked);
          });
        },
        Qt::QueuedConnection);
  });
}

void TFrameListViewChara::DropProgress(int Done, int Count) {
  if (FDropStatus->isVisible())
    FDropStatus->setText(QStringLiteral("PSD を読み込んでいます… %1 / %2").arg(Done).arg(Count));
}

void TFrameListViewChara::DropRead(const std::vector<TCharaPSDListView::TCheckedPsd>& Checked) {
  // Posting the result is the worker's last step, so the wait is short. The join also makes the
  // worker unjoinable, without which StartDrop below would return at once.
  if (FDropWorker.joinable()) FDropWorker.join();
  if (FDrops.empty()) return;
  TDrop drop = std::move(FDrops.front());
  FDrops.pop_front();
  QStringList refused;
  // The old count is the row of the first new character: with 5 rows listed, the new ones start at
  // row 5.
  const int before = FListView ? FListView->Items()->Count() : 0;
  const bool added = FListView && FListView->AddCheckedPsds(Checked, &refused);
  // New rows go to the end, which may be far below what shows.
  if (added) FListView->scrollTo(FListView->Items()->index(before), QAbstractItemView::EnsureVisible);
  if (FDrops.empty()) {
    unsetCursor();
    FDropStatus->hide();
  } else {
    // The busy cursor and the status line stay on for the next drop, whose read begins before this
    // one's message is shown.
    StartDrop();
  }
  // One message for the whole drop, however many files it refused.
  if (!refused.isEmpty()) ShowError(refused.join(u'\n'));
  // This drop has left the queue by now, so Dropping() speaks only of later ones and Done may
  // itself call DropANMFiles. After a failed read it gets false.
  if (drop.Done) drop.Done(added);
}

void TFrameListViewChara::ShowError(const QString& Message) {
  if (OnError)
    OnError(Message);
  else
    ShowCharaMessage(this, Message);
}

bool TFrameListViewChara::WaitDrops(int Milliseconds) {
  QDeadlineTimer deadline(Milliseconds);
  // DropRead arrives as a queued event on this same thread, so events have to be run here; a plain
  // sleep would never see the queue empty.
  while (Dropping() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
  return !Dropping();
}

int TFrameListViewChara::ItemIndex() const { return FListView ? FListView->ItemIndex() : -1; }

void TFrameListViewChara::SetItemIndex(int Value) {
  if (FListView) FListView->SelectRow(Value);
}

void TFrameListViewChara::OpenFiles() {
  if (!DlgOpen) return;
  const QStringList files = DlgOpen(this);
  if (!files.isEmpty()) DropANMFiles(files);
}

void TFrameListViewChara::DeleteConfirmed() {
  if (!FListView || !FDialog) return;
  QList<int> rows = FListView->SelectedRows();
  // Sorting makes the question name the topmost selected character, whatever order the rows come
  // in.
  std::sort(rows.begin(), rows.end());
  const TCharaItem* first = rows.isEmpty() ? nullptr : FListView->Chara(rows.first());
  if (!first) return;
  const QString question =
      DeleteQuestion(first->Name(), int(rows.size()),
                     QStringLiteral("服装と表情の設定も消えます。PSDファイルは消えません。"));
  // The list is tested again because it may have gone while the question was open.
  if (FDialog->Execute(question) != TFormConfirmDialog::kResultOk || !FListView) return;
  const int selected = FListView->DeleteSelected();
  // A row of 0 or more is reported like a click, so the owner moves on from the deleted character;
  // a negative one reports nothing.
  if (selected >= 0) RaiseListClick(FListView->Chara(selected));
}

void TFrameListViewChara::RaiseListClick(TCharaItem* Chara) {
  if (OnListClick) OnListClick(this, Chara);
}

void TFrameListViewChara::ListClick() {
  TCharaItem* chara = FListView ? FListView->SelectedChara() : nullptr;
  if (chara) ShowChosen(chara);
}

void TFrameListViewChara::ShowChosen(TCharaItem* Chara) {
  setToolTip(Chara->Name());
  RaiseListClick(Chara);
}

void TFrameListViewChara::FrameResize() {
  FitToolPanel();
  // Without a column there is nothing to align, but the tool panel above is fitted all the same.
  if (!FListView || FListView->ColumnCount() == 0) return;
  FListView->ColumnAlign(0);
  FListView->SetHorzScrollBarVisible(false);
}

void TFrameListViewChara::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  RunGuarded(QStringLiteral("FrameResize"), [this] { FrameResize(); });
}

#include "serif/ui/frameserifwatcher.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/guardedcall.h"
#include "persistence/colorbgr.h"
#include "serif/serifwatcheritem.h"

namespace {

const QColor kRed = ColorFromBGR(0x0000FF);
const QColor kBlue = ColorFromBGR(0xFF0000);
const QColor kBlack = ColorFromBGR(0);

}  // namespace

TFrameSerifWatcher::TFrameSerifWatcher(QWidget* AOwner) : QWidget(AOwner) {
  FbtnStartStop = new QPushButton(QStringLiteral("開始"), this);
  FbtnStartStop->setFixedSize(75, 25);
  FLabelStatus = new QLabel(QStringLiteral("停止"), this);
  FLabelWatch = new QLabel(this);
  FbtnDismiss = new QToolButton(this);
  FbtnDismiss->setText(QStringLiteral("×"));
  FbtnDismiss->setToolTip(QStringLiteral("お知らせを消す"));
  FbtnDismiss->setAutoRaise(true);
  FbtnDismiss->hide();
  // A long text must not widen the window past its designed width, and the
  // bar keeps its height (the page below must not move under the pointer):
  // the texts stand one above the other beside the button, one row each,
  // and the watch text is cut with "…", its hint holding it whole.
  FLabelStatus->setMinimumWidth(1);
  FLabelWatch->setMinimumWidth(1);
  FLabelStatus->setWordWrap(false);
  FLabelWatch->setWordWrap(false);
  const int row = qMax(fontMetrics().height(), 18);
  FbtnDismiss->setFixedSize(row, row);
  auto* watchRow = new QHBoxLayout;
  watchRow->setContentsMargins(0, 0, 0, 0);
  watchRow->setSpacing(2);
  watchRow->addWidget(FLabelWatch, 1);
  watchRow->addWidget(FbtnDismiss);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  texts->addWidget(FLabelStatus);
  texts->addLayout(watchRow);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(FbtnStartStop, 0, Qt::AlignTop);
  layout->addLayout(texts, 1);
  setFixedHeight(qMax(FbtnStartStop->height(), fontMetrics().height() + row) + 4);
  connect(FbtnStartStop, &QPushButton::clicked, this,
          [this] { RunGuarded(QStringLiteral("SerifWatcher start/stop"), [this] { btnStartStopClick(); }); });
  connect(FbtnDismiss, &QToolButton::clicked, this, [this] {
    RunGuarded(QStringLiteral("SerifWatcher dismiss"), [this] {
      if (OnDismiss)
        OnDismiss(this);
      else
        ShowWatch(QString());
    });
  });
  FFolderCheck.setInterval(1000);
  connect(&FFolderCheck, &QTimer::timeout, this, [this] {
    RunGuarded(QStringLiteral("SerifWatcher folder check"), [this] { ShowStatus(FWatchers); });
  });
}

TFrameSerifWatcher::~TFrameSerifWatcher() {
  FFolderCheck.stop();
  OnChange = nullptr;
  OnDismiss = nullptr;
}

void TFrameSerifWatcher::RaiseChange() {
  if (OnChange) OnChange(this, FWatchState);
}

void TFrameSerifWatcher::btnStartStopClick() {
  switch (FWatchState) {
    case 0:
      FWatchState = 1;
      break;
    case 1:
      FWatchState = FInEditor ? 2 : 0;
      break;
    default:
      FWatchState = 0;
      break;
  }
  RaiseChange();
}

void TFrameSerifWatcher::ShowWatch(const QString& Text) {
  FWatchText = Text;
  // The bar is narrow and the text may name many files: all of it is in the hint.
  FLabelWatch->setToolTip(Text);
  // "解析中" alone is no problem to close.
  FbtnDismiss->setVisible(!Text.isEmpty() && Text != QStringLiteral("解析中"));
  FitWatchText();
}

void TFrameSerifWatcher::FitWatchText() {
  const int room = FLabelWatch->width();
  // Before the first layout the label has no width of its own yet.
  if (room <= 1 || !FLabelWatch->isVisible()) {
    FLabelWatch->setText(FWatchText);
    return;
  }
  FLabelWatch->setText(FLabelWatch->fontMetrics().elidedText(FWatchText, Qt::ElideRight, room));
}

void TFrameSerifWatcher::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // The label's own width follows once the layout has run.
  QTimer::singleShot(0, this, [this] { FitWatchText(); });
}

void TFrameSerifWatcher::SetStatus(const QString& Text, const QColor& Color, bool Bold) {
  FLabelStatus->setText(Text);
  QPalette palette = FLabelStatus->palette();
  palette.setColor(QPalette::WindowText, Color);
  FLabelStatus->setPalette(palette);
  QFont face = FLabelStatus->font();
  face.setBold(Bold);
  FLabelStatus->setFont(face);
}

void TFrameSerifWatcher::ShowStatus(TSerifWatcherList* Watchers) {
  FWatchers = Watchers;
  // The button's state is set once it is known: run every second while
  // watching, a disable and enable would take the keyboard focus from it.
  QString problem;
  if (!Watchers)
    problem = QStringLiteral("台本が開かれていません");
  else if (Watchers->Count() == 0)
    problem = QStringLiteral("監視するアプリが設定されていません");
  else
    problem = WatchFolderProblem(Watchers->GetWatchers(0)->Folder(), Watchers->ProjectFolder());

  // Nothing watches (never started, stopped after a change of the watcher
  // page, or no folder could be watched): the state goes back to 0, and the
  // owner hears it so that the inflow stops too.
  if (FWatchState != 0 && (!Watchers || !Watchers->IsStartd() || Watchers->RunningCount() == 0)) {
    FWatchState = 0;
    RaiseChange();
    if (FWatchers != Watchers) return;  // the owner showed another list meanwhile
  }
  if (FWatchState == 0) FFolderCheck.stop();
  FLabelStatus->setToolTip(QString());
  if (!problem.isEmpty() && FWatchState == 0) {
    FbtnStartStop->setEnabled(false);
    SetStatus(problem, kRed, true);
    return;
  }
  FbtnStartStop->setEnabled(true);
  switch (FWatchState) {
    case 0:
      SetStatus(QStringLiteral("待機中"), kBlack, false);
      FbtnStartStop->setText(QStringLiteral("開始"));
      break;
    case 1:
      SetStatus(QStringLiteral("監視中"), kRed, true);
      FbtnStartStop->setText(FInEditor ? QStringLiteral("流入") : QStringLiteral("停止"));
      break;
    default:
      SetStatus(QStringLiteral("流入中"), kBlue, true);
      FbtnStartStop->setText(QStringLiteral("停止"));
      break;
  }
  if (FWatchState == 0) return;
  if (!FFolderCheck.isActive()) FFolderCheck.start();
  // The folder went away while watching (a voice program's "clear output"
  // does so): the watch goes on and takes the folder up again once it is
  // made again, but the user must not believe the lines still arrive.
  if (!problem.isEmpty()) {
    // Short, so that it fits beside the button; the hint says the rest.
    SetStatus(FLabelStatus->text() + QStringLiteral("・フォルダがありません"), kRed, true);
    FLabelStatus->setToolTip(problem + QStringLiteral(": ") + Watchers->GetWatchers(0)->Folder() +
                             QStringLiteral("\nフォルダが作り直されると、そのまま監視を続けます"));
  }
}

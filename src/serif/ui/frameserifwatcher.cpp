#include "serif/ui/frameserifwatcher.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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
  // A long status text must not widen the window past its designed width,
  // nor be cut at its edge: the texts stand one above the other beside the
  // button and wrap, and the bar grows a row instead. The watch text takes
  // no row while it is empty.
  FLabelStatus->setMinimumWidth(1);
  FLabelWatch->setMinimumWidth(1);
  FLabelStatus->setWordWrap(true);
  FLabelWatch->setWordWrap(true);
  FLabelWatch->hide();
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  texts->addWidget(FLabelStatus);
  texts->addWidget(FLabelWatch);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(FbtnStartStop, 0, Qt::AlignTop);
  layout->addLayout(texts, 1);
  connect(FbtnStartStop, &QPushButton::clicked, this,
          [this] { RunGuarded(QStringLiteral("SerifWatcher start/stop"), [this] { btnStartStopClick(); }); });
}

TFrameSerifWatcher::~TFrameSerifWatcher() { OnChange = nullptr; }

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
  FLabelWatch->setText(Text);
  FLabelWatch->setVisible(!Text.isEmpty());
  // The bar is narrow and the text may name many files: all of it is in the hint.
  FLabelWatch->setToolTip(Text);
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
  FbtnStartStop->setEnabled(false);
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
  if (!problem.isEmpty()) {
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
}

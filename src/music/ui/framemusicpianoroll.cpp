#include "music/ui/framemusicpianoroll.h"

#include <QAction>
#include <QFileInfo>
#include <QToolBar>
#include <QVBoxLayout>

#include "controls/guardedcall.h"
#include "controls/toolbarpanelmanager.h"
#include "music/musicpianoroll.h"
#include "music/musicpianorollrender.h"
#include "music/songdata.h"
#include "music/ui/formmusicpreview.h"
#include "music/ui/framemusicpianorollconfig.h"
#include "music/ui/framemusicpianorollsend.h"

namespace {

QWidget* MakePanel(QWidget* Parent, QWidget*& Content, QWidget* Frame) {
  auto* panel = new QWidget(Parent);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  Frame->setParent(panel);
  layout->addWidget(Frame);
  Content = Frame;
  return panel;
}

}  // namespace

TFrameMusicPianoRoll::TFrameMusicPianoRoll(QWidget* AOwner)
    : QWidget(AOwner),
      FPianoRoll(std::make_unique<TMusicPianoRoll>()),
      FRender(std::make_unique<TMusicPianoRollRender>()),
      FTBarManager(std::make_unique<TToolBarPanelManager>()) {
  FRender->SetPianoRoll(FPianoRoll.get());
  resize(640, 480);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FToolBar1 = new QToolBar(this);
  FToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FTbConfig = FToolBar1->addAction(QStringLiteral("設定"));
  FTbConfig->setVisible(false);
  FTbSend = FToolBar1->addAction(QStringLiteral("出力"));
  layout->addWidget(FToolBar1);
  // The switcher manages only the output page and the settings button is
  // never shown, so the settings stay in view above the output page.
  QWidget* content = nullptr;
  FPanelConfig = MakePanel(this, content, new TFrameMusicPianoRollConfig);
  FFrameConfig = static_cast<TFrameMusicPianoRollConfig*>(content);
  // The panels go with this page; the frames inside them may be freed first.
  layout->addWidget(FPanelConfig, 1);
  FPanelSend = MakePanel(this, content, new TFrameMusicPianoRollSend);
  FFrameSend = static_cast<TFrameMusicPianoRollSend*>(content);
  layout->addWidget(FPanelSend);

  FFrameConfig->OnConfigChange = [this](QObject*) { ConfigChange(); };
  FTBarManager->OnChange = [this](QObject*, int Index) {
    if (Index == 0 && FFrameSend) FFrameSend->ShowSend(FPianoRoll.get());
  };
}

TFrameMusicPianoRoll::~TFrameMusicPianoRoll() {
  if (FFrameConfig) FFrameConfig->OnConfigChange = nullptr;
  FTBarManager->OnChange = nullptr;
  // The preview shows the renderer, which goes with this page.
  if (FFormPreview) delete FFormPreview.data();
}

void TFrameMusicPianoRoll::ShowItem(const QString& PianoRollFile, TSongData* SongData) {
  FPianoRoll->SetFilename(PianoRollFile);
  FSongData = SongData;
  if (QFileInfo::exists(PianoRollFile)) {
    FPianoRoll->LoadFromFile();
  } else {
    if (SongData) FPianoRoll->LoadFromSong(*SongData);
    FPianoRoll->SaveToFile();
  }
  if (FFrameConfig) FFrameConfig->ShowConfig(FPianoRoll.get());
  ShowPreview();
  FTBarManager->Clear();
  FTBarManager->Attach(FToolBar1);
  FTBarManager->AddPanel(FPanelSend);
}

void TFrameMusicPianoRoll::RebuildFromSong(const QString& PianoRollFile, const TSongData& SongData) {
  const bool shown = !FPianoRoll->Filename().isEmpty() && PianoRollFile == FPianoRoll->Filename();
  if (shown) {
    FPianoRoll->LoadFromSong(SongData);
    FPianoRoll->SaveToFile();
    if (FFormPreview && FFormPreview->isVisible()) {
      FFormPreview->SetMaxSec(SongData.LengthSec());
      FRender->BuildLayout();
      FFormPreview->View();
    }
    return;
  }
  TMusicPianoRoll other;
  other.SetFilename(PianoRollFile);
  if (!other.LoadFromFile()) return;
  other.LoadFromSong(SongData);
  other.SaveToFile();
}

void TFrameMusicPianoRoll::ConfigChange() {
  FPianoRoll->SaveToFile();
  FRender->BuildLayout();
  if (FFormPreview) {
    FFormPreview->show();
    FFormPreview->View();
  }
}

void TFrameMusicPianoRoll::ShowPreview() {
  if (!FFormPreview) {
    FFormPreview = new TFormMusicPreview(this);
    FFormPreview->SetRender(FRender.get());
    FFormPreview->SetSongData(FSongData);
  }
  FFormPreview->SetMaxSec(FSongData ? FSongData->LengthSec() : FPianoRoll->MaxSec());
  FRender->BuildLayout();
  FFormPreview->show();
  FFormPreview->View();
}

void TFrameMusicPianoRoll::PreviewHide() {
  if (!FFormPreview || !FFormPreview->isVisible()) return;
  FFormPreview->PositionSave();
  FFormPreview->hide();
}

void TFrameMusicPianoRoll::hideEvent(QHideEvent* Event) {
  QWidget::hideEvent(Event);
  RunGuarded(QStringLiteral("PianoRoll PreviewHide"), [this] { PreviewHide(); });
}

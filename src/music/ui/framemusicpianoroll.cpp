#include "music/ui/framemusicpianoroll.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QToolBar>
#include <QVBoxLayout>

#include "controls/guardedcall.h"
#include "controls/toolbarpanelmanager.h"
#include "music/musicpianoroll.h"
#include "music/musicpianorollrender.h"
#include "music/musicproject.h"
#include "music/songdata.h"
#include "music/ui/formmusicpreview.h"
#include "music/ui/framemusicpianorollconfig.h"
#include "music/ui/framemusicpianorollsend.h"
#include "persistence/entryname.h"
#include "persistence/exception.h"
#include "persistence/usermessage.h"

namespace {

const QString kUnsavedUntilMended =
    QStringLiteral("\nこのファイルを直すか移すまで、このページの変更は保存されません。");

// A borderless panel that Frame fills.
QWidget* PanelAround(QWidget* Parent, QWidget* Frame) {
  auto* panel = new QWidget(Parent);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Frame);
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
  FFrameConfig = new TFrameMusicPianoRollConfig;
  FPanelConfig = PanelAround(this, FFrameConfig);
  layout->addWidget(FPanelConfig, 1);
  FFrameSend = new TFrameMusicPianoRollSend;
  FPanelSend = PanelAround(this, FFrameSend);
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
  QString unread;
  if (QFileInfo::exists(PianoRollFile)) {
    try {
      FPianoRoll->LoadFromFile();
      unread = FPianoRoll->UnreadReason();
    } catch (const Exception& e) {
      FPianoRoll->LoadFromStrings({});
      unread = e.Message();
    }
  } else {
    // A new project's document starts from the default settings, not from
    // those of the project shown before.
    FPianoRoll->LoadFromStrings({});
    if (SongData) FPianoRoll->LoadFromSong(*SongData);
    FPianoRoll->SaveToFile();
  }
  if (FFrameConfig) FFrameConfig->ShowConfig(FPianoRoll.get());
  ShowPreview();
  FTBarManager->Clear();
  FTBarManager->Attach(FToolBar1);
  FTBarManager->AddPanel(FPanelSend);
  // The settings shown are the defaults; the unread file keeps the user's.
  FDocumentUnread = !unread.isEmpty();
  if (FDocumentUnread && OnMessage)
    OnMessage(CannotReadFileMessage(PianoRollFile, unread) + kUnsavedUntilMended);
}

void TFrameMusicPianoRoll::ShowItem(const QString& ProjectFolder, const TMusicProjectItem* Project,
                                    TSongData* SongData) {
  if (!Project || ProjectFolder.isEmpty() || !IsPlainEntryName(Project->FolderName())) return;
  const QString folder = QDir(ProjectFolder).filePath(Project->FolderName());
  QDir().mkpath(folder);
  ShowItem(QDir(folder).filePath(kMusicPianoRollFile), SongData);
}

void TFrameMusicPianoRoll::RebuildFromSong(const QString& PianoRollFile, const TSongData& SongData) {
  const bool shown = !FPianoRoll->Filename().isEmpty() && PianoRollFile == FPianoRoll->Filename();
  if (shown) {
    FPianoRoll->LoadFromSong(SongData);
    if (!FDocumentUnread) FPianoRoll->SaveToFile();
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
  if (!FDocumentUnread) FPianoRoll->SaveToFile();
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

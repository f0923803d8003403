#include "music/ui/framemusicpianoroll.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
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
#include "music/ui/musicmessagelabel.h"
#include "music/ui/unreadpagemessage.h"
#include "persistence/entryname.h"
#include "persistence/exception.h"
#include "persistence/saveorder.h"
#include "persistence/textfile.h"
#include "persistence/usermessage.h"

namespace {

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
  FLabelStatus = NewMusicMessageLabel(this, true);
  FLabelStatus->hide();
  layout->addWidget(FLabelStatus);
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

TFrameMusicPianoRoll::TFileStamp TFrameMusicPianoRoll::StampOf(const QString& File) {
  const QFileInfo info(File);
  if (!info.isFile()) return {File, -1, QDateTime()};
  return {File, info.size(), info.lastModified()};
}

QStringList TFrameMusicPianoRoll::HeadLines() const {
  QStringList lines;
  FPianoRoll->Base().SerializeToStrings(lines);
  lines.append(QString());
  FPianoRoll->Config().SerializeToStrings(lines);
  return lines;
}

void TFrameMusicPianoRoll::SetStatus(const QString& Text) {
  FLabelStatus->setText(Text);
  FLabelStatus->setVisible(!Text.isEmpty());
}

void TFrameMusicPianoRoll::ShowItem(const QString& PianoRollFile, TSongData* SongData) {
  FSongData = SongData;
  FLeft = false;
  if (FJob.Busy() && FPianoRoll->Filename() == PianoRollFile) return;  // on its way
  // Shown and being written: the page shows it again without waiting for the write.
  if (FSaveJob.Busy() && FPianoRoll->Filename() == PianoRollFile) {
    ShowDocument();
    return;
  }
  FinishPending();
  // Nothing changed since this document was read or written: no reread.
  if (!FPianoRoll->Filename().isEmpty() && FPianoRoll->Filename() == PianoRollFile &&
      FStamp.File == PianoRollFile && FStamp == StampOf(PianoRollFile)) {
    ShowDocument();
    return;
  }
  FPianoRoll->SetFilename(PianoRollFile);
  FStamp = TFileStamp();
  const bool exists = QFileInfo::exists(PianoRollFile);
  auto doc = std::make_shared<TMusicPianoRoll>();
  doc->SetFilename(PianoRollFile);
  const TSongData* song = SongData;
  // Made from the song, the document is shown as soon as it exists; its
  // file is written afterwards.
  const auto work = [doc, exists, song] {
    if (exists) {
      doc->LoadFromFile();
    } else {
      // A new project's document starts from the default settings, not
      // from those of the project shown before.
      doc->LoadFromStrings({});
      if (song) doc->LoadFromSong(*song);
    }
  };
  const bool large = exists ? QFileInfo(PianoRollFile).size() > kLargeFileBytes
                            : song && song->Notes().Count() + song->Beats().Count() > kLargeDocument;
  const auto done = [this, doc, exists, large, PianoRollFile](std::exception_ptr Error) {
    unsetCursor();
    FPanelConfig->setEnabled(true);
    FPanelSend->setEnabled(true);
    SetStatus(QString());
    try {
      if (Error) std::rethrow_exception(Error);
    } catch (const Exception& e) {
      // The file is there but cannot be read: nothing is shown, nothing
      // can be saved over it, and the next visit tries again.
      FPianoRoll->SetFilename(QString());
      FPianoRoll->LoadFromStrings({});
      TellUnread(PianoRollFile, e.Message());
      return;
    }
    FPianoRoll->TakeContentsFrom(*doc);
    // The settings shown are the defaults; the unread file keeps the user's.
    FDocumentUnread = !doc->UnreadReason().isEmpty();
    if (FDocumentUnread) TellUnread(PianoRollFile, doc->UnreadReason());
    if (exists) {
      FStamp = StampOf(PianoRollFile);
      FStoredHead = HeadLines();
    }
    ShowDocument();
    if (exists) return;
    if (large) {
      SaveInBackground();
      return;
    }
    try {
      FPianoRoll->SaveToFile();
      FStamp = StampOf(PianoRollFile);
      FStoredHead = HeadLines();
    } catch (const Exception& e) {
      SetStatus(CannotSaveFileMessage(PianoRollFile, e.Message()));
    }
  };
  if (!large) {
    FJob.RunHere(work, done);
    return;
  }
  // The document shown before is not drawn nor edited while the worker
  // fills the next one; the page says what it waits for.
  PreviewHide();
  if (FFrameConfig) FFrameConfig->ShowConfig(nullptr);
  if (FFrameSend) FFrameSend->ShowSend(nullptr);
  FPanelConfig->setEnabled(false);
  FPanelSend->setEnabled(false);
  SetStatus(exists ? QStringLiteral("ピアノロールのファイルを読み込んでいます…")
                   : QStringLiteral("曲からピアノロールを作っています…"));
  setCursor(Qt::BusyCursor);
  FJob.Start(work, done);
}

void TFrameMusicPianoRoll::TellUnread(const QString& PianoRollFile, const QString& Reason) {
  const QString text = UnreadPageMessage(PianoRollFile, Reason);
  SetStatus(text);
  if (OnMessage) OnMessage(text);
}

void TFrameMusicPianoRoll::ShowDocument() {
  if (FFrameConfig) FFrameConfig->ShowConfig(FPianoRoll.get());
  // A document that came after the user left the page waits for the next visit.
  if (!FLeft) ShowPreview();
  FTBarManager->Clear();
  FTBarManager->Attach(FToolBar1);
  FTBarManager->AddPanel(FPanelSend);
}

void TFrameMusicPianoRoll::FinishPending() {
  FJob.Finish();
  FSaveJob.Finish();
}

void TFrameMusicPianoRoll::ShowItem(const QString& ProjectFolder, const TMusicProjectItem* Project,
                                    TSongData* SongData) {
  if (!Project || ProjectFolder.isEmpty() || !IsPlainEntryName(Project->FolderName())) return;
  const QString folder = QDir(ProjectFolder).filePath(Project->FolderName());
  QDir().mkpath(folder);
  ShowItem(QDir(folder).filePath(kMusicPianoRollFile), SongData);
}

void TFrameMusicPianoRoll::RebuildFromSong(const QString& PianoRollFile, const TSongData& SongData) {
  FinishPending();
  const bool shown = !FPianoRoll->Filename().isEmpty() && PianoRollFile == FPianoRoll->Filename();
  if (shown) {
    FPianoRoll->LoadFromSong(SongData);
    const bool large = FPianoRoll->Notes().Count() + FPianoRoll->Beats().Count() > kLargeDocument;
    if (!FDocumentUnread && large) {
      SaveInBackground();
    } else if (!FDocumentUnread) {
      FPianoRoll->SaveToFile();
      FStamp = StampOf(PianoRollFile);
      FStoredHead = HeadLines();
    }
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
  if (FSaveJob.Busy()) {
    FSaveAgain = true;
  } else if (!FJob.Busy() && !FDocumentUnread && !FPianoRoll->Filename().isEmpty()) {
    const QStringList head = HeadLines();
    // An edit that leaves the settings as the file holds them writes nothing.
    const bool stored = head == FStoredHead && FStamp.File == FPianoRoll->Filename() &&
                        FStamp == StampOf(FPianoRoll->Filename());
    if (!stored) {
      if (FPianoRoll->Notes().Count() + FPianoRoll->Beats().Count() > kLargeDocument)
        SaveInBackground();
      else {
        FPianoRoll->SaveToFile();
        FStamp = StampOf(FPianoRoll->Filename());
        FStoredHead = head;
      }
    }
  }
  FRender->BuildLayout();
  if (FFormPreview) {
    FFormPreview->show();
    FFormPreview->View();
  }
}

// The worker reads the notes and beats of the document shown, which nothing
// changes while it writes (a reread or rebuild waits for it); the settings,
// which an edit may change meanwhile, it is given as lines.
void TFrameMusicPianoRoll::SaveInBackground() {
  if (FSaveJob.Busy()) {
    FSaveAgain = true;  // after the write in progress, with the settings then
    return;
  }
  const QString file = FPianoRoll->Filename();
  QStringList base, config;
  FPianoRoll->Base().SerializeToStrings(base);
  FPianoRoll->Config().SerializeToStrings(config);
  const QStringList head = HeadLines();
  const TMusicPianoRollNoteList* notes = &FPianoRoll->Notes();
  const TMusicPianoRollNoteList* beats = &FPianoRoll->Beats();
  // Its place among the file's saves is taken with the values, as every
  // save made aside takes it: a save of the file asked later is never
  // overtaken by this one.
  const TSaveTicket ticket(file);
  SetStatus(QStringLiteral("ピアノロールのファイルを保存しています…"));
  FSaveJob.Start(
      [ticket, base, config, notes, beats] {
        SaveWholeFileInOrder(ticket, TMusicPianoRoll::FileBytes(base, *notes, *beats, config));
      },
      [this, file, head](std::exception_ptr Error) {
        SetStatus(QString());
        try {
          if (Error) std::rethrow_exception(Error);
        } catch (const Exception& e) {
          SetStatus(CannotSaveFileMessage(file, e.Message()));
          FSaveAgain = false;
          return;
        }
        if (file != FPianoRoll->Filename()) return;
        FStamp = StampOf(file);
        FStoredHead = head;
        if (FSaveAgain && HeadLines() != head) {
          FSaveAgain = false;
          SaveInBackground();
        }
        FSaveAgain = false;
      });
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
  FLeft = true;
  RunGuarded(QStringLiteral("PianoRoll PreviewHide"), [this] { PreviewHide(); });
}

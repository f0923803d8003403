#include "music/ui/formmusic.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <optional>

#include "controls/guardedcall.h"
#include "controls/rttiformbounds.h"
#include "controls/savefailureview.h"
#include "controls/toolbarpanelmanager.h"
#include "host/plenvikdebug.h"
#include "music/musicpianoroll.h"
#include "music/musicproject.h"
#include "music/songdata.h"
#include "music/songmusicfile.h"
#include "music/songtextbytes.h"
#include "music/ui/unreadpagemessage.h"
#include "persistence/appfolder.h"
#include "persistence/exception.h"
#include "persistence/saveorder.h"
#include "persistence/textfile.h"
#include "persistence/usermessage.h"

bool GFormMusicShown = false;

namespace {

enum TMusicPage { kPageProject, kPageLipSync, kPageAliasSync, kPageLyricTelop, kPagePianoRoll };

const QString kWindowCaption = QStringLiteral("音楽ツール");

// Songs whose file to read is larger than this are read on the worker: a
// song text file of some 2,000 notes, a song file of some 2,000 (its song
// text file is written too).
constexpr qint64 kLargeSongTextBytes = 256 * 1024;
constexpr qint64 kLargeSongFileBytes = 16 * 1024;
// Every song file the readers read: ".smf" is a Standard MIDI File, and a
// ".vsq" goes to the VSQX reader as a ".vsqx" does.
const QString kDialogFilter = QStringLiteral(
    "音楽ファイル (*.mid *.midi *.smf *.vsqx *.vsq *.ust);;MIDIファイル (*.mid *.midi *.smf);;VSQXファイル "
    "(*.vsqx *.vsq);;USTファイル (*.ust)");

// A song text file starts with its "[Info]" section (after a byte-order
// mark); any other file under that name is the user's own and is never
// overwritten.
bool IsSongTextFile(const QString& FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QByteArray head = file.read(64);
  if (head.startsWith("\xEF\xBB\xBF")) head.remove(0, 3);
  return head.trimmed().startsWith("[Info]");
}

// A project made from a song file is named after it.
void TakeSongFile(TMusicProjectItem& Project, const QString& FileName) {
  Project.SetMusicFileName(FileName);
  Project.SetProjectName(QFileInfo(FileName).completeBaseName());
}

}  // namespace

bool IsMusicSongFile(const QString& FileName) {
  const QString suffix = QFileInfo(FileName).suffix().toLower();
  for (const char* known : {"mid", "midi", "smf", "ust", "vsq", "vsqx"})
    if (suffix == QLatin1String(known)) return true;
  return false;
}

QString MusicSongFileFilter() { return kDialogFilter; }

TFormMusic::TFormMusic(QWidget* AOwner)
    : QWidget(AOwner, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      FBound(std::make_unique<TRTTIFormBounds>()),
      FSongData(std::make_unique<TSongData>()),
      FTBarManager(std::make_unique<TToolBarPanelManager>()) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("FormMusic"));
  setWindowTitle(kWindowCaption);
  QFont font(QStringLiteral("Segoe UI"));
  font.setPixelSize(12);
  setFont(font);
  resize(kClientWidth, kClientHeight);

  SetAppFolderRoot(QStringLiteral("Plenvik"));
  const QString folder = GetAppSubFolder(kMusicFolderName);
  FBound->SetFilename(folder + QStringLiteral("MusicWindow.ini"));
  FProjects = std::make_unique<TMusicProjectList>(folder);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FToolBar1 = new QToolBar(this);
  FTbProject = FToolBar1->addAction(QStringLiteral("ファイル"));
  FTbLipSync = FToolBar1->addAction(QStringLiteral("口パク"));
  FTbAliasSync = FToolBar1->addAction(QStringLiteral("同期"));
  FTbLyricTelop = FToolBar1->addAction(QStringLiteral("歌詞"));
  FTbPianoRoll = FToolBar1->addAction(QStringLiteral("ピアノ"));
  layout->addWidget(FToolBar1);
  // Says what the window waits for while a song is read.
  FLabelStatus = new QLabel(this);
  FLabelStatus->setObjectName(QStringLiteral("LabelStatus"));
  FLabelStatus->setContentsMargins(6, 4, 6, 4);
  FLabelStatus->hide();
  layout->addWidget(FLabelStatus);
  // The tool's folder and the song text files beside the songs.
  FSaveFailures = new TSaveFailureView(
      [this, tool = FilesInFolders({folder}, {folder + QStringLiteral("Cache")})](const QString& FileName) {
        if (tool(FileName)) return true;
        for (const TMusicProjectItem* project : *FProjects)
          if (IsFileOf(*project, FileName)) return true;
        return false;
      },
      this);
  layout->addWidget(FSaveFailures);
  for (QWidget*& panel : FPanels) {
    panel = new QWidget(this);
    auto* fill = new QVBoxLayout(panel);
    fill->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel, 1);
    panel->hide();
  }
  FFrameProject = new TFrameMusicProject(FPanels[kPageProject]);
  FFrameLipSync = new TFrameMusicLipSync(FPanels[kPageLipSync]);
  FFrameAliasSync = new TFrameMusicAliasSync(FPanels[kPageAliasSync]);
  FFrameLyricTelop = new TFrameMusicLyricTelop(FPanels[kPageLyricTelop]);
  FFramePianoRoll = new TFrameMusicPianoRoll(FPanels[kPagePianoRoll]);
  const QWidget* frames[] = {FFrameProject, FFrameLipSync, FFrameAliasSync, FFrameLyricTelop,
                             FFramePianoRoll};
  for (int i = 0; i < 5; ++i) FPanels[i]->layout()->addWidget(const_cast<QWidget*>(frames[i]));
  SetPageButtonsVisible(false);

  FFrameProject->SetProjects(FProjects.get());
  FFrameProject->OnFileOpenClick = [this](QObject*) { OpenFileClick(); };
  FFrameProject->OnFileCopyOpenClick = [this](QObject*) { ReplaceMusicClick(); };
  FFrameProject->OnProjectOpen = [this](QObject*, int Index) { StartOpenProject(Index); };
  FFrameProject->OnProjectDeleteIni = [this](QObject*, int Index) { ReloadProjectSong(Index); };
  FFrameProject->OnProjectClose = [this](QObject*) {
    FProject = nullptr;
    SetPageButtonsVisible(false);
  };
  FFrameLyricTelop->OnMessage = [this](const QString& Text) { Message(Text); };
  FFramePianoRoll->OnMessage = [this](const QString& Text) { Message(Text); };
  FTBarManager->OnChange = [this](QObject*, int Index) { PageChange(Index); };
  FDrop.OnDropReceived = [this](QObject*, QWidget*, const QStringList& FileNames) { DropFiles(FileNames); };
  FDrop.Attach(this);
}

TFormMusic::~TFormMusic() {
  FTBarManager->OnChange = nullptr;
  if (FFrameLyricTelop) FFrameLyricTelop->OnMessage = nullptr;
  if (FFramePianoRoll) FFramePianoRoll->OnMessage = nullptr;
  if (FFrameProject) {
    FFrameProject->OnFileOpenClick = nullptr;
    FFrameProject->OnFileCopyOpenClick = nullptr;
    FFrameProject->OnProjectOpen = nullptr;
    FFrameProject->OnProjectDeleteIni = nullptr;
    FFrameProject->OnProjectClose = nullptr;
  }
  FDrop.Detach(this);
  // The pages read the song and the projects, which go with this window's
  // members before its children would.
  delete FFramePianoRoll.data();
  delete FFrameLyricTelop.data();
  delete FFrameAliasSync.data();
  delete FFrameLipSync.data();
  delete FFrameProject.data();
}

void TFormMusic::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  if (Event->spontaneous()) return;
  RunGuarded(QStringLiteral("FormMusic FormShow"), [this] {
    // Without a bounds file the window opens centred at its own size, not
    // wherever the window manager would put it.
    if (!FBound->LoadFromFile()) FBound->InitializeFromForm(this);
    FBound->SelfToForm(this);
    GFormMusicShown = true;
    FTBarManager->Clear();
    FTBarManager->Attach(FToolBar1);
    for (QWidget* panel : FPanels) FTBarManager->AddPanel(panel);
    if (FFrameProject) FFrameProject->ShowList();
  });
}

void TFormMusic::closeEvent(QCloseEvent* Event) {
  bool kept = false;
  RunGuarded(QStringLiteral("FormMusic FormClose"), [this, &kept] {
    if (FFrameLyricTelop && FPageIndex == kPageLyricTelop) FFrameLyricTelop->UpdateDocument();
    // Writes still on their way end first, so that their failures are asked
    // about too.
    FTextJob.Finish();
    if (FFramePianoRoll) FFramePianoRoll->FinishPending();
    kept = !FSaveFailures->ConfirmDiscard(QStringLiteral("保存せずに閉じる"));
    if (kept) return;
    GFormMusicShown = false;
    if (FFrameLyricTelop) FFrameLyricTelop->PreviewHide();
    FBound->FormToSelf(this);
    FBound->SaveToFile();
  });
  if (kept) {
    Event->ignore();
    return;
  }
  QWidget::closeEvent(Event);
}

void TFormMusic::Message(const QString& Text) {
  if (OnMessage)
    OnMessage(Text);
  else
    QMessageBox::critical(this, kWindowCaption, Text);
}

void TFormMusic::SetPageButtonsVisible(bool Value) {
  for (QAction* button : {FTbLipSync, FTbAliasSync, FTbLyricTelop, FTbPianoRoll}) button->setVisible(Value);
}

bool TFormMusic::IsFileOf(const TMusicProjectItem& Project, const QString& FileName) const {
  const QString folder = FProjects->ProjectFolderOf(Project);
  const QString text = Project.GetMusicIniFile();
  return (!folder.isEmpty() && FilesInFolder(folder)(FileName)) ||
         (!text.isEmpty() && QDir::cleanPath(text) == QDir::cleanPath(FileName));
}

QString TFormMusic::PianoRollFileOf(const TMusicProjectItem& Project) const {
  const QString folder = FProjects->ProjectFolderOf(Project);
  return folder.isEmpty() ? QString() : folder + kMusicPianoRollFile;
}

void TFormMusic::PageChange(int Index) {
  // The captions typed or timed on the page being left are kept first.
  if (FFrameLyricTelop) {
    FFrameLyricTelop->PreviewHide();
    if (FPageIndex == kPageLyricTelop && Index != kPageLyricTelop)
      RunGuarded(QStringLiteral("FormMusic LyricTelop"), [this] { FFrameLyricTelop->UpdateDocument(); });
  }
  FPageIndex = Index;
  const QString folder = FProjects->ProjectFolder();
  switch (Index) {
    case kPageProject:
      SetPageButtonsVisible(false);
      break;
    case kPageLipSync:
      if (FFrameLipSync) FFrameLipSync->ShowList(folder, FProject, FSongData.get());
      break;
    case kPageAliasSync:
      if (FFrameAliasSync) FFrameAliasSync->ShowItem(folder, FProject, FSongData.get());
      break;
    case kPageLyricTelop:
      if (FFrameLyricTelop) FFrameLyricTelop->ShowItem(folder, FProject, FSongData.get());
      break;
    case kPagePianoRoll:
      if (FFramePianoRoll) FFramePianoRoll->ShowItem(folder, FProject, FSongData.get());
      break;
    default:
      break;
  }
}

// What the worker found when it read a project's song.
struct TSongRead {
  std::unique_ptr<TSongData> Song = std::make_unique<TSongData>();
  bool Readable = false;
  QStringList Messages;
  // The song text file to write once the song is handed over, and its
  // values, copied on the worker: the song itself is the window's by then.
  QString TextFile;
  std::optional<TSongTextSnapshot> Text;
};

namespace {

QString UnreadableSongMessage(const QString& MusicFile) {
  return QStringLiteral("「%1」は読み込める曲のファイルではありません（MIDI、UST、VSQX）。")
      .arg(QFileInfo(MusicFile).fileName());
}

// Reads a song from its music file for the project's song text file
// TextFile, which is to be written after (never over a file that is not
// one). Runs on the worker; touches nothing but its own song and the files.
void ReadMusicFile(const QString& MusicFile, const QString& TextFile, TSongRead& Result) {
  if (!IsMusicSongFile(MusicFile) || !LoadFromMusicFile(MusicFile, *Result.Song)) {
    Result.Messages.append(UnreadableSongMessage(MusicFile));
    return;
  }
  Result.Readable = true;
  if (QFileInfo::exists(TextFile) && !IsSongTextFile(TextFile)) {
    Result.Messages.append(QStringLiteral("「%1」は曲のテキストファイルではないため、上書きしませんでした。")
                               .arg(QFileInfo(TextFile).fileName()));
    return;
  }
  Result.TextFile = TextFile;
  Result.Text = Result.Song->TextSnapshot();
}

// A song read whole that holds no note opens all the same, empty: the user
// learns that the file itself holds none, not only that a page finds nothing.
void TellSongWithoutNotes(const QString& MusicFile, TSongRead& Result) {
  if (Result.Readable && !Result.Song->HasNoteOns())
    Result.Messages.append(SongWithoutNotesMessage(QFileInfo(MusicFile).fileName()));
}

// Reads a project's song as the project is opened: its song text file when
// there is one, otherwise its music file.
void ReadProjectSong(const QString& MusicFile, const QString& TextFile, TSongRead& Result) {
  QString reading = MusicFile;  // the file a failure names
  try {
    if (!TextFile.isEmpty() && QFileInfo(TextFile).isFile() && IsSongTextFile(TextFile)) {
      reading = TextFile;
      Result.Song->LoadFromFile(TextFile);
      Result.Readable = true;
    } else {
      ReadMusicFile(MusicFile, TextFile, Result);
    }
  } catch (const Exception& e) {
    Result.Messages.append(CannotReadFileMessage(reading, e.Message()));
    Result.Readable = false;
  }
  TellSongWithoutNotes(MusicFile, Result);
}

// Reads a project's song again for a refresh: its music file, else (the
// music file gone) its song text file. The piano-roll file PianoRollFile,
// when given, is made again from the song read, here on the worker.
void RereadProjectSong(const QString& MusicFile, const QString& TextFile, const QString& PianoRollFile,
                       TSongRead& Result) {
  QString reading = MusicFile;
  bool writing = false;
  try {
    if (!QFileInfo(MusicFile).isFile()) {
      reading = TextFile;
      if (IsSongTextFile(TextFile)) {
        Result.Song->LoadFromFile(TextFile);
        Result.Readable = true;
        TellSongWithoutNotes(MusicFile, Result);
      }
      return;
    }
    ReadMusicFile(MusicFile, TextFile, Result);
    TellSongWithoutNotes(MusicFile, Result);
    if (!Result.Text || PianoRollFile.isEmpty()) return;
    reading = PianoRollFile;
    TMusicPianoRoll other;
    other.SetFilename(PianoRollFile);
    if (!other.LoadFromFile()) return;
    other.LoadFromSong(*Result.Song);
    writing = true;
    other.SaveToFile();
  } catch (const Exception& e) {
    Result.Messages.append(writing ? CannotSaveFileMessage(reading, e.Message())
                                   : CannotReadFileMessage(reading, e.Message()));
    // A song read whole is taken even when its piano-roll file failed.
    Result.Readable = Result.Readable && reading == PianoRollFile;
  }
}

}  // namespace

bool TFormMusic::IsBusy() const {
  return FSongJob.Busy() || FTextJob.Busy() || (FFramePianoRoll && FFramePianoRoll->IsBusy());
}

bool TFormMusic::IsWritingSongText() const { return FTextJob.Busy(); }

void TFormMusic::ShowSongWork(const QString& Text) {
  FLabelStatus->setText(Text);
  FLabelStatus->show();
  setCursor(Qt::BusyCursor);
}

void TFormMusic::EndSongWork() {
  FLabelStatus->hide();
  FLabelStatus->clear();
  unsetCursor();
}

void TFormMusic::WriteSongText(const QString& TextFile, std::shared_ptr<const TSongTextSnapshot> Text,
                               bool Aside) {
  auto failure = std::make_shared<QString>();
  // Its place among the file's saves is taken with the values: a save of the
  // file asked later is never overtaken by this one.
  const TSaveTicket ticket(TextFile);
  const auto work = [TextFile, Text, failure, ticket] {
    try {
      SaveWholeFileInOrder(ticket, Text->Bytes());
    } catch (const Exception& e) {
      *failure = CannotSaveFileMessage(TextFile, e.Message());
    }
  };
  // A song read from its music file is readable without its text file: a
  // failure to write it is told, and nothing else changes.
  const auto done = [this, failure](std::exception_ptr) {
    if (!failure->isEmpty()) Message(*failure);
  };
  if (Aside)
    FTextJob.Start(work, done);
  else
    FTextJob.RunHere(work, done);
}

bool TFormMusic::StartOpenProject(int Index) {
  if (Index < 0 || Index >= FProjects->Count()) return false;
  FSongJob.Finish();
  if (Index >= FProjects->Count()) return false;
  TMusicProjectItem* project = FProjects->GetProjects(Index);
  // The pages take the new project's files in place of the open one's:
  // what of the open one could not be written is asked about first. A song
  // text file on its way may still succeed, so it is waited for, but only
  // then: the question is rare, the wait is not.
  if (FProject && FProject != project) {
    const TSaveFailureOwner open = [this, open = FProject](const QString& FileName) {
      return IsFileOf(*open, FileName);
    };
    if (!TSaveFailures::Instance().Entries(open).isEmpty()) FTextJob.Finish();
    if (!FSaveFailures->ConfirmDiscard(QStringLiteral("保存せずに切り替える"), true, open)) return false;
  }
  // The captions typed for the open project are synced to its own song
  // before another song takes its place; leaving their page below must not
  // sync them again, to the new song.
  const bool onCaptions = FPageIndex == kPageLyricTelop && FFrameLyricTelop;
  if (onCaptions) {
    FFrameLyricTelop->UpdateDocument();
    FPageIndex = -1;
  }
  FOpened = false;
  auto read = std::make_shared<TSongRead>();
  const QString musicFile = project->MusicFileName();
  const QString textFile = project->GetMusicIniFile();
  // A small song is read at once; a large one (its song text file to be
  // read, or written after its music file) would hold the window.
  const QFileInfo text(textFile);
  const bool large =
      text.isFile() ? text.size() > kLargeSongTextBytes : QFileInfo(musicFile).size() > kLargeSongFileBytes;
  // A song text file still being written is read whole once it is there.
  if (large) FTextJob.Finish();
  const auto work = [read, musicFile, textFile] { ReadProjectSong(musicFile, textFile, *read); };
  const auto done = [this, read, project, onCaptions, large](std::exception_ptr) {
    FinishOpenProject(project, onCaptions, *read, large);
  };
  if (!large) {
    FSongJob.RunHere(work, done);
    return true;
  }
  ShowSongWork(QStringLiteral("「%1」の曲を読み込んでいます…").arg(QFileInfo(musicFile).fileName()));
  FSongJob.Start(work, done);
  return true;
}

void TFormMusic::FinishOpenProject(TMusicProjectItem* Project, bool OnCaptions, TSongRead& Read, bool Large) {
  EndSongWork();
  for (const QString& text : Read.Messages) Message(text);
  // The song text file goes to disk aside while the window is in use; a
  // song read whole is written even when its project left the list.
  if (Read.Text)
    WriteSongText(Read.TextFile, std::make_shared<const TSongTextSnapshot>(std::move(*Read.Text)), Large);
  // The project may have been deleted from the list while its song was read.
  bool listed = false;
  for (TMusicProjectItem* project : *FProjects) listed = listed || project == Project;
  if (!Read.Readable || !listed) {
    if (OnCaptions) FPageIndex = kPageLyricTelop;
    return;
  }
  // A page's worker may be reading the song that is about to change.
  if (FFramePianoRoll) FFramePianoRoll->FinishPending();
  // Rebuilt on the worker: taken as it is.
  FSongData->TakeRebuiltContentsFrom(*Read.Song);
  FProject = Project;
  FOpened = true;
  if (FFrameProject) FFrameProject->SetOpenProject(Project);
  SetPageButtonsVisible(true);
  FTBarManager->Activate(kPageLipSync);
}

bool TFormMusic::OpenProject(int Index) {
  if (!StartOpenProject(Index)) return false;
  FSongJob.Finish();
  FTextJob.Finish();
  return FOpened;
}

void TFormMusic::ReloadProjectSong(int Index) {
  if (Index < 0 || Index >= FProjects->Count()) return;
  // The song changes below: what reads it now ends first, and a song text
  // file being written is there whole before it is read or written again.
  FSongJob.Finish();
  FTextJob.Finish();
  if (FFramePianoRoll) FFramePianoRoll->FinishPending();
  if (Index >= FProjects->Count()) return;
  TMusicProjectItem* project = FProjects->GetProjects(Index);
  const QString musicFile = project->MusicFileName();
  const QString textFile = project->GetMusicIniFile();
  // The piano-roll file the page shows is made again by the page, after
  // the hand-over; any other the worker makes again from the song it read.
  const QString pianoRollFile = PianoRollFileOf(*project);
  const bool shown =
      FFramePianoRoll && !pianoRollFile.isEmpty() && pianoRollFile == FFramePianoRoll->PianoRoll().Filename();
  auto read = std::make_shared<TSongRead>();
  const auto work = [read, musicFile, textFile, pianoRollFile, shown] {
    RereadProjectSong(musicFile, textFile, shown ? QString() : pianoRollFile, *read);
  };
  const QFileInfo music(musicFile);
  const bool large =
      music.isFile() ? music.size() > kLargeSongFileBytes : QFileInfo(textFile).size() > kLargeSongTextBytes;
  const auto done = [this, read, project, pianoRollFile, shown, large](std::exception_ptr) {
    EndSongWork();
    for (const QString& text : read->Messages) Message(text);
    const bool reparsed = bool(read->Text);
    if (read->Text)
      WriteSongText(read->TextFile, std::make_shared<const TSongTextSnapshot>(std::move(*read->Text)), large);
    bool listed = false;
    for (TMusicProjectItem* item : *FProjects) listed = listed || item == project;
    if (!read->Readable || !listed) return;
    if (FFramePianoRoll) FFramePianoRoll->FinishPending();
    FSongData->TakeRebuiltContentsFrom(*read->Song);
    // The page may have come to show that file while the song was read.
    if (!reparsed || !FFramePianoRoll) return;
    if (!shown && pianoRollFile != FFramePianoRoll->PianoRoll().Filename()) return;
    try {
      FFramePianoRoll->RebuildFromSong(pianoRollFile, *FSongData);
    } catch (const Exception& e) {
      Message(CannotSaveFileMessage(pianoRollFile, e.Message()));
    }
  };
  if (!large) {
    FSongJob.RunHere(work, done);
    return;
  }
  ShowSongWork(QStringLiteral("「%1」の曲を読み込み直しています…").arg(QFileInfo(musicFile).fileName()));
  FSongJob.Start(work, done);
}

TMusicProjectItem* TFormMusic::AddProjectFromFile(const QString& FileName) {
  TMusicProjectItem* project = FProjects->ProjectInsert(0);
  TakeSongFile(*project, FileName);
  return project;
}

void TFormMusic::ShowAndSaveList() {
  if (FFrameProject) FFrameProject->ShowList();
  // A list that cannot be written stays in view under the tool bar until a
  // later save of it succeeds; the projects stay listed meanwhile.
  try {
    FProjects->SaveToFile();
  } catch (const Exception& e) {
    DebugLog(e.Message());
  }
}

QString TFormMusic::ChooseSongFile() {
  const QString file =
      OnOpenDialog ? OnOpenDialog()
                   : QFileDialog::getOpenFileName(this, kWindowCaption, QString(), MusicSongFileFilter());
  if (file.isEmpty() || IsMusicSongFile(file)) return file;
  Message(QStringLiteral("「%1」は曲のファイルではありません（MIDI、UST、VSQX）。")
              .arg(QFileInfo(file).fileName()));
  return QString();
}

void TFormMusic::OpenFileClick() {
  const QString file = ChooseSongFile();
  if (file.isEmpty()) return;
  AddProjectFromFile(file);
  ShowAndSaveList();
}

void TFormMusic::ReplaceMusicClick() {
  const int index = FFrameProject ? FFrameProject->ItemIndex() : -1;
  if (index < 0 || index >= FProjects->Count()) return;
  const QString file = ChooseSongFile();
  if (file.isEmpty()) return;
  TakeSongFile(*FProjects->GetProjects(index), file);
  ShowAndSaveList();
  if (FFrameProject) FFrameProject->SetItemIndex(index);
  StartOpenProject(index);
}

void TFormMusic::DropFiles(const QStringList& FileNames) {
  QStringList refused;
  bool added = false;
  for (const QString& name : FileNames) {
    if (QFileInfo(name).fileName() == QLatin1String("Temp.object")) continue;
    if (!IsMusicSongFile(name)) {
      refused.append(QFileInfo(name).fileName());
      continue;
    }
    AddProjectFromFile(name);
    added = true;
  }
  if (added) ShowAndSaveList();
  if (!refused.isEmpty())
    Message(QStringLiteral("曲のファイル（MIDI、UST、VSQX）ではないため追加しませんでした：%1")
                .arg(refused.join(u'、')));
}

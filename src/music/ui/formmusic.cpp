#include "music/ui/formmusic.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QToolBar>
#include <QVBoxLayout>

#include "controls/guardedcall.h"
#include "controls/rttiformbounds.h"
#include "controls/toolbarpanelmanager.h"
#include "music/musicproject.h"
#include "music/songdata.h"
#include "music/songmusicfile.h"
#include "persistence/appfolder.h"
#include "persistence/exception.h"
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
const QString kDialogFilter = QStringLiteral(
    "音楽ファイル (*.mid *.midi *.smf *.vsqx *.ust);;MIDIファイル (*.mid *.midi *.smf);;VSQXファイル "
    "(*.vsqx);;USTファイル (*.ust)");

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
  RunGuarded(QStringLiteral("FormMusic FormClose"), [this] {
    GFormMusicShown = false;
    if (FFrameLyricTelop) {
      FFrameLyricTelop->PreviewHide();
      if (FPageIndex == kPageLyricTelop) FFrameLyricTelop->UpdateDocument();
    }
    FBound->FormToSelf(this);
    FBound->SaveToFile();
  });
  QWidget::closeEvent(Event);
}

void TFormMusic::Message(const QString& Text) {
  if (OnMessage)
    OnMessage(Text);
  else
    QMessageBox::warning(this, kWindowCaption, Text);
}

void TFormMusic::SetPageButtonsVisible(bool Value) {
  for (QAction* button : {FTbLipSync, FTbAliasSync, FTbLyricTelop, FTbPianoRoll}) button->setVisible(Value);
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

namespace {

// What the worker found when it read a project's song.
struct TSongRead {
  std::unique_ptr<TSongData> Song = std::make_unique<TSongData>();
  bool Readable = false;
  QStringList Messages;
};

// Reads a project's song as the project is opened: its song text file when
// there is one, otherwise its music file, after which the song text file is
// written beside it (never over a file that is not one). Runs on the worker;
// touches nothing but its own song and the files.
void ReadProjectSong(const QString& MusicFile, const QString& TextFile, TSongRead& Result) {
  // The file a failure names: the one being read, or written.
  QString reading = MusicFile;
  bool writing = false;
  try {
    if (!TextFile.isEmpty() && QFileInfo(TextFile).isFile() && IsSongTextFile(TextFile)) {
      reading = TextFile;
      Result.Song->LoadFromFile(TextFile);
      Result.Readable = true;
      return;
    }
    if (!IsMusicSongFile(MusicFile) || !LoadFromMusicFile(MusicFile, *Result.Song)) {
      Result.Messages.append(
          QStringLiteral("「%1」は読み込める曲のファイルではありません（MIDI、UST、VSQX）。")
              .arg(QFileInfo(MusicFile).fileName()));
      return;
    }
    Result.Readable = true;
    if (QFileInfo::exists(TextFile) && !IsSongTextFile(TextFile)) {
      Result.Messages.append(
          QStringLiteral("「%1」は曲のテキストファイルではないため、上書きしませんでした。")
              .arg(QFileInfo(TextFile).fileName()));
      return;
    }
    reading = TextFile;
    writing = true;
    Result.Song->SaveToFile(TextFile);
  } catch (const Exception& e) {
    // A song read whole stays readable when only its text file could not be
    // written; the user is told which file and why.
    Result.Messages.append(writing ? CannotSaveFileMessage(reading, e.Message())
                                   : CannotReadFileMessage(reading, e.Message()));
    Result.Readable = writing;
  }
}

}  // namespace

bool TFormMusic::IsBusy() const { return FSongJob.Busy() || (FFramePianoRoll && FFramePianoRoll->IsBusy()); }

bool TFormMusic::StartOpenProject(int Index) {
  if (Index < 0 || Index >= FProjects->Count()) return false;
  FSongJob.Finish();
  if (Index >= FProjects->Count()) return false;
  TMusicProjectItem* project = FProjects->GetProjects(Index);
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
  const auto work = [read, musicFile, textFile] { ReadProjectSong(musicFile, textFile, *read); };
  const auto done = [this, read, project, onCaptions](std::exception_ptr) {
    FinishOpenProject(project, onCaptions, read->Song.get(), read->Readable, read->Messages);
  };
  // A small song is read at once; a large one (its song text file to be
  // read, or written after its music file) would hold the window.
  const QFileInfo text(textFile);
  const bool large =
      text.isFile() ? text.size() > kLargeSongTextBytes : QFileInfo(musicFile).size() > kLargeSongFileBytes;
  if (!large) {
    FSongJob.RunHere(work, done);
    return true;
  }
  FLabelStatus->setText(QStringLiteral("「%1」の曲を読み込んでいます…").arg(QFileInfo(musicFile).fileName()));
  FLabelStatus->show();
  setCursor(Qt::BusyCursor);
  FSongJob.Start(work, done);
  return true;
}

void TFormMusic::FinishOpenProject(TMusicProjectItem* Project, bool OnCaptions, TSongData* Read,
                                   bool Readable, const QStringList& Messages) {
  FLabelStatus->hide();
  FLabelStatus->clear();
  unsetCursor();
  for (const QString& text : Messages) Message(text);
  // The project may have been deleted from the list while its song was read.
  bool listed = false;
  for (TMusicProjectItem* project : *FProjects) listed = listed || project == Project;
  if (!Readable || !listed) {
    if (OnCaptions) FPageIndex = kPageLyricTelop;
    return;
  }
  // A page's worker may be reading the song that is about to change.
  if (FFramePianoRoll) FFramePianoRoll->FinishPending();
  FSongData->TakeContentsFrom(*Read);
  FProject = Project;
  FOpened = true;
  if (FFrameProject) FFrameProject->SetOpenProject(Project);
  SetPageButtonsVisible(true);
  FTBarManager->Activate(kPageLipSync);
}

bool TFormMusic::OpenProject(int Index) {
  if (!StartOpenProject(Index)) return false;
  FSongJob.Finish();
  return FOpened;
}

void TFormMusic::ReloadProjectSong(int Index) {
  if (Index < 0 || Index >= FProjects->Count()) return;
  // The song changes below: what reads it now ends first.
  FSongJob.Finish();
  if (FFramePianoRoll) FFramePianoRoll->FinishPending();
  if (Index >= FProjects->Count()) return;
  TMusicProjectItem& project = *FProjects->GetProjects(Index);
  const QString musicFile = project.MusicFileName();
  const QString textFile = project.GetMusicIniFile();
  QString reading = musicFile;
  try {
    if (!QFileInfo(musicFile).isFile()) {
      reading = textFile;
      if (IsSongTextFile(textFile)) FSongData->LoadFromFile(textFile);
      return;
    }
    TSongData read;
    if (!IsMusicSongFile(musicFile) || !LoadFromMusicFile(musicFile, read)) {
      Message(QStringLiteral("「%1」は読み込める曲のファイルではありません（MIDI、UST、VSQX）。")
                  .arg(QFileInfo(musicFile).fileName()));
      return;
    }
    FSongData->TakeContentsFrom(read);
    if (QFileInfo::exists(textFile) && !IsSongTextFile(textFile)) {
      Message(QStringLiteral("「%1」は曲のテキストファイルではないため、上書きしませんでした。")
                  .arg(QFileInfo(textFile).fileName()));
      return;
    }
    FSongData->SaveToFile(textFile);
    if (FFramePianoRoll) FFramePianoRoll->RebuildFromSong(PianoRollFileOf(project), *FSongData);
  } catch (const Exception& e) {
    Message(CannotReadFileMessage(reading, e.Message()));
  }
}

TMusicProjectItem* TFormMusic::AddProjectFromFile(const QString& FileName) {
  TMusicProjectItem* project = FProjects->ProjectInsert(0);
  TakeSongFile(*project, FileName);
  return project;
}

void TFormMusic::ShowAndSaveList() {
  if (FFrameProject) FFrameProject->ShowList();
  FProjects->SaveToFile();
}

QString TFormMusic::ChooseSongFile() {
  const QString file = OnOpenDialog
                           ? OnOpenDialog()
                           : QFileDialog::getOpenFileName(this, kWindowCaption, QString(), kDialogFilter);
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

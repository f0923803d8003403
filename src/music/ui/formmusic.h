#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "controls/backgroundjob.h"
#include "controls/dropfile.h"
#include "music/ui/framemusicaliassync.h"
#include "music/ui/framemusiclipsync.h"
#include "music/ui/framemusiclyrictelop.h"
#include "music/ui/framemusicpianoroll.h"
#include "music/ui/framemusicproject.h"

class QAction;
class QLabel;
class QToolBar;
class TMusicProjectItem;
class TMusicProjectList;
class TRTTIFormBounds;
class TSaveFailureView;
class TSongData;
struct TSongTextSnapshot;
struct TSongRead;
class TToolBarPanelManager;

// The window is shown (the tool bar asks before opening another).
extern bool GFormMusicShown;

// The song files the window takes, by dialog or drop.
bool IsMusicSongFile(const QString& FileName);
// The open dialog's file types.
QString MusicSongFileFilter();

// The music tool's window "音楽ツール": the project list, and for the open
// project its lip sync, beat-synced copies, lyric captions and piano roll.
// It owns the project list and the one song model every page reads, and
// turns chosen or dropped song files into projects. A song file that cannot
// be read leaves the open project and its song as they were and tells the
// user why; the song text file beside a song file is written only after a
// reader read the song, and never over a file that is not one. A large song
// is read, and its song text file written, on a worker while the window
// says so, and its song text file written afterwards while the window is
// in use. Frees itself when closed. User-interface thread only.
class TFormMusic : public QWidget {
  Q_OBJECT
 public:
  explicit TFormMusic(QWidget* AOwner = nullptr);
  ~TFormMusic() override;

  // Inserts a project for FileName at the top of the list (not saved).
  TMusicProjectItem* AddProjectFromFile(const QString& FileName);
  // Opens project Index (-1: nothing) as a double-click in the list does:
  // its song is read on a worker while the window says so (IsBusy), then
  // the lip-sync page shows; a song text file to write is written after
  // that, aside (IsWritingSongText). A song that cannot be had keeps the
  // open project and tells the user why. False at once for no project.
  bool StartOpenProject(int Index);
  // The same, done before it returns: false, with the open project kept,
  // when the song cannot be had. Holds the user-interface thread while the
  // song is read and its song text file written: for callers that need
  // the project open at once.
  bool OpenProject(int Index);
  // A song is being read, its song text file written, or a page's data
  // read, made or written.
  bool IsBusy() const;
  // The song text file of a song just read from its music file is being
  // written aside; the window is in use meanwhile.
  bool IsWritingSongText() const;
  // Reads the song of project Index from its music file again and rewrites
  // its song text file (the song text file when the music file is gone),
  // and makes its piano-roll file again; a large song on the worker while
  // the window says so, as opening does.
  void ReloadProjectSong(int Index);
  // The open-file step: a chosen song file becomes a project.
  void OpenFileClick();
  // The replace step: the selected project takes a chosen song file and opens.
  void ReplaceMusicClick();
  // Files dropped on the window.
  void DropFiles(const QStringList& FileNames);

  TMusicProjectList& Projects() const { return *FProjects; }
  TMusicProjectItem* Project() const { return FProject; }
  TSongData& SongData() const { return *FSongData; }
  TToolBarPanelManager& TBarManager() const { return *FTBarManager; }
  QToolBar* ToolBar1() const { return FToolBar1; }
  QAction* TbProject() const { return FTbProject; }
  QAction* TbLipSync() const { return FTbLipSync; }
  QAction* TbAliasSync() const { return FTbAliasSync; }
  QAction* TbLyricTelop() const { return FTbLyricTelop; }
  QAction* TbPianoRoll() const { return FTbPianoRoll; }
  TFrameMusicProject* FrameProject() const { return FFrameProject; }
  TFrameMusicLipSync* FrameLipSync() const { return FFrameLipSync; }
  TFrameMusicAliasSync* FrameAliasSync() const { return FFrameAliasSync; }
  TFrameMusicLyricTelop* FrameLyricTelop() const { return FFrameLyricTelop; }
  TFrameMusicPianoRoll* FramePianoRoll() const { return FFramePianoRoll; }
  TDropFile& Drop() { return FDrop; }

  // Asks for a song file; "" when cancelled. Tests replace it.
  std::function<QString()> OnOpenDialog;
  // Tells the user something went wrong. Tests replace it.
  std::function<void(const QString& Text)> OnMessage;
  // The failed saves of the tool's files, in view under the tool bar.
  TSaveFailureView* SaveFailures() const { return FSaveFailures; }

  static constexpr int kClientWidth = 421;
  static constexpr int kClientHeight = 553;

 protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  void FinishOpenProject(TMusicProjectItem* Project, bool OnCaptions, TSongRead& Read, bool Large);
  // Writes a song text file from its values, aside (a worker) or at once.
  void WriteSongText(const QString& TextFile, std::shared_ptr<const TSongTextSnapshot> Text, bool Aside);
  void ShowSongWork(const QString& Text);
  void EndSongWork();
  void PageChange(int Index);
  void SetPageButtonsVisible(bool Value);
  void ShowAndSaveList();
  // Asks for a song file; "" when cancelled or when the file chosen is no
  // song (the user is told so).
  QString ChooseSongFile();
  void Message(const QString& Text);
  QString PianoRollFileOf(const TMusicProjectItem& Project) const;
  // The stored files of Project: its folder and its song text file.
  bool IsFileOf(const TMusicProjectItem& Project, const QString& FileName) const;

  std::unique_ptr<TRTTIFormBounds> FBound;
  std::unique_ptr<TMusicProjectList> FProjects;
  std::unique_ptr<TSongData> FSongData;
  std::unique_ptr<TToolBarPanelManager> FTBarManager;
  TDropFile FDrop;
  TMusicProjectItem* FProject = nullptr;
  QToolBar* FToolBar1;
  QAction* FTbProject;
  QAction* FTbLipSync;
  QAction* FTbAliasSync;
  QAction* FTbLyricTelop;
  QAction* FTbPianoRoll;
  QWidget* FPanels[5];
  QLabel* FLabelStatus;
  TSaveFailureView* FSaveFailures = nullptr;
  QPointer<TFrameMusicProject> FFrameProject;
  QPointer<TFrameMusicLipSync> FFrameLipSync;
  QPointer<TFrameMusicAliasSync> FFrameAliasSync;
  QPointer<TFrameMusicLyricTelop> FFrameLyricTelop;
  QPointer<TFrameMusicPianoRoll> FFramePianoRoll;
  int FPageIndex = -1;
  // Set by the end of the last opening: the project opened.
  bool FOpened = false;
  // Last: the song being read goes before the members it reads; a song
  // text file being written is written whole before the window goes.
  TBackgroundJob FSongJob{this};
  TBackgroundJob FTextJob{this};
};

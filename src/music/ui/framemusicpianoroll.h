#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "controls/backgroundjob.h"
#include "music/ui/formmusicpreview.h"
#include "music/ui/framemusicpianorollconfig.h"
#include "music/ui/framemusicpianorollsend.h"

class QAction;
class QLabel;
class QToolBar;
class TMusicPianoRoll;
class TMusicProjectItem;
class TMusicPianoRollRender;
class TSongData;
class TToolBarPanelManager;

// The piano-roll page of the music window: the piano-roll document of the
// open project in "PianoRoll.Ini" of its folder, its settings in a grid
// (an edit saves the document and shows the preview again), the preview
// window on the piano-roll renderer, and the output page that sends the
// piano-roll object to the editor or drags it out. The page owns document,
// renderer, switcher and preview window; the song is the window's. Leaving
// the page (hiding it) stores the preview's bounds and hides it. A large
// document is read, made and written on a worker while the page says so;
// shown again with its file unchanged, it is neither read nor made again.
// User-interface thread only.
class TFrameMusicPianoRoll : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameMusicPianoRoll(QWidget* AOwner = nullptr);
  ~TFrameMusicPianoRoll() override;

  // Shows the document PianoRollFile of a project: read when the file
  // exists, otherwise made from SongData (not owned), shown, and then saved
  // (a large one by a worker, with a word on the page); then its settings,
  // the preview (made on first use) and the output page. The
  // reading or making runs on a worker (IsBusy) with a word on the page;
  // the document already shown, its file as it was read or written, is
  // shown at once. SongData must not change until IsBusy is false, or
  // FinishPending was called.
  void ShowItem(const QString& PianoRollFile, TSongData* SongData);
  // The same for Project's "PianoRoll.Ini" in its folder under ProjectFolder
  // (the folder that holds the project folders), made when missing. A
  // project that names no folder of its own (empty, "..", a path) shows
  // nothing, so nothing is written outside the tool's folder.
  void ShowItem(const QString& ProjectFolder, const TMusicProjectItem* Project, TSongData* SongData);
  // The song of a project was read again from its music file: the notes
  // and beats of PianoRollFile are made from SongData again, its settings
  // kept, and the file saved; when it is the document shown, the preview
  // shows the new notes, and a large one's file is written by the worker.
  // A file that does not exist yet is left alone (the next ShowItem makes
  // it).
  void RebuildFromSong(const QString& PianoRollFile, const TSongData& SongData);
  // A settings edit: saves the document and shows the preview again. The
  // file is written only when the settings differ from those it holds; a
  // large document's file is written by a worker.
  void ConfigChange();
  // A document is being read, made or written on the worker.
  bool IsBusy() const { return FJob.Busy() || FSaveJob.Busy(); }
  // Waits for the worker and shows or keeps its result: before the song it
  // reads changes.
  void FinishPending();
  // Stores the preview's bounds and hides it.
  void PreviewHide();

  TMusicPianoRoll& PianoRoll() const { return *FPianoRoll; }
  TMusicPianoRollRender& Render() const { return *FRender; }
  TFormMusicPreview* FormPreview() const { return FFormPreview; }
  TFrameMusicPianoRollConfig* FrameConfig() const { return FFrameConfig; }
  TFrameMusicPianoRollSend* FrameSend() const { return FFrameSend; }
  QToolBar* ToolBar1() const { return FToolBar1; }
  // The word shown while the worker reads, makes or writes the document,
  // and what went wrong with it.
  QLabel* LabelStatus() const { return FLabelStatus; }

  // Documents with more notes and beats than this, or files larger than
  // this, are made, read and written by the worker.
  static constexpr int kLargeDocument = 5000;
  static constexpr qint64 kLargeFileBytes = 512 * 1024;

  // Tells the user something went wrong (a document that cannot be read:
  // shown with defaults, and not saved over). The music window sets it.
  std::function<void(const QString& Text)> OnMessage;

 protected:
  void hideEvent(QHideEvent* Event) override;

 private:
  void ShowPreview();
  void ShowDocument();
  void SetStatus(const QString& Text);
  // Says on the page and to the window that PianoRollFile could not be read
  // and that nothing is saved over it.
  void TellUnread(const QString& PianoRollFile, const QString& Reason);
  // The file as last read or written here: its size and time.
  struct TFileStamp {
    QString File;
    qint64 Size = -1;
    QDateTime Modified;
    bool operator==(const TFileStamp&) const = default;
  };
  static TFileStamp StampOf(const QString& File);
  // The settings' part of the file, as the file holds it.
  QStringList HeadLines() const;
  void SaveInBackground();

  std::unique_ptr<TMusicPianoRoll> FPianoRoll;
  std::unique_ptr<TMusicPianoRollRender> FRender;
  std::unique_ptr<TToolBarPanelManager> FTBarManager;
  QToolBar* FToolBar1;
  QAction* FTbConfig;
  QAction* FTbSend;
  QWidget* FPanelConfig;
  QWidget* FPanelSend;
  QPointer<TFrameMusicPianoRollConfig> FFrameConfig;
  QPointer<TFrameMusicPianoRollSend> FFrameSend;
  QPointer<TFormMusicPreview> FFormPreview;
  TSongData* FSongData = nullptr;
  QLabel* FLabelStatus;
  TFileStamp FStamp;
  QStringList FStoredHead;
  bool FSaveAgain = false;
  // The page was hidden since the last ShowItem.
  bool FLeft = false;
  // The shown document could not be read: it is never saved over its file.
  bool FDocumentUnread = false;
  // Last: their work ends before the members it reads go.
  TBackgroundJob FJob{this};
  TBackgroundJob FSaveJob{this};
};

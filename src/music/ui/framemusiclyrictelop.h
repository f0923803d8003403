#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "music/ui/framemusiclyricteloplyric.h"
#include "music/ui/framemusiclyrictelopsend.h"
#include "music/ui/framemusiclyrictelopstyle.h"
#include "music/ui/framemusiclyrictelopsync.h"

class QAction;
class QToolBar;
class TMusicLyricTelop;
class TMusicLyricTelopLayout;
class TMusicProjectItem;
class TSongData;
class TToolBarPanelManager;

// The lyric-caption page of the music window: five pages (lyric, sync,
// style, row, send) over the open project's caption document
// "LyricTelopData.Ini", which this page owns with the timing layout. The
// typed lyric is merged into the document, synced and saved before another
// page, another project or a send takes over, and when the page goes, so no
// edit is lost. The project and the song are the window's, not owned.
// User-interface thread only.
class TFrameMusicLyricTelop : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameMusicLyricTelop(QWidget* AOwner = nullptr);
  ~TFrameMusicLyricTelop() override;

  // Shows Project's captions (ProjectFolder holds the project folders):
  // the document shown before is brought up to date and saved first, then
  // the project's document is read and the lyric page shown. A project
  // without a folder of its own gets an empty document with no file.
  void ShowItem(const QString& ProjectFolder, TMusicProjectItem* Project, TSongData* SongData);
  // Hides the preview windows of the lyric, sync, style and row pages.
  void PreviewHide();
  // Brings the document up to date with the lyric page and saves it: the
  // typed text is copied and merged, the lines synced (when Sync) and their
  // times spread. Written only when the document has a file.
  void UpdateDocument(bool Sync = true);
  // The page switcher reports page Index.
  void PageChange(int Index);

  TMusicLyricTelop& LyricTelop() const { return *FLyricTelop; }
  TMusicLyricTelopLayout& Layout() const { return *FLayout; }
  TToolBarPanelManager& TBarManager() const { return *FTBarManager; }
  QToolBar* ToolBar1() const { return FToolBar1; }
  TFrameMusicLyricTelopLyric* FrameLyric() const { return FFrameLyric; }
  TFrameMusicLyricTelopSync* FrameSync() const { return FFrameSync; }
  TFrameMusicLyricTelopStyle* FrameStyle() const { return FFrameStyle; }
  TFrameMusicLyricTelopRow* FrameRow() const { return FFRameRow; }
  TFrameMusicLyricTelopSend* FrameSend() const { return FFrameSend; }

  // Tells the user something went wrong (a document that cannot be read:
  // shown with defaults, and not saved over). The music window sets it.
  std::function<void(const QString& Text)> OnMessage;

 private:
  void LyricReset();
  void ConfigChanged();

  std::unique_ptr<TMusicLyricTelop> FLyricTelop;
  std::unique_ptr<TMusicLyricTelopLayout> FLayout;
  std::unique_ptr<TToolBarPanelManager> FTBarManager;
  TSongData* FSongData = nullptr;
  TMusicProjectItem* FProject = nullptr;
  QToolBar* FToolBar1;
  QWidget* FPanelLyric;
  QWidget* FPanelSync;
  QWidget* FPanelStyle;
  QWidget* FPanelRow;
  QWidget* FPanelSend;
  QPointer<TFrameMusicLyricTelopLyric> FFrameLyric;
  QPointer<TFrameMusicLyricTelopSync> FFrameSync;
  QPointer<TFrameMusicLyricTelopStyle> FFrameStyle;
  QPointer<TFrameMusicLyricTelopRow> FFRameRow;
  QPointer<TFrameMusicLyricTelopSend> FFrameSend;
  bool FAttached = false;
  // The shown document could not be read: it is never saved over its file.
  bool FDocumentUnread = false;
};

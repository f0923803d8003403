/*
 * Hosts five caption pages behind a toolbar and moves one shared document between them. Typed text
 * flows from the lyric page into the document through UpdateDocument, which merges, times and
 * saves it. PageChange calls that before handing the document, its lists or the layout to the page
 * being shown, and a send calls it too. ShowItem saves the old document, loads the next project's
 * and rebuilds the panels. The pages hold raw pointers into the document and layout, so they have
 * to be deleted before those members.
 */
#include "music/ui/framemusiclyrictelop.h"

#include <QToolBar>
#include <QVBoxLayout>

#include "controls/guardedcall.h"
#include "controls/toolbarpanelmanager.h"
#include "music/musiclyrictelop.h"
#include "music/musiclyricteloplayout.h"
#include "music/musicproject.h"
#include "music/ui/framemusiclyricteloplyric.h"
#include "music/ui/framemusiclyrictelopsend.h"
#include "music/ui/framemusiclyrictelopstyle.h"
#include "music/ui/framemusiclyrictelopsync.h"
#include "music/ui/unreadpagemessage.h"
#include "persistence/entryname.h"
#include "persistence/exception.h"

namespace {

// Page numbers as PageChange receives them; the order has to match both the toolbar captions and
// the AddPanel calls in ShowItem.
enum TLyricTelopPage { kPageLyric, kPageSync, kPageStyle, kPageRow, kPageSend };

// Puts Page into a borderless panel that takes it over as parent. The stretch of 1 lets whichever
// panel is visible fill the space under the toolbar.
QWidget* AddPanel(QWidget* Owner, QVBoxLayout* Layout, QWidget* Page) {
  auto* panel = new QWidget(Owner);
  auto* fill = new QVBoxLayout(panel);
  fill->setContentsMargins(0, 0, 0, 0);
  Page->setParent(panel);
  fill->addWidget(Page);
  Layout->addWidget(panel, 1);
  return panel;
}

}  // namespace

TFrameMusicLyricTelop::TFrameMusicLyricTelop(QWidget* AOwner)
    : QWidget(AOwner),
      FLyricTelop(std::make_unique<TMusicLyricTelop>()),
      FLayout(std::make_unique<TMusicLyricTelopLayout>()),
      FTBarManager(std::make_unique<TToolBarPanelManager>()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FToolBar1 = new QToolBar(this);
  FToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const char* caption : {"歌詞", "同期", "装飾", "行設定", "送信"})
    FToolBar1->addAction(QString::fromUtf8(caption));
  layout->addWidget(FToolBar1);
  // Created without a parent; AddPanel gives each page its panel as parent.
  FFrameLyric = new TFrameMusicLyricTelopLyric;
  FFrameSync = new TFrameMusicLyricTelopSync;
  FFrameStyle = new TFrameMusicLyricTelopStyle;
  FFRameRow = new TFrameMusicLyricTelopRow;
  FFrameSend = new TFrameMusicLyricTelopSend;
  FPanelLyric = AddPanel(this, layout, FFrameLyric);
  FPanelSync = AddPanel(this, layout, FFrameSync);
  FPanelStyle = AddPanel(this, layout, FFrameStyle);
  FPanelRow = AddPanel(this, layout, FFRameRow);
  FPanelSend = AddPanel(this, layout, FFrameSend);
  // All panels start hidden, so nothing shows until ShowItem hands them to the page switcher.
  for (QWidget* panel : {FPanelLyric, FPanelSync, FPanelStyle, FPanelRow, FPanelSend}) panel->hide();

  // Copies the text only. Splitting it into lines, syncing and saving wait for the next
  // UpdateDocument.
  FFrameLyric->OnLyricChange = [this](QObject*) {
    if (FFrameLyric) FLyricTelop->Base().SetLyric(FFrameLyric->Lyric());
  };
  FFrameSync->OnLyricReset = [this](QObject*) { LyricReset(); };
  FFrameSync->OnSecChange = [](QObject*, double) {};
  FFrameStyle->OnChange = [this](QObject*) { ConfigChanged(); };
  FFRameRow->OnChange = [this](QObject*) { ConfigChanged(); };
  // A send reads the document, so text typed since the last update has to be merged first.
  FFrameSend->OnBeforeSend = [this](QObject*) { UpdateDocument(); };
  FTBarManager->OnChange = [this](QObject*, int Index) { PageChange(Index); };
}

TFrameMusicLyricTelop::~TFrameMusicLyricTelop() {
  // Cleared first so that a late report from the switcher cannot run PageChange on a frame being
  // torn down.
  FTBarManager->OnChange = nullptr;
  RunGuarded(QStringLiteral("LyricTelop Destroy"), [this] {
    // The last typed text goes straight into the document, without merging lines or syncing, and
    // is then saved if the document has a readable file.
    if (FFrameLyric) FLyricTelop->Base().SetLyric(FFrameLyric->Lyric());
    if (!FLyricTelop->Filename().isEmpty() && !FDocumentUnread) FLyricTelop->SaveToFile();
  });
  PreviewHide();
  // The pages point into the document and the layout, which go with this
  // frame's members before its children would.
  delete FFrameSend.data();
  delete FFRameRow.data();
  delete FFrameStyle.data();
  delete FFrameSync.data();
  delete FFrameLyric.data();
}

void TFrameMusicLyricTelop::ShowItem(const QString& ProjectFolder, TMusicProjectItem* Project,
                                     TSongData* SongData) {
  // The document shown so far keeps what was typed and timed for it; the
  // song may already be the next project's, so it is not synced again.
  if (FProject) UpdateDocument(false);
  PreviewHide();
  FProject = Project;
  FSongData = SongData;
  FLayout->SetSongData(SongData);
  if (FFrameSync) {
    // The sync page lets go of the document before its contents are replaced below; UpdateDocument
    // hands it back.
    FFrameSync->SetLyricTelop(nullptr);
    FFrameSync->SetSongData(SongData);
  }
  QString folder;
  // The folder keeps a trailing slash: "D:/Songs" with folder name "abc" gives "D:/Songs/abc/". A
  // null project, an unacceptable folder name or an empty ProjectFolder leaves it empty, which
  // means a document without a file.
  if (Project && IsPlainEntryName(Project->FolderName()) && !ProjectFolder.isEmpty())
    folder =
        (ProjectFolder.endsWith(u'/') ? ProjectFolder : ProjectFolder + u'/') + Project->FolderName() + u'/';
  // From here on a save goes to the new project's file, so the old document had to be saved above.
  FLyricTelop->SetFilename(folder.isEmpty() ? QString() : folder + kMusicLyricTelopFile);
  // Loading leaves the typed lyric of the document before when there is no
  // file yet; a new project starts without one.
  FLyricTelop->Base().SetLyric(QString());
  FDocumentUnread = false;
  QString unread;
  if (folder.isEmpty()) {
    FLyricTelop->Clear();
  } else {
    try {
      FLyricTelop->LoadFromFile();
      unread = FLyricTelop->UnreadReason();
    } catch (const Exception& e) {
      // Drops whatever was read before the failure, so the pages do not show half a document.
      FLyricTelop->Clear();
      unread = e.Message();
    }
  }
  // A file that could not be read still holds the user's captions: it is
  // never replaced by the empty document shown in its place.
  FDocumentUnread = !unread.isEmpty();
  if (FFrameSync) FFrameSync->SetTrackFile(folder.isEmpty() ? QString() : folder + kMusicLyricTelopTrackFile);
  if (FFrameLyric) FFrameLyric->SetLyric(FLyricTelop->Base().Lyric());

  // Empties the switcher before the panels are added again, otherwise a second project would add
  // them twice. The toolbar itself is attached just once.
  FTBarManager->Clear();
  if (!FAttached) {
    FTBarManager->Attach(FToolBar1);
    FAttached = true;
  }
  // Adding the first panel shows the lyric page, which brings the document
  // up to date at once (a project without a file gets it here).
  for (QWidget* panel : {FPanelLyric, FPanelSync, FPanelStyle, FPanelRow, FPanelSend})
    FTBarManager->AddPanel(panel);
  // Reported last, when the pages already show the document that stands in for the unreadable one.
  if (FDocumentUnread && OnMessage) OnMessage(UnreadPageMessage(FLyricTelop->Filename(), unread));
}

// The order matters: text is merged into lines, lines are synced, times are spread, and only then
// is MaxSec read and the result saved.
void TFrameMusicLyricTelop::UpdateDocument(bool Sync) {
  if (FFrameSync) FFrameSync->SetLyricTelop(FLyricTelop.get());
  if (FFrameLyric) FLyricTelop->Base().SetLyric(FFrameLyric->Lyric());
  const QString text = FLyricTelop->Base().Lyric();
  // Splitting an empty string would give one empty line, so an empty lyric is passed as no lines
  // at all. "a\r\nb" gives two.
  FLyricTelop->UpdateFromLyrics(text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n")));
  if (FFrameSync) FFrameSync->ResetSelection();
  if (FFrameSync && Sync) FFrameSync->MakeLyricSync();
  FLyricTelop->UpdateTime();
  if (FFrameLyric) FFrameLyric->SetMaxSec(FLyricTelop->MaxSec());
  // An unread document is still updated in memory, but its file stays untouched.
  if (!FLyricTelop->Filename().isEmpty() && !FDocumentUnread) FLyricTelop->SaveToFile();
}

void TFrameMusicLyricTelop::PreviewHide() {
  if (FFrameLyric) FFrameLyric->PreviewHide();
  if (FFrameSync) FFrameSync->PreviewHide();
  if (FFrameStyle) FFrameStyle->PreviewHide();
  if (FFRameRow) FFRameRow->PreviewHide();
}

// Hides the previews of the page being left, then updates the document before the new page reads
// it. An Index outside the five pages only hides the previews.
void TFrameMusicLyricTelop::PageChange(int Index) {
  PreviewHide();
  switch (Index) {
    case kPageLyric:
      UpdateDocument();
      if (FFrameLyric) FFrameLyric->PreviewShow();
      break;
    case kPageSync:
      UpdateDocument();
      if (FFrameSync) {
        FFrameSync->SetLayout(FLayout.get());
        FFrameSync->SetLyricTelop(FLyricTelop.get());
        FFrameSync->ShowLyric();
        FFrameSync->PreviewShow();
      }
      break;
    case kPageStyle:
      UpdateDocument();
      if (FFrameStyle) {
        FFrameStyle->ShowStyles(&FLyricTelop->Styles(), &FLyricTelop->Rows());
        FFrameStyle->PreviewShow();
      }
      break;
    case kPageRow:
      UpdateDocument();
      if (FFRameRow) {
        FFRameRow->ShowRows(&FLyricTelop->Styles(), &FLyricTelop->Rows());
        FFRameRow->PreviewShow();
      }
      break;
    case kPageSend:
      UpdateDocument();
      if (FFrameSend)
        FFrameSend->ShowSend(FProject ? FProject->MusicFileName() : QString(), FLyricTelop.get());
      break;
    default:
      break;
  }
}

// Empties the document in memory only. The memo keeps its text, so the next UpdateDocument builds
// the lines again from it.
void TFrameMusicLyricTelop::LyricReset() { FLyricTelop->Clear(); }

// Resets the lyric bitmaps after a style or row edit; the edit is saved by the next
// UpdateDocument, not here.
void TFrameMusicLyricTelop::ConfigChanged() { FLyricTelop->ResetLyricBitmap(); }

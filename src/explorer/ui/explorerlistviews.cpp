/*
 * Sets up the report-row list views and picks the view class for a style number. A sound drag
 * works on one path, the alias manager's file name: DragRequest offers it, and DragStarting fills
 * it from the selected entry or removes what lies there.
 */
#include "explorer/ui/explorerlistviews.h"

#include <QFile>

#include "explorer/explorerhandover.h"
#include "explorer/ui/explorerlistviewpicture.h"
#include "host/alias/aliasmanager.h"
#include "host/editorlink.h"

namespace {

// Report rows of 24 pixels without thumbnails.
void ShowReportRows(TListViewThumbnail& View) { View.SetThumbnailSize(TViewStyle::vsReport, 24, 24, false); }

}  // namespace

TExplorerListViewNormal::TExplorerListViewNormal(QWidget* AOwner) : TExplorerListView(AOwner) {
  ShowReportRows(*this);
}

TExplorerListViewAlias::TExplorerListViewAlias(QWidget* AOwner) : TExplorerListView(AOwner) {
  ShowReportRows(*this);
}

TExplorerListViewSound::TExplorerListViewSound(QWidget* AOwner) : TExplorerListView(AOwner) {
  ShowReportRows(*this);
}

void TExplorerListViewSound::DragRequest(QStringList& FileNames) {
  // The view's own manager goes before the global one; DragStarting chooses the same way, so both
  // work on the same file name.
  TAliasManager* manager = FAliasManager ? FAliasManager : GAliasManager.get();
  if (manager && SelectedEntry() >= 0) FileNames.append(manager->FileName());
}

void TExplorerListViewSound::DragStarting() {
  TAliasManager* manager = FAliasManager ? FAliasManager : GAliasManager.get();
  const int row = SelectedEntry();
  if (!manager || row < 0) return;
  QString written;
  try {
    written = MakeSoundAlias(*manager, *Files().Files(row), GetFrameSec());
  } catch (...) {
    QFile::remove(manager->FileName());
    // Rethrown after the removal, so the caller still learns that the alias failed.
    throw;
  }
  // A file left by an earlier drag must not go out in this one's place.
  if (written.isEmpty()) QFile::remove(manager->FileName());
}

std::unique_ptr<TExplorerListViewBase> CreateExplorerListView(int Style, QWidget* AOwner) {
  switch (TExplorerStyle(Style)) {
    case TExplorerStyle::esPicture:
      return std::make_unique<TExplorerListViewPicture>(AOwner);
    case TExplorerStyle::esSound:
      return std::make_unique<TExplorerListViewSound>(AOwner);
    case TExplorerStyle::esAlias:
      return std::make_unique<TExplorerListViewAlias>(AOwner);
    // Also takes numbers outside the enumeration, such as 7, so the caller gets a view, not null.
    default:
      return std::make_unique<TExplorerListViewNormal>(AOwner);
  }
}

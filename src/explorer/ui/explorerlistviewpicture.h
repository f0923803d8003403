#pragma once

#include <QDateTime>
#include <QHash>
#include <QTimer>
#include <memory>
#include <utility>
#include <vector>

#include "controls/backgroundjob.h"
#include "explorer/ui/explorerlistview.h"
#include "persistence/bitmapcache.h"

class TAliasManager;

// The picture view: thumbnails at six zoom levels, cached as PNG files in
// the data folder's "Explorer/Cache" (one cache object for all picture views
// alive, so that no view reads the index while another holds additions
// back, and a view made for the next folder finds the index read), Ctrl+V pastes a clipboard picture into
// the folder, and a drag carries a picture object made from the entry.
//
// In icon style it keeps only the pictures of the rows near the visible ones
// (one screenful before and after, within a memory budget): a folder of
// thousands of pictures holds a few screens of them, and a row that comes
// back into view is drawn again from the cache.
class TExplorerListViewPicture : public TExplorerListView<TExplorerFilePicturelItem> {
  Q_OBJECT
 public:
  struct TZoom {
    int Size;
    TViewStyle ViewStyle;
  };
  // Zoom index -> thumbnail edge in pixels and list style.
  static constexpr TZoom kZoomTable[] = {{32, TViewStyle::vsReport}, {64, TViewStyle::vsIcon},
                                         {100, TViewStyle::vsIcon},  {128, TViewStyle::vsIcon},
                                         {192, TViewStyle::vsIcon},  {256, TViewStyle::vsIcon}};
  static constexpr int kMaxZoomIndex = 5;
  static constexpr int kStartZoomIndex = 2;
  // Pictures held for icons at most, in bytes.
  static constexpr qint64 kPictureBudgetBytes = 96ll << 20;
  // Longest the user-interface thread spends on thumbnails per worker
  // request before it takes cached ones of other visible rows along.
  static constexpr int kCachedBatchMs = 5;

  explicit TExplorerListViewPicture(QWidget* AOwner = nullptr);
  ~TExplorerListViewPicture() override;

  TExplorerStyle Style() const override { return TExplorerStyle::esPicture; }

  // One step up (down) the zoom table; nothing at its end.
  void ZoomIn() override;
  void ZoomOut() override;
  // A zoom index outside the table is ignored; any other is applied (and
  // reported through OnZoomChange) even when it is the current one.
  void SetZoomIndex(int Value) override;
  // Writes the clipboard's picture (its PNG, else its bitmap) into the shown
  // folder as "Screenshot_<local time yyyymmddhhnnsszzz>.png", never over an
  // existing file; the folder watch then shows it. Nothing without a picture
  // or a shown folder. EFileError when the file cannot be written.
  void ItemPaste() override;

  // The thumbnail cache, shared by every picture view alive.
  TBitmapCache& Cache() { return *FCache; }
  // The writer the drag uses; GAliasManager unless set.
  void SetAliasManager(TAliasManager* Manager) { FAliasManager = Manager; }
  // Rows holding an icon picture now.
  int HeldPictureCount() const;
  // First and last row at least partly in view; {-1, -1} when none.
  std::pair<int, int> VisibleRows() const;
  // A picture missing from the cache is decoded on a worker, one at a time,
  // its row left blank meanwhile: a large one takes longer than a frame.
  // True while a decode runs or waits.
  bool DecodingThumbnails() const { return FDecodeJob.Busy() || !FDecodeQueue.empty(); }

 protected:
  // The thumbnail of entry Index: from the cache, or the picture drawn over
  // a checkerboard and then cached. Folders and files that are no picture
  // get their shell icon, missing files nothing; files of the cache folder
  // are never cached.
  void DoGetDisplayBitmap(int Index, QImage& Bitmap) override;
  void ThumbnailDrawMessage(int Index) override;
  void DoWheelScrollRequest(int WheelDelta, Qt::KeyboardModifiers Shift, bool& Handled) override;
  void DragRequest(QStringList& FileNames) override;
  void DragStarting() override;
  void EntryUpdated(int Index) override;
  void RowsRearranged() override;
  int RedrawStartRow() const override;
  void scrollContentsBy(int DX, int DY) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  bool IconPictures() const;
  void ApplyZoom(int Index);
  // Rows whose pictures are kept: the visible ones and their neighbours.
  std::pair<int, int> KeptRows() const;
  void ReleaseOutside(int First, int Last);
  // Restarts the worker at the first visible row without a picture, unless
  // it is about to get there.
  void CheckVisibleThumbnails();
  bool InCacheFolder() const;
  void RequestDecode(const QString& Path, QSize Size);
  void StartNextDecode();
  void Decoded(const QString& Path, QSize Size, const QImage& Thumbnail, bool Drawn);
  // Whether Row still shows in a way that wants the thumbnail of that size.
  bool WantsThumbnail(int Row, QSize Size) const;

  std::shared_ptr<TBitmapCache> FCache;
  TAliasManager* FAliasManager = nullptr;
  QTimer FVisibleCheck;
  QString FCanonicalCache;
  // The folder InCacheFolder last judged, and its answer.
  mutable QString FJudgedFolder;
  mutable bool FJudgedInCache = false;
  struct TDecodeRequest {
    QString Path;
    QSize Size;
    QDateTime Modified;  // when the decode began
  };
  // Newest last: the rows asked for last are the ones the user looks at.
  std::vector<TDecodeRequest> FDecodeQueue;
  TDecodeRequest FDecoding;
  // Files no decoder could read, with the time they were written then: they
  // show their shell icon until they change.
  QHash<QString, QDateTime> FUndecodable;
  static constexpr int kDecodedHeld = 16;
  QHash<QString, QImage> FDecoded;
  // Last: the decode ends before the rest goes.
  TBackgroundJob FDecodeJob{this};
};

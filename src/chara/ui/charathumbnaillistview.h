#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

#include "chara/ui/listviewthumbnaileditscale.h"

class TBitmapCache;
class TCharaThumbnailWorker;
class TPSDImageAviUtl2;
class ThumbnailScaleItem;
struct TCharaThumbnailResult;

// The thumbnail cache of a data sub-folder ("PSD/Cache", "CharaPSD/Cache"),
// index "Cache.Ini": one cache object per folder while any list uses it, so
// that two windows never write the index over each other's additions. A
// list made after the data folder moved gets the new folder's cache.
std::shared_ptr<TBitmapCache> CharaThumbnailCache(const QString& Sub);

// "|Scale,X,Y;": the cut-out's part of a thumbnail key, so that two items
// showing the same picture cut out differently never share a thumbnail.
QString CutoutKeyText(const ThumbnailScaleItem& Item);

// The common part of the character tool's thumbnail lists: each row shows a
// cut-out of a PSD in some visibility state, kept in a cache on disk and in
// memory. Rows are drawn from the cache while painting; a row the cache
// lacks is asked of a render worker with a PSD picture of its own when the
// pacing worker reaches the row, and put in when it comes back, so the
// user-interface thread never renders a thumbnail. A PSD that is missing or
// cannot be read shows nothing, is never cached and is reported once
// (OnError). User-interface thread only.
class TCharaThumbnailListView : public TListViewThumbnailEditScale {
  Q_OBJECT
 public:
  // CacheSub: the data sub-folder of the cache.
  TCharaThumbnailListView(const QString& CacheSub, QWidget* AOwner = nullptr);
  ~TCharaThumbnailListView() override;

  TBitmapCache& Cache() const { return *FCache; }

  // Receives each error text once (a damaged or missing PSD, named by its
  // file name); the texts shown are remembered until ForgetPictures.
  std::function<void(const QString& Message)> OnError;
  // Raised when the keyboard made another row current, or Enter was
  // pressed on the selection: what a click on that row chooses, the keys
  // choose too. Enter then does what a double click beside the thumbnail
  // does.
  std::function<void(QObject* Sender)> OnKeyChoose;

  // Loads FileName into PSDImage unless it holds it already (a file changed
  // on disk since is loaded again). A missing or damaged file clears the
  // picture, is reported once and gives false. Only the cut-out editor
  // needs the list's own picture; thumbnails are drawn by the worker.
  bool LoadPicture(const QString& FileName);
  // PSDImage rendered in full (for the cut-out editor); false, picture
  // cleared and the error reported, when the render fails.
  bool RenderPicture();

 protected:
  // The cache key of row Index's thumbnail, cut-out included; empty when the
  // row has none.
  virtual QString ThumbnailKey(int Index) const = 0;
  // The PSD file row Index shows: a thumbnail older than it is drawn again.
  virtual QString ThumbnailSource(int Index) const = 0;
  // What puts a picture of ThumbnailSource into the state row Index shows,
  // made of copies (it runs on the worker); empty when the row has nothing
  // to show.
  virtual std::function<void(TPSDImageAviUtl2&)> PictureState(int Index) const = 0;
  // PSDImage loaded and put into the state row Index shows; false when
  // there is nothing to show.
  bool PreparePicture(int Index);
  // Thumbnails asked of the render worker are not all back yet.
  bool ThumbnailsPending() const override;
  // Takes the render worker's answers.
  bool event(QEvent* Event) override;

  void DoGetDisplayBitmap(int Index, QImage& Bitmap) override;
  void ThumbnailDrawMessage(int Index) override;
  // Opens the cut-out editor on the selected row over its full picture.
  void DoThumbnailDblClick() override;
  void keyPressEvent(QKeyEvent* Event) override;
  // The selected row is what the window shows and the buttons act on: a
  // Ctrl+click (or Ctrl+Space) that would leave no row selected leaves the
  // selection as it is.
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& Index,
                                                       const QEvent* Event = nullptr) const override;
  // Both the cut-out the edit began with and the one it ended with are
  // drawn again from the PSD; then the list is stored (SaveCutout).
  void DoScaleEdited() override;
  // Stores the list whose row's cut-out was edited.
  virtual void SaveCutout() = 0;

  // Drops the thumbnails of every key that begins with Prefix, at every
  // size, from the disk cache and from memory.
  void ForgetThumbnails(const QString& Prefix);
  // Drops the thumbnails held in memory, those still being drawn and the
  // errors already shown.
  void ForgetPictures();
  // The rows go, and with them every thumbnail still being drawn for them.
  void Clear() override;
  void ReportError(const QString& Message);

 private:
  // The thumbnail of row Index at Bitmap's size from memory or the disk
  // cache; with Request also asked of the render worker when neither has it.
  bool FetchThumbnail(int Index, QImage& Bitmap, bool Request);
  void RequestThumbnail(int Index, const QString& Key, const QString& MemoryKey, const QSize& Size);
  // No answer to the requests made so far is taken; LoadAgain as the
  // worker's DropWaiting.
  void DropRequests(bool LoadAgain);
  // A thumbnail back from the render worker: kept, cached and shown on every
  // row of its key, unless the list asked for it again or forgot it since.
  void TakeThumbnail(TCharaThumbnailResult& Result);
  // Clears the picture, keeps its file as failed and reports Message.
  void FailPicture(const QString& Message);
  void Remember(const QString& Key, const QImage& Picture);

  std::shared_ptr<TBitmapCache> FCache;
  // Made on the first thumbnail the cache lacks; goes before the cache.
  std::unique_ptr<TCharaThumbnailWorker> FWorker;
  // The thumbnails asked of the worker (memory key) and the ticket of the
  // newest request for each: only its answer is taken.
  QHash<QString, quint64> FPending;
  quint64 FTicket = 0;
  QHash<QString, QImage> FPictures;
  qint64 FPictureBytes = 0;
  QSet<QString> FReported;
  QString FLoadedFile;
  QDateTime FLoadedStamp;
  int FLoadedCount = -1;
  bool FLoadFailed = false;
  bool FRequesting = false;
  // The key the edited thumbnail had when its edit began.
  QString FEditKey;
};

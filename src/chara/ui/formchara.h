#pragma once

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "chara/charawindowmodels.h"
#include "controls/dropfile.h"
#include "controls/rttiformbounds.h"

class TSaveFailureView;
class QHBoxLayout;
class QToolBar;
class TCharaThumbnailListView;
class TFrameListViewChara;
class TFrameListViewCharaPSD;
class TFrameListViewEntry;
class TFrameListViewFace;
class TToolBarPanelManager;

// The full character window's bounds and the zoom steps (0 to 3) of its
// costume and expression lists, "DressWindow.ini" in the data folder's
// "Dress" sub-folder; the zoom keys come first.
class TFormCharaBound : public TRTTIFormBounds {
  Q_OBJECT
  Q_PROPERTY(int PSDZoomIndex READ PSDZoomIndex WRITE SetPSDZoomIndex)
  Q_PROPERTY(int FaceZoomIndex READ FaceZoomIndex WRITE SetFaceZoomIndex)
  RTTI_FIELD(int, PSDZoomIndex, 2)
  RTTI_FIELD(int, FaceZoomIndex, 2)
 public:
  using TRTTIFormBounds::TRTTIFormBounds;
};

// The expression window's bounds and expression zoom step, "FaceWindow.ini"
// in the data folder's "Face" sub-folder.
class TFormCharaFaceBound : public TRTTIFormBounds {
  Q_OBJECT
  Q_PROPERTY(int FaceZoomIndex READ FaceZoomIndex WRITE SetFaceZoomIndex)
  RTTI_FIELD(int, FaceZoomIndex, 2)
 public:
  using TRTTIFormBounds::TRTTIFormBounds;
};

// What both character windows share: the character column on the left,
// the selected character's models with the one picture the window's pages
// share, error reports, and the bounds file, the only file the window
// itself saves, on close. User-interface thread only.
class TFormCharaWindow : public QWidget {
  Q_OBJECT
 public:
  ~TFormCharaWindow() override;

  // Loads Chara's files and shows them on the window's pages; null does
  // nothing.
  virtual void ShowChara(TCharaItem* Chara) = 0;

  TCharaWindowModels& Models() { return *FModels; }
  TFrameListViewChara* FrameList() const;
  // Reads the selected character's files again and shows them as they are
  // now on every page, keeping each page's selected entry and open editor.
  void ReloadChara();
  // "表情": the selected character's expressions and elements read again
  // (with its PSD, as ReloadChara), and what was read told beside the button.
  void ReloadFaces();

  // Shows an error text to the user; an error box unless replaced.
  std::function<void(const QString& Message)> OnError;
  // The failed saves of the character files, in view under the window's row.
  TSaveFailureView* SaveFailures() const { return FSaveFailures; }

 protected:
  // Kind names the window in the guarded steps' reports.
  TFormCharaWindow(QWidget* AOwner, Qt::WindowFlags Flags, const QString& Kind);

  // The window's row: the character column first, the pages after it.
  QHBoxLayout& Layout() const { return *FLayout; }
  virtual TRTTIFormBounds& FormBound() = 0;
  // The window's costume and expression pages that still exist.
  virtual QList<TFrameListViewEntry*> Pages() const = 0;
  // An editor opened on a PSD that changed since it was read shows the
  // file as it is now.
  void WatchEditOpening(TFrameListViewEntry* Page);
  // Lists the characters and shows the first one, quietly: a character
  // that cannot be shown says so when the user chooses it, not at every
  // opening of the window.
  void ShowCharaList();
  // Selects and shows character 0 when there is one; Report: tell the user
  // when its PSD cannot be shown.
  void ShowFirstChara(bool Report);
  // Loads Chara's files, reporting what failed; false for null. Begins a
  // new selection: each problem of its PSD is told once while it lasts.
  bool LoadChara(TCharaItem* Chara);
  void ShowError(const QString& Message);
  // The same seam for what the window cannot draw: not an error.
  void ShowNotice(const QString& Message);
  // List's thumbnail errors, which concern the selected character's PSD,
  // are told as the selection's own.
  void WatchPictureErrors(TCharaThumbnailListView* List);
  void closeEvent(QCloseEvent* Event) override;

 private:
  // Tells Message about the selected character's PSD once per selection.
  void ShowPictureError(const QString& Message);

  QString FKind;
  TSaveFailureView* FSaveFailures = nullptr;
  std::unique_ptr<TCharaWindowModels> FModels;
  bool FQuietSelection = false;
  bool FReloading = false;
  bool FReportPicture = true;
  QSet<QString> FPictureReported;
  // The PSDs whose unsupported features the user has been told of.
  QSet<QString> FFeaturesTold;
  QHBoxLayout* FLayout;
  QPointer<TFrameListViewChara> FFrameList;
};

// The character tool's window: the character list on the left, and on the
// right the costume page or the expression page, switched by two buttons.
// PSD files dropped on it become characters. User-interface thread only.
class TFormChara : public TFormCharaWindow {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 448;
  static constexpr int kClientHeight = 478;

  explicit TFormChara(QWidget* AOwner = nullptr);
  ~TFormChara() override;

  void ShowChara(TCharaItem* Chara) override;
  // The drop: adds the PSDs among FileNames, read on a worker, and then
  // shows character 0 (FrameList()->WaitDrops waits for that).
  Q_INVOKABLE void DropFiles(const QStringList& FileNames);
  // 0 "立ち絵", 1 "表情".
  void ShowPage(int Index);
  int PageIndex() const;

  TFormCharaBound& Bound() { return *FBound; }
  TFrameListViewCharaPSD* FramePSD() const;
  TFrameListViewFace* FrameFace() const;
  QToolBar* ToolBar() const { return FToolBar; }
  TDropFile& Drop() { return FDrop; }

 protected:
  TRTTIFormBounds& FormBound() override { return *FBound; }
  QList<TFrameListViewEntry*> Pages() const override;
  void showEvent(QShowEvent* Event) override;

 private:
  void FormShow();
  void PageChange();

  std::unique_ptr<TFormCharaBound> FBound;
  TToolBarPanelManager* FTBarManager;
  QToolBar* FToolBar;
  QWidget* FPanelPSD;
  QWidget* FPanelFace;
  QPointer<TFrameListViewCharaPSD> FFramePSD;
  QPointer<TFrameListViewFace> FFrameFace;
  TDropFile FDrop;
  bool FShownOnce = false;
};

// The expression window: the character list and the expression page only.
class TFormCharaFace : public TFormCharaWindow {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 624;
  static constexpr int kClientHeight = 441;

  explicit TFormCharaFace(QWidget* AOwner = nullptr);
  ~TFormCharaFace() override;

  void ShowChara(TCharaItem* Chara) override;

  TFormCharaFaceBound& Bound() { return *FBound; }
  TFrameListViewFace* FrameFace() const;

 protected:
  TRTTIFormBounds& FormBound() override { return *FBound; }
  QList<TFrameListViewEntry*> Pages() const override;
  void showEvent(QShowEvent* Event) override;

 private:
  std::unique_ptr<TFormCharaFaceBound> FBound;
  QPointer<TFrameListViewFace> FFrameFace;
};

#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "chara/charawindowmodels.h"
#include "controls/dropfile.h"
#include "controls/rttiformbounds.h"

class QToolBar;
class TFrameListViewChara;
class TFrameListViewCharaPSD;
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

// The character tool's window: the character list on the left, and on the
// right the costume page or the expression page, switched by two buttons.
// PSD files dropped on it become characters. It owns the selected
// character's models and the one picture its pages share, and saves only
// its bounds file, on close. User-interface thread only.
class TFormChara : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 448;
  static constexpr int kClientHeight = 478;

  explicit TFormChara(QWidget* AOwner = nullptr);
  ~TFormChara() override;

  // Loads Chara's files and shows them on both pages; null does nothing.
  void ShowChara(TCharaItem* Chara);
  // The drop: adds the PSDs among FileNames and then shows character 0.
  Q_INVOKABLE void DropFiles(const QStringList& FileNames);
  // 0 "立ち絵", 1 "表情".
  void ShowPage(int Index);
  int PageIndex() const;

  TCharaWindowModels& Models() { return *FModels; }
  TFormCharaBound& Bound() { return *FBound; }
  TFrameListViewChara* FrameList() const;
  TFrameListViewCharaPSD* FramePSD() const;
  TFrameListViewFace* FrameFace() const;
  QToolBar* ToolBar() const { return FToolBar; }
  TDropFile& Drop() { return FDrop; }

  // Shows an error text to the user; a warning box unless replaced.
  std::function<void(const QString& Message)> OnError;

 protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  void FormShow();
  void PageChange();
  void ShowError(const QString& Message);

  std::unique_ptr<TCharaWindowModels> FModels;
  std::unique_ptr<TFormCharaBound> FBound;
  TToolBarPanelManager* FTBarManager;
  QToolBar* FToolBar;
  QWidget* FPanelPSD;
  QWidget* FPanelFace;
  QPointer<TFrameListViewChara> FFrameList;
  QPointer<TFrameListViewCharaPSD> FFramePSD;
  QPointer<TFrameListViewFace> FFrameFace;
  TDropFile FDrop;
  bool FShownOnce = false;
};

// The expression window: the character list and the expression page only.
class TFormCharaFace : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 624;
  static constexpr int kClientHeight = 441;

  explicit TFormCharaFace(QWidget* AOwner = nullptr);
  ~TFormCharaFace() override;

  void ShowChara(TCharaItem* Chara);

  TCharaWindowModels& Models() { return *FModels; }
  TFormCharaFaceBound& Bound() { return *FBound; }
  TFrameListViewChara* FrameList() const;
  TFrameListViewFace* FrameFace() const;

  std::function<void(const QString& Message)> OnError;

 protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  void FormShow();
  void ShowError(const QString& Message);

  std::unique_ptr<TCharaWindowModels> FModels;
  std::unique_ptr<TFormCharaFaceBound> FBound;
  QPointer<TFrameListViewChara> FFrameList;
  QPointer<TFrameListViewFace> FFrameFace;
};

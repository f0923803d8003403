#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QToolBar;
class TCharaPSDItem;
class TFrameCharaPSDAnime;
class TFrameCharaPSDConfig;
class TFrameCharaPSDDress;
class TFrameCharaPSDLipTalk;
class TPSDElementList;
class TPSDImageAviUtl2;
class TToolBarPanelManager;

// The costume editor: four pages for one costume ("服装" the layers,
// "目パチ・口パク" eyes and mouths, "アニメーション" part animations, "設定" the
// settings) over the window's picture. Parts clicked on the second and
// third page only preview: the layer selection from when one of them
// opened is put back when "服装" or "設定" opens and when the editor goes,
// so a preview never becomes the costume's. The costume, the elements and
// the picture are not owned. User-interface thread only.
class TFrameCharaPSDEdit : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameCharaPSDEdit(QWidget* AOwner = nullptr);
  // Puts a previewed selection back first (reported when a handler is
  // still set; owners clear theirs before they go).
  ~TFrameCharaPSDEdit() override;

  TPSDImageAviUtl2* PsdImage() const { return FPsdImage; }
  // Also hands the picture to the layer, eye/mouth and animation pages.
  void SetPsdImage(TPSDImageAviUtl2* Value);

  // Shows Psd on the pages, "服装" first; a recorded selection is dropped
  // without being put back.
  void ShowPSD(TCharaPSDItem* Psd, TPSDElementList* Elements);
  // The layer, eye/mouth and settings pages show the costume again.
  void View();
  // Puts the recorded selection back into the picture, renders it and
  // reports the change; nothing when none is recorded.
  void UndoLayer();
  // The layer selection that is the costume's: the recorded one while the
  // picture shows a preview, else the picture's.
  QString CostumeLayerStr() const;

  TCharaPSDItem* Config() const;
  QString RecordedLayerStr() const { return FLayerStr; }
  QToolBar* ToolBar1() const { return FToolBar1; }
  TToolBarPanelManager* TBarManager() const { return FTBarManager; }
  TFrameCharaPSDDress* FrameDress() const;
  TFrameCharaPSDLipTalk* FrameLipTalk() const;
  TFrameCharaPSDAnime* FrameAnime() const;
  TFrameCharaPSDConfig* FrameConfig() const;

  // The costume changed.
  std::function<void(QObject* Sender)> OnChange;
  // The picture shows a preview: repaint it.
  std::function<void(QObject* Sender)> OnPreview;
  // Never raised here.
  std::function<void(QObject* Sender)> OnEditCancel;

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  virtual void DoChange();
  virtual void DoPreview();
  virtual void DoEditCancel();

 private:
  void PageChange(int Index);
  void PageEdited();
  void PartPreviewed();
  void Render();

  TPSDImageAviUtl2* FPsdImage = nullptr;
  QPointer<TCharaPSDItem> FConfig;
  TPSDElementList* FElements = nullptr;
  QString FLayerStr;
  QToolBar* FToolBar1;
  QWidget* FPanelToolBar;
  QWidget* FPanelDress;
  QWidget* FPanelLipTalk;
  QWidget* FPanelAnime;
  QWidget* FPanelConfig;
  QPointer<TFrameCharaPSDDress> FFrameDress;
  QPointer<TFrameCharaPSDLipTalk> FFrameLipTalk;
  QPointer<TFrameCharaPSDAnime> FFrameAnime;
  QPointer<TFrameCharaPSDConfig> FFrameConfig;
  TToolBarPanelManager* FTBarManager;
  bool FAttached = false;
};

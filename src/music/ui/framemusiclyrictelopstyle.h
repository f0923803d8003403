#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "controls/configpanel.h"
#include "controls/listboxrttiedit.h"
#include "music/musiclyrictelopconfig.h"
#include "music/ui/formmusicpreview.h"

class TMusicLyricTelopItem;
class TMusicLyricTelopTestRender;

// The sample caption of the style and row pages, "[歌詞](かし)の[Sample](サンプル)",
// drawn with the document's styles and rows on the bottom row of its own
// preview window. Owns the sample line, its renderer and the window; the
// window is a child of Owner. User-interface thread only.
class TLyricTelopSamplePreview {
 public:
  explicit TLyricTelopSamplePreview(QWidget* Owner);
  ~TLyricTelopSamplePreview();

  // Shows the window (made on first use) and the sample laid out afresh
  // with Styles and Rows (not kept).
  void Show(TMusicLyricTelopConfigStyleList& Styles, TMusicLyricTelopConfigRowList& Rows);
  // Lays the sample out again while the window shows.
  void Refresh(TMusicLyricTelopConfigStyleList& Styles, TMusicLyricTelopConfigRowList& Rows);
  void Hide();

  TFormMusicPreview* Form() const { return FFormPreview; }
  TMusicLyricTelopTestRender* Render() const { return FRender.get(); }
  TMusicLyricTelopItem* LyricItem() const { return FLyricItem.get(); }

 private:
  void Draw(TMusicLyricTelopConfigStyleList& Styles, TMusicLyricTelopConfigRowList& Rows);

  QWidget* FOwner;
  std::unique_ptr<TMusicLyricTelopItem> FLyricItem;
  std::unique_ptr<TMusicLyricTelopTestRender> FRender;
  QPointer<TFormMusicPreview> FFormPreview;
};

// The style page of the lyric captions: the document's styles in a striped
// list editor and the chosen one in a property grid. Edits change the
// style at once, make the captions draw anew and show in the preview; they
// are written with the document. The lists are the document's, not owned.
class TFrameMusicLyricTelopStyle : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameMusicLyricTelopStyle(QWidget* AOwner = nullptr);
  ~TFrameMusicLyricTelopStyle() override;

  // A style "標準" is added to an empty list; style 0 shows.
  void ShowStyles(TMusicLyricTelopConfigStyleList* Styles, TMusicLyricTelopConfigRowList* Rows);
  void PreviewShow();
  void PreviewHide();

  TListBoxRTTIEditColor<TMusicLyricTelopConfigStyle>* ListBox() const { return FListBox; }
  TConfigPanel* PaneConfig() const { return FPaneConfig; }
  TLyricTelopSamplePreview& Preview() { return FPreview; }

  // A style was edited (the host drops the captions' pictures).
  std::function<void(QObject* Sender)> OnChange;

 private:
  void ShowItem(int Index);
  void Changed();
  void Forget(TListBoxRTTIItem* Item);

  QPointer<TListBoxRTTIEditColor<TMusicLyricTelopConfigStyle>> FListBox;
  QPointer<TConfigPanel> FPaneConfig;
  TLyricTelopSamplePreview FPreview;
  TMusicLyricTelopConfigStyleList* FStyles = nullptr;
  TMusicLyricTelopConfigRowList* FRows = nullptr;
};

// The row page: the same over the document's row settings.
class TFrameMusicLyricTelopRow : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameMusicLyricTelopRow(QWidget* AOwner = nullptr);
  ~TFrameMusicLyricTelopRow() override;

  // A setting "標準" is added to an empty list, and setting 0 is named so
  // when it has no name; setting 0 shows.
  void ShowRows(TMusicLyricTelopConfigStyleList* Styles, TMusicLyricTelopConfigRowList* Rows);
  void PreviewShow();
  void PreviewHide();

  TListBoxRTTIEditColor<TMusicLyricTelopConfigRow>* ListBox() const { return FListBox; }
  TConfigPanel* PaneConfig() const { return FPaneConfig; }
  TLyricTelopSamplePreview& Preview() { return FPreview; }

  std::function<void(QObject* Sender)> OnChange;

 private:
  void ShowItem(int Index);
  void Changed();
  void Forget(TListBoxRTTIItem* Item);

  QPointer<TListBoxRTTIEditColor<TMusicLyricTelopConfigRow>> FListBox;
  QPointer<TConfigPanel> FPaneConfig;
  TLyricTelopSamplePreview FPreview;
  TMusicLyricTelopConfigStyleList* FStyles = nullptr;
  TMusicLyricTelopConfigRowList* FRows = nullptr;
};

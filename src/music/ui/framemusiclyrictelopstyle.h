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

// The list-and-grid page the style and row pages share: the document's
// entries of class T in a striped list editor and the chosen one in a
// property grid. Edits change the entry at once, make the captions draw
// anew and show in the sample preview; they are written with the document.
// The lists are the document's, not owned.
template <typename T>
class TFrameMusicLyricTelopListPage : public QWidget {
 public:
  ~TFrameMusicLyricTelopListPage() override;

  void PreviewShow();
  void PreviewHide();

  TListBoxRTTIEditColor<T>* ListBox() const { return FListBox; }
  TConfigPanel* PaneConfig() const { return FPaneConfig; }
  TLyricTelopSamplePreview& Preview() { return FPreview; }

  // An entry was edited (the host drops the captions' pictures).
  std::function<void(QObject* Sender)> OnChange;

 protected:
  // PageName starts the steps named in error reports ("LyricStyle").
  TFrameMusicLyricTelopListPage(const QString& PageName, QWidget* AOwner);

  // A grid row for property PName.
  void AddConfigRow(const char* PName, const char* Caption, const char* Hint, int EditType);
  // Keeps the document's lists and shows Shown, which is one of them: an
  // entry "標準" is added to an empty list (and, with NameFirst, given to
  // entry 0 when it has no name); entry 0 shows.
  void ShowPage(TMusicLyricTelopConfigStyleList* Styles, TMusicLyricTelopConfigRowList* Rows,
                TListBoxRTTIList<T>* Shown, bool NameFirst);

 private:
  void ShowItem(int Index);
  void Changed();
  void Forget(TListBoxRTTIItem* Item);
  void RefreshPreview();

  QPointer<TListBoxRTTIEditColor<T>> FListBox;
  QPointer<TConfigPanel> FPaneConfig;
  TLyricTelopSamplePreview FPreview;
  TMusicLyricTelopConfigStyleList* FStyles = nullptr;
  TMusicLyricTelopConfigRowList* FRows = nullptr;
  TListBoxRTTIList<T>* FShown = nullptr;
};

// The style page of the lyric captions.
class TFrameMusicLyricTelopStyle : public TFrameMusicLyricTelopListPage<TMusicLyricTelopConfigStyle> {
  Q_OBJECT
 public:
  explicit TFrameMusicLyricTelopStyle(QWidget* AOwner = nullptr);

  // A style "標準" is added to an empty list; style 0 shows.
  void ShowStyles(TMusicLyricTelopConfigStyleList* Styles, TMusicLyricTelopConfigRowList* Rows);
};

// The row page: the same over the document's row settings.
class TFrameMusicLyricTelopRow : public TFrameMusicLyricTelopListPage<TMusicLyricTelopConfigRow> {
  Q_OBJECT
 public:
  explicit TFrameMusicLyricTelopRow(QWidget* AOwner = nullptr);

  // A setting "標準" is added to an empty list, and setting 0 is named so
  // when it has no name; setting 0 shows.
  void ShowRows(TMusicLyricTelopConfigStyleList* Styles, TMusicLyricTelopConfigRowList* Rows);
};

extern template class TFrameMusicLyricTelopListPage<TMusicLyricTelopConfigStyle>;
extern template class TFrameMusicLyricTelopListPage<TMusicLyricTelopConfigRow>;

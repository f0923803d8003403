#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "music/ui/formmusicpreview.h"

class TMusicLyricTelopConfigRowList;
class TMusicLyricTelopConfigStyleList;
class TMusicLyricTelopItem;
class TMusicLyricTelopTestRender;

// The lyric editor: one caption line per text line. While it is empty and
// without the focus it shows a grey help text in place of the lyric, which
// Lyric never returns. Only the user's own edits raise OnChange.
// User-interface thread only.
class TMusicLyricTelopMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TMusicLyricTelopMemo(QWidget* AOwner = nullptr);

  // Empty while the help text shows, otherwise the whole text, lines joined
  // by CR LF.
  QString Lyric() const;
  // Sets the text without raising OnChange, then shows or removes the help
  // text as the text and the focus ask.
  void SetLyric(const QString& Value);
  QString PlaceholderText() const { return FPlaceholderText; }
  void SetPlaceholderText(const QString& Value);
  bool ShowingPlaceholder() const { return FShowingPlaceholder; }
  // The help text does not show and the text is not empty.
  bool HasLyricText() const;
  // Shows the help text when the memo has no focus and holds only blanks;
  // otherwise removes it when it shows.
  void UpdatePlaceholder();
  // The line of the character at the start of the selection.
  int CaretLine() const;

  std::function<void(QObject* Sender)> OnChange;
  std::function<void(QObject* Sender)> OnCaretMove;  // a key released or a click

 protected:
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  void SetTextInternal(const QString& Text);
  void SetTextColor(const QColor& Color);
  void RemovePlaceholder();

  QString FPlaceholderText;
  QStringList FPlaceholderLines;
  bool FShowingPlaceholder = false;
  QColor FNormalColor;
  bool FInternalChanging = false;
};

// The lyric page of the lyric captions: the memo, with the line under the
// caret previewed as a caption in the default style on the bottom row.
// 1000 ms after the last edit OnLyricChange tells the host to take the text;
// the page never touches the document. Owns its memo, renderer, sample
// line, style and row lists and its preview window. User-interface thread only.
class TFrameMusicLyricTelopLyric : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameMusicLyricTelopLyric(QWidget* AOwner = nullptr);
  ~TFrameMusicLyricTelopLyric() override;

  QString Lyric() const;
  // Sets the help text, then the memo's text, and previews the line under
  // the caret: a project shown again previews at once, not black.
  void SetLyric(const QString& Value);
  // The preview slider's length, the captions' MaxSec (as the sync page's).
  void SetMaxSec(double Value);
  TMusicLyricTelopTestRender* Render() const { return FRender.get(); }
  void PreviewShow();
  // Stores the window's bounds and hides it.
  void PreviewHide();
  void ShowLyric();
  // Previews memo line Line; nothing (a black picture) when it is no line of
  // the memo or the memo shows its help text.
  void PreviewLine(int Line);

  TMusicLyricTelopMemo* MemoLyric() const { return FMemoLyric; }
  QTimer* TimerSave() { return &FTimerSave; }
  TFormMusicPreview* FormPreview() const { return FFormPreview; }
  TMusicLyricTelopItem* LyricItem() const { return FLyricItem.get(); }
  int LastLyricLine() const { return FLastLyricLine; }

  // The save timer ran out.
  std::function<void(QObject* Sender)> OnLyricChange;

  static const QString kHelpText;

 private:
  void MemoChange();
  void MemoCaretMove();
  void TimerSaveTimer();

  QTimer FTimerSave;
  QPointer<TMusicLyricTelopMemo> FMemoLyric;
  std::unique_ptr<TMusicLyricTelopTestRender> FRender;
  std::unique_ptr<TMusicLyricTelopItem> FLyricItem;
  std::unique_ptr<TMusicLyricTelopConfigStyleList> FStyles;
  std::unique_ptr<TMusicLyricTelopConfigRowList> FRows;
  QPointer<TFormMusicPreview> FFormPreview;
  int FLastLyricLine = 0;
  double FMaxSec = 0;
};

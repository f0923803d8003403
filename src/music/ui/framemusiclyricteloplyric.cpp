/*
 * Edits lyric text and previews the line under the caret as a caption. The memo swaps a grey help
 * text in and out with the focus and hides that from its callers through flags. An edit redraws
 * the preview at once and restarts a timer, whose end tells the host to fetch the text; a caret
 * move redraws only when the line changes. The preview window borrows the page's renderer, so it
 * has to be deleted before the renderer is.
 */
#include "music/ui/framemusiclyricteloplyric.h"

#include <QFocusEvent>
#include <QTextBlock>
#include <QVBoxLayout>

#include "controls/guardedcall.h"
#include "music/musiclyrictelopconfig.h"
#include "music/musiclyrictelopitem.h"
#include "music/musiclyricteloprender.h"
#include "music/ui/formmusicpreview.h"

TMusicLyricTelopMemo::TMusicLyricTelopMemo(QWidget* AOwner) : QPlainTextEdit(AOwner) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Taken before the help text can recolour the memo, so the normal colour can be restored later.
  FNormalColor = palette().color(QPalette::Text);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    // Text set by the code itself, help text included, is not reported as an edit.
    if (FInternalChanging || !OnChange) return;
    RunGuarded(QStringLiteral("LyricMemo Change"), [this] { OnChange(this); });
  });
  UpdatePlaceholder();
}

QString TMusicLyricTelopMemo::Lyric() const {
  if (FShowingPlaceholder) return QString();
  // The editor separates lines with LF while callers work with CR LF, so "a\nb" is returned as
  // "a\r\nb". SetLyric converts the other way.
  return toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void TMusicLyricTelopMemo::SetLyric(const QString& Value) {
  // Cleared first, so that UpdatePlaceholder judges the new text as a lyric and not as old help
  // text.
  FShowingPlaceholder = false;
  QString text = Value;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  SetTextInternal(text);
  SetTextColor(FNormalColor);
  UpdatePlaceholder();
}

void TMusicLyricTelopMemo::SetPlaceholderText(const QString& Value) {
  if (Value == FPlaceholderText) return;
  FPlaceholderText = Value;
  FPlaceholderLines = Value.split(QStringLiteral("\r\n"));
  // Splitting an empty string leaves one empty line; clearing the list makes "no help text" test
  // as empty.
  if (Value.isEmpty()) FPlaceholderLines.clear();
  UpdatePlaceholder();
}

bool TMusicLyricTelopMemo::HasLyricText() const { return !FShowingPlaceholder && !toPlainText().isEmpty(); }

// Does nothing while the memo has the focus, so help text never appears under the user's caret. A
// lyric of blanks only is replaced by the help text, and Lyric then returns an empty string.
void TMusicLyricTelopMemo::UpdatePlaceholder() {
  if (hasFocus()) return;
  if (!FShowingPlaceholder && toPlainText().trimmed().isEmpty() && !FPlaceholderLines.isEmpty()) {
    SetTextInternal(FPlaceholderLines.join(u'\n'));
    SetTextColor(palette().color(QPalette::Disabled, QPalette::Text));
    FShowingPlaceholder = true;
    return;
  }
  // The help text may be outdated (a new one, or text set under it).
  if (FShowingPlaceholder && (FPlaceholderLines.isEmpty() || toPlainText() != FPlaceholderLines.join(u'\n')))
    RemovePlaceholder();
}

int TMusicLyricTelopMemo::CaretLine() const {
  return document()->findBlock(textCursor().selectionStart()).blockNumber();
}

void TMusicLyricTelopMemo::RemovePlaceholder() {
  if (!FShowingPlaceholder) return;
  FShowingPlaceholder = false;
  SetTextInternal(QString());
  SetTextColor(FNormalColor);
}

// setPlainText emits textChanged before it returns, so the flag has to be up around the call to
// keep OnChange quiet.
void TMusicLyricTelopMemo::SetTextInternal(const QString& Text) {
  FInternalChanging = true;
  setPlainText(Text);
  FInternalChanging = false;
}

// Leaves the Disabled group alone, because UpdatePlaceholder takes the grey of the help text from
// there.
void TMusicLyricTelopMemo::SetTextColor(const QColor& Color) {
  QPalette pal = palette();
  pal.setColor(QPalette::Active, QPalette::Text, Color);
  pal.setColor(QPalette::Inactive, QPalette::Text, Color);
  setPalette(pal);
}

void TMusicLyricTelopMemo::focusInEvent(QFocusEvent* Event) {
  // The help text goes before the editor handles the focus, so typing starts in an empty memo.
  RemovePlaceholder();
  QPlainTextEdit::focusInEvent(Event);
}

void TMusicLyricTelopMemo::focusOutEvent(QFocusEvent* Event) {
  QPlainTextEdit::focusOutEvent(Event);
  UpdatePlaceholder();
}

void TMusicLyricTelopMemo::keyReleaseEvent(QKeyEvent* Event) {
  // The editor handles the event first, so that OnCaretMove sees the caret where it ended up.
  QPlainTextEdit::keyReleaseEvent(Event);
  if (OnCaretMove) RunGuarded(QStringLiteral("LyricMemo KeyUp"), [this] { OnCaretMove(this); });
}

void TMusicLyricTelopMemo::mouseReleaseEvent(QMouseEvent* Event) {
  QPlainTextEdit::mouseReleaseEvent(Event);
  if (OnCaretMove) RunGuarded(QStringLiteral("LyricMemo Click"), [this] { OnCaretMove(this); });
}

// Lines are separated by CR LF because SetPlaceholderText splits on it.
const QString TFrameMusicLyricTelopLyric::kHelpText = QStringLiteral(
    "ここに歌詞を入力してください。\r\n[漢字](ルビ) "
    "の形式でルビを指定できます。\r\n例：\r\n[世界](せかい)は広い");

TFrameMusicLyricTelopLyric::TFrameMusicLyricTelopLyric(QWidget* AOwner)
    : QWidget(AOwner),
      FRender(std::make_unique<TMusicLyricTelopTestRender>()),
      FLyricItem(std::make_unique<TMusicLyricTelopItem>()),
      FStyles(std::make_unique<TMusicLyricTelopConfigStyleList>()),
      FRows(std::make_unique<TMusicLyricTelopConfigRowList>()) {
  // The preview shows the default style whatever the document holds.
  FStyles->AddNew();
  FRows->AddNew();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FMemoLyric = new TMusicLyricTelopMemo(this);
  layout->addWidget(FMemoLyric);
  FTimerSave.setInterval(1000);
  FTimerSave.setSingleShot(true);
  connect(&FTimerSave, &QTimer::timeout, this,
          [this] { RunGuarded(QStringLiteral("Lyric TimerSaveTimer"), [this] { TimerSaveTimer(); }); });
  FMemoLyric->OnChange = [this](QObject*) { MemoChange(); };
  FMemoLyric->OnCaretMove = [this](QObject*) { MemoCaretMove(); };
}

TFrameMusicLyricTelopLyric::~TFrameMusicLyricTelopLyric() {
  // An edit still waiting for the timer is not reported from here; the host reads Lyric itself
  // before it deletes this page.
  FTimerSave.stop();
  if (FMemoLyric) {
    FMemoLyric->OnChange = nullptr;
    FMemoLyric->OnCaretMove = nullptr;
  }
  // The window shows the renderer, which goes with this frame's members.
  if (FFormPreview) delete FFormPreview.data();
}

QString TFrameMusicLyricTelopLyric::Lyric() const { return FMemoLyric ? FMemoLyric->Lyric() : QString(); }

void TFrameMusicLyricTelopLyric::SetLyric(const QString& Value) {
  if (!FMemoLyric) return;
  // The help text has to be in place first, since setting an empty lyric may show it right away.
  FMemoLyric->SetPlaceholderText(kHelpText);
  FMemoLyric->SetLyric(Value);
  FLastLyricLine = FMemoLyric->CaretLine();
  // Setting the text raises no OnChange, so the preview is refreshed directly.
  PreviewLine(FLastLyricLine);
}

void TFrameMusicLyricTelopLyric::SetMaxSec(double Value) {
  // Kept as well as passed on, because the window may not exist yet; PreviewShow hands the value
  // over later.
  FMaxSec = Value;
  if (FFormPreview) FFormPreview->SetMaxSec(Value);
}

// Creates the window on first use and keeps it for later calls. The renderer is lent to it, not
// given away.
void TFrameMusicLyricTelopLyric::PreviewShow() {
  if (!FFormPreview) FFormPreview = new TFormMusicPreview(this);
  FFormPreview->SetRender(FRender.get());
  FFormPreview->SetMaxSec(FMaxSec);
  FFormPreview->show();
  FFormPreview->View();
}

void TFrameMusicLyricTelopLyric::PreviewHide() {
  if (!FFormPreview) return;
  FFormPreview->PositionSave();
  FFormPreview->hide();
}

void TFrameMusicLyricTelopLyric::ShowLyric() {
  if (FFormPreview) FFormPreview->SetRender(FRender.get());
}

void TFrameMusicLyricTelopLyric::PreviewLine(int Line) {
  if (!FMemoLyric) return;
  const QTextBlock block = FMemoLyric->document()->findBlockByNumber(Line);
  // Nothing to preview shows nothing, not the line of another text.
  const bool shown = !FMemoLyric->ShowingPlaceholder() && Line >= 0 && block.isValid();
  // An empty line goes through the same steps as any other, so it replaces the previous picture
  // instead of leaving it up.
  FLyricItem->SetLyric(shown ? block.text() : QString());
  FLyricItem->AnalyzeLyricLine();
  const int width = FRender->Width();
  const int height = FRender->Height();
  FLyricItem->LayoutAndRender(width, height, *FStyles, *FRows);
  // Half the height is an integer division: a picture 1080 high passes 540.
  FLyricItem->LayoutWords(0, height / 2, width, height, 1);
  FRender->SetLyric(FLyricItem.get());
  if (FFormPreview) FFormPreview->View();
}

// Redraws even when the caret stays on its line, because the text of that line may have changed.
// Restarting the timer puts the report off: edits at 0, 600 and 1200 ms lead to a single one at
// about 2200 ms.
void TFrameMusicLyricTelopLyric::MemoChange() {
  FLastLyricLine = FMemoLyric->CaretLine();
  PreviewLine(FLastLyricLine);
  FTimerSave.stop();
  FTimerSave.start();
}

void TFrameMusicLyricTelopLyric::MemoCaretMove() {
  const int line = FMemoLyric->CaretLine();
  // Moving within a line leaves the picture the same, so the layout and drawing are skipped.
  if (line == FLastLyricLine) return;
  FLastLyricLine = line;
  PreviewLine(line);
}

// Passes no text along; the host asks for Lyric when called and so gets what the memo holds at
// that moment.
void TFrameMusicLyricTelopLyric::TimerSaveTimer() {
  FTimerSave.stop();
  if (OnLyricChange) OnLyricChange(this);
}

#pragma once

#include <QListWidget>
#include <functional>

#include "controls/listboxdelegate.h"
#include "controls/popupmenuslot.h"

class QLineEdit;

// An owner-drawn list box whose rows the user renames in place, in a
// one-line edit box laid over the row. Enter applies, Esc discards, and
// leaving the edit box applies. Base of every editable list of the tools.
class TListBoxEdit : public QListWidget, public TOwnerDrawList {
  Q_OBJECT
 public:
  explicit TListBoxEdit(QWidget* AOwner = nullptr);
  ~TListBoxEdit() override;

  // Opens the edit box on row Index; nothing for an index outside the rows.
  // An edit already open on another row is applied first.
  void BeginEdit(int Index);
  // Ends the open edit; with ApplyChanges the row takes the edited text.
  void EndEdit(bool ApplyChanges);
  bool IsEditing() const { return FIsEditing; }
  // The row being edited, -1 when none.
  int EditingIndex() const { return FEditingIndex; }
  QLineEdit* EditBox() const { return FEdit; }

  // Extra offset of the edit box below the row's top, in pixels.
  int CharaHeight() const { return FCharaHeight; }
  void SetCharaHeight(int Value) { FCharaHeight = Value; }
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value);

  QMenu* PopupMenu() const { return FPopup.Menu(); }
  void SetPopupMenu(QMenu* Menu) { FPopup.SetMenu(Menu); }

  // Lets the owner change the text drawn for a row.
  std::function<void(QObject* Sender, int Index, QString& Text)> OnGetDisplayText;
  // Lets the owner change the text put into the edit box.
  std::function<void(QObject* Sender, int Index, QString& Text)> OnGetEditText;
  // An applied edit, before the row shows the new text.
  std::function<void(QObject* Sender, int Index, const QString& NewText)> OnEdited;

  void DrawListItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) override;
  int ListItemHeight() const override { return FItemHeight; }

 protected:
  virtual void DoBeginEdit(int Index);
  // Acts on EditingIndex() whatever Index says; Index is informational.
  virtual void DoEndEdit(int Index, bool Apply);
  virtual void DoGetDisplayText(int Index, QString& Text);
  virtual void DoGetEditText(int Index, QString& Text);
  virtual void DoEdited(int Index, const QString& NewText);
  virtual void DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State);
  // Closes the edit box without touching the row (the end of every edit).
  void CloseEditBox();

  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // A row reached with the keys is chosen as a click on it is: clicked is
  // emitted for it.
  void keyPressEvent(QKeyEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;

 private:
  QLineEdit* FEdit;
  int FEditingIndex = -1;
  bool FIsEditing = false;
  int FCharaHeight = 0;
  int FItemHeight;
  TPopupMenuSlot FPopup;
};

// The striped variant: rows alternate in two light colours and the active
// row is navy with white text; the row's own string is drawn.
class TListBoxEditColor : public TListBoxEdit {
  Q_OBJECT
 public:
  using TListBoxEdit::TListBoxEdit;

 protected:
  void DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) override;
};

// The height of the in-place edit boxes of the list boxes: the text height
// of "あ" in Font plus 6 pixels.
int InPlaceEditHeight(const QFont& Font);

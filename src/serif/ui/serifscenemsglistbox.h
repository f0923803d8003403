#pragma once

#include <QListWidget>
#include <functional>

#include "controls/popupmenuslot.h"

class QPlainTextEdit;
class TSerifSceneMsgItem;
class TSerifSceneMsgList;
class TSerifSceneMsgListEx;

// The list of spoken lines: items of varying height, a speaker tab on top
// and the line's text below, one text row per line break. A memo laid over
// an item edits its text in place: Enter applies, Shift+Enter breaks the
// line, Esc discards, leaving the memo applies. Items hold lines that the
// list does not own; each item's text is its line's Voice.
class TSerifSceneMsgListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TSerifSceneMsgListBox(QWidget* AOwner = nullptr);
  ~TSerifSceneMsgListBox() override;

  // Measures item Index again (its text comes from OnRequestMeasure, else the
  // item's own) and redraws; -1 only redraws.
  void RefreshItemHeight(int Index);
  // Appends an item for Msg and measures it.
  void AddMsgItem(TSerifSceneMsgItem* Msg);
  // The line of item Index; null outside the items.
  TSerifSceneMsgItem* MsgOf(int Index) const;

  // Opens the memo on the focused item (nothing without one).
  void BeginEdit();
  void EndEdit(bool ApplyChanges);
  bool IsEditing() const { return FIsEditing; }
  int EditingIndex() const { return FEditingIndex; }
  QPlainTextEdit* Memo() const { return FMemo; }

  int LineHeight() const { return FLineHeight; }
  int CharaHeight() const { return FLineHeight + 2; }
  int Margin() const { return kMargin; }
  // The measured height of item Index, 0 outside the items.
  int ItemHeight(int Index) const;

  QMenu* PopupMenu() const { return FPopup.Menu(); }
  void SetPopupMenu(QMenu* Menu) { FPopup.SetMenu(Menu); }

  // The text whose height item Index needs.
  std::function<void(QObject* Sender, int Index, QString& Text)> OnRequestMeasure;
  // An edit ended (applied or not).
  std::function<void(QObject* Sender)> OnEdited;

  static constexpr int kMargin = 6;

 protected:
  virtual void DoEdited();
  virtual void DrawItem(QPainter& Painter, int Index, const QRect& Rect, bool Active);
  void ResizeMemo();

  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  friend class TSerifSceneMsgDelegate;
  void MeasureLineHeight();

  QPlainTextEdit* FMemo;
  int FEditingIndex = -1;
  bool FIsEditing = false;
  bool FIsEnding = false;
  int FLineHeight = 0;
  TPopupMenuSlot FPopup;
};

// The line list of the pages: draws the items and moves and toggles what
// the page's keys ask for, always on the focused item. LineIndex is the
// selected break, shared by every item.
class TSerifSceneMsgListBoxEditor : public TSerifSceneMsgListBox {
  Q_OBJECT
 public:
  explicit TSerifSceneMsgListBoxEditor(QWidget* AOwner = nullptr);

  // Refills the list from Msgs and keeps the current item when it exists.
  void ShowList(const TSerifSceneMsgList& Msgs);
  void AddItemMsg(TSerifSceneMsgItem* Msg);
  void AddList(const TSerifSceneMsgListEx& Msgs);
  TSerifSceneMsgItem* GetMsgs(int Index) const { return MsgOf(Index); }

  int LineIndex() const { return FLineIndex; }

  void ItemToggleExclamation();
  void ItemToggleQuestion();
  void ItemEnterPosPrev();
  void ItemEnterPosNext();
  void ItemEnterSelPrev();
  void ItemEnterSelNext();

  // The text rows of item Index as drawn at its width: a row too long for
  // the item, with its marker after it, ends in an ellipsis.
  QStringList DrawnRows(int Index) const;
  // The mark in item Index's speaker tab: "長さ不明" for a line with a voice
  // whose length could not be read (it would be placed with no length),
  // else empty.
  QString LineMark(int Index) const;

  // The speaker tab's text and colour (0x00BBGGRR) of item Index.
  std::function<void(QObject* Sender, int Index, QString& Chara, int& Color)> OnRequestChara;

 protected:
  void DoEdited() override;
  void DrawItem(QPainter& Painter, int Index, const QRect& Rect, bool Active) override;
  void mousePressEvent(QMouseEvent* Event) override;
  // The hint over an item that is drawn cut is its whole line.
  bool viewportEvent(QEvent* Event) override;

 private:
  QStringList FullRows(int Index) const;
  QStringList RowsAtWidth(int Index, int Width) const;
  void RestoreIndex(int Index);
  // Stores Voice in the focused line and its item; Measure for a changed
  // number of rows.
  void SetFocusedVoice(const QString& Voice, bool Measure);

  int FLineIndex = 0;
};

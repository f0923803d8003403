#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "controls/listviewex.h"

class TSerifAnalyzerCharaList;
class TSerifScenarioCharaList;
class TSerifScenarioMsgList;
class TShortcutAction;

// The two read-only lists of the scenario page. Both show lists the window
// owns (not owned here) and write their files after the changes they make.
// User-interface thread only.

// What both lists share: two report columns, the focused row, rows painted
// in their entry's colour and the popup menu's keys (Ctrl+Up, Ctrl+Down,
// Ctrl+V and Delete) on the operations below.
class TSerifScenarioListView : public TListViewEx {
  Q_OBJECT
 public:
  ~TSerifScenarioListView() override;

  virtual void ItemPaste() = 0;
  virtual void ItemDelete() = 0;
  void ItemUp() {}
  void ItemDown() {}
  // Why ItemDelete has nothing to delete; empty when it has.
  virtual QString WhyNoDelete() const = 0;

  TShortcutAction& Shortcuts() const { return *FShortcuts; }
  // The focused row, -1 when none.
  int FocusedRow() const;
  // Column Column's text of row Index as drawn: cut to its cell, ending in
  // "…", when the cell is too narrow for it.
  QString DrawnCell(int Index, int Column) const;

 protected:
  TSerifScenarioListView(const QString& First, int FirstWidth, const QString& Second, QWidget* AOwner);

  // New rows, one per entry of List (null: none) with the two texts Cells
  // gives for it; the focused row stays, or moves up onto the last row.
  template <typename TList, typename TCells>
  void FillRows(const TList* List, TCells Cells) {
    const int focused = FocusedRow();
    Items()->Clear();
    if (!List) return;
    for (const auto* entry : *List) {
      const auto [caption, sub] = Cells(*entry);
      const int row = Items()->Add(caption);
      Items()->SetSubItem(row, 0, sub);
      Items()->SetData(row, QVariant::fromValue(const_cast<QObject*>(static_cast<const QObject*>(entry))));
    }
    if (focused >= 0) FocusRow(qMin(focused, Items()->Count() - 1));
  }
  // Makes Row the focused (and selected) row; outside the rows nothing is.
  void FocusRow(int Row);
  // Paints row Index in Color (0x00BBGGRR) with text that stands out on it,
  // or highlighted when Selected; the text is greyed unless Enabled.
  void DrawEntryRow(QPainter& Painter, int Index, const QRect& Rect, bool Selected, int Color, bool Enabled);
  // A key typed on a row changed the list: writes it, repaints the rows
  // and keeps the key from going further.
  void KeyTaken(QKeyEvent* Event);
  // A row drawn cut has its whole text as its hint.
  void DoGetHint(int Index, QString& AHint) override;
  // Writes the shown list to its file.
  virtual void Save() = 0;
  // Says at the list why a key did nothing, as a hint under the list's
  // middle; true when there was something to say.
  bool Say(const QString& Why);

  // The popup menu's keys, then the list's own: the table stands in for the
  // menu shortcuts.
  void keyPressEvent(QKeyEvent* Event) override;

  std::unique_ptr<TShortcutAction> FShortcuts;
};

// Speakers with their one-character keys: a letter or digit typed on a row
// gives it that key (taken from any other row) and moves to the next row.
class TSerifScenarioCharaListView : public TSerifScenarioListView {
  Q_OBJECT
 public:
  explicit TSerifScenarioCharaListView(QWidget* AOwner = nullptr);
  ~TSerifScenarioCharaListView() override;

  void ShowCharas(TSerifScenarioCharaList* Charas);
  // Adds the speakers of the clipboard's text, then writes and shows the
  // list; says so when the clipboard holds no text.
  void ItemPaste() override;
  // Removes the selected row and writes the list.
  void ItemDelete() override;
  QString WhyNoDelete() const override;

  TSerifScenarioCharaList* Charas() const { return FCharas; }

 protected:
  void DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void Save() override;

 private:
  TSerifScenarioCharaList* FCharas = nullptr;
  std::unique_ptr<TSerifAnalyzerCharaList> FColors;
};

// The script's lines: a letter or digit typed on a line gives it the speaker
// with that key and moves to the next line.
class TSerifScenarioMsgListView : public TSerifScenarioListView {
  Q_OBJECT
 public:
  explicit TSerifScenarioMsgListView(QWidget* AOwner = nullptr);
  ~TSerifScenarioMsgListView() override;

  // Charas gives the speakers' keys; both lists are kept.
  void ShowMsg(TSerifScenarioCharaList* Charas, TSerifScenarioMsgList* Msgs);
  // Replaces the lines by the clipboard's, after Confirm when there are
  // lines to lose; text without a line changes nothing.
  void ItemPaste() override;
  // Puts every line on the clipboard as speaker "＞" line, CR LF after each.
  void ItemCopy();
  // Removes the focused line and writes the list.
  void ItemDelete() override;
  QString WhyNoDelete() const override;
  // Why ItemCopy has nothing to copy; empty when it has.
  QString WhyNoCopy() const;
  // Empties the lines and the view.
  void ItemClear();

  TSerifScenarioMsgList* Msgs() const { return FMsgs; }

  // Asked before a paste replaces lines; true replaces them. The default
  // shows the confirmation window.
  std::function<bool(const QString& Caption)> Confirm;

 protected:
  void DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void Save() override;
  // The speaker column is as wide as its widest name (up to two fifths of
  // the list); the line text takes the rest.
  void DoListViewAutoSize() override;

 private:
  void Refill();

  TSerifScenarioCharaList* FCharas = nullptr;
  TSerifScenarioMsgList* FMsgs = nullptr;
};

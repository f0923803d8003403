#pragma once

#include <memory>

#include "controls/listviewex.h"

class TSerifAnalyzerCharaList;
class TSerifScenarioCharaList;
class TSerifScenarioMsgList;
class TShortcutAction;

// The two read-only lists of the scenario page. Both show lists the window
// owns (not owned here) and write their files after the changes they make.
// User-interface thread only.

// Speakers with their one-character keys: a letter or digit typed on a row
// gives it that key (taken from any other row) and moves to the next row.
class TSerifScenarioCharaListView : public TListViewEx {
  Q_OBJECT
 public:
  explicit TSerifScenarioCharaListView(QWidget* AOwner = nullptr);
  ~TSerifScenarioCharaListView() override;

  void ShowCharas(TSerifScenarioCharaList* Charas);
  // Adds the speakers of the clipboard's text, then writes and shows the list.
  void ItemPaste();
  // Removes the selected row and writes the list.
  void ItemDelete();
  void ItemUp() {}
  void ItemDown() {}

  TSerifScenarioCharaList* Charas() const { return FCharas; }
  TShortcutAction& Shortcuts() const { return *FShortcuts; }
  // The focused row, -1 when none.
  int FocusedRow() const;

 protected:
  void DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void Save();

  TSerifScenarioCharaList* FCharas = nullptr;
  std::unique_ptr<TSerifAnalyzerCharaList> FColors;
  std::unique_ptr<TShortcutAction> FShortcuts;
};

// The script's lines: a letter or digit typed on a line gives it the speaker
// with that key and moves to the next line.
class TSerifScenarioMsgListView : public TListViewEx {
  Q_OBJECT
 public:
  explicit TSerifScenarioMsgListView(QWidget* AOwner = nullptr);
  ~TSerifScenarioMsgListView() override;

  // Charas gives the speakers' keys; both lists are kept.
  void ShowMsg(TSerifScenarioCharaList* Charas, TSerifScenarioMsgList* Msgs);
  // Replaces the lines by the clipboard's; text without a line changes nothing.
  void ItemPaste();
  // Puts every line on the clipboard as speaker "＞" line, CR LF after each.
  void ItemCopy();
  // Removes the focused line and writes the list.
  void ItemDelete();
  // Empties the lines and the view.
  void ItemClear();
  void ItemUp() {}
  void ItemDown() {}

  TSerifScenarioMsgList* Msgs() const { return FMsgs; }
  TShortcutAction& Shortcuts() const { return *FShortcuts; }
  int FocusedRow() const;

 protected:
  void DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void Refill();
  void Save();

  TSerifScenarioCharaList* FCharas = nullptr;
  TSerifScenarioMsgList* FMsgs = nullptr;
  std::unique_ptr<TShortcutAction> FShortcuts;
};

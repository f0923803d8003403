#pragma once

#include <QWidget>

#include "controls/shortcutaction.h"

class TFrameToolBarAction;
class TListBoxRTTIEditBase;

// What the element, part and animation lists share: a striped list of
// stored items under the standard action bar, 24 pixels a row, renamed in
// place on a double click, with Ctrl+Up and Ctrl+Down moving the selected
// row while no rename is open. User-interface thread only.
class TFrameToolListBox : public QWidget {
  Q_OBJECT
 public:
  ~TFrameToolListBox() override;

  int ItemIndex() const;
  void SetItemIndex(int Value);
  TFrameToolBarAction* ToolBar() const { return FFrameToolBar; }

 protected:
  explicit TFrameToolListBox(QWidget* AOwner);

  // Puts ListBox (made by the frame, a child of it) under the tool bar;
  // called once from the frame's constructor.
  void SetListBox(TListBoxRTTIEditBase* ListBox);
  // Sizes the tool bar to the buttons just added to it, in as many rows as
  // the frame's width needs.
  void FitToolBar();
  // The copy, delete and move buttons are enabled only where they act on
  // the selected row.
  void UpdateToolButtons();
  void resizeEvent(QResizeEvent* Event) override;
  // The list's keys; a frame adds its own after the moves.
  TShortcutAction& Shortcuts() { return FShortcuts; }
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  QWidget* FPanelTool;
  TFrameToolBarAction* FFrameToolBar;
  TListBoxRTTIEditBase* FListBox = nullptr;
  TShortcutAction FShortcuts;
};

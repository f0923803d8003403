#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "controls/listviewrtti.h"
#include "serif/ui/listboxcharacolor.h"

class QAction;
class QToolBar;
class TFormConfirmDialog;
class TSerifCharaItem;
class TSerifCharaList;
class TShortcutAction;

// The cast page ("配役"): the open project's cast as a coloured list and the
// selected entry's settings in the property grid. The cast is the window's
// (not owned); the page writes its file after its own changes.
// User-interface thread only.
class TFrameSerifCharaList : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameSerifCharaList(QWidget* AOwner = nullptr);
  ~TFrameSerifCharaList() override;

  // Keeps Charas (null: none) and fills the list; the first entry is
  // selected and shown when there is one.
  void ShowList(TSerifCharaList* Charas);

  // "削除しますか？" first; the selected entry goes, the one before it is
  // selected (nothing after the first row). Its lines stay in the scenes.
  void ItemDelete();
  // Exchange the selected entry with its neighbour and write the file.
  void ItemUp();
  void ItemDown();
  void tbDeleteClick() { ItemDelete(); }
  void tbUpClick() { ItemUp(); }
  void tbDownClick() { ItemDown(); }

  TListBoxCharaColor* ListBox() const { return FListBox; }
  TListViewRTTI* Grid() const { return FGrid; }
  TFormConfirmDialog* Dialog() const { return FDialog; }
  QToolBar* ToolBar() const { return FToolBar; }
  TSerifCharaList* Charas() const { return FCharas; }
  // The entry shown in the grid, null when none.
  TSerifCharaItem* ShownChara() const { return FShown; }

  // After a deletion and after every grid change (the window writes the
  // cast and redraws the lines in their new colours).
  std::function<void(QObject* Sender)> OnChange;

 private:
  void ShowChara(TSerifCharaItem* Chara);
  void MoveSelected(int Step);
  void SaveCharas();
  void DoChange();

  QToolBar* FToolBar;
  // Reached from the destructor: guarded, since a piece may go first.
  QPointer<TListBoxCharaColor> FListBox;
  QPointer<TListViewRTTI> FGrid;
  TFormConfirmDialog* FDialog;
  std::unique_ptr<TShortcutAction> FShortcuts;
  TSerifCharaList* FCharas = nullptr;
  TSerifCharaItem* FShown = nullptr;
};

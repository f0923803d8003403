#pragma once

#include <functional>

#include "controls/listboxedit.h"
#include "persistence/listboxrttiitem.h"

class TFormConfirmDialog;

// The untyped half of the stored item list editor: rows mirror the captions of
// a list of TListBoxRTTIItem entries that the caller owns. Copy and delete
// write the list file themselves; new, move and rename only report
// OnDataChange, so the owner decides when to save. User-interface thread only.
class TListBoxRTTIEditBase : public TListBoxEdit {
  Q_OBJECT
 public:
  explicit TListBoxRTTIEditBase(QWidget* AOwner = nullptr);

  // Asks with the first selected entry's caption, then deletes every selected entry, highest first,
  // unless fewer than MinItemCount would remain; saves the list file after a
  // delete. A cancelled or refused delete leaves list and file as they were.
  virtual void ItemDelete();
  // Moves the selected entry one place up (down) in the list and the rows;
  // nothing at the first (last) row or without a selection.
  virtual void ItemUp();
  void ItemDown();
  // Opens the in-place edit on the selected row.
  void ItemReName();

  // Caption of entries made by ItemNew.
  QString DefaultCaption() const { return FDefaultCaption; }
  void SetDefaultCaption(const QString& Value) { FDefaultCaption = Value; }
  // A delete that would leave fewer entries is refused without a message.
  int MinItemCount() const { return FMinItemCount; }
  void SetMinItemCount(int Value) { FMinItemCount = Value; }

  // The entry row Index carries; null outside the rows.
  TListBoxRTTIItem* RowItem(int Index) const;
  // The selected row the item operations work on: the current row when it is
  // selected, else the lowest selected row; -1 when none.
  int SelectedIndex() const;
  // The delete confirmation; owned by the editor.
  TFormConfirmDialog* Dialog() const { return FDialog; }

  // Fired for each entry just before it is removed and freed.
  std::function<void(QObject* Sender, TListBoxRTTIItem* Item)> OnDeleteItem;
  // Fired after a change the owner should save or show (not after a delete).
  std::function<void(QObject* Sender)> OnDataChange;

 protected:
  // Rebuilds the rows from List (null: no rows, and the operations do nothing).
  void ShowListBase(TRTTIPersistentIniListBase* List);
  TRTTIPersistentIniListBase* ListBase() const { return FList; }
  // Makes a new entry of the list's own class at Index, or appends it when
  // Index is -1; the typed editor uses the list's AddNew and InsertNew.
  virtual TListBoxRTTIItem* NewListItem(int Index) = 0;
  // The work of ItemNew and ItemCopy, typed by the editor.
  TListBoxRTTIItem* NewItemAtSelection();
  TListBoxRTTIItem* CopySelectedItem();

  void DoEdited(int Index, const QString& NewText) override;
  void DoDataChange();

 private:
  void InsertRow(int Index, TListBoxRTTIItem* Item);
  bool HasItem(int Index) const;

  TFormConfirmDialog* FDialog;
  TRTTIPersistentIniListBase* FList = nullptr;
  int FMinItemCount = 0;
  QString FDefaultCaption;
};

// The editor of a stored list of captioned entries of class T. The list is
// owned by the caller and must outlive its display; call ShowList again after
// replacing it.
template <typename T>
class TListBoxRTTIEdit : public TListBoxRTTIEditBase {
 public:
  using TListBoxRTTIEditBase::TListBoxRTTIEditBase;

  // One row per entry, in list order, showing its Caption.
  void ShowList(TListBoxRTTIList<T>* List) {
    FTypedList = List;
    ShowListBase(List);
  }
  TListBoxRTTIList<T>* List() const { return FTypedList; }

  // A new entry captioned DefaultCaption, inserted before the selected entry
  // (appended without a selection); the list file is not written. Null
  // before ShowList.
  T* ItemNew() { return static_cast<T*>(NewItemAtSelection()); }
  // A copy of the selected entry right below it, its caption followed by
  // "（コピー）"; the list file is written. Null without a selection.
  T* ItemCopy() { return static_cast<T*>(CopySelectedItem()); }

 protected:
  TListBoxRTTIItem* NewListItem(int Index) override {
    return Index < 0 ? FTypedList->AddNew() : FTypedList->InsertNew(Index);
  }

 private:
  TListBoxRTTIList<T>* FTypedList = nullptr;
};

// Draws one row of the striped list editors: navy with white text when
// Active, else the light colour of its index; the text at (5, 3), clipped.
void DrawStripedEditRow(QPainter& Painter, int Index, const QRect& Rect, bool Active, const QString& Text);

// The same editor with striped rows.
template <typename T>
class TListBoxRTTIEditColor : public TListBoxRTTIEdit<T> {
 public:
  using TListBoxRTTIEdit<T>::TListBoxRTTIEdit;

 protected:
  void DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) override {
    DrawStripedEditRow(Painter, Index, Rect, State.Selected || State.Focused, this->item(Index)->text());
  }
};

#pragma once

#include <functional>

#include "chara/ui/frametoollistbox.h"
#include "controls/listboxrttiedit.h"

class TPSDElementItem;
class TPSDElementList;

// The elements of a character in a striped list with "上へ" and "下へ": a
// click reports the element, a double click (or F2) renames it in place, and
// every move or rename rewrites the element file. The list is not owned and
// must outlive its display (ShowList(nullptr) lets go of it).
class TFramePSDElementList : public TFrameToolListBox {
  Q_OBJECT
 public:
  explicit TFramePSDElementList(QWidget* AOwner = nullptr);
  ~TFramePSDElementList() override;

  // Null hides the frame. Otherwise shows every element (an empty caption
  // takes the element's name), then reports element 0 as clicked and selects
  // it, or reports none for an empty list.
  void ShowList(TPSDElementList* Elements);
  // The selected element's caption, empty when none is selected.
  QString GetSelectElementName() const;
  TPSDElementItem* SelectedElement() const;

  TListBoxRTTIEditColor<TPSDElementItem>* ListBox() const { return FListBox; }

  // A click on the list (and ShowList): the element, null when none.
  std::function<void(QObject* Sender, TPSDElementItem* Element)> OnListClick;

 private:
  void ShowToolBar();
  void ListClick();
  void SaveElements();

  TListBoxRTTIEditColor<TPSDElementItem>* FListBox;
  TPSDElementList* FElements = nullptr;
};

#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "controls/dragshellfile.h"

class QLabel;
class TAviUtl2Serif;
class TListBoxEdit;
class TListViewRTTI;
class TSerifAliasItem;

// The display page ("表示"): its one row "セリフ表示" is dragged into the
// editor as a serif-display object showing the serif layer chosen in the
// grid. The layer starts at 1 in every new window and is never written.
// User-interface thread only.
class TFrameSerifAlias : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameSerifAlias(QWidget* AOwner = nullptr);
  ~TFrameSerifAlias() override;

  // The sender that writes the drag's alias file (not owned; null: no drag).
  void SetSerif(TAviUtl2Serif* Serif) { FSerif = Serif; }
  // Refills the list with "セリフ表示" and shows the display settings.
  void ShowList();

  TListBoxEdit* ListBox() const { return FListBox; }
  TListViewRTTI* Grid() const { return FGrid; }
  TDragShellFile* DragSource() const { return FDrag; }
  TSerifAliasItem& AliasItem() const { return *FAlias; }

 private:
  QLabel* FCaption;
  TListBoxEdit* FListBox;
  TListViewRTTI* FGrid;
  QPointer<TDragShellFile> FDrag;
  std::unique_ptr<TSerifAliasItem> FAlias;
  TAviUtl2Serif* FSerif = nullptr;
};

#pragma once

#include <QString>
#include <functional>

#include "chara/charathumbnaillistview.h"
#include "controls/shortcutaction.h"

class TCharaFaceItem;
class TCharaFaceList;
class TListViewFaceParts;

// The cache key part of an expression's choices: every entry's element and
// part, length-prefixed so that no two different lists give the same text.
QString FaceKeyText(const TListViewFaceParts& Faces);

// The expression list of a character: one thumbnail per expression (the
// character's PSD in its own visibility with the expression's parts shown,
// cut out as the expression says) with its name, at four zoom steps. Every
// change it makes is saved to the expression file at once; its shortcuts
// always work. The list is not owned. User-interface thread only.
class TListViewFace : public TCharaThumbnailListView {
  Q_OBJECT
 public:
  static constexpr int kZoomSizes[] = {32, 64, 100, 128};
  static constexpr int kMaxZoomIndex = 3;

  explicit TListViewFace(QWidget* AOwner = nullptr);
  ~TListViewFace() override;

  // Shows Faces (not owned; may be null), the expressions of the character
  // whose PSD is PSDFileName; an open cut-out edit ends.
  void ShowList(const QString& PSDFileName, TCharaFaceList* Faces);
  QString PSDFileName() const { return FPSDFileName; }
  TCharaFaceList* Faces() const { return FFaces; }
  TCharaFaceItem* Face(int Index) const;
  TCharaFaceItem* SelectedFace() const { return Face(ItemIndex()); }

  // A new expression at the selected row (appended without one), selected.
  void ItemAdd();
  // A copy of the selected expression named after it with "(コピー)", right
  // after it and selected.
  void ItemCopy();
  // Removes the selected expression, without a question.
  void ItemDelete();
  void ItemUp();
  void ItemDown();
  void ItemEditName();
  void SelectRow(int Index);
  // Row Index's caption: its expression's name.
  void UpdateCaption(int Index);

  int ZoomIndex() const { return FZoomIndex; }
  // 0 to 3; anything else is ignored. Raises no OnZoomChange.
  void SetZoomIndex(int Value);
  void ZoomIn();
  void ZoomOut();
  // Empties the whole "Face/Cache" folder and draws every thumbnail again.
  void Refresh();

  void SaveList();

  std::function<void(QObject* Sender, int ZoomIndex)> OnZoomChange;

 protected:
  QString ThumbnailKey(int Index) const override;
  QString ThumbnailSource(int Index) const override;
  bool PreparePicture(int Index) override;
  ThumbnailScaleItem* ScaleItem(int Index) const override;
  void DoThumbnailDblClick() override;
  void DoScaleEdited() override;
  void DoCaptionEdited(int Item, const QString& NewCaption, bool& Accept) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;

 private:
  void ApplyZoom();
  void MoveItem(int From, int To);

  QString FPSDFileName;
  TCharaFaceList* FFaces = nullptr;
  TShortcutAction FShortcuts;
  int FZoomIndex = 2;
  QString FEditKey;
};

#pragma once

#include <QString>
#include <functional>

#include "chara/charathumbnaillistview.h"
#include "controls/shortcutaction.h"

class TCharaPSDItem;
class TCharaPSDList;

// The costume list of a character: one thumbnail per costume (the
// character's PSD in the costume's visibility, cut out as the costume says)
// with its name, at four zoom steps. Every change it makes is saved to the
// costume file at once. The list is not owned. User-interface thread only.
class TCharaListView : public TCharaThumbnailListView {
  Q_OBJECT
 public:
  // Thumbnail sides of the zoom steps.
  static constexpr int kZoomSizes[] = {32, 64, 100, 128};
  static constexpr int kMaxZoomIndex = 3;

  explicit TCharaListView(QWidget* AOwner = nullptr);
  ~TCharaListView() override;

  // Shows CharaPSDs (not owned; may be null), the costumes of the character
  // whose PSD is PSDFileName: each captioned with its name ("新しい立ち絵"
  // when empty) up to its last full stop.
  void ShowList(const QString& PSDFileName, TCharaPSDList* CharaPSDs);
  QString PSDFileName() const { return FPSDFileName; }
  TCharaPSDList* CharaPSDs() const { return FCharaPSDs; }
  TCharaPSDItem* Costume(int Index) const;
  TCharaPSDItem* SelectedCostume() const { return Costume(ItemIndex()); }

  // A new costume at the selected row (appended without one), selected.
  void ItemAdd();
  // A copy of the selected costume, every setting included, named after it
  // with "(コピー)", right after it and selected.
  void ItemCopy();
  // Removes the selected costume; the row before it is selected.
  void ItemDelete();
  void ItemUp();
  void ItemDown();
  // Starts renaming the selected costume in place; the name is stored when
  // the edit is accepted.
  void ItemEditName();
  // Selects row Index alone (none for -1) and scrolls it to the top.
  void SelectRow(int Index);
  // Row Index's caption: its costume's name in full.
  void UpdateCaption(int Index);

  int ZoomIndex() const { return FZoomIndex; }
  // 0 to 3; anything else is ignored. Raises no OnZoomChange.
  void SetZoomIndex(int Value);
  void ZoomIn();
  void ZoomOut();
  // Empties the whole thumbnail cache folder and draws every thumbnail again.
  void Refresh();

  // The costume list file; every change above writes it.
  void SaveList();

  std::function<void(QObject* Sender, int ZoomIndex)> OnZoomChange;
  // Every key first; the handler sets Key to 0 to keep it from the list.
  std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;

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
  TCharaPSDList* FCharaPSDs = nullptr;
  TShortcutAction FShortcuts;
  int FZoomIndex = 2;
  QString FEditKey;
};

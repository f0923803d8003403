#pragma once

#include <QString>
#include <functional>

#include "chara/charaentrylistview.h"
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
class TListViewFace : public TCharaEntryListView {
  Q_OBJECT
 public:
  explicit TListViewFace(QWidget* AOwner = nullptr);
  ~TListViewFace() override;

  // Shows Faces (not owned; may be null), the expressions of the character
  // whose PSD is PSDFileName; an open cut-out edit ends.
  void ShowList(const QString& PSDFileName, TCharaFaceList* Faces);
  TCharaFaceList* Faces() const { return FFaces; }
  TCharaFaceItem* Face(int Index) const;
  TCharaFaceItem* SelectedFace() const { return Face(ItemIndex()); }

  void SaveList() override;

 protected:
  bool HasList() const override;
  bool HasEntry(int Index) const override;
  void SetEntryName(int Index, const QString& Name) override;
  int EntryCount() const override;
  QString EntryName(int Index) const override;
  void NewEntry(int Index) override;
  void CopyEntry(int From, int To) override;
  void DeleteEntry(int Index) override;
  QString ThumbnailKey(int Index) const override;
  bool PreparePicture(int Index) override;
  ThumbnailScaleItem* ScaleItem(int Index) const override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void MoveItem(int From, int To) override;

  TCharaFaceList* FFaces = nullptr;
  TShortcutAction FShortcuts;
};

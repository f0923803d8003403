#pragma once

#include <QString>
#include <functional>

#include "chara/charapsditem.h"
#include "chara/ui/charaentrylistof.h"

// The costume list of a character: one thumbnail per costume (the
// character's PSD in the costume's visibility, cut out as the costume says)
// with its name, at four zoom steps. Every change it makes is saved to the
// costume file at once. The list is not owned. User-interface thread only.
class TCharaListView : public TCharaEntryListOf<TCharaPSDList, TCharaPSDItem> {
  Q_OBJECT
 public:
  explicit TCharaListView(QWidget* AOwner = nullptr);
  ~TCharaListView() override;

  // Shows CharaPSDs (not owned; may be null), the costumes of the character
  // whose PSD is PSDFileName: each captioned with its name ("新しい立ち絵"
  // when empty) up to its last full stop.
  void ShowList(const QString& PSDFileName, TCharaPSDList* CharaPSDs);
  TCharaPSDList* CharaPSDs() const { return List(); }
  TCharaPSDItem* Costume(int Index) const { return Entry(Index); }
  TCharaPSDItem* SelectedCostume() const { return Costume(ItemIndex()); }

  // Every key first; the handler sets Key to 0 to keep it from the list.
  std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;

 protected:
  QString ThumbnailKey(int Index) const override;
  std::function<void(TPSDImageAviUtl2&)> PictureState(int Index) const override;
  // A costume without a name shows as a new one, whether just added or
  // listed again later.
  QString EntryCaption(int Index) const override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void MoveItem(int From, int To) override;
};

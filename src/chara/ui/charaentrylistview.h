#pragma once

#include <QString>
#include <functional>

#include "chara/ui/charathumbnaillistview.h"
#include "controls/shortcutaction.h"

// What the costume list and the expression list share: rows that are the
// entries of one stored list over one character's PSD, four zoom steps
// (Ctrl + wheel), moves up and down, renaming in place, the cut-out editor
// opened by a double click and the keys for moving (Ctrl+Up, Ctrl+Down),
// adding (Ctrl+D), copying (Ctrl+C) and deleting (Delete). Each change is
// saved through SaveList.
// User-interface thread only.
class TCharaEntryListView : public TCharaThumbnailListView {
  Q_OBJECT
 public:
  // Thumbnail sides of the zoom steps.
  static constexpr int kZoomSizes[] = {32, 64, 100, 128};
  static constexpr int kMaxZoomIndex = 3;

  TCharaEntryListView(const QString& CacheSub, const QString& ListName, QWidget* AOwner = nullptr);

  QString PSDFileName() const { return FPSDFileName; }

  // A new entry at the selected row (appended without one), selected.
  void ItemAdd();
  // A copy of the selected entry, every setting included, named after it
  // with "(コピー)", right after it and selected.
  void ItemCopy();
  // Removes the selected entry, without a question; the row before it is
  // selected.
  void ItemDelete();
  void ItemUp();
  void ItemDown();
  // Starts renaming the selected entry in place; the name is stored when
  // the edit is accepted.
  void ItemEditName();
  // Row Index's caption: its entry's name in full (EntryCaption).
  void UpdateCaption(int Index);
  // Selects row Index alone (none for -1) and scrolls it to the top.
  void SelectRow(int Index);

  int ZoomIndex() const { return FZoomIndex; }
  // 0 to 3; anything else is ignored. Raises no OnZoomChange.
  void SetZoomIndex(int Value);
  void ZoomIn();
  void ZoomOut();
  // Empties the whole thumbnail cache folder and draws every thumbnail again.
  void Refresh();

  // The stored list; every change above writes it.
  virtual void SaveList() = 0;
  // Whether a stored list is shown at all: without one nothing can be added.
  virtual bool HasList() const = 0;

  std::function<void(QObject* Sender, int ZoomIndex)> OnZoomChange;
  // An entry the user just made (added or copied) is the selected row now.
  std::function<void(QObject* Sender)> OnEntryMade;

 protected:
  void SetPSDFileName(const QString& Value) { FPSDFileName = Value; }
  // Whether row Index has an entry.
  virtual bool HasEntry(int Index) const = 0;
  // Exchanges the entries and rows From and To, selects To and saves.
  virtual void MoveItem(int From, int To) = 0;
  // Entry Index takes Name.
  virtual void SetEntryName(int Index, const QString& Name) = 0;
  virtual int EntryCount() const = 0;
  virtual QString EntryName(int Index) const = 0;
  // What row Index shows for its entry's name.
  virtual QString EntryCaption(int Index) const { return EntryName(Index); }
  // A new entry at Index (0 to EntryCount()).
  virtual void NewEntry(int Index) = 0;
  // A copy of entry From inserted at To, named after it with "(コピー)".
  virtual void CopyEntry(int From, int To) = 0;
  virtual void DeleteEntry(int Index) = 0;

  // The list's keys; a list adds its own after the shared ones.
  TShortcutAction& Shortcuts() { return FShortcuts; }

  QString ThumbnailSource(int Index) const override;
  void SaveCutout() override { SaveList(); }
  void DoCaptionEdited(int Item, const QString& NewCaption, bool& Accept) override;
  void wheelEvent(QWheelEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 protected:
  // Sizes the thumbnails for the zoom step; the lists call it once they
  // are built, as it may reach their overrides.
  void ApplyZoom();

 private:
  // Names, shows, selects and saves a new or copied entry at Index, whose
  // row was added inside the open thumbnail update, then announces it.
  void ShowMadeEntry(int Index);
  QString FListName;
  QString FPSDFileName;
  int FZoomIndex = 2;
  TShortcutAction FShortcuts;
};

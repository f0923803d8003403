#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <vector>

#include "chara/ui/charathumbnaillistview.h"
#include "controls/shortcutaction.h"

class TCharaItem;
class TCharaList;

// The character list: one thumbnail per character (its PSD rendered as the
// file shows it, cut out as the character says), without captions; the
// hint is the PSD's name. Every change it makes is saved to the list's file
// at once. The list is not owned. User-interface thread only.
class TCharaPSDListView : public TCharaThumbnailListView {
  Q_OBJECT
 public:
  explicit TCharaPSDListView(QWidget* AOwner = nullptr);
  ~TCharaPSDListView() override;

  // Shows Charas (not owned; may be null) from the first row.
  void ShowList(TCharaList* Charas);
  TCharaList* Charas() const { return FCharas; }
  TCharaItem* Chara(int Index) const;
  TCharaItem* SelectedChara() const { return Chara(ItemIndex()); }

  // Appends a character for every ".psd" file (extension in any case) among
  // FileNames and in the folders among them with their sub-folders, except a
  // file already listed under exactly that name (letter case counts) or
  // already added by this drop, and a file that cannot be read as a
  // character, whose error text (PsdErrorText) goes to Refused; saves the
  // list. True when any was added.
  bool DropANMFiles(const QStringList& FileNames, QStringList* Refused = nullptr);

  // DropANMFiles in two steps, so that the files are read off the
  // user-interface thread. The first, on any thread: the ".psd" files among
  // FileNames in drop order, each read (header and layer records) unless
  // Listed holds its name or it was reached before in the same drop;
  // Cancelled, when it answers true, stops it between two files (what was
  // read is returned). Progress, when set, is told each file read.
  struct TCheckedPsd {
    QString Path;
    QString Canonical;
    QString Error;  // why it cannot be a character, empty when it can
  };
  static std::vector<TCheckedPsd> CheckDroppedPsds(
      const QStringList& FileNames, const QSet<QString>& Listed, const std::function<bool()>& Cancelled = {},
      const std::function<void(int Done, int Count)>& Progress = {});
  // The second, on the user-interface thread: adds the readable ones in
  // order as DropANMFiles does, refusing the unreadable into Refused; saves.
  bool AddCheckedPsds(const std::vector<TCheckedPsd>& Checked, QStringList* Refused = nullptr);
  // The file names listed now.
  QSet<QString> ListedFileNames() const;
  // Moves the selected character one place up or down and saves.
  void ItemUp();
  void ItemDown();
  // Removes the selected character (its data files stay) and saves; refused
  // when it is the only one.
  void ItemDelete();
  // Removes the selected characters, with their data files where no
  // remaining character shares them, and saves; refused without a selection
  // and when every character is selected. Returns the row to select then
  // (the first removed row, or the last row past the end), -1 when nothing
  // was removed.
  int DeleteSelected();
  // Selects row Index alone (none for -1) and scrolls it to the top.
  void SelectRow(int Index);
  // Draws every thumbnail again, the selected character's from its PSD.
  void Refresh();

  // The keyboard shortcuts (Ctrl+Up, Ctrl+Down, Delete) run only while this
  // is set: inside the editor.
  bool EnableShorcut() const { return FEnableShorcut; }
  void SetEnableShorcut(bool Value) { FEnableShorcut = Value; }

 protected:
  QString ThumbnailKey(int Index) const override;
  QString ThumbnailSource(int Index) const override;
  std::function<void(TPSDImageAviUtl2&)> PictureState(int Index) const override;
  ThumbnailScaleItem* ScaleItem(int Index) const override;
  void DoGetDisplayText(int Index, int Column, QString& Text) override;
  // The PSD's name; for a PSD that is gone, that it is and where it was.
  void DoGetHint(int Index, QString& AHint) override;
  // A character whose PSD is gone shows a tile that says so.
  void DoGetDisplayBitmap(int Index, QImage& Bitmap) override;
  void SaveCutout() override { SaveCharas(); }
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void MoveItem(int From, int To);
  void SaveCharas();
  // Whether row Index's PSD is gone; each file is looked for once until
  // the list is shown or refreshed again.
  bool PsdMissing(int Index) const;

  TCharaList* FCharas = nullptr;
  TShortcutAction FShortcuts;
  bool FEnableShorcut = false;
  mutable QHash<QString, bool> FPresent;
};

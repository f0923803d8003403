#pragma once

#include <functional>

#include "chara/charapsdanimeitem.h"
#include "chara/ui/frametoollistbox.h"
#include "controls/listboxrttiedit.h"

// The part animations of a costume in a striped list with "追加", "複製",
// "削除", "上へ" and "下へ"; renamed in place. Every change, a confirmed
// delete included, is reported through OnChange for the owner to save. The
// list is not owned.
class TFrameCharaPSDAnimeList : public TFrameToolListBox {
  Q_OBJECT
 public:
  explicit TFrameCharaPSDAnimeList(QWidget* AOwner = nullptr);
  ~TFrameCharaPSDAnimeList() override;

  void ShowList(TCharaPSDAnimeList* Animes);
  TCharaPSDAnimeItem* SelectedAnime() const;

  // The tool bar's operations.
  void ItemAdd();
  void ItemCopy();
  void ItemDelete();

  TListBoxRTTIEditColor<TCharaPSDAnimeItem>* ListBox() const { return FListBox; }

  std::function<void(QObject* Sender)> OnChange;
  std::function<void(QObject* Sender)> OnListClick;

 protected:
  virtual void DoChange();
  virtual void DoListClick();

 private:
  void ShowToolBar();

  TListBoxRTTIEditColor<TCharaPSDAnimeItem>* FListBox;
  TCharaPSDAnimeList* FAnimes = nullptr;
  bool FDestroying = false;
};

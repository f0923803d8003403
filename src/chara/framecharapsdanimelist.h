#pragma once

#include <QWidget>
#include <functional>

#include "chara/charapsdanimeitem.h"
#include "controls/listboxrttiedit.h"
#include "controls/shortcutaction.h"

class TFrameToolBarAction;

// The part animations of a costume in a striped list with "追加", "複製",
// "削除", "上へ" and "下へ"; renamed in place. Every change, a confirmed
// delete included, is reported through OnChange for the owner to save. The
// list is not owned.
class TFrameCharaPSDAnimeList : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameCharaPSDAnimeList(QWidget* AOwner = nullptr);
  ~TFrameCharaPSDAnimeList() override;

  void ShowList(TCharaPSDAnimeList* Animes);
  int ItemIndex() const;
  void SetItemIndex(int Value);
  TCharaPSDAnimeItem* SelectedAnime() const;

  // The tool bar's operations.
  void ItemAdd();
  void ItemCopy();
  void ItemDelete();

  TListBoxRTTIEditColor<TCharaPSDAnimeItem>* ListBox() const { return FListBox; }
  TFrameToolBarAction* ToolBar() const { return FFrameToolBar; }

  std::function<void(QObject* Sender)> OnChange;
  std::function<void(QObject* Sender)> OnListClick;

 protected:
  virtual void DoChange();
  virtual void DoListClick();
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void ShowToolBar();

  QWidget* FPanelTool;
  TFrameToolBarAction* FFrameToolBar;
  TListBoxRTTIEditColor<TCharaPSDAnimeItem>* FListBox;
  TCharaPSDAnimeList* FAnimes = nullptr;
  TShortcutAction FShortcuts;
  bool FDestroying = false;
};

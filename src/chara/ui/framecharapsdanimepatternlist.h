#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "controls/shortcutaction.h"

class QToolBar;
class TListViewEx;
class TPSDElementList;

// The pattern of one animation: one row per element-part index in turn,
// showing the part's element and name (a value that names no part any more
// shows its number), with "複製", "削除", "上へ" and "下へ". Every change is
// reported through OnChange. The pattern and the elements are not owned.
class TFrameCharaPSDAnimePatternList : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameCharaPSDAnimePatternList(QWidget* AOwner = nullptr);
  ~TFrameCharaPSDAnimePatternList() override;

  // Null Patterns shows no rows.
  void ShowList(QList<int>* Patterns, const TPSDElementList* Elements);
  int ItemIndex() const;
  void SetItemIndex(int Value);

  // A copy of the selected value right after it.
  void ItemCopy();
  // The selected value removed, without a question.
  void ItemDelete();
  void ItemUp();
  void ItemDown();

  QToolBar* ToolBar1() const { return FToolBar1; }
  TListViewEx* ListView() const { return FListView; }

  std::function<void(QObject* Sender)> OnChange;

 protected:
  virtual void DoChange();
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  // Each button is enabled only where it acts on the selected row.
  void UpdateButtons();
  void SetRow(int Row, int Value);
  void Exchange(int Index, int Other);

  QToolBar* FToolBar1;
  TListViewEx* FListView;
  QList<int>* FPatterns = nullptr;
  const TPSDElementList* FElements = nullptr;
  TShortcutAction FShortcuts;
  bool FDestroying = false;
};

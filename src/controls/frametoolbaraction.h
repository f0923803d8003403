#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QToolButton;

// The actions a list page offers on its standard tool bar.
enum class TToolBarActionKind {
  taUp,
  taDown,
  taReverse,
  taAdd,
  taCopy,
  taDelete,
  taOpen,
  taMusic,
  taRefresh,
  taFace,
  taRead,
  taWrite
};

struct TToolBarActionDef {
  QString Caption;
  QString Hint;
  int ImageIndex;
};

// Caption, hint and picture of an action kind.
const TToolBarActionDef& ToolBarActionDef(TToolBarActionKind Kind);

// The standard action bar of a list page: one button per added action, left
// to right in the order the page adds them, each running the page's procedure.
class TFrameToolBarAction : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameToolBarAction(QWidget* AOwner = nullptr);

  // Adds a button for Kind running AProc; an empty AProc adds nothing.
  QToolButton* Add(TToolBarActionKind Kind, std::function<void()> AProc);
  // A gap of AWidth pixels; it takes no procedure.
  QWidget* AddSeparator(int AWidth);
  // Frees every button and separator and forgets the procedures.
  void Clear();
  // Number of procedures (separators not counted).
  int Count() const { return int(FProcs.size()); }

  QWidget* ActionToolBar() const { return FActionToolBar; }
  // The pictures of the action table, indexed by ImageIndex.
  const QList<QIcon>& ImageList() const { return FImgList; }
  // The action buttons in the order they were added.
  QList<QToolButton*> Buttons() const;

  static constexpr int kButtonWidth = 39;
  static constexpr int kButtonHeight = 54;

 private:
  void RunProc(int Index);

  QWidget* FActionToolBar;
  QList<QIcon> FImgList;
  QList<std::function<void()>> FProcs;
  int FTotalWidth = 0;
};

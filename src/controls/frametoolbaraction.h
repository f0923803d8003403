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

  // Wrapping: buttons that do not fit the bar's width go on to further rows,
  // so a narrow column shows them all. Off by default: the bar is then one
  // row at least as wide as its buttons.
  void SetWrapable(bool Value);
  bool Wrapable() const { return FWrapable; }
  // The height the buttons take at Width (one row unless wrapping).
  int RowsHeight(int Width) const;

  QWidget* ActionToolBar() const { return FActionToolBar; }
  // The pictures of the action table, indexed by ImageIndex.
  const QList<QIcon>& ImageList() const { return FImgList; }
  // The action buttons in the order they were added.
  QList<QToolButton*> Buttons() const;

  static constexpr int kButtonWidth = 39;
  static constexpr int kButtonHeight = 54;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void RunProc(int Index);
  // Places the buttons and separators in rows of Width (one row, as added,
  // unless wrapping) and sizes the bar to them; returns their height.
  int LayOut(int Width, bool Place) const;
  void Grown();

  QWidget* FActionToolBar;
  QList<QIcon> FImgList;
  QList<std::function<void()>> FProcs;
  int FTotalWidth = 0;
  bool FWrapable = false;
};

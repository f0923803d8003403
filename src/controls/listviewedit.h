#pragma once

#include <QPointer>

#include "controls/listvieweditplugin.h"
#include "controls/listviewex.h"
#include "controls/listviewrowitem.h"

// Where a cell-editing list keeps its row settings: one per row (the
// vertical styles) or one per column (fsHorizontal); with
// fsVerticalFixedColumn column 0 is a caption column that never edits.
enum class TListViewEditFixedStyle { fsEditOnly, fsVertical, fsHorizontal, fsVerticalFixedColumn };

// A report list whose cells are edited in place by the registered cell
// editors: a double click, or Enter on a selected row, opens the editor of
// the cell under the pointer, and so does typing, whose keys go on into the
// editor; scrolling closes it without writing.
class TListViewEdit : public TListViewEx {
  Q_OBJECT
 public:
  explicit TListViewEdit(QWidget* AOwner = nullptr);
  ~TListViewEdit() override;

  // The column under the pointer, -1 when there is none.
  int Column() const;
  TListViewEditFixedStyle FixedStyle() const { return FFixedStyle; }
  void SetFixedStyle(TListViewEditFixedStyle Value) { FFixedStyle = Value; }
  // The setting at Index, made with the defaults as far as needed; null for
  // a negative index.
  TListViewRowItem* Settings(int Index) { return GetSettings(Index); }
  TListViewRowItem* GetSettings(int Index);
  TListViewRowList& RowSettings() { return FRowSettings; }
  // For each shown row the index of its setting; empty: row N uses setting N.
  TListViewRowListEx& VisibleIndexes() { return FVisibleIndexes; }
  // The setting of cell (column C, row R).
  TListViewRowItem* CellSetting(int C, int R);
  // The cell's rectangle in the viewport; empty outside the columns and rows.
  QRect CellRect(int C, int R) const;

  bool Edited() const { return FEdited; }
  int EditIndex() const { return FEditIndex; }
  int EditColumn() const { return FEditColumn; }
  QWidget* ComponentEdit() const { return FComponentEdit; }
  // The hint of the cell under the pointer, and whether it is shown.
  QString CellHint() const { return FCellHint; }
  // The hint cell (column C, row R) shows under the pointer.
  virtual QString CellHintAt(int C, int R);

  // Opens the editor of column EditColumn (-1: the column under the pointer)
  // in the selected row.
  virtual void EditBegin(int EditColumn);
  // The cells go, and with them an open editor: what it holds was typed for
  // a cell that no longer exists, so it is written nowhere.
  void Clear() override;
  void EnsureEditingColumnVisible(int AColLeft, int AColRight);
  void ScrollToColumn(int AColumn);

  std::function<void(QObject* Sender, QString& EditStr, int aColumn, int aIndex)> OnChanging;
  std::function<void(QObject* Sender, const QString& EditStr, int aColumn, int aIndex)> OnChange;
  // Receives each editor this list opens, before it starts.
  std::function<void(TListViewEditPlugin* Sender)> OnSettingInstance;

 protected:
  virtual void DoChanging(QString& EditStr, int aColumn, int aIndex);
  virtual void DoChange(const QString& EditStr, int aColumn, int aIndex);
  virtual void DoSettingInstance(TListViewEditPlugin* Instance);
  void DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) override;

  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void scrollContentsBy(int DX, int DY) override;
  bool viewportEvent(QEvent* Event) override;

  // The editor reported a value / a cancel.
  void EditAccepted(const QString& EditStr);
  void EditCancelled();
  int ColumnAt(int X) const;
  // A key that types a character (no command modifier).
  static bool TypesText(const QKeyEvent* Event);
  // Opens the editor of the selected row's cell and hands it Event, the
  // first key of the value, so that nothing typed right after a click on
  // the cell is lost; false when no editor opened.
  bool TypeIntoCell(const QKeyEvent* Event);

 private:
  int FEditIndex = -1;
  int FEditColumn = -1;
  TListViewEditFixedStyle FFixedStyle = TListViewEditFixedStyle::fsEditOnly;
  bool FEdited = false;
  TListViewRowList FRowSettings;
  TListViewRowListEx FVisibleIndexes;
  QPointer<QWidget> FComponentEdit;
  QPointer<TListViewEditPlugin> FEditor;
  QString FCellHint;
};

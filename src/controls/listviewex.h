#pragma once

#include <QListView>
#include <QStandardItemModel>
#include <functional>

#include "controls/imagelist.h"
#include "controls/listboxdelegate.h"
#include "controls/listviewitems.h"
#include "controls/popupmenuslot.h"

class QHeaderView;

// How a list view lays out its rows: report rows under column headers, or
// icons (thumbnails) with their captions.
enum class TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

// Windows' caption gradient colours, which the lists use for the row under
// the pointer and for selected cells.
inline const QColor kGradientActiveCaption(0xB9, 0xD1, 0xEA);
inline const QColor kGradientInactiveCaption(0xD7, 0xE4, 0xF2);

// The list view every list view of the system descends from: rows with a
// caption and further cells under column headers (or icons), its own picture
// list that also sets the row height, striped drawing, column helpers,
// moving rows by exchange, a hint per row, a wheel veto and caption editing
// that parks the popup menu. Indices are range-checked.
class TListViewEx : public QListView {
  Q_OBJECT
 public:
  explicit TListViewEx(QWidget* AOwner = nullptr);
  ~TListViewEx() override;

  TListViewItems* Items() const { return FItems; }
  TImageList& Images() { return FImages; }
  // Whether the picture list is attached for icons (and row heights).
  bool ImagesAttached() const { return FImagesAttached; }

  int ImageSize() const { return FImages.Width(); }
  void SetImageSize(int Value) { SetImageSizeWH(Value, Value); }
  // Reading gives the height of the first row (an empty list: the font's line
  // height plus 8); writing makes rows that high through a 1-pixel-wide picture.
  int ItemHeight() const;
  void SetItemHeight(int Value);
  // The topmost visible row, -1 when none; writing focuses a row and scrolls
  // it into view.
  int TopIndex() const;
  void SetTopIndex(int Value);
  bool RowColorStriped() const { return FRowColorStriped; }
  void SetRowColorStriped(bool Value);
  void SetHorzScrollBarVisible(bool Value);
  void SetVertScrollBarVisible(bool Value);
  TViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle Value);
  // Captions cannot be edited in place.
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool MultiSelect() const;
  void SetMultiSelect(bool Value);
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool Value);
  bool ShowColumnHeaders() const { return FShowColumnHeaders; }
  void SetShowColumnHeaders(bool Value);
  bool CaptionEditing() const { return FCaptionEditing; }

  // Columns (report style).
  int ColumnCount() const;
  int AddColumn(const QString& Caption, int Width);
  void ClearColumns();
  int ColumnWidth(int Column) const;
  void SetColumnWidth(int Column, int Width);
  QString ColumnCaption(int Column) const;
  QHeaderView* Header() const { return FHeader; }

  // Removes every row and every picture.
  virtual void Clear();
  // Inserts an empty row at Index (0 to count); returns Index, or -1.
  int Insert(int Index);
  void Exchange(int A, int B);
  void EnableIcons(TViewStyle ViewStyle, int IconSize);
  void DisableIcons();
  // Attaches the picture list at Width by Height (a new size empties it).
  void SetImageSizeWH(int Width, int Height);
  // Selects every row when several may be selected.
  void SelectAll();
  void SelectClear();
  // Starts editing the caption of row Index (not read-only, not icon style).
  void BeginEdit(int Index);
  // Sizes a column to fit its header and its cells.
  void ColumnAlign(int aColumn);
  // The last column takes the free width (at least its header's width).
  void AdjustColumnsToHeader();
  // TargetColumn takes the client width left by the other columns.
  void AutoAdjustColumnWidth(int TargetColumn);
  int ColumnLeft(int aCol) const;
  int ColumnRight(int aCol) const;
  // Cell text: column 0 the caption, column N the row's cell N-1 (missing
  // cells are appended empty first); empty outside the columns and rows.
  QString GetCells(int ACol, int Index);
  void SetCells(int ACol, int Index, const QString& Value);
  // Height that shows every row plus one: header + row height x (rows + 1) + 4.
  int GetViewHeight() const;

  // The first selected row, -1 when none; writing selects one row.
  int ItemIndex() const;
  void SetItemIndex(int Value);
  QList<int> SelectedRows() const;
  // The report row height the rows are laid out with.
  int RowHeight() const;

  int LastHintIndex() const { return FLastIndex; }
  QString LastHintText() const { return FLastHintText; }

  QMenu* PopupMenu() const { return FPopup.Menu(); }
  void SetPopupMenu(QMenu* Menu) { FPopup.SetMenu(Menu); }

  // Where the pointer is, in global coordinates; replaced by tests.
  std::function<QPoint()> CursorPos;

  std::function<void(QObject* Sender, int WheelDelta, Qt::KeyboardModifiers Shift, bool& Handled)>
      OnWheelScrollRequest;
  std::function<void(QObject* Sender, int Index, QString& AHint)> OnGetHint;
  std::function<void(QObject* Sender, int Item, bool& AllowEdit)> OnCaptionEditBegin;
  std::function<void(QObject* Sender, int Item, const QString& NewCaption, bool& Accept)> OnCaptionEdited;

  // Paints one report row; subclasses draw their own cells.
  void DrawListItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State);

 protected:
  virtual void DoGetHint(int Index, QString& AHint);
  virtual void UpdateHint(int X, int Y);
  virtual void DoWheelScrollRequest(int WheelDelta, Qt::KeyboardModifiers Shift, bool& Handled);
  virtual void DoCaptionEditBegin(int Item, bool& AllowEdit);
  virtual void DoCaptionEdited(int Item, const QString& NewCaption, bool& Accept);
  virtual void DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State);
  // Runs once a resize has settled: the second column takes the free width.
  virtual void DoListViewAutoSize();

  // Draws Text single-line, vertically centred, cut with an ellipsis.
  void DrawCellText(QPainter& Painter, const QRect& Cell, const QString& Text) const;

  using QListView::edit;
  bool edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) override;
  void commitData(QWidget* Editor) override;
  void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;
  // Keys an open editor passed on stop here: the Enter that ends an edit
  // must not also act on the row.
  bool event(QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  bool viewportEvent(QEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;
  void updateGeometries() override;
  void scrollContentsBy(int DX, int DY) override;

  TPopupMenuSlot& Popup() { return FPopup; }

 private:
  friend class TListViewDelegate;
  void DrawStriped(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State);
  void DrawPlain(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State);
  void RowsChanged();
  int ColumnsWidth() const;
  bool HeaderShown() const;
  void EndCaptionEdit();

  TListViewItems* FItems;
  TImageList FImages;
  bool FImagesAttached = false;
  bool FRowColorStriped = false;
  int FItemHeight = 24;
  bool FCaptionEditing = false;
  int FCaptionEditRow = -1;
  bool FCaptionCommitted = false;
  QString FCaptionText;
  QString FLastHintText;
  int FLastIndex = -1;
  TPopupMenuSlot FPopup;
  TViewStyle FViewStyle = TViewStyle::vsReport;
  bool FReadOnly = false;
  bool FHotTrack = false;
  bool FShowColumnHeaders = true;
  QHeaderView* FHeader = nullptr;
  QStandardItemModel FColumns;
};

#pragma once

#include "controls/listviewedit.h"

class QLabel;
class QTimer;
#include "controls/rttipropertylist.h"

// The property grid: a caption column and a value column, one row per
// property the tool declared (in the order of its declarations, with the
// tool's caption, hint, colours, editor and choices). An accepted edit is
// written straight into the object and reported once through OnDataChange.
class TListViewRTTI : public TListViewEdit {
  Q_OBJECT
 public:
  explicit TListViewRTTI(QWidget* AOwner = nullptr);

  TRTTIPropertyList& Propertys() { return FPropertys; }
  // The row setting of property Name (exact name), appended when missing.
  TListViewRowItem* RTTINames(const QString& Name) { return GetRTTINames(Name); }
  TListViewRowItem* GetRTTINames(const QString& Name);
  // Declares (or changes) the row of property PName; the tool may then set
  // its Strings or ColorFont.
  TListViewRowItem* AddCaption(const QString& PName, const QString& Caption, const QString& Hint,
                               const QColor& aColor, int aType);
  int FixedWidth() const { return FFixedWidth; }
  void SetFixedWidth(int Value);
  // The caption column width that shows Caption whole in the grid's font.
  int CaptionFitWidth(const QString& Caption) const;

  // Shows aObject (null: the declared rows with empty values); an editor
  // open on another object closes without writing.
  void LoadFromObject(QObject* aObject);
  // Puts the declared rows and the object's current values into the items.
  void Refresh();
  // Removes the items, the columns and every declared row; an open editor
  // closes without writing.
  void Clear() override;

  // The caption of visible row Index as declared, as drawn, and the width
  // its cell leaves for it.
  QString RowCaption(int Index);
  QString DrawnCaption(int Index);
  int CaptionRoom() const;
  QString CellHintAt(int C, int R) override;
  // The note under a cell saying why the value typed there was not taken;
  // it stays until the next edit, or a while.
  QLabel* RefusalNote() const { return FRefusalNote; }
  // A new edit takes the note away.
  void EditBegin(int EditColumn) override;

  std::function<void(QObject* Sender)> OnDataChange;

 protected:
  void DoChanging(QString& EditStr, int aColumn, int aIndex) override;
  void DoChange(const QString& EditStr, int aColumn, int aIndex) override;
  void DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) override;

 private:
  // Shows Text in the note under row Index's value cell.
  void ShowRefusal(int Index, const QString& Text);
  void HideRefusal();
  void BuildColumns();
  // The property of visible row Index, empty when none.
  QString RowProperty(int Index);
  // The text of a row's value cell as its editor reads it.
  QString CellValue(const TListViewRowItem& Row) const;

  TRTTIPropertyList FPropertys;
  int FFixedWidth = 160;
  QLabel* FRefusalNote = nullptr;
  QTimer* FRefusalTimer = nullptr;
};

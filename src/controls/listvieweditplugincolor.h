#pragma once

#include <QLineEdit>
#include <QPointer>
#include <optional>

#include "controls/listvieweditplugins.h"

// Id 7: a colour (0x00BBGGRR as decimal text) picked from the row's colours
// (sixteen standard ones when the row has none) or typed: any key other than
// Enter, Esc and the movement keys switches to an edit box that takes
// "R,G,B", "R G B", nine digits "RRRGGGBBB" or "#RRGGBB".
class TListViewEditPluginComboBoxColor : public TListViewEditPluginCustomComboBox {
  Q_OBJECT
 public:
  ~TListViewEditPluginComboBoxColor() override;

  void BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect, TListViewRowItem& Row) override;
  void DoDraw(QPainter& Canvas, const QRect& Rect, const TListViewRowItem& Row) override;
  void Abandon() override;
  QLineEdit* EditBox() const { return FEdit; }

 protected:
  void Picked(int Index) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  bool BoxKey(QKeyEvent* Key);
  bool EditKey(QEvent* Event);
  void SwitchToEdit(const QString& Typed);
  void HideBoth();

  QPointer<QLineEdit> FEdit;
  // The edit box as an object, for telling its events apart even while it
  // is being torn down.
  const QObject* FEditObject = nullptr;
  bool FTyping = false;
};

// "R255 G000 B064": the channels of a 0x00BBGGRR colour.
QString ColorSwatchText(int Color);
// The colour cell: a 32 by 15 swatch with a black outline at (left + 2,
// top + 2), then the channel text at (left + 40, top + 2), clipped to Cell.
void DrawColorSwatch(QPainter& Canvas, const QRect& Cell, int Color);
// A typed colour as 0x00BBGGRR; nothing when the text is none of the forms.
std::optional<int> ParseColorText(const QString& Text);
// The sixteen standard colours, with empty texts.
QList<TRowString> DefaultColorChoices();

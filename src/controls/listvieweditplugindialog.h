#pragma once

#include <QPointer>
#include <QWidget>

#include "controls/celldialogs.h"
#include "controls/framecolorpickerdialog.h"
#include "controls/listboxdelegate.h"
#include "controls/listvieweditplugin.h"

class QListWidget;
class QPushButton;
class TListViewEditPluginDialog;

// The bar a dialog cell editor puts over its cell: a ".." button that runs
// the dialog and, beside it, the cell's value drawn by the editor.
class TFrameListViewEditPluginDialog : public QWidget, public TOwnerDrawList {
  Q_OBJECT
 public:
  TFrameListViewEditPluginDialog(TListViewEditPluginDialog* AOwner, QWidget* Parent);

  QPushButton* BtnDialog() const { return FBtnDialog; }
  QListWidget* LBox() const { return FLBox; }
  // The row setting being edited (a copy).
  TListViewRowItem& Rows() { return FRows; }

  void DrawListItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) override;
  int ListItemHeight() const override { return qMax(1, height()); }

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  TListViewEditPluginDialog* FOwner;
  QPushButton* FBtnDialog;
  QListWidget* FLBox;
  TListViewRowItem FRows;
};

// Base of the cell editors that edit through a dialog. Enter accepts the
// value as it stands, Esc and leaving the bar cancel; a dialog that ends with
// a choice writes it, a cancelled dialog leaves the bar open.
class TListViewEditPluginDialog : public TListViewEditPlugin {
  Q_OBJECT
 public:
  void BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect, TListViewRowItem& Row) override;
  TFrameListViewEditPluginDialog* Frame() const;
  // Runs the editor's dialog (the ".." button).
  void RunDialog();

  // The dialogs this editor opens; a tool's or a test's own may be set from
  // the list's OnSettingInstance.
  TCellDialogs* Dialogs = &DefaultCellDialogs();

 protected:
  // The dialog itself: the chosen value, or nothing to leave the bar open.
  virtual std::optional<QString> DoDialog() = 0;
  // What Enter writes.
  virtual QString AcceptedValue();
  // Whether Widget belongs to this editor (the bar, or a window it opened).
  virtual bool Owns(const QWidget* Widget) const;
  void Close();

  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void FocusChanged(QWidget* Old, QWidget* Now);
  bool FDialogRunning = false;
  bool FWatching = false;
};

// Id 8: a colour, chosen in a colour picker that ".." opens below the bar;
// Enter writes the picker's colour (the cell's own before the picker moved).
class TListViewEditPluginColorDialog : public TListViewEditPluginDialog {
  Q_OBJECT
 public:
  ~TListViewEditPluginColorDialog() override;
  void DoDraw(QPainter& Canvas, const QRect& Rect, const TListViewRowItem& Row) override;
  void BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect, TListViewRowItem& Row) override;
  int Color() const { return FColor; }
  TFrameColorPickerDialog* Picker() const { return FPicker; }

 protected:
  std::optional<QString> DoDialog() override;
  QString AcceptedValue() override { return QString::number(FColor); }
  bool Owns(const QWidget* Widget) const override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  int FColor = 0;
  int FStartColor = 0;  // the cell's colour when the edit began
  QPointer<QWidget> FPickerWindow;
  QPointer<TFrameColorPickerDialog> FPicker;
};

// Id 9: a font name, drawn in that font.
class TListViewEditPluginFontDialog : public TListViewEditPluginDialog {
  Q_OBJECT
 public:
  void DoDraw(QPainter& Canvas, const QRect& Rect, const TListViewRowItem& Row) override;
  void BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect, TListViewRowItem& Row) override;

 protected:
  std::optional<QString> DoDialog() override;
};

// Id 10: a file's full path, chosen starting at the value's folder and name.
class TListViewEditOpenFileDialog : public TListViewEditPluginDialog {
  Q_OBJECT
 public:
  TListViewEditOpenFileDialog();
  void BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect, TListViewRowItem& Row) override;
  // The chooser's settings; a tool sets the file types here.
  TOpenDialogSettings& OpenDialog() { return FOpenDialog; }

 protected:
  std::optional<QString> DoDialog() override;

 private:
  TOpenDialogSettings FOpenDialog;
};

// Id 11: a folder, chosen starting at the folder that holds the value.
class TListViewEditOpenFolderDialog : public TListViewEditPluginDialog {
  Q_OBJECT
 public:
  void BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect, TListViewRowItem& Row) override;
  QString DefaultFolder() const { return FFolder; }

 protected:
  std::optional<QString> DoDialog() override;

 private:
  QString FFolder;
};

// Registers the dialog editors (ids 8 to 11) after the library editors,
// once. Module start-up of both programs calls it.
void RegisterDialogEditors();

// The folder part of a path, with its trailing "/" ("/a/b" gives "/a/").
QString PathFolderPart(const QString& Path);

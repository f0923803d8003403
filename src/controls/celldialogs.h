#pragma once

#include <QString>
#include <optional>

class QWidget;

// What the file chooser of a cell starts with; a tool may set the title and
// the file types before the chooser opens.
struct TOpenDialogSettings {
  QString Title;
  QString Folder;    // the folder it opens in
  QString FileName;  // the name it proposes
  QString Filter;    // file types, as Qt's name filters ("Music (*.mid *.ust)")
};

// The modal dialogs the dialog cell editors run. Each answers the choice, or
// nothing when the user cancelled. Tests hand the editors their own.
class TCellDialogs {
 public:
  virtual ~TCellDialogs() = default;
  virtual std::optional<QString> ChooseFont(QWidget* Parent, const QString& FontName);
  virtual std::optional<QString> OpenFile(QWidget* Parent, const TOpenDialogSettings& Settings);
  virtual std::optional<QString> OpenFolder(QWidget* Parent, const QString& Title, const QString& Folder);
};

// Qt's own dialogs.
TCellDialogs& DefaultCellDialogs();

/*
 * Runs Qt's modal choosers and turns their two ways of reporting a cancel, an ok flag for fonts
 * and an empty string for paths, into an empty optional.
 */
#include "controls/celldialogs.h"

#include <QFileDialog>
#include <QFontDialog>

std::optional<QString> TCellDialogs::ChooseFont(QWidget* Parent, const QString& FontName) {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, QFont(FontName), Parent);
  if (!ok) return std::nullopt;
  return font.family();
}

std::optional<QString> TCellDialogs::OpenFile(QWidget* Parent, const TOpenDialogSettings& Settings) {
  // The parts are joined as they stand, so Folder must end in a slash: "/a/" and "b.mid" give
  // "/a/b.mid", but "/a" gives "/ab.mid".
  const QString start = Settings.Folder + Settings.FileName;
  const QString chosen = QFileDialog::getOpenFileName(Parent, Settings.Title, start, Settings.Filter);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

std::optional<QString> TCellDialogs::OpenFolder(QWidget* Parent, const QString& Title,
                                                const QString& Folder) {
  const QString chosen = QFileDialog::getExistingDirectory(Parent, Title, Folder);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

TCellDialogs& DefaultCellDialogs() {
  static TCellDialogs dialogs;
  return dialogs;
}

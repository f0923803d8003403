#pragma once

#include <QDateTime>
#include <QKeyEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <memory>

#include "explorer/explorerfolderlist.h"
#include "explorer/explorerlistview.h"
#include "explorertest.h"
#include "host/alias/aliasmanager.h"
#include "host/testdatafolder.h"
#include "persistence/appfolder.h"

// A data folder of its own, a media folder to show and the folder table
// that names the media folder's list file.
class TExplorerViewRig {
 public:
  TExplorerViewRig() {
    Folders.SetFilename(ExplorerFolder() + QStringLiteral("Folders.ini"));
    Folders.LoadFromFile();
  }

  static QString ExplorerFolder() { return GetAppSubFolder(QStringLiteral("Explorer")); }
  QString MediaFolder() const { return Media.path() + u'/'; }
  QString Path(const QString& Name) const { return MediaFolder() + Name; }

  // Shows Folder in View with the list file the table gives it.
  void Show(TExplorerListViewBase& View, const QString& Folder) {
    TExplorerFolderItem* item = Folders.FindOrAddFolder(Folder, QDateTime::currentDateTime());
    ASSERT_NE(item, nullptr);
    View.ShowList(*item);
  }
  QString ListFile(const QString& Folder) {
    const int index = Folders.IndexOfFolderName(Folder);
    return index < 0 ? QString() : ExplorerFolder() + Folders.GetFolders(index)->FileName();
  }

  static QStringList Captions(const TExplorerListViewBase& View) {
    QStringList captions;
    for (int i = 0; i < View.Items()->Count(); ++i) captions << View.Items()->Caption(i);
    return captions;
  }
  static QStringList EntryNames(TExplorerListViewBase& View) {
    QStringList names;
    for (int i = 0; i < View.FileList().FileCount(); ++i) names << View.FileList().FileAt(i)->Name();
    return names;
  }

  static void Key(QWidget& Target, int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, Key, Modifiers);
    QCoreApplication::sendEvent(&Target, &press);
  }

  TTestDataFolder Data;
  QTemporaryDir Media;
  TExplorerFolderList Folders;
  TAliasManager Alias;
};

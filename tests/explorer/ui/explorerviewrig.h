#pragma once

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#include "controls/listviewrtti.h"
#include "explorer/explorerfolderlist.h"
#include "explorer/explorertest.h"
#include "explorer/ui/explorerlistview.h"
#include "host/alias/aliasmanager.h"
#include "persistence/appfolder.h"
#include "support/dragrecorder.h"
#include "support/testdatafolder.h"

// Waits while View reads its folder, as the event loop brings the rows in,
// and lets the widgets lay out what its end showed (as they do long before
// a user types); true once it shows the rows (or there is no view).
inline bool WaitListed(TExplorerListViewBase* View) {
  if (View && !PumpUntil([View] { return !View->Listing(); }, 20000)) return false;
  QCoreApplication::processEvents();
  return true;
}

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
    ASSERT_TRUE(WaitListed(&View));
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

// Every drag the view starts, recorded instead of run.
struct TViewDragRecorder : TDragRecorder {
  explicit TViewDragRecorder(TExplorerListViewBase& View) : TDragRecorder(View.DragSource()), FView(View) {}
  // Presses on row Row and, when Drag, moves far enough for a drag.
  void PressOn(int Row, bool Drag) {
    PressAt(FView.viewport(), FView.visualRect(FView.Items()->index(Row)).center(), Drag);
  }

 private:
  TExplorerListViewBase& FView;
};

// Types Text into the value cell of Property in a settings grid, as a user
// does: the row selected, Enter with the pointer over the value column.
inline void EditSetting(TListViewRTTI& Grid, const QString& Property, const QString& Text) {
  int row = -1;
  for (int i = 0; i < Grid.Items()->Count(); ++i)
    if (Grid.Items()->Caption(i) == Property) row = i;
  ASSERT_GE(row, 0) << Property.toStdString();
  Grid.CursorPos = [&Grid] { return Grid.viewport()->mapToGlobal(QPoint(Grid.ColumnLeft(1) + 10, 5)); };
  Grid.SetItemIndex(row);
  QTest::keyClick(&Grid, Qt::Key_Return);
  auto* edit = qobject_cast<QLineEdit*>(Grid.ComponentEdit());
  ASSERT_NE(edit, nullptr) << Property.toStdString();
  edit->setText(Text);
  QTest::keyClick(edit, Qt::Key_Return);
}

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

// Every drag the view starts, recorded instead of run.
struct TDragRecorder {
  explicit TDragRecorder(TExplorerListViewBase& View) : FView(View) {
    View.DragSource().SetDragExecutor([this](QWidget*, std::unique_ptr<QMimeData> Data) {
      for (const QUrl& url : Data->urls()) {
        Files << url.toLocalFile();
        Contents << FileBytes(url.toLocalFile());
      }
      return Qt::CopyAction;
    });
  }
  // Presses on row Row and, when Drag, moves far enough for a drag.
  void PressOn(int Row, bool Drag) {
    QWidget* target = FView.viewport();
    const QPoint at = FView.visualRect(FView.Items()->index(Row)).center();
    Send(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
    if (Drag) Send(target, QEvent::MouseMove, at + QPoint(0, 40), Qt::LeftButton);
    Send(target, QEvent::MouseButtonRelease, at + QPoint(0, Drag ? 40 : 0), Qt::NoButton);
  }
  static void Send(QWidget* Target, QEvent::Type Type, QPoint At, Qt::MouseButtons Buttons) {
    QMouseEvent event(Type, QPointF(At), QPointF(Target->mapToGlobal(At)),
                      Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Buttons, Qt::NoModifier);
    QApplication::sendEvent(Target, &event);
  }
  QStringList Files;
  QList<QByteArray> Contents;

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

/*
 * Tests dropping files onto widgets. DropOn sends a drag enter and, if that is accepted, a drop
 * straight to a widget, which leads TDropFile to call its handler with the control and the local
 * paths. The tests follow paths through to the handler and check that detaching or destroying the
 * object gives a control back its former drop setting.
 */
#include "controls/dropfile.h"

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <memory>

#include "widgettestutil.h"

namespace {

// Drags Urls onto Target and drops them; true when the drag was accepted.
bool DropOn(QWidget* Target, const QList<QUrl>& Urls) {
  QMimeData data;
  data.setUrls(Urls);
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Target, &enter);
  // A refused enter ends the drag, as Qt sends no drop after one.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Target, &drop);
  // Both copy and move are offered, but copy must be chosen: after a move the source may delete
  // its files.
  EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
  return drop.isAccepted();
}

struct TDrop {
  QWidget* Control;
  QStringList Files;
};

}  // namespace

TEST(DropFile, DroppedFilesArriveAsFullPathsInOrder) {
  QWidget window;
  auto* list = new QListWidget(&window);
  auto* panel = new QWidget(&window);
  TDropFile drop;
  QList<TDrop> got;
  drop.OnDropReceived = [&](QObject* Sender, QWidget* Control, const QStringList& Files) {
    EXPECT_EQ(Sender, nullptr);
    got.append({Control, Files});
  };
  drop.Attach(list);
  drop.Attach(panel);

  QString longPath = QStringLiteral("/home/ユーザー");
  while (longPath.size() < 300) longPath += QStringLiteral("/素材フォルダ（二〇二五年）");
  longPath += QStringLiteral("/立ち絵.psd");
  const QStringList files{longPath, QStringLiteral("/tmp/a b/曲.mid"), QStringLiteral("/tmp/x.wav")};
  QList<QUrl> urls;
  for (const QString& f : files) urls.append(QUrl::fromLocalFile(f));

  // The event goes to the viewport, where a list receives drops, yet the handler must be given the
  // list.
  ASSERT_TRUE(DropOn(list->viewport(), urls));
  ASSERT_TRUE(DropOn(panel, {urls[2]}));
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[0].Control, list);
  EXPECT_EQ(got[0].Files, files);
  EXPECT_EQ(got[1].Control, panel);
  EXPECT_EQ(got[1].Files, QStringList{files[2]});
}

TEST(DropFile, OnlyLocalFilesAreTaken) {
  QWidget panel;
  TDropFile drop;
  QStringList got;
  drop.OnDropReceived = [&](QObject*, QWidget*, const QStringList& Files) { got += Files; };
  drop.Attach(&panel);
  // A drag without a local file is refused; in a mixed one the web address is left out and the
  // file still arrives.
  EXPECT_FALSE(DropOn(&panel, {QUrl(QStringLiteral("https://example.com/a.png"))}));
  EXPECT_TRUE(
      DropOn(&panel, {QUrl(QStringLiteral("https://example.com/a.png")), QUrl::fromLocalFile("/tmp/b")}));
  EXPECT_EQ(got, QStringList{"/tmp/b"});
}

TEST(DropFile, AttachTwiceDetachAndDestroyRestoreTheControl) {
  QWidget panel;
  QWidget never;
  ASSERT_FALSE(panel.acceptDrops());
  auto drop = std::make_unique<TDropFile>();
  int calls = 0;
  drop->OnDropReceived = [&](QObject*, QWidget*, const QStringList&) { ++calls; };
  drop->Attach(&panel);
  // Adds 100 so that a call to this handler would show: calls must end at 1, not 100 or 101.
  drop->OnDropReceived = [&](QObject*, QWidget*, const QStringList&) { calls += 100; };
  drop->Attach(&panel);  // already attached: keeps its first handler
  EXPECT_TRUE(panel.acceptDrops());
  ASSERT_TRUE(DropOn(&panel, {QUrl::fromLocalFile("/tmp/a")}));
  EXPECT_EQ(calls, 1);

  drop->Detach(&never);
  EXPECT_FALSE(never.acceptDrops());
  drop->Detach(&panel);
  EXPECT_FALSE(panel.acceptDrops());
  EXPECT_FALSE(DropOn(&panel, {QUrl::fromLocalFile("/tmp/a")}));
  EXPECT_EQ(calls, 1);

  QListWidget list;
  // Remembered because a list's viewport may accept drops by itself, and destruction must restore
  // that state instead of switching it off.
  const bool listAccepted = list.viewport()->acceptDrops();
  drop->Attach(&list);
  drop->Attach(&panel);
  drop.reset();
  EXPECT_FALSE(panel.acceptDrops());
  EXPECT_EQ(list.viewport()->acceptDrops(), listAccepted);
  EXPECT_FALSE(DropOn(&panel, {QUrl::fromLocalFile("/tmp/a")}));
}

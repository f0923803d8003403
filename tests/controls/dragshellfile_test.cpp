/*
 * Tests dragging files out of a widget, from the press to the finished drop. A left press asks the
 * owner for file names; a far enough move reports dragging and, if there are files to give, hands
 * their URLs to a drag executor. TDragRig replaces that executor with one that records the URLs
 * and returns a chosen drop result at once, so no real drag loop runs. The tests cover which
 * presses ask, how names become URLs, when a cancel is reported and when the next press works
 * again.
 */
#include "controls/dragshellfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>

#include "widgettestutil.h"

namespace {

// Creates the folders up to the last slash, then an empty file. A failed ASSERT leaves this helper
// and marks the test failed, but the caller runs on.
void Touch(const QString& Path) {
  QDir().mkpath(Path.left(Path.lastIndexOf(u'/')));
  QFile file(Path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << Path.toStdString();
}

// A drag source on a plain widget whose drags are recorded, not run.
struct TDragRig {
  QWidget Control;
  TDragShellFile Agent;
  QStringList Answer;  // what the owner hands over at each press
  int Requests = 0;
  int Cancels = 0;
  int Draggings = 0;
  QList<QList<QUrl>> Drags;
  // What the recorded drag returns; Qt::IgnoreAction stands for one given up with Esc.
  Qt::DropAction DropResult = Qt::CopyAction;

  TDragRig() {
    Control.resize(200, 200);
    Agent.Attach(&Control);
    Agent.OnDragRequest = [this](QObject*, QStringList& Names) {
      ++Requests;
      Names += Answer;
    };
    Agent.OnDragCancel = [this](QObject*) { ++Cancels; };
    Agent.OnDragging = [this](QObject*) { ++Draggings; };
    // The executor owns the data and frees it on return, so the URLs are copied out first.
    Agent.SetDragExecutor([this](QWidget* Source, std::unique_ptr<QMimeData> Data) {
      EXPECT_EQ(Source, &Control);
      Drags.append(Data->urls());
      return DropResult;
    });
  }
  void Press(QPoint P, Qt::MouseButton Button = Qt::LeftButton) {
    SendMouse(&Control, QEvent::MouseButtonPress, P, Button, Button);
  }
  void Move(QPoint P) { SendMouse(&Control, QEvent::MouseMove, P, Qt::NoButton, Qt::LeftButton); }
  void Release(QPoint P) { SendMouse(&Control, QEvent::MouseButtonRelease, P, Qt::LeftButton, Qt::NoButton); }
};

class DragShellFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    File = Dir.filePath(QStringLiteral("台詞001.object"));
    Touch(File);
  }
  QTemporaryDir Dir;
  QString File;
};

}  // namespace

TEST_F(DragShellFile, DragStartsAtSixteenPixelsWithOneRequestPerPress) {
  struct TCase {
    QPoint Move;
    bool Starts;
  };
  // Each axis is measured alone: (15, 15) is about 21 pixels away yet starts nothing, while 16
  // along one axis is enough in either direction.
  const TCase cases[] = {
      {{15, 0}, false}, {{0, 15}, false}, {{15, 15}, false}, {{-15, -15}, false},
      {{16, 0}, true},  {{0, 16}, true},  {{-16, 0}, true},  {{0, -16}, true},
  };
  for (const TCase& c : cases) {
    TDragRig rig;
    rig.Answer = {File};
    const QPoint start(100, 100);
    rig.Press(start);
    rig.Move(start + c.Move);
    rig.Move(start + c.Move / 2);  // further moves ask the owner nothing more
    EXPECT_EQ(rig.Requests, 1);
    ASSERT_EQ(rig.Drags.size(), c.Starts ? 1 : 0) << c.Move.x() << "," << c.Move.y();
    EXPECT_EQ(rig.Draggings, c.Starts ? 1 : 0);
    if (c.Starts) {
      EXPECT_EQ(rig.Drags[0], QList<QUrl>{QUrl::fromLocalFile(File)});
      EXPECT_FALSE(rig.Agent.IsDragging());
      EXPECT_FALSE(rig.Agent.IsMouseDown());
    }
  }
}

TEST_F(DragShellFile, OwnerWithoutFilesStartsNoDragAndNeverRepeatsTheLastOne) {
  TDragRig rig;
  rig.Answer = {File};
  rig.Press({10, 10});
  rig.Move({40, 10});
  ASSERT_EQ(rig.Drags.size(), 1);

  rig.Answer.clear();
  rig.Press({10, 10});
  rig.Move({40, 10});
  EXPECT_EQ(rig.Drags.size(), 1);
  // The second request comes back empty and replaces the first one's files, so nothing old can be
  // dragged again.
  EXPECT_TRUE(rig.Agent.DataObject().isEmpty());
  EXPECT_EQ(rig.Agent.DragFolder(), QString());
  EXPECT_EQ(rig.Draggings, 2);  // the owner still hears of the move
}

TEST_F(DragShellFile, MissingFileStartsNoDrag) {
  TDragRig rig;
  rig.Answer = {Dir.filePath(QStringLiteral("gone.wav"))};
  rig.Press({10, 10});
  rig.Move({10, 40});
  EXPECT_TRUE(rig.Drags.isEmpty());
}

TEST_F(DragShellFile, LongJapanesePathKeepsEveryCharacter) {
  // Length comes from many nested folders because common file systems limit a single name to 255
  // bytes; the repeated name takes 57 in UTF-8.
  QString path = Dir.path();
  while (path.size() < 400) path += QStringLiteral("/とても長いフォルダ名の音声素材フォルダ");
  path += QStringLiteral("/セリフ（喜び）.wav");
  Touch(path);
  TDragRig rig;
  rig.Answer = {path};
  rig.Press({10, 10});
  rig.Move({10, 40});
  ASSERT_EQ(rig.Drags.size(), 1);
  ASSERT_EQ(rig.Drags[0].size(), 1);
  EXPECT_EQ(rig.Drags[0][0].toLocalFile(), path);
}

TEST_F(DragShellFile, SecondFileIsTakenFromTheFirstFilesFolder) {
  const QString other = Dir.filePath(QStringLiteral("other/b.png"));
  // A later file gives just its name, which is joined to the folder of the first: other/b.png
  // turns into b.png beside File. The twin has to exist, since a missing file starts no drag.
  const QString twin = Dir.filePath(QStringLiteral("b.png"));
  Touch(other);
  Touch(twin);
  TDragRig rig;
  rig.Answer = {File, other};
  rig.Press({10, 10});
  rig.Move({10, 40});
  ASSERT_EQ(rig.Drags.size(), 1);
  EXPECT_EQ(rig.Drags[0], (QList<QUrl>{QUrl::fromLocalFile(File), QUrl::fromLocalFile(twin)}));
  EXPECT_EQ(rig.Agent.DragFolder(), Dir.path() + u'/');
  EXPECT_EQ(rig.Agent.DragFiles(), (QStringList{QStringLiteral("台詞001.object"), QStringLiteral("b.png")}));
}

TEST_F(DragShellFile, CancelFiresOnReleaseAndDropButNotOnEscape) {
  TDragRig rig;
  rig.Answer = {File};
  rig.Press({10, 10});
  rig.Release({10, 10});
  EXPECT_EQ(rig.Cancels, 1);
  EXPECT_FALSE(rig.Agent.IsMouseDown());

  rig.Press({10, 10});
  rig.Move({10, 40});  // dropped somewhere
  EXPECT_EQ(rig.Cancels, 2);

  rig.DropResult = Qt::IgnoreAction;  // Esc
  rig.Press({10, 10});
  rig.Move({10, 40});
  EXPECT_EQ(rig.Cancels, 2);
  // The press is over all the same: the next press drags again.
  EXPECT_FALSE(rig.Agent.IsDragging());
  EXPECT_FALSE(rig.Agent.IsMouseDown());
  rig.DropResult = Qt::CopyAction;
  rig.Press({10, 10});
  rig.Move({10, 40});
  EXPECT_EQ(rig.Drags.size(), 3);
}

TEST_F(DragShellFile, RightPressAndBlockedPressAskNothing) {
  TDragRig rig;
  rig.Answer = {File};
  // The move that follows claims the left button is held, but without a left press there is
  // nothing to drag.
  rig.Press({10, 10}, Qt::RightButton);
  rig.Move({10, 40});
  EXPECT_EQ(rig.Requests, 0);
  EXPECT_TRUE(rig.Drags.isEmpty());

  // Started before the block, so the measured time cannot understate how long the block lasted.
  QElapsedTimer blocked;
  blocked.start();
  rig.Agent.CtrlDragCancel();
  EXPECT_EQ(rig.Cancels, 1);
  EXPECT_TRUE(rig.Agent.IsDragBlocked());
  rig.Press({10, 10});
  rig.Move({10, 40});
  EXPECT_EQ(rig.Requests, 0);
  EXPECT_TRUE(rig.Drags.isEmpty());

  // The block ends on its timer, however late a busy machine runs it; a
  // coarse timer may come a twentieth early, and the clock counts whole
  // milliseconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.Agent.IsDragBlocked(); }, 10 * TDragAgent::kBlockMs));
  EXPECT_GE(blocked.elapsed(), TDragAgent::kBlockMs * 9 / 10);
  rig.Press({10, 10});
  rig.Move({10, 40});
  EXPECT_EQ(rig.Requests, 1);
  EXPECT_EQ(rig.Drags.size(), 1);
}

TEST_F(DragShellFile, ListSelectsThePressedRowBeforeTheOwnerIsAsked) {
  QListWidget list;
  list.addItems({"a", "b", "c"});
  list.resize(200, 200);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  TDragShellFile agent;
  agent.Attach(&list);
  QStringList asked;
  // Reads the current row while being asked, so the list must have handled the press first;
  // otherwise the row would be the old one or null.
  agent.OnDragRequest = [&](QObject*, QStringList&) { asked << list.currentItem()->text(); };
  const QPoint row2 = list.visualItemRect(list.item(2)).center();
  // A list gets its mouse events through its viewport, though the agent was attached to the list.
  SendMouse(list.viewport(), QEvent::MouseButtonPress, row2, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(asked, QStringList{"c"});

  agent.Detach();
  SendMouse(list.viewport(), QEvent::MouseButtonPress, row2, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(asked.size(), 1);
  EXPECT_EQ(agent.Target(), nullptr);
}

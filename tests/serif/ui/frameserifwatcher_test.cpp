#include "serif/ui/frameserifwatcher.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>

#include "controls/listboxex.h"
#include "controls/listvieweditplugin.h"
#include "controls/listviewrtti.h"
#include "controls/widgettestutil.h"
#include "persistence/filebytes.h"
#include "persistence/textfile.h"
#include "serif/fakewatch.h"
#include "serif/serifwatcheritem.h"
#include "serif/ui/frameserifwatcherlist.h"

namespace {

// A project's watcher list and the status bar, wired as the window wires
// them: the state starts or stops the watchers, then the status is shown.
class StatusBar : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  QString Voice = Dir.filePath(QStringLiteral("voice"));
  TFakeWatchRig Rig;
  TSerifWatcherList Watchers;
  TFrameSerifWatcher Bar;
  QList<int> States;

  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(Voice));
    ASSERT_TRUE(QDir().mkpath(Dir.filePath(QStringLiteral("project"))));
    Watchers.SetFilename(Dir.filePath(QStringLiteral("project/Watchers.ini")));
    Watchers.SetWatchFactory(Rig.Factory);
    Bar.OnChange = [this](QObject*, int State) {
      States << State;
      if (State == 0)
        Watchers.Stop();
      else
        Watchers.Start();
      Bar.ShowStatus(&Watchers);
    };
  }
  TSerifWatcherItem* Add(const QString& Folder) {
    TSerifWatcherItem* watcher = Watchers.AddNew();
    watcher->SetName(QStringLiteral("音声合成ソフト"));
    watcher->SetFolder(Folder);
    return watcher;
  }
  // Text, colour, bold, button enabled, button caption.
  QString Status() const {
    const QColor color = Bar.LabelStatus()->palette().color(QPalette::WindowText);
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(Bar.LabelStatus()->text(), color.name(), Bar.LabelStatus()->font().bold() ? "bold" : "regular",
             Bar.btnStartStop()->isEnabled() ? "enabled" : "disabled", Bar.btnStartStop()->text());
  }
};

TEST_F(StatusBar, TheProblemsComeFirstInRedAndDisableTheButton) {
  Bar.ShowStatus(nullptr);
  EXPECT_EQ(Status(), QStringLiteral("台本が開かれていません #ff0000 bold disabled 開始"));
  Bar.ShowStatus(&Watchers);
  EXPECT_EQ(Status(), QStringLiteral("監視するアプリが設定されていません #ff0000 bold disabled 開始"));
  // Only the first watcher counts.
  Add(QString());
  Add(Voice);
  Bar.ShowStatus(&Watchers);
  EXPECT_EQ(Status(), QStringLiteral("監視フォルダが設定されていません #ff0000 bold disabled 開始"));
  Watchers.GetWatchers(0)->SetFolder(Dir.filePath(QStringLiteral("gone")));
  Bar.ShowStatus(&Watchers);
  EXPECT_EQ(Status(), QStringLiteral("監視フォルダが見つかりません #ff0000 bold disabled 開始"));
  Watchers.GetWatchers(0)->SetFolder(Dir.filePath(QStringLiteral("project")));
  Bar.ShowStatus(&Watchers);
  EXPECT_EQ(Status(),
            QStringLiteral("監視フォルダが台本のフォルダの中にあります #ff0000 bold disabled 開始"));
  EXPECT_TRUE(States.isEmpty());
}

TEST_F(StatusBar, TheButtonCyclesWaitingAndWatchingInTheDesktopProgram) {
  Add(Voice);
  Bar.ShowStatus(&Watchers);
  EXPECT_EQ(Status(), QStringLiteral("待機中 #000000 regular enabled 開始"));
  Bar.btnStartStop()->click();
  EXPECT_EQ(Status(), QStringLiteral("監視中 #ff0000 bold enabled 停止"));
  EXPECT_EQ(Watchers.RunningCount(), 1);
  Bar.btnStartStop()->click();
  EXPECT_EQ(Status(), QStringLiteral("待機中 #000000 regular enabled 開始"));
  EXPECT_EQ(Watchers.RunningCount(), 0);
  EXPECT_EQ(States, QList<int>({1, 0}));
}

TEST_F(StatusBar, InsideTheEditorTheInflowFollowsWatching) {
  Add(Voice);
  Bar.SetInEditor(true);
  Bar.ShowStatus(&Watchers);
  Bar.btnStartStop()->click();
  EXPECT_EQ(Status(), QStringLiteral("監視中 #ff0000 bold enabled 流入"));
  Bar.btnStartStop()->click();
  EXPECT_EQ(Status(), QStringLiteral("流入中 #0000ff bold enabled 停止"));
  EXPECT_EQ(Watchers.RunningCount(), 1);
  Bar.btnStartStop()->click();
  EXPECT_EQ(Status(), QStringLiteral("待機中 #000000 regular enabled 開始"));
  EXPECT_EQ(States, QList<int>({1, 2, 0}));
}

TEST_F(StatusBar, NothingWatchingIsNeverShownAsWatching) {
  Add(Voice);
  Bar.SetInEditor(true);
  Bar.ShowStatus(&Watchers);
  Bar.btnStartStop()->click();
  Bar.btnStartStop()->click();
  ASSERT_EQ(Bar.WatchState(), 2);
  // A change on the watcher page stops the watchers: the state goes back to
  // 0 and the owner hears it (its inflow goes off).
  Watchers.Stop();
  Bar.ShowStatus(&Watchers);
  EXPECT_EQ(Bar.WatchState(), 0);
  EXPECT_EQ(Status(), QStringLiteral("待機中 #000000 regular enabled 開始"));
  EXPECT_EQ(States, QList<int>({1, 2, 0}));

  // A folder gone before the start: nothing can watch.
  Watchers.GetWatchers(0)->SetFolder(Dir.filePath(QStringLiteral("gone")));
  Bar.btnStartStop()->click();
  EXPECT_EQ(Bar.WatchState(), 0);
  EXPECT_EQ(Status(), QStringLiteral("監視フォルダが見つかりません #ff0000 bold disabled 開始"));
  // Another project's list shown while watching: it does not watch yet.
  Bar.ShowStatus(nullptr);
  EXPECT_EQ(Bar.WatchState(), 0);
}

// A voice program's "clear output" deletes the watched folder: the watch
// goes on and takes it up again, but the status says that it is gone while
// it is gone, and the button still stops the watch.
TEST_F(StatusBar, AWatchedFolderThatIsGoneIsSaidSoWhileItIsGone) {
  Add(Voice);
  ASSERT_TRUE(ShowActive(Bar));
  Bar.ShowStatus(&Watchers);
  Bar.btnStartStop()->click();
  ASSERT_EQ(Status(), QStringLiteral("監視中 #ff0000 bold enabled 停止"));
  // The look every second leaves the keyboard where it is.
  Bar.btnStartStop()->setFocus();
  QTest::qWait(1300);
  EXPECT_TRUE(Bar.btnStartStop()->hasFocus());
  ASSERT_TRUE(QDir(Voice).removeRecursively());
  EXPECT_TRUE(QTest::qWaitFor([&] { return Bar.LabelStatus()->text() != QStringLiteral("監視中"); }, 3000));
  EXPECT_EQ(Status(), QStringLiteral("監視中・フォルダがありません #ff0000 bold enabled 停止"));
  EXPECT_TRUE(Bar.LabelStatus()->toolTip().contains(Voice));
  ASSERT_TRUE(QDir().mkpath(Voice));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Bar.LabelStatus()->text() == QStringLiteral("監視中"); }, 3000));
  Bar.btnStartStop()->click();
  EXPECT_EQ(Status(), QStringLiteral("待機中 #000000 regular enabled 開始"));
  EXPECT_FALSE(Bar.FolderCheck().isActive());
}

// Whatever the watch text says, the bar keeps its height (the page below
// must not move under the pointer); a text too long for its row ends in
// "…" with the whole of it in the hint, and its problems can be closed.
TEST_F(StatusBar, KeepsItsHeightAndLetsProblemsBeClosed) {
  Bar.resize(350, 10);
  ASSERT_TRUE(ShowActive(Bar));
  const int height = Bar.height();
  int dismissed = 0;
  Bar.OnDismiss = [&](QObject*) { ++dismissed; };
  const QString longText = QStringLiteral(
      "取り込まれていない音声: 3組 / 長さの分からない音声: "
      "0001_ずんだもん_こんにちは.wav 0002_ずんだもん_さようなら.wav / "
      "対のないファイル: late.wav");
  for (const QString& text : {QString(), QStringLiteral("解析中"), longText, QString()}) {
    Bar.ShowWatch(text);
    QApplication::processEvents();
    EXPECT_EQ(Bar.height(), height) << text.toStdString();
    EXPECT_EQ(Bar.WatchText(), text);
    EXPECT_EQ(Bar.btnDismiss()->isVisible(), text.size() > 3) << text.toStdString();
  }
  Bar.ShowWatch(longText);
  QApplication::processEvents();
  EXPECT_TRUE(Bar.LabelWatch()->text().endsWith(QStringLiteral("…")))
      << Bar.LabelWatch()->text().toStdString();
  EXPECT_LE(Bar.LabelWatch()->fontMetrics().horizontalAdvance(Bar.LabelWatch()->text()),
            Bar.LabelWatch()->width());
  EXPECT_EQ(Bar.LabelWatch()->toolTip(), longText);
  Bar.btnDismiss()->click();
  EXPECT_EQ(dismissed, 1);
}

class WatcherPage : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  TFakeWatchRig Rig;  // its clock outlives every watcher's timer
  TSerifWatcherList Watchers;
  TFrameSerifWatcherList Page;
  int Changes = 0;

  void SetUp() override {
    RegisterLibraryEditors();
    Watchers.SetFilename(Dir.filePath(QStringLiteral("Watchers.ini")));
    Watchers.AddNew()->SetName(QStringLiteral("音声合成ソフト"));
    Watchers.AddNew()->SetName(QStringLiteral("別のソフト"));
    Watchers.GetWatchers(1)->SetDelaySec(2);
    Page.OnChange = [this](QObject*) { ++Changes; };
    Page.resize(300, 400);
    TListViewRTTI* grid = Page.Grid();
    grid->CursorPos = [grid] { return grid->viewport()->mapToGlobal(QPoint(grid->ColumnLeft(1) + 10, 5)); };
  }
  // The grid row of a property; the rows are named by their properties.
  int Row(const QString& Property) {
    TListViewRTTI* grid = Page.Grid();
    for (int i = 0; i < grid->Items()->Count(); ++i)
      if (grid->Items()->Caption(i) == Property) return i;
    return -1;
  }
  void Type(const QString& Property, const QString& Text) {
    ASSERT_TRUE(ShowActive(Page));
    TListViewRTTI* grid = Page.Grid();
    grid->SetItemIndex(Row(Property));
    QTest::keyClick(grid, Qt::Key_Return);
    auto* edit = qobject_cast<QLineEdit*>(grid->ComponentEdit());
    ASSERT_NE(edit, nullptr);
    edit->setText(Text);
    QTest::keyClick(edit, Qt::Key_Return);
  }
  int StartedInterval(TSerifWatcherItem* Watcher) {
    Watcher->SetFolder(Dir.path());
    EXPECT_TRUE(Watcher->Start(QString(), &Rig.Factory));
    const int ms = Watcher->IntervalMs();
    Watcher->Stop();
    return ms;
  }
};

TEST_F(WatcherPage, ListsTheWatchersAndShowsTheFirstInTheGrid) {
  Page.ShowList(&Watchers);
  ASSERT_EQ(Page.ListBox()->count(), 2);
  EXPECT_EQ(Page.ListBox()->item(1)->text(), QStringLiteral("別のソフト"));
  EXPECT_EQ(Page.ListBox()->currentRow(), 0);
  EXPECT_EQ(Page.ShownWatcher(), Watchers.GetWatchers(0));
  EXPECT_EQ(Row(QStringLiteral("Name")), 0);
  EXPECT_EQ(Row(QStringLiteral("Folder")), 1);
  EXPECT_EQ(Row(QStringLiteral("DelaySec")), 2);
  const TListViewRowItem* folder = Page.Grid()->RTTINames(QStringLiteral("Folder"));
  EXPECT_EQ(folder->Caption, QStringLiteral("監視フォルダ"));
  EXPECT_EQ(folder->Hint, QStringLiteral("音声合成ソフトが出力するフォルダ"));
  EXPECT_EQ(folder->ColorBack, Bgr(0xC0DCC0));
  EXPECT_EQ(folder->EditType, EditIdOpenFolderDialog);
  const TListViewRowItem* delay = Page.Grid()->RTTINames(QStringLiteral("DelaySec"));
  EXPECT_EQ(delay->Caption, QStringLiteral("出力待ち時間(秒)"));
  EXPECT_EQ(delay->ColorBack, Bgr(0xCBC0FF));
  EXPECT_EQ(delay->EditType, 2);
  EXPECT_EQ(Page.Grid()->FixedWidth(), 100);
  Page.ShowWatcher(1);
  EXPECT_EQ(Page.ShownWatcher(), Watchers.GetWatchers(1));
  Page.ShowList(nullptr);
  EXPECT_EQ(Page.ListBox()->count(), 0);
}

TEST_F(WatcherPage, EveryChangeIsWrittenAndReportedAndBadDelaysRunAtTheDefault) {
  Page.ShowList(&Watchers);
  Page.ShowWatcher(1);
  Type(QStringLiteral("DelaySec"), QStringLiteral("0"));
  EXPECT_EQ(Changes, 1);
  EXPECT_TRUE(LoadTextFileDetectEncoding(Watchers.Filename()).contains(QStringLiteral("DelaySec=0\r\n")));
  EXPECT_EQ(StartedInterval(Watchers.GetWatchers(1)), 500);
  Type(QStringLiteral("DelaySec"), QStringLiteral("-1"));
  EXPECT_EQ(StartedInterval(Watchers.GetWatchers(1)), 500);
  Type(QStringLiteral("DelaySec"), QStringLiteral("100000"));
  EXPECT_EQ(StartedInterval(Watchers.GetWatchers(1)), 60000);
  Type(QStringLiteral("DelaySec"), QStringLiteral("0.8"));
  EXPECT_EQ(StartedInterval(Watchers.GetWatchers(1)), 800);
  EXPECT_EQ(Changes, 4);

  // A delay in the file that is no number, or none that can be waited.
  TSerifWatcherList read;
  for (const char* value : {"abc", "nan", "inf", "-2", ""}) {
    WriteFileBytes(Watchers.Filename(), QByteArray("[0]\r\nName=x\r\nFolder=\r\nDelaySec=") + value + "\r\n");
    read.SetFilename(Watchers.Filename());
    read.LoadFromFile();
    ASSERT_EQ(read.Count(), 1) << value;
    EXPECT_EQ(StartedInterval(read.GetWatchers(0)), 500) << value;
  }
}

}  // namespace

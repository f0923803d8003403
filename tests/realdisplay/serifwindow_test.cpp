#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>
#include <QtTest/QTest>

#include "controls/listviewrtti.h"
#include "controls/tabcontroledit.h"
#include "persistence/clipboard.h"
#include "realdisplay/toolwindow.h"
#include "serif/serifcharaitem.h"
#include "serif/serifproject.h"
#include "serif/serifsceneitem.h"
#include "serif/ui/formserif.h"
#include "serif/ui/frameserifcharalist.h"
#include "serif/ui/frameserifscenario.h"
#include "serif/ui/frameserifscene.h"
#include "serif/ui/frameserifscenemsg.h"
#include "serif/ui/frameserifscenetab.h"
#include "serif/ui/frameserifwatcher.h"
#include "serif/ui/frameserifwatcherlist.h"
#include "serif/ui/listboxcharacolor.h"
#include "serif/ui/serifscenariolistview.h"
#include "serif/ui/serifscenemsglistbox.h"
#include "support/silentwave.h"

namespace {

// Clicks with the real pointer at At in Widget: Times clicks of Button
// (1 left, 3 right).
void Click(QWidget* Widget, const QPoint& At, int Times = 1, int Button = 1) {
  MovePointer(Widget->mapToGlobal(At));
  RunTool(QStringLiteral("xdotool"),
          {QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(Times),
           QStringLiteral("--delay"), QStringLiteral("80"), QString::number(Button)});
  WaitUntil([] { return false; }, 150);
}

// The button of page Page on the window's tool bar.
QWidget* PageButton(TFormSerif* Window, int Page) {
  for (QToolBar* bar : Window->findChildren<QToolBar*>())
    if (QWidget* button = bar->widgetForAction(Window->PageButtons().at(Page))) return button;
  return nullptr;
}

// Rests the real pointer on Global and waits for the hint that shows there;
// the hint shown (or none) after three seconds.
QString HintAt(const QPoint& Global) {
  // The last hint lingers a moment after it is hidden.
  QToolTip::hideText();
  WaitUntil([] { return !QToolTip::isVisible(); });
  MovePointer(Global);
  MovePointer(Global + QPoint(2, 1));  // a move inside the item wakes the hint
  WaitUntil([] { return QToolTip::isVisible(); }, 3000);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QAction* ItemOf(QMenu* Menu, const QString& Caption) {
  for (QAction* action : Menu->actions())
    if (action->text() == Caption) return action;
  return nullptr;
}

class RealSerifWindow : public RealToolWindow {
 protected:
  void SetUp() override {
    RealToolWindow::SetUp();
    Serif.Create = [] { return new TFormSerif; };
  }
  TToolFormClass Serif;
};

TEST_F(RealSerifWindow, FirstStartCentredOnTopWithOnlyTheCloseBox) {
  QWidget* window = Open(Serif);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(XClientTopLeft(window), CentredClientCorner(window));
  EXPECT_EQ(window->width(), 292);
  EXPECT_EQ(XVisibleName(window), QStringLiteral("セリフ管理"));
  EXPECT_TRUE(XNetWmState(window).contains(QStringLiteral("_NET_WM_STATE_ABOVE")));
  EXPECT_TRUE(StaysAboveWhenOtherIsActivated(window, &Other));
  const int decorations = XMotifDecorations(window);
  EXPECT_TRUE(decorations >= 0 && !(decorations & 0x60)) << "decorations " << decorations;
  EXPECT_TRUE(CloseAsAUserDoes(window));
}

// Closing the window while its watchers run must not end them. With no
// notification area to hide in (and no task bar to bring back a minimised
// window) the window stays where it is, and its title says it is watching.
TEST_F(RealSerifWindow, ClosedWhileWatchingWithoutATrayItStaysOpenAndSaysSo) {
  ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "this X session has a notification area";
  QTemporaryDir voices;
  QPointer<TFormSerif> window = static_cast<TFormSerif*>(Open(Serif));
  ASSERT_FALSE(window.isNull());
  window->OpenProject(0);
  ASSERT_NE(window->Project(), nullptr);
  TSerifWatcherList& watchers = window->Project()->Watchers();
  watchers.GetWatchers(0)->SetFolder(voices.path());
  window->WatcherPage()->ShowList(&watchers);
  window->StatusBar()->ShowStatus(&watchers);
  window->StatusBar()->btnStartStop()->click();
  ASSERT_TRUE(window->IsWatching());
  EXPECT_TRUE(WaitUntil([&] { return XVisibleName(window) == QStringLiteral("セリフ管理 - 監視中"); }))
      << XVisibleName(window).toStdString();
  const QPoint corner = XClientTopLeft(window);

  Activate(window);
  RunTool(QStringLiteral("xdotool"),
          {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
  // Long enough for the window manager and the program to have acted.
  QTest::qWait(500);
  ASSERT_FALSE(window.isNull()) << "the window closed for good while watching";
  EXPECT_EQ(XWmState(window), QStringLiteral("Normal"));
  EXPECT_FALSE(XNetWmState(window).contains(QStringLiteral("_NET_WM_STATE_HIDDEN")));
  EXPECT_TRUE(window->windowHandle()->isExposed());
  EXPECT_EQ(XClientTopLeft(window), corner);
  EXPECT_EQ(XVisibleName(window), QStringLiteral("セリフ管理 - 監視中"));
  EXPECT_TRUE(window->IsWatching());

  // Stopped, the title is the plain one again and a close ends the window.
  window->StatusBar()->btnStartStop()->click();
  ASSERT_FALSE(window->IsWatching());
  EXPECT_TRUE(WaitUntil([&] { return XVisibleName(window) == QStringLiteral("セリフ管理"); }));
  EXPECT_TRUE(CloseAsAUserDoes(window));
}

// A user's walk through the dialogue window while a voice program writes
// into the watched folder: the warnings stay in view while further lines
// arrive, the page below the status does not move, a value typed into the
// cast grid goes to the speaker it was typed for although a new speaker
// arrives before Enter, and the user closes the warnings.
TEST_F(RealSerifWindow, CastEditUnderAnArrivingImportAndWarningsThatStay) {
  QTemporaryDir voices;
  auto put = [&](const QString& Name, const QByteArray& Bytes) {
    QFile file(voices.filePath(Name));
    return file.open(QIODevice::WriteOnly) && file.write(Bytes) == Bytes.size();
  };
  auto pair = [&](const QString& Base, const QString& Text, const QByteArray& Wave) {
    return put(Base + QStringLiteral(".wav"), Wave) && put(Base + QStringLiteral(".txt"), Text.toUtf8());
  };
  auto click = [](QWidget* Widget, const QPoint& At, int Times = 1) { Click(Widget, At, Times); };
  Other.hide();
  ASSERT_TRUE(pair(QStringLiteral("old"), QStringLiteral("こはく＞まえのセリフ"), SilentWave(0.2)));

  QPointer<TFormSerif> window = static_cast<TFormSerif*>(Open(Serif));
  ASSERT_FALSE(window.isNull());
  window->OpenProject(0);
  ASSERT_NE(window->Project(), nullptr);
  TSerifProject* project = window->Project();
  TSerifWatcherList& watchers = project->Watchers();
  watchers.GetWatchers(0)->SetFolder(voices.path());
  window->WatcherPage()->ShowList(&watchers);
  window->StatusBar()->ShowStatus(&watchers);
  click(window->StatusBar()->btnStartStop(), window->StatusBar()->btnStartStop()->rect().center());
  ASSERT_TRUE(window->IsWatching());
  TFrameSerifWatcher* bar = window->StatusBar();
  EXPECT_TRUE(WaitUntil([&] { return bar->WatchText() == QStringLiteral("取り込まれていない音声: 1組"); }))
      << bar->WatchText().toStdString();
  const int pageTop = window->ScenePage()->mapTo(window, QPoint()).y();

  // Two speakers arrive; the narrator's wave has no length to read.
  ASSERT_TRUE(pair(QStringLiteral("a"), QStringLiteral("こはく＞こんにちは"), SilentWave(0.3)));
  ASSERT_TRUE(
      pair(QStringLiteral("b"), QStringLiteral("ナレーター＞二人は公園へ"), "this is no wave at all"));
  TSerifSceneMsgListBoxEditor* lines = window->ScenePage()->SceneMsg()->Lbox();
  ASSERT_TRUE(WaitUntil([&] { return lines->count() == 2; }, 10000)) << lines->count();
  const QString unknown = QStringLiteral("長さの分からない音声: b.wav");
  EXPECT_TRUE(WaitUntil([&] { return bar->WatchText().contains(unknown); }))
      << bar->WatchText().toStdString();
  EXPECT_TRUE(bar->WatchText().contains(QStringLiteral("取り込まれていない音声: 1組")));
  int narrator = lines->GetMsgs(0)->Chara() == QStringLiteral("ナレーター") ? 0 : 1;
  EXPECT_EQ(lines->LineMark(narrator), QStringLiteral("長さ不明"));
  EXPECT_EQ(window->ScenePage()->mapTo(window, QPoint()).y(), pageTop) << "the status moved the page";

  // On the cast page, こはく's volume is typed, and before Enter a pair of
  // a new speaker arrives.
  QWidget* castWidget = PageButton(window, TFormSerif::pgChara);
  ASSERT_NE(castWidget, nullptr);
  click(castWidget, castWidget->rect().center());
  TFrameSerifCharaList* cast = window->CharaPage();
  ASSERT_TRUE(WaitUntil([&] { return cast->isVisible(); }));
  TSerifCharaItem* kohaku = nullptr;
  int kohakuRow = -1;
  for (int i = 0; i < cast->ListBox()->count(); ++i)
    if (cast->ListBox()->RowChara(i)->Name() == QStringLiteral("こはく")) {
      kohaku = cast->ListBox()->RowChara(i);
      kohakuRow = i;
    }
  ASSERT_NE(kohaku, nullptr);
  click(cast->ListBox()->viewport(),
        cast->ListBox()->visualItemRect(cast->ListBox()->item(kohakuRow)).center());
  ASSERT_EQ(cast->ShownChara(), kohaku);
  TListViewRTTI* grid = cast->Grid();
  int volumeRow = -1;
  for (int i = 0; i < grid->Items()->Count(); ++i)
    if (grid->Items()->Caption(i) == QStringLiteral("Volume")) volumeRow = i;
  ASSERT_GE(volumeRow, 0);
  click(grid->viewport(), grid->CellRect(1, volumeRow).center(), 2);
  ASSERT_TRUE(WaitUntil([&] { return grid->Edited(); })) << "no editor opened";
  RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+a")});
  RunTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("70")});
  ASSERT_TRUE(pair(QStringLiteral("c"), QStringLiteral("さくら＞おはよう"), SilentWave(0.3)));
  ASSERT_TRUE(WaitUntil([&] { return cast->ListBox()->count() == 3; }, 10000)) << cast->ListBox()->count();
  EXPECT_EQ(cast->ShownChara(), kohaku);
  EXPECT_TRUE(grid->Edited());
  RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
  ASSERT_TRUE(WaitUntil([&] { return !grid->Edited(); }));
  QStringList volumes;
  for (const TSerifCharaItem* chara : project->Charas())
    volumes << QStringLiteral("%1=%2").arg(chara->Name()).arg(chara->Volume());
  volumes.sort();
  EXPECT_EQ(volumes, QStringList({"こはく=70", "さくら=100", "ナレーター=100"}));
  TSerifCharaList stored;
  stored.SetFilename(project->Charas().Filename());
  stored.LoadFromFile();
  for (const TSerifCharaItem* chara : stored)
    EXPECT_EQ(chara->Volume(), chara->Name() == QStringLiteral("こはく") ? 70 : 100)
        << chara->Name().toStdString();

  // The warnings are still there after the third line; the user closes them.
  EXPECT_TRUE(bar->WatchText().contains(unknown)) << bar->WatchText().toStdString();
  ASSERT_TRUE(bar->btnDismiss()->isVisible());
  click(bar->btnDismiss(), bar->btnDismiss()->rect().center());
  EXPECT_TRUE(WaitUntil([&] { return bar->WatchText().isEmpty(); })) << bar->WatchText().toStdString();

  click(window->StatusBar()->btnStartStop(), window->StatusBar()->btnStartStop()->rect().center());
  ASSERT_FALSE(window->IsWatching());
  EXPECT_TRUE(CloseAsAUserDoes(window));
}

// A user's walk over the scene tabs and the script page. With scene 01
// selected, a right click on tab 03 opens the popup about 03 (its question
// names 03), and the grey "複製" says why when the pointer rests on it. On
// the script page a pasted line cut to its column shows whole as the hint
// under the pointer, and on the empty cast list the popup's "削除" is grey
// and says why while "編集" pastes.
TEST_F(RealSerifWindow, TheScenePopupIsAboutTheRightClickedTabAndTheScriptShowsItsHints) {
  Other.hide();
  QPointer<TFormSerif> window = static_cast<TFormSerif*>(Open(Serif));
  ASSERT_FALSE(window.isNull());
  window->OpenProject(0);
  ASSERT_NE(window->Project(), nullptr);
  TSerifSceneList& scenes = window->Project()->Scenes();
  TFrameSerifSceneTab* sceneTabs = window->ScenePage()->SceneTab();
  sceneTabs->MenuAddClick();
  sceneTabs->MenuAddClick();
  TTabControlEdit* tabs = sceneTabs->Tab();
  ASSERT_EQ(tabs->count(), 4);
  Click(tabs, tabs->tabRect(0).center());
  ASSERT_TRUE(WaitUntil([&] { return tabs->currentIndex() == 0; }));
  QStringList asked;
  sceneTabs->Confirm = [&](const QString& Caption) {
    asked << Caption;
    return false;
  };

  Click(tabs, tabs->tabRect(2).center(), 1, 3);
  QMenu* menu = sceneTabs->MenuPop();
  ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
  EXPECT_EQ(tabs->currentIndex(), 2);
  EXPECT_EQ(window->ScenePage()->SelectScene(), scenes.GetScenes(2));
  EXPECT_EQ(HintAt(menu->mapToGlobal(menu->actionGeometry(sceneTabs->MenuCopy()).center())),
            QStringLiteral("シーンは複製できません。新しいシーンは「追加」で作れます"));
  QAction* remove = ItemOf(menu, QStringLiteral("削除"));
  ASSERT_NE(remove, nullptr);
  Click(menu, menu->actionGeometry(remove).center());
  ASSERT_TRUE(WaitUntil([&] { return !asked.isEmpty(); }));
  EXPECT_EQ(asked.first(), QStringLiteral("「03」を削除しますか？\nシーンのセリフもすべて消えます。"));
  EXPECT_EQ(scenes.Count(), 3);

  QWidget* scriptButton = PageButton(window, TFormSerif::pgScenario);
  ASSERT_NE(scriptButton, nullptr);
  Click(scriptButton, scriptButton->rect().center());
  TSerifScenarioMsgListView* lines = window->ScenarioPage()->MsgView();
  ASSERT_TRUE(WaitUntil([&] { return lines->isVisible(); }));
  const QString longLine = QStringLiteral(
      "こんにちは、今日はとても長いセリフを読み上げます。画面の幅に収まらないほど長いのです。");
  SetClipboardText(QStringLiteral("四国めたん＞") + longLine + QStringLiteral("\r\n＞短い行\r\n"));
  Click(lines->viewport(), QPoint(20, 5));
  RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+v")});
  ASSERT_TRUE(WaitUntil([&] { return lines->Items()->Count() == 2; })) << lines->Items()->Count();
  ASSERT_TRUE(lines->DrawnCell(0, 1).endsWith(QChar(0x2026))) << lines->DrawnCell(0, 1).toStdString();
  const QRect cut = lines->visualRect(lines->Items()->index(0));
  EXPECT_EQ(HintAt(lines->viewport()->mapToGlobal(cut.center())), longLine);
  const QRect whole = lines->visualRect(lines->Items()->index(1));
  EXPECT_EQ(HintAt(lines->viewport()->mapToGlobal(whole.center())), QString());

  TSerifScenarioCharaListView* cast = window->ScenarioPage()->CharaView();
  ASSERT_EQ(cast->Items()->Count(), 0);
  Click(cast->viewport(), QPoint(30, 10), 1, 3);
  QMenu* castMenu = window->ScenarioPage()->MenuPopChara();
  ASSERT_TRUE(WaitUntil([&] { return castMenu->isVisible(); }));
  QAction* castDelete = ItemOf(castMenu, QStringLiteral("削除"));
  QAction* castPaste = ItemOf(castMenu, QStringLiteral("編集"));
  ASSERT_TRUE(castDelete && castPaste);
  EXPECT_FALSE(castDelete->isEnabled());
  EXPECT_EQ(HintAt(castMenu->mapToGlobal(castMenu->actionGeometry(castDelete).center())),
            QStringLiteral("削除する配役がありません"));
  ASSERT_TRUE(castPaste->isEnabled());
  Click(castMenu, castMenu->actionGeometry(castPaste).center());
  EXPECT_TRUE(WaitUntil([&] { return cast->Items()->Count() == 1; })) << cast->Items()->Count();
  EXPECT_TRUE(CloseAsAUserDoes(window));
}

TEST_F(RealSerifWindow, ReopensWhereItWasClosed) {
  ExpectReopensWhereClosed(Serif, QPoint(-161, 97), QSize(340, 500));
}

}  // namespace

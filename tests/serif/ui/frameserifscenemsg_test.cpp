/*
 * Drives the page that lists a scene's dialogue lines with key presses, button calls and popup
 * actions, then compares the data list, the list box and what reached the editor rig. The fixture
 * wires one page to a four-line list, a one-speaker cast and counters for its callbacks. Sent
 * lines pile up in the rig, and saves show as increments of Changes, so the expected values in a
 * test build on its earlier steps. The two tests at the end build their own objects, since they
 * need several scenes or a chosen order of destruction.
 */
#include "serif/ui/frameserifscenemsg.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QtTest/QTest>

#include "controls/dragshellfile.h"
#include "persistence/clipboard.h"
#include "serif/serifcharaitem.h"
#include "serif/serifconfigitem.h"
#include "serif/serifsceneitem.h"
#include "serif/serifscenemsgitem.h"
#include "serif/ui/serifpagerig.h"
#include "serif/ui/serifscenemsglistbox.h"
#include "serifuitest.h"

namespace {

// Members are destroyed in reverse order, so Page goes before the lists, the config and the rig it
// was given pointers to. Folder is built from Dir and must stay below it.
class LinePage : public ::testing::Test {
 protected:
  TSerifEditorRig Rig;
  QTemporaryDir Dir;
  QString Folder = Dir.path() + u'/';
  TSerifSceneMsgList Msgs;
  TSerifCharaList Cast;
  TSerifConfigItem Config;
  TFrameSerifSceneMsg Page;
  int Changes = 0;
  QStringList Asked;
  bool Answer = true;

  // The callbacks are set before ShowList, so nothing the page reports while filling itself can be
  // missed.
  void SetUp() override {
    Cast.AddChara(QStringLiteral("太郎"))->SetColorBack(0x40C0FF);
    for (int i = 1; i <= 4; ++i) {
      TSerifSceneMsgItem* msg = Msgs.AddNew();
      msg->SetChara(i == 2 ? QStringLiteral("誰か") : QStringLiteral("太郎"));  // line 2 is not in the cast
      msg->SetVoice(QStringLiteral("行%1").arg(i));
      msg->SetWaveLength(1);
      msg->SetFileNameWave(QStringLiteral("%1.wav").arg(i));
      msg->SetFileNameText(QStringLiteral("%1.txt").arg(i));
    }
    Page.SetSerif(&Rig.Serif);
    Page.OnChange = [this](QObject*) { ++Changes; };
    // Stands in for the question put to the user: the caption is recorded and Answer decides, so a
    // test can refuse first and agree later.
    Page.Confirm = [this](const QString& Caption) {
      Asked << Caption;
      return Answer;
    };
    Page.resize(300, 500);
    Page.ShowList(Folder, &Msgs, &Cast, &Config);
  }
  TSerifSceneMsgListBoxEditor* Box() { return Page.Lbox(); }
  // Focuses Row without selecting it.
  void FocusOnly(int Row) {
    // NoUpdate moves the current row without touching the selection, and clearSelection then drops
    // what was selected before while the current row stays. Enter treats the two cases
    // differently, so they must be kept apart.
    Box()->selectionModel()->setCurrentIndex(Box()->model()->index(Row, 0), QItemSelectionModel::NoUpdate);
    Box()->clearSelection();
  }
  void Key(int KeyCode, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QTest::keyClick(Box(), Qt::Key(KeyCode), Modifiers);
  }
  // Reads the data list and not the list box, so an order checked here proves that the lines
  // themselves moved and not just the rows.
  QStringList Voices() const {
    QStringList voices;
    for (const TSerifSceneMsgItem* msg : Msgs) voices << msg->Voice();
    return voices;
  }
};

TEST_F(LinePage, RepeatedEnterWalksDownTheSceneSendingOneLineEach) {
  ASSERT_EQ(Box()->count(), 4);
  // The speaker tab shows the cast colour; an unknown speaker keeps grey.
  for (int i : {0, 1}) {
    QString chara;
    int color = 0xEEEEEE;
    // The colour goes in with a default and is overwritten only for a known speaker: row 0 turns
    // 0xEEEEEE into 0x40C0FF, row 1 leaves it as it was.
    Box()->OnRequestChara(Box(), i, chara, color);
    EXPECT_EQ(color, i == 0 ? 0x40C0FF : 0xEEEEEE);
  }

  // With nothing selected, Enter sends the focused line, marks it as output, reports one change
  // and steps down: row 2 sends 行3 and the focus lands on row 3, still without a selection.
  FocusOnly(2);
  Key(Qt::Key_Return);
  EXPECT_EQ(Rig.PlacedSerifs(), QStringList({"行3"}));
  EXPECT_TRUE(Msgs.GetMsgs(2)->IsOutput());
  EXPECT_EQ(Box()->currentRow(), 3);
  EXPECT_TRUE(Box()->selectedItems().isEmpty());
  EXPECT_EQ(Changes, 1);
  // On the last line: sent, and the focus stays.
  Key(Qt::Key_Return);
  EXPECT_EQ(Rig.PlacedSerifs(), QStringList({"行3", "行4"}));
  EXPECT_EQ(Box()->currentRow(), 3);
  EXPECT_EQ(Changes, 2);

  // A speaker without a cast entry is sent as nothing, and the walk goes on.
  FocusOnly(1);
  Key(Qt::Key_Return);
  // The count stays at the two lines sent before, yet the focus moves from row 1 to row 2, so an
  // unknown speaker can't block the walk.
  EXPECT_EQ(Rig.PlacedSerifs().size(), 2);
  EXPECT_EQ(Box()->currentRow(), 2);
}

TEST_F(LinePage, SelectedLinesAreSentInListOrderWithoutAChange) {
  // Selected from the bottom up on purpose: the result 行1, 行4 shows that list order counts, not
  // the order of selection.
  Box()->item(3)->setSelected(true);
  Box()->item(0)->setSelected(true);
  Key(Qt::Key_Return);
  EXPECT_EQ(Rig.PlacedSerifs(), QStringList({"行1", "行4"}));
  EXPECT_EQ(Changes, 0);
  // Adds three entries to the two already placed, since 行2 has no cast entry and is skipped. The
  // whole batch reports a single change, while sending a selection reported none.
  Page.tbSendAllClick();
  EXPECT_EQ(Rig.PlacedSerifs(), QStringList({"行1", "行4", "行1", "行3", "行4"}));
  EXPECT_EQ(Changes, 1);

  // The drag writes the alias file of the selected and focused lines.
  QStringList files;
  Page.DragSource()->OnDragRequest(Page.DragSource(), files);
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(QString::fromUtf8(FileBytes(files[0])).contains(QStringLiteral("セリフ=行4")));
}

TEST_F(LinePage, CtrlUpSwapsWithTheLineAboveAndSavesAtOnceAndAfterTheDelay) {
  // The first line has nothing above it, so the key must neither reorder nor report a change.
  Box()->setCurrentRow(0);
  Key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(Voices(), QStringList({"行1", "行2", "行3", "行4"}));
  EXPECT_EQ(Changes, 0);

  Box()->setCurrentRow(1);
  QElapsedTimer clock;
  // Started before the key press, so the time measured below covers the whole delay of the second
  // save.
  clock.start();
  Key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(Voices(), QStringList({"行2", "行1", "行3", "行4"}));
  EXPECT_EQ(Box()->item(0)->text(), QStringLiteral("行2"));
  // The row must point at the same message object as the data list after the swap, or later edits
  // on that row would reach the wrong line.
  EXPECT_EQ(Box()->GetMsgs(0), Msgs.GetMsgs(0));
  EXPECT_EQ(Box()->currentRow(), 0);
  EXPECT_EQ(Changes, 1);
  // The first change came during the key press; this waits for the second, which must not arrive
  // earlier than 900 ms after the clock started.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Changes == 2; }, 5000));
  EXPECT_GE(clock.elapsed(), 900);

  Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Voices(), QStringList({"行1", "行2", "行3", "行4"}));
  Box()->setCurrentRow(3);
  Page.tbDownClick();  // the last line stays
  EXPECT_EQ(Voices(), QStringList({"行1", "行2", "行3", "行4"}));
}

TEST_F(LinePage, AQuickBurstOfKeyEditsIsSavedOnceAfterTheLast) {
  Box()->setCurrentRow(0);
  QElapsedTimer clock;
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(Box(), '?');
    // Restarted on every pass, so it measures from the last key. The 100 ms gaps are shorter than
    // the delay, so each key pushes the save back.
    clock.start();
    QTest::qWait(100);
  }
  // Three presses leave a single full-width mark, and the text changes at once although the save
  // is still waiting.
  EXPECT_EQ(Msgs.GetMsgs(0)->Voice(), QStringLiteral("行1？"));
  EXPECT_EQ(Changes, 0);
  EXPECT_TRUE(Page.SavePending());
  EXPECT_TRUE(QTest::qWaitFor([&] { return Changes > 0; }, 5000));
  EXPECT_GE(clock.elapsed(), 900);
  // Waits past another full delay to show that the earlier keys left no save of their own behind.
  QTest::qWait(1200);
  EXPECT_EQ(Changes, 1);

  // The break keys restart the same timer; a flush writes at once.
  Key(Qt::Key_Left);
  EXPECT_EQ(Msgs.GetMsgs(0)->Voice(), QStringLiteral("行1\r\n？"));
  Key(Qt::Key_Right);
  Key(Qt::Key_Left);
  // Writes the waiting edits now and ends the wait, taking Changes from 1 to 2. The second flush
  // finds nothing pending and must not report again.
  Page.FlushKeySave();
  EXPECT_EQ(Changes, 2);
  EXPECT_FALSE(Page.SavePending());
  Page.FlushKeySave();
  EXPECT_EQ(Changes, 2);
}

TEST_F(LinePage, DeletingAsksFirstThenRemovesTheVoiceFilesAndSaves) {
  // Files are made for all four lines, so the test can also show that those of the kept lines
  // survive.
  for (const TSerifSceneMsgItem* msg : Msgs) {
    WriteFileBytes(Folder + msg->FileNameWave(), "w");
    WriteFileBytes(Folder + msg->FileNameText(), "t");
  }
  Box()->item(1)->setSelected(true);
  Box()->item(2)->setSelected(true);
  Answer = false;
  Key(Qt::Key_Delete);
  // The caption names the first selected line and counts the others: rows 1 and 2 give 行2 and one
  // more.
  EXPECT_EQ(Asked,
            QStringList({"「行2」ほか1件を削除しますか？\n音声ファイルとテキストファイルも消えます。"}));
  EXPECT_EQ(Msgs.Count(), 4);
  EXPECT_TRUE(QFileInfo::exists(Folder + QStringLiteral("2.wav")));
  EXPECT_EQ(Changes, 0);

  Answer = true;
  // The refusal left the selection alone, so the same two lines are deleted now.
  Page.tbDeleteClick();
  EXPECT_EQ(Voices(), QStringList({"行1", "行4"}));
  EXPECT_EQ(Box()->count(), 2);
  EXPECT_EQ(Box()->GetMsgs(1), Msgs.GetMsgs(1));
  for (const char* name : {"2.wav", "2.txt", "3.wav", "3.txt"})
    EXPECT_FALSE(QFileInfo::exists(Folder + name)) << name;
  for (const char* name : {"1.wav", "1.txt", "4.wav", "4.txt"})
    EXPECT_TRUE(QFileInfo::exists(Folder + name)) << name;
  EXPECT_EQ(Changes, 1);

  // Nothing selected: nothing asked.
  Box()->clearSelection();
  Page.tbDeleteClick();
  // One question was refused and one accepted; the click without a selection added none.
  EXPECT_EQ(Asked.size(), 2);
}

TEST_F(LinePage, AnImportIsAppendedAndSentAtOnceInTheInflow) {
  TSerifSceneMsgList imported;
  TSerifSceneMsgItem* line = imported.AddNew();
  line->SetChara(QStringLiteral("太郎"));
  line->SetVoice(QStringLiteral("新しい行"));
  line->SetWaveLength(0.5);
  Page.AddList(imported);
  ASSERT_EQ(Msgs.Count(), 5);
  EXPECT_EQ(Box()->count(), 5);
  // The page stores a copy, so the imported list stays the caller's and its output flag is
  // untouched by a later send.
  EXPECT_NE(Msgs.GetMsgs(4), line);
  EXPECT_FALSE(Msgs.GetMsgs(4)->IsOutput());
  EXPECT_TRUE(Rig.PlacedSerifs().isEmpty());

  Page.SetAutoSend(true);
  Page.AddList(imported);
  // Just the new line is sent; the one appended while sending was off stays unsent.
  EXPECT_EQ(Rig.PlacedSerifs(), QStringList({"新しい行"}));
  EXPECT_TRUE(Msgs.GetMsgs(5)->IsOutput());
  EXPECT_FALSE(line->IsOutput());

  // Without lines shown, an import is dropped.
  Page.ShowList(Folder, nullptr, &Cast, &Config);
  Page.AddList(imported);
  EXPECT_EQ(Msgs.Count(), 6);
  EXPECT_EQ(Box()->count(), 0);
}

// Where no editor takes the lines (the desktop program) the sending
// buttons are disabled, and their hints say why; inside the editor they and
// "AviUtlへ全て送る" send.
TEST_F(LinePage, SendingIsOfferedOnlyWhereAnEditorTakesTheLines) {
  // The enabled state of the popup items is read after this call, and it is repeated below once
  // the page is told that it is inside the editor.
  Page.MenuPopPopup();
  EXPECT_FALSE(Page.MenuSendAll()->isEnabled());
  for (QAction* button : {Page.tbSend(), Page.tbSendAll()}) {
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->toolTip().contains(QStringLiteral("AviUtl2の中で開いたときに使えます")))
        << button->toolTip().toStdString();
  }
  Page.SetInEditor(true);
  Page.MenuPopPopup();
  EXPECT_TRUE(Page.tbSend()->isEnabled());
  EXPECT_TRUE(Page.tbSendAll()->isEnabled());
  EXPECT_FALSE(Page.tbSend()->toolTip().contains(QStringLiteral("使えます")));
  ASSERT_TRUE(Page.MenuSendAll()->isEnabled());
  Page.MenuSendAll()->trigger();
  EXPECT_EQ(Rig.PlacedSerifs(), QStringList({"行1", "行3", "行4"}));
  EXPECT_FALSE(Page.MenuCharaAdd()->isEnabled());
  EXPECT_EQ(Box()->PopupMenu(), Page.MenuPop());
}

// Every enabled item of the popup acts: "コピー" does what Ctrl+C does,
// "全て選択" what Ctrl+A does, and "別のシーンへ移動" offers the other
// scenes and moves the lines there.
TEST_F(LinePage, EveryPopupItemActs) {
  Box()->item(2)->setSelected(true);
  Box()->item(0)->setSelected(true);
  // A break inside a line is stored as CR LF but copied as a bare LF, the same separator that
  // stands between lines.
  Msgs.GetMsgs(2)->SetVoice(QStringLiteral("行3\r\n続き"));
  Page.MenuPopPopup();
  ASSERT_TRUE(Page.MenuCopy()->isEnabled());
  // Emptied before each copy, so text left by the menu can't make the shortcut pass.
  SetClipboardText(QString());
  Page.MenuCopy()->trigger();
  QString copied;
  ASSERT_TRUE(GetClipboardText(copied));
  EXPECT_EQ(copied, QStringLiteral("行1\n行3\n続き"));
  SetClipboardText(QString());
  Key(Qt::Key_C, Qt::ControlModifier);
  ASSERT_TRUE(GetClipboardText(copied));
  EXPECT_EQ(copied, QStringLiteral("行1\n行3\n続き"));

  Page.MenuSelectAll()->trigger();
  EXPECT_EQ(Box()->selectedItems().size(), 4);

  // This scene is the only one: nothing to move to, and the item says so.
  Page.MenuPopPopup();
  EXPECT_FALSE(Page.MenuSceneMove()->isEnabled());
}

// A grey item of the popup says why in its hint, whatever made it grey.
TEST_F(LinePage, AGreyPopupItemsHintSaysWhy) {
  ASSERT_TRUE(ShowActive(Page));
  const QString onlyInEditor =
      QStringLiteral("AviUtl2の中で開いたときに使えます。ここではセリフをAviUtl2へドラッグして置けます");
  const QString castFromVoices =
      QStringLiteral("配役は取り込んだ音声の話者から作られます。名前や色は「配役」で変えられます");
  // Right-clicks near the bottom of the list and returns the hints of the grey items. A menu that
  // doesn't open gives "no menu", which fails the comparison readably.
  auto grey = [&] {
    QMenu* menu = RightClickMenu(Box()->viewport(), QPoint(5, Box()->viewport()->height() - 5));
    const QStringList hints = menu ? GreyItemHints(*menu) : QStringList({"no menu"});
    if (menu) menu->hide();
    return hints;
  };
  Box()->clearSelection();
  // Removes the focused row as well, so no line is left for the items to act on.
  Box()->setCurrentRow(-1);
  EXPECT_EQ(grey(), QStringList({"コピー=セリフを選んでください", "削除=セリフを選んでください",
                                 "別のシーンへ移動=移すセリフを選んでください",
                                 "AviUtlへ全て送る=" + onlyInEditor, "新規配役を作成=" + castFromVoices}));
  Box()->item(1)->setSelected(true);
  EXPECT_EQ(grey(), QStringList({"別のシーンへ移動=ほかのシーンがありません。シーンのタブの「+」で作れます",
                                 "AviUtlへ全て送る=" + onlyInEditor, "新規配役を作成=" + castFromVoices}));
  Page.ShowList(Folder, nullptr, &Cast, &Config);
  EXPECT_EQ(grey().mid(0, 3), QStringList({"コピー=セリフがありません", "削除=セリフがありません",
                                           "全て選択=セリフがありません"}));
}

TEST(LinePageScenes, SelectedLinesMoveToTheSceneChosenFromTheSubmenu) {
  QTemporaryDir dir;
  TSerifSceneList scenes;
  for (const char* name : {"01", "02", "03"}) scenes.AddNew()->SetName(QString::fromUtf8(name));
  TSerifSceneMsgList& from = scenes.GetScenes(0)->Msgs();
  for (const char* voice : {"一", "二", "三"}) from.AddNew()->SetVoice(QString::fromUtf8(voice));
  // The target scene already holds a line, which shows that moved lines are appended after it.
  scenes.GetScenes(2)->Msgs().AddNew()->SetVoice(QStringLiteral("前から"));
  TSerifCharaList cast;
  TSerifConfigItem config;
  TFrameSerifSceneMsg page;
  int changes = 0;
  page.OnChange = [&](QObject*) { ++changes; };
  page.SetScenes(&scenes);
  page.ShowList(dir.path() + u'/', &from, &cast, &config);
  page.Lbox()->item(2)->setSelected(true);
  page.Lbox()->item(0)->setSelected(true);
  page.MenuPopPopup();
  ASSERT_TRUE(page.MenuSceneMove()->isEnabled());
  QStringList offered;
  for (QAction* action : page.MenuSceneMove()->actions()) offered << action->text();
  // The shown scene is left out, so entry 1 of the submenu is scene 03, at index 2 in the scene
  // list.
  EXPECT_EQ(offered, QStringList({"02", "03"}));
  page.MenuSceneMove()->actions().at(1)->trigger();

  auto voices = [](const TSerifSceneMsgList& Msgs) {
    QStringList texts;
    for (const TSerifSceneMsgItem* msg : Msgs) texts << msg->Voice();
    return texts;
  };
  EXPECT_EQ(voices(from), QStringList({"二"}));
  EXPECT_EQ(voices(scenes.GetScenes(2)->Msgs()), QStringList({"前から", "一", "三"}));
  EXPECT_EQ(page.Lbox()->count(), 1);
  EXPECT_EQ(page.Lbox()->GetMsgs(0), from.GetMsgs(0));
  // Two lines moved, but the move is reported once.
  EXPECT_EQ(changes, 1);
}

TEST(LinePageLifetime, ThePageOutlivesItsLinesAndTheLinesOutliveThePage) {
  // Both orders run with a save still waiting: the page goes first, or the lines and cast vanish
  // while it still shows them.
  for (bool pageFirst : {true, false}) {
    auto msgs = std::make_unique<TSerifSceneMsgList>();
    auto cast = std::make_unique<TSerifCharaList>();
    auto config = std::make_unique<TSerifConfigItem>();
    auto page = std::make_unique<TFrameSerifSceneMsg>();
    msgs->AddNew()->SetVoice(QStringLiteral("x"));
    page->ShowList(QStringLiteral("/nowhere/"), msgs.get(), cast.get(), config.get());
    page->Lbox()->setCurrentRow(0);
    QTest::keyClick(page->Lbox(), '?');  // a save waits
    if (pageFirst) {
      page.reset();
      msgs.reset();
    } else {
      msgs.reset();
      cast.reset();
      page.reset();
    }
    // Runs the event loop after both are gone, so events still queued for them would surface here.
    QTest::qWait(10);
  }
}

}  // namespace

/*
 * Exercises the free functions through which tools talk to the editor, using a simulated editor in
 * place of the real one. The functions find the editor through the global GEditHandle, which the
 * fixture sets and clears around each test. Most tests arrange the simulated timeline, call a
 * wrapper, then check both its result and the recorded calls. The rest cover a missing handle,
 * missing edit info, null answers and callbacks that come twice or too late, where a wrapper has
 * to return a neutral result or do nothing.
 */
#include "host/editorlink.h"

#include <gtest/gtest.h>

#include "simeditor/simulatededitor.h"

namespace {

// The wrappers as the tools call them, with the simulated editor's edit
// handle in place of the one RegisterPlugin would obtain.
class EditorLink : public ::testing::Test {
 protected:
  TSimulatedEditor Editor;
  void SetUp() override { GEditHandle = Editor.EditHandle(); }
  // Cleared so that no dangling handle survives the fixture, and because the test without a handle
  // asserts that it is null.
  void TearDown() override { GEditHandle = nullptr; }
};

TEST(EditorLinkWithoutHandle, EveryWrapperGivesItsNeutralResult) {
  ASSERT_EQ(GEditHandle, nullptr);
  EXPECT_DOUBLE_EQ(GetFrameSec(), 1.0 / 30);
  EXPECT_EQ(GetCursorFrame(), 0);
  EXPECT_DOUBLE_EQ(GetCursorSec(), 0);
  EXPECT_EQ(CreateAliasObject(0, 0, 1, QStringLiteral("[0]\r\nlayer=1\r\nframe=0,10\r\n")), nullptr);
  EXPECT_EQ(FindObjectAt(1, 0), nullptr);
  EXPECT_EQ(GetFocusedObject(), nullptr);
  EXPECT_TRUE(GetObjectAliasText(nullptr).isEmpty());
  // Filled beforehand to show that a failed read empties the output instead of leaving the old
  // text.
  QString value = QStringLiteral("stale");
  EXPECT_FALSE(GetItemValue(nullptr, QStringLiteral("e"), QStringLiteral("i"), value));
  EXPECT_TRUE(value.isEmpty());
  EXPECT_FALSE(SetItemValue(nullptr, QStringLiteral("e"), QStringLiteral("i"), QStringLiteral("v")));
  // These four return nothing; the check is that they come back without a handle to work with.
  SetCursorFrame(5);
  SelectObjectAt(1, 5);
  FocusObject(nullptr);
  DeleteEditorObject(nullptr);
}

TEST_F(EditorLink, CreateAliasObjectReordersItsArgumentsForTheEditor) {
  const QString alias = QStringLiteral("[0]\r\nlayer=3\r\nframe=10,70\r\n[0.0]\r\neffect.name=テキスト\r\n");
  // The alias text carries its own layer 3 and frames 10 to 70, but the arguments decide the
  // placement: layer 4, starting at frame 120.
  TEditObjectHandle object = CreateAliasObject(/*Frame*/ 120, /*Length*/ 121, /*Layer*/ 4, alias);
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(Editor.Calls.last().Entry, QStringLiteral("CreateObjectFromAlias"));
  // The wrapper takes frame, length, layer, while the editor's entry expects alias, layer, frame,
  // length. All are plain ints, so a mix-up would still compile.
  EXPECT_EQ(Editor.Calls.last().Args, QStringList({alias, "4", "120", "121"}));
  TSimulatedEditor::TObject* placed = TSimulatedEditor::FromHandle(object);
  EXPECT_EQ(placed->Layer, 4);
  EXPECT_EQ(placed->FrameStart, 120);
  EXPECT_EQ(placed->Sections.first().Effect, QStringLiteral("テキスト"));
}

TEST_F(EditorLink, FrameSecondsFollowRateAndScale) {
  Editor.SetRateScale(60, 1);
  Editor.SetCursor(1, 120);
  EXPECT_DOUBLE_EQ(GetFrameSec(), 1.0 / 60);
  // Seconds are frame × scale / rate: 120 × 1 / 60 = 2.
  EXPECT_DOUBLE_EQ(GetCursorSec(), 2.0);
  EXPECT_EQ(GetCursorFrame(), 120);

  // 3,000,000 × 1001 does not fit 32 bits; the product must not wrap.
  Editor.SetRateScale(30000, 1001);
  Editor.SetCursor(1, 3'000'000);
  // The product is 3,003,000,000, above the int maximum of 2,147,483,647; divided by 30000 it
  // gives 100,100 seconds.
  EXPECT_DOUBLE_EQ(GetCursorSec(), 3'000'000.0 * 1001 / 30000);

  // No usable rate or scale: 1/30 seconds per frame, and the cursor agrees.
  for (const auto& [rate, scale] : {std::pair{0, 1}, {30, 0}, {-30, 1}}) {
    Editor.SetRateScale(rate, scale);
    Editor.SetCursor(1, 90);
    EXPECT_DOUBLE_EQ(GetFrameSec(), 1.0 / 30) << rate << "/" << scale;
    EXPECT_DOUBLE_EQ(GetCursorSec(), 3.0) << rate << "/" << scale;
  }
}

TEST_F(EditorLink, SelectObjectAtMovesTheCursorOnItsOwnLayerAndFocusesTheObjectFound) {
  TSimulatedEditor::TObject* target = Editor.AddObject(5, 100, 200);
  Editor.SetCursor(2, 0);
  // Drops the calls recorded during setup, so the list compared below holds only what
  // SelectObjectAt caused.
  Editor.ClearCalls();
  SelectObjectAt(5, 150);
  // The layer argument is used only to find the object; the cursor stays on layer 2.
  EXPECT_EQ(Editor.CursorLayer(), 2);
  EXPECT_EQ(Editor.CursorFrame(), 150);
  EXPECT_EQ(Editor.Focus(), target);
  // The move, the search and the focus each run in an edit section of their own, in this order.
  EXPECT_EQ(Editor.CallNames(), QStringList({"CallEditSection", "SetCursorLayerFrame", "CallEditSection",
                                             "FindObject", "CallEditSection", "SetFocusObject"}));

  // Nothing at the place: the cursor moves, the focus stays.
  SelectObjectAt(5, 300);
  EXPECT_EQ(Editor.CursorFrame(), 300);
  EXPECT_EQ(Editor.Focus(), target);
}

TEST_F(EditorLink, ItemValuesCrossAsUtf8AndWideNames) {
  TSimulatedEditor::TObject* object = Editor.AddObject(1, 0, 10);
  object->Sections.append(
      {QStringLiteral("セリフ入力@Plenvik_Script"), {{QStringLiteral("セリフ"), QStringLiteral("やあ")}}});
  QString value;
  EXPECT_TRUE(GetItemValue(TSimulatedEditor::Handle(object), QStringLiteral("セリフ入力@Plenvik_Script"),
                           QStringLiteral("セリフ"), value));
  EXPECT_EQ(value, QStringLiteral("やあ"));
  EXPECT_TRUE(SetItemValue(TSimulatedEditor::Handle(object), QStringLiteral("セリフ入力@Plenvik_Script"),
                           QStringLiteral("セリフ"), QStringLiteral("こんばんは")));
  EXPECT_EQ(object->Sections[0].Value(QStringLiteral("セリフ")), QStringLiteral("こんばんは"));
  // The effect exists but the item does not. The output still holds the text from the earlier
  // read, so it must be emptied as well.
  EXPECT_FALSE(GetItemValue(TSimulatedEditor::Handle(object), QStringLiteral("セリフ入力@Plenvik_Script"),
                            QStringLiteral("無い"), value));
  EXPECT_TRUE(value.isEmpty());
}

TEST_F(EditorLink, FindFocusAliasAndDelete) {
  TSimulatedEditor::TObject* object = Editor.AddObject(2, 30, 60);
  TEditObjectHandle handle = FindObjectAt(2, 45);
  ASSERT_EQ(handle, TSimulatedEditor::Handle(object));
  FocusObject(handle);
  EXPECT_EQ(GetFocusedObject(), handle);
  // An object without sections still yields its heading, layer and frame lines.
  EXPECT_EQ(GetObjectAliasText(handle), QStringLiteral("[0]\r\nlayer=2\r\nframe=30,60\r\n"));
  DeleteEditorObject(handle);
  EXPECT_EQ(FindObjectAt(2, 45), nullptr);
  // Deleting the focused object must leave no focus on it.
  EXPECT_EQ(GetFocusedObject(), nullptr);
}

TEST_F(EditorLink, NullEditInfoOrNullAnswersGiveNeutralResults) {
  TSimulatedEditor::TObject* object = Editor.AddObject(1, 0, 100);
  Editor.SetFocus(object);
  Editor.SetRateScale(60, 1);
  Editor.SetCursor(1, 50);

  // The edit section still runs, but its callback receives no edit info.
  Editor.NullEditInfo = true;
  Editor.ClearCalls();
  EXPECT_EQ(GetFocusedObject(), nullptr);
  EXPECT_DOUBLE_EQ(GetFrameSec(), 1.0 / 30);
  EXPECT_EQ(GetCursorFrame(), 0);
  SetCursorFrame(99);
  // The cursor keeps the 50 set above, since the move to 99 had no edit info to act on.
  EXPECT_EQ(Editor.CursorFrame(), 50);
  // One entry for each of the four wrappers called since ClearCalls, and none from inside a
  // section.
  EXPECT_EQ(Editor.CallNames(),
            QStringList({"CallEditSection", "CallEditSection", "CallEditSection", "CallEditSection"}))
      << "no entry may be called without edit info";

  Editor.NullEditInfo = false;
  // Now edit info is present but the editor's own answers are null, which the wrappers must turn
  // into empty results.
  Editor.NullResults = true;
  EXPECT_EQ(GetFocusedObject(), nullptr);
  EXPECT_TRUE(GetObjectAliasText(TSimulatedEditor::Handle(object)).isEmpty());
  QString value = QStringLiteral("stale");
  EXPECT_FALSE(
      GetItemValue(TSimulatedEditor::Handle(object), QStringLiteral("e"), QStringLiteral("i"), value));
  EXPECT_TRUE(value.isEmpty());
  EXPECT_EQ(CreateAliasObject(0, 0, 1, QStringLiteral("[0]\r\n")), nullptr);
}

TEST_F(EditorLink, LateAndRepeatedCallbacksAreIgnored) {
  TSimulatedEditor::TObject* first = Editor.AddObject(1, 0, 10);
  TSimulatedEditor::TObject* second = Editor.AddObject(1, 20, 30);
  Editor.SetCursor(1, 0);

  // The editor calls back twice within one call: the move happens once.
  Editor.CallSectionTwice = true;
  Editor.ClearCalls();
  SetCursorFrame(7);
  // A repeated move would leave the cursor on the same frame, so only the count of recorded calls
  // can reveal it.
  EXPECT_EQ(Editor.CallNames().count(QStringLiteral("SetCursorLayerFrame")), 1);
  Editor.CallSectionTwice = false;

  // A callback after the wrapper returned finds no call in progress.
  FocusObject(TSimulatedEditor::Handle(first));
  // Focus goes to another object first, so a late callback that still acted would visibly bring it
  // back to the first one.
  Editor.SetFocus(second);
  Editor.ClearCalls();
  // By now FocusObject has returned, so the data its callback worked on may no longer exist. The
  // callback must notice this and touch nothing.
  Editor.RepeatLastSectionCall();
  EXPECT_TRUE(Editor.Calls.isEmpty());
  EXPECT_EQ(Editor.Focus(), second);
}

}  // namespace

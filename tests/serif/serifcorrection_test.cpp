/*
 * Checks the list that pairs scene lines with what the editor shows for them. The fixture sends
 * four lines through a simulated editor, which records layer and frame in the lines; ViewList then
 * looks each line up at that place and keeps it when the text there is the same. WriteBack goes
 * the other way, from a changed line to its placed object. ViewList has to run before the list is
 * read or written back.
 */
#include "serif/serifcorrection.h"

#include <gtest/gtest.h>

#include "host/alias/aliasmanager.h"
#include "serif/aviutl2serif.h"
#include "serif/serifcharaitem.h"
#include "serif/serifconfigitem.h"
#include "serif/serifhosteditor.h"
#include "serif/serifsceneitem.h"
#include "simeditor/simulatededitor.h"
#include "support/testdatafolder.h"

namespace {

// Two scenes of two lines each, all four sent through the simulated editor.
class Correction : public ::testing::Test {
 protected:
  TTestDataFolder DataFolder;
  TSimulatedEditor Editor;
  TAliasManager Alias;
  THostSerifEditor HostEditor;
  // Refers to Alias and HostEditor, so both are declared before it and outlive it.
  TAviUtl2Serif Serif{Alias, HostEditor};
  TSerifCharaList Cast;
  TSerifConfigItem Config;
  TSerifSceneList Scenes;
  TSerifCorrection List;

  void SetUp() override {
    // The handle is global and belongs to this fixture's Editor, so TearDown clears it before
    // Editor is destroyed.
    GEditHandle = Editor.EditHandle();
    TSerifCharaItem* taro = Cast.AddChara(QStringLiteral("太郎"));
    taro->SetLayerSerif(0);
    taro->SetLayerWave(1);
    const char16_t* voices[2][2] = {{u"一つ目", u"二つ\r\n目"}, {u"三つ目", u"四つ目"}};
    for (auto& scene : voices) {
      TSerifSceneItem* item = Scenes.AddNew();
      TSerifSceneMsgListEx selection;
      for (const char16_t* voice : scene) {
        TSerifSceneMsgItem* msg = item->Msgs().AddNew();
        msg->SetChara(QStringLiteral("太郎"));
        msg->SetVoice(QString::fromUtf16(voice));
        msg->SetWaveLength(1.0);
        selection.Add(msg);
      }
      Serif.SendSerifMsgs(QStringLiteral("/p/"), selection, Cast, Config, true);
    }
  }
  void TearDown() override { GEditHandle = nullptr; }
  TSerifSceneMsgItem* Line(int Scene, int Index) { return Scenes.GetScenes(Scene)->Msgs().GetMsgs(Index); }
  QStringList Listed() const {
    QStringList voices;
    for (int i = 0; i < List.Count(); ++i) voices << List.Lines(i)->Voice();
    return voices;
  }
};

TEST_F(Correction, ListsOnlyPlacedLinesStillShowingTheirText) {
  List.ViewList(Scenes, Serif);
  EXPECT_EQ(Listed(), QStringList({"一つ目", "二つ\r\n目", "三つ目", "四つ目"}));
  EXPECT_EQ(List.Lines(1), Line(0, 1));
  // Lines gives the scene's own line, while Copies gives a separate object that starts with the
  // same text.
  EXPECT_NE(List.Copies(1), Line(0, 1));
  EXPECT_EQ(List.Copies(1)->Voice(), Line(0, 1)->Voice());

  // Edited in the editor, moved away (deleted there), never sent.
  Serif.SetSerifText(Line(0, 0)->Layer(), Line(0, 0)->FrameStart(), QStringLiteral("手で直した"));
  // Objects are picked by their start frame and moved 50 layers on, so nothing is left at the
  // place line (1, 0) has recorded.
  for (TSimulatedEditor::TObject* object : Editor.Objects())
    if (object->FrameStart == Line(1, 0)->FrameStart()) object->Layer += 50;
  Line(1, 1)->SetIsOutput(false);
  List.ViewList(Scenes, Serif);
  EXPECT_EQ(Listed(), QStringList({"二つ\r\n目"}));
  // One entry remains, so index 1 is just past the end; an index out of range gives null instead
  // of throwing.
  EXPECT_EQ(List.Lines(1), nullptr);
  EXPECT_EQ(List.Copies(-1), nullptr);
}

TEST_F(Correction, ADragRecordIsListedOnlyWhenTheSameTextLiesThere) {
  // Recorded as sent at a place where nothing of ours was put.
  TSerifSceneMsgItem* dragged = Scenes.GetScenes(1)->Msgs().AddNew();
  // Text, layer and start frame all equal those of line (0, 0), so one placed object now vouches
  // for two lines and the count goes from 4 to 5.
  dragged->SetVoice(QStringLiteral("一つ目"));
  dragged->SetIsOutput(true);
  dragged->SetLayer(Line(0, 0)->Layer());
  dragged->SetFrameStart(Line(0, 0)->FrameStart());
  List.ViewList(Scenes, Serif);
  EXPECT_EQ(List.Count(), 5);
  EXPECT_EQ(List.Lines(4), dragged);
  // No object starts at this frame, so the record drops out again.
  dragged->SetFrameStart(9999);
  List.ViewList(Scenes, Serif);
  EXPECT_EQ(List.Count(), 4);
}

TEST_F(Correction, AWriteBackChangesThePlacedObjectAndTheCopy) {
  List.ViewList(Scenes, Serif);
  TSerifSceneMsgItem* line = List.Lines(2);
  // The scene line is changed first; WriteBack takes the new text from it, including the line
  // break.
  line->SetVoice(QStringLiteral("三つ\r\n目？"));
  ASSERT_TRUE(List.WriteBack(2, Serif));
  EXPECT_EQ(Serif.GetSerifText(line->Layer(), line->FrameStart()), QStringLiteral("三つ\r\n目？"));
  EXPECT_EQ(List.Copies(2)->Voice(), QStringLiteral("三つ\r\n目？"));
  // Still listed: the editor shows what the line says.
  List.ViewList(Scenes, Serif);
  EXPECT_EQ(List.Count(), 4);
  // The list has entries 0 to 3, so 7 is refused with false.
  EXPECT_FALSE(List.WriteBack(7, Serif));
}

}  // namespace

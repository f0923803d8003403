/*
 * Checks how spoken lines become timeline objects: each line whose speaker is in the cast gives an
 * audio object and a text object, written to an alias file for a drag or created in the editor for
 * an insert. The expected alias text is built by hand and compared whole. SendLines runs with no
 * editor handle; SendToEditor adds a simulated editor through the global GEditHandle, so the
 * calls, the placed objects and the cursor can be checked too. Both fixtures share the same two
 * lines, and Send passes them through Serif.
 */
#include "serif/aviutl2serif.h"

#include <gtest/gtest.h>

#include "host/alias/aliasmanager.h"
#include "host/alias/aliasstringlist.h"
#include "persistence/filebytes.h"
#include "serif/serifcharaitem.h"
#include "serif/serifconfigitem.h"
#include "serif/serifhosteditor.h"
#include "serif/serifscenemsgitem.h"
#include "simeditor/simulatededitor.h"
#include "support/expectedalias.h"
#include "support/testdatafolder.h"

namespace {

// Builds the expected audio object: section [n] with its layer and frames, then [n.0] for the file
// and [n.1] for playback. Range, Volume and Pan are texts already formatted as the alias has them
// ("80.00"), because the comparison is byte for byte.
QString AudioObject(int Index, int Layer, int Start, int End, const QString& Range, const QString& File,
                    const QString& Volume, const QString& Pan) {
  const QString n = QString::number(Index);
  return CrlfText({"[" + n + "]", QStringLiteral("layer=%1").arg(Layer),
                   QStringLiteral("frame=%1,%2").arg(Start).arg(End), "group=1", "[" + n + ".0]",
                   "effect.name=音声ファイル", "再生位置=" + Range + ",再生範囲,0", "再生速度=100.00",
                   "ファイル=" + File, "トラック=0", "ループ再生=0", "[" + n + ".1]", "effect.name=音声再生",
                   "音量=" + Volume, "左右=" + Pan});
}

// Serif must already be escaped: it goes into the text as it stands. The order of the rows counts
// as well, with the placement rows between the effect name and the scale.
QString SerifObject(int Index, int Layer, int Start, int End, const QString& Serif) {
  const QString n = QString::number(Index);
  return CrlfText(QStringList{"[" + n + "]", QStringLiteral("layer=%1").arg(Layer),
                              QStringLiteral("frame=%1,%2").arg(Start).arg(End), "group=1", "[" + n + ".0]",
                              "effect.name=セリフ入力@Plenvik_Script", "セリフ=" + Serif, "[" + n + ".1]",
                              "effect.name=標準描画"} +
                  ZeroPlacementLines() +
                  QStringList{"拡大率=0.00", "縦横比=0.000", "透明度=0.00", "合成モード=通常モード"});
}

// The first line's text holds every character the serif escape handles.
const QString kTaroVoice = QStringLiteral("こんにちは\r\n\"世界\" C:\\tmp\\new");
// The line break becomes a backslash and an n, a quote gets a backslash before it, and each
// backslash is doubled, so the text stays on one alias row.
const QString kTaroEscaped = QStringLiteral("こんにちは\\n\\\"世界\\\" C:\\\\tmp\\\\new");

// Two lines of two speakers sent with the cursor at frame 0 (30 frames per
// second, SecStart 0, SecEnd 0.05: no gap before, 2 frames after each line).
const QString kTwoLines = AudioObject(0, 4, 1, 46, "0.000,1.500", "/p/a.wav", "80.00", "-10.00") +
                          SerifObject(1, 3, 1, 46, kTaroEscaped) +
                          AudioObject(2, 2, 49, 64, "0.000,0.500", "/p/b.wav", "100.00", "0.00") +
                          SerifObject(3, 1, 49, 64, "はい");

class SendLines : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so the data folder is there before the
  // others and outlives them, and Alias and HostEditor exist before Serif is given them.
  TTestDataFolder DataFolder;
  TAliasManager Alias;
  THostSerifEditor HostEditor;
  TAviUtl2Serif Serif{Alias, HostEditor};
  TSerifCharaList Cast;
  TSerifConfigItem Config;
  TSerifSceneMsgList Lines;
  TSerifSceneMsgListEx Selection;

  void SetUp() override {
    TSerifCharaItem* taro = Cast.AddChara(QStringLiteral("太郎"));
    taro->SetLayerSerif(3);
    taro->SetLayerWave(4);
    taro->SetVolume(80);
    taro->SetPan(-10);
    // Volume and pan are left unset here; the expected text has 100.00 and 0.00 for this speaker.
    TSerifCharaItem* hanako = Cast.AddChara(QStringLiteral("花子"));
    hanako->SetLayerSerif(1);
    hanako->SetLayerWave(2);
    // The name has a space that the cast's entry lacks, yet the expected objects are on that
    // entry's layers 3 and 4: the lookup must match the two.
    AddLine(QStringLiteral("太 郎"), kTaroVoice, 1.5, QStringLiteral("a.wav"));
    AddLine(QStringLiteral("花子"), QStringLiteral("はい"), 0.5, QStringLiteral("b.wav"));
  }
  // The same item goes into Lines and Selection, so what a send records on it can be read back
  // through Lines.
  TSerifSceneMsgItem* AddLine(const QString& Chara, const QString& Voice, double Seconds,
                              const QString& Wave) {
    TSerifSceneMsgItem* msg = Lines.AddNew();
    msg->SetChara(Chara);
    msg->SetVoice(Voice);
    msg->SetWaveLength(Seconds);
    msg->SetFileNameWave(Wave);
    Selection.Add(msg);
    return msg;
  }
  QString Send(bool Insert) {
    return Serif.SendSerifMsgs(QStringLiteral("/p/"), Selection, Cast, Config, Insert);
  }
};

// The desktop program: no edit handle, so only the drag does anything.
TEST_F(SendLines, ADragWritesTheLinesAsAnAliasFileAndChangesNoLine) {
  // The handle is global, so this holds only while tests that set it also clear it.
  ASSERT_EQ(GEditHandle, nullptr);
  const QString path = Send(false);
  EXPECT_EQ(path, Alias.FileName());
  EXPECT_EQ(FileBytes(path), kTwoLines.toUtf8());
  // The lowest of the cast's layers 3, 4, 1 and 2.
  EXPECT_EQ(Serif.LowestLayer(), 1);
  EXPECT_EQ(Serif.InsertFrame(), 1);
  for (const TSerifSceneMsgItem* msg : Lines) {
    EXPECT_FALSE(msg->IsOutput());
    EXPECT_EQ(msg->FrameStart(), 0);
  }
  // Inserting without an editor places nothing, so nothing is recorded.
  EXPECT_EQ(Send(true), QString());
  EXPECT_FALSE(Lines.GetMsgs(0)->IsOutput());
}

class SendToEditor : public SendLines {
 protected:
  TSimulatedEditor Editor;
  void SetUp() override {
    SendLines::SetUp();
    GEditHandle = Editor.EditHandle();
  }
  // Editor dies with the fixture, so the global handle must not keep pointing to it for the next
  // test.
  void TearDown() override { GEditHandle = nullptr; }
  // Searches from the newest call backwards; null when Entry was never called. The result points
  // into Editor.Calls, so use it before causing further calls, which may move the entries.
  const TSimulatedEditor::TCall* LastCall(const QString& Entry) const {
    for (qsizetype i = Editor.Calls.size() - 1; i >= 0; --i)
      if (Editor.Calls[i].Entry == Entry) return &Editor.Calls[i];
    return nullptr;
  }
};

TEST_F(SendToEditor, TheGoldenTextGoesInAtTheCursor) {
  EXPECT_EQ(Send(true), QString());
  const TSimulatedEditor::TCall* create = LastCall(QStringLiteral("CreateObjectFromAlias"));
  ASSERT_NE(create, nullptr);
  // Text, lowest layer, cursor frame + 1 for both integers.
  EXPECT_EQ(create->Args, QStringList({kTwoLines, "1", "1", "1"}));
}

TEST_F(SendToEditor, ObjectsLandOnTheCastsLayersAndTheCursorMovesOn) {
  Editor.SetCursor(7, 100);
  Send(true);
  const std::vector<TSimulatedEditor::TObject*> objects = Editor.Objects();
  ASSERT_EQ(objects.size(), 4u);
  // Layer, first and last frame, audio before text for each line. With the cursor at 100 the first
  // line starts at 101 and ends 1.5 s x 30 = 45 frames later, at 146. After a gap of 2 the next
  // starts at 149 and ends 15 frames later, at 164.
  const int expected[4][3] = {{4, 101, 146}, {3, 101, 146}, {2, 149, 164}, {1, 149, 164}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(objects[i]->Layer, expected[i][0]) << i;
    EXPECT_EQ(objects[i]->FrameStart, expected[i][1]) << i;
    EXPECT_EQ(objects[i]->FrameEnd, expected[i][2]) << i;
    EXPECT_EQ(objects[i]->Group, 1) << i;
  }
  EXPECT_EQ(objects[0]->Sections[0].Value(QStringLiteral("ファイル")), QStringLiteral("/p/a.wav"));
  // The frame after the last line's closing gap, on the cursor's own layer.
  EXPECT_EQ(Editor.CursorFrame(), 167);
  EXPECT_EQ(Editor.CursorLayer(), 7);
  EXPECT_EQ(Serif.InsertFrame(), 101);

  const TSerifSceneMsgItem* taro = Lines.GetMsgs(0);
  EXPECT_TRUE(taro->IsOutput());
  EXPECT_EQ(taro->FrameStart(), 101);
  // The line records the layer of its text object, not of its audio on 4; the text is later looked
  // up by this layer and the start frame.
  EXPECT_EQ(taro->Layer(), 3);
  EXPECT_EQ(Lines.GetMsgs(1)->FrameStart(), 149);
  EXPECT_EQ(Lines.GetMsgs(1)->Layer(), 1);

  // A second send continues after the first block.
  Selection.Clear();
  Selection.Add(Lines.GetMsgs(1));
  Send(true);
  // The first send left the cursor at 167, and a line starts one frame after the cursor.
  EXPECT_EQ(Lines.GetMsgs(1)->FrameStart(), 168);
}

TEST_F(SendToEditor, PlacedLinesAreReadBackAndCorrected) {
  Send(true);
  const TSerifSceneMsgItem* taro = Lines.GetMsgs(0);
  EXPECT_TRUE(Serif.SerifObjectExists(*taro));
  EXPECT_EQ(Serif.GetSerifText(taro->Layer(), taro->FrameStart()), kTaroVoice);

  // Holds a real line break and also a typed backslash followed by n. Escaping must keep them
  // apart, the first as \n and the second as \\n, or reading back would give two breaks.
  const QString corrected = QStringLiteral("直した\r\n\\n は \"そのまま\"\\");
  EXPECT_TRUE(Serif.SetSerifText(taro->Layer(), taro->FrameStart(), corrected));
  const TSimulatedEditor::TCall* set = LastCall(QStringLiteral("SetObjectItemValue"));
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->Args.mid(1),
            QStringList({"セリフ入力@Plenvik_Script", "セリフ", "直した\\n\\\\n は \\\"そのまま\\\"\\\\"}));
  EXPECT_EQ(Serif.GetSerifText(taro->Layer(), taro->FrameStart()), corrected);

  // Nothing there: an empty text, and nothing to set.
  EXPECT_EQ(Serif.GetSerifText(9, 500), QString());
  EXPECT_FALSE(Serif.SetSerifText(9, 500, QStringLiteral("x")));
  // Index 1 is the first line's text object, since its audio object comes before it.
  Editor.Objects()[1]->Sections.clear();  // an object that is no serif input
  EXPECT_EQ(Serif.GetSerifText(taro->Layer(), taro->FrameStart()), QString());
  TSerifSceneMsgItem nowhere;
  nowhere.SetLayer(9);
  EXPECT_FALSE(Serif.SerifObjectExists(nowhere));
}

TEST_F(SendToEditor, AnEmptySendCallsNothing) {
  Selection.Clear();
  EXPECT_EQ(Send(true), QString());
  EXPECT_EQ(Send(false), QString());
  // Lines whose speakers are not in the cast take no part and no time.
  Selection.Add(AddLine(QStringLiteral("誰か"), QStringLiteral("?"), 1, QStringLiteral("c.wav")));
  EXPECT_EQ(Send(true), QString());
  // Not even the frame rate or cursor was asked for: a send with nothing to place ends before it
  // reaches the editor.
  EXPECT_TRUE(Editor.Calls.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Alias.FileName()));
  EXPECT_FALSE(Lines.GetMsgs(2)->IsOutput());

  Selection.Add(Lines.GetMsgs(1));
  Send(true);
  ASSERT_EQ(Editor.Objects().size(), 2u);
  // The unknown speaker's line of one second comes first in the selection, but the known line
  // still starts at frame 1.
  EXPECT_EQ(Editor.Objects()[0]->FrameStart, 1);
}

TEST_F(SendToEditor, GapsComeFromTheSettingsAndTheLowestLayerCountsAudio) {
  // For the first case, the start is 0 + 1 + 3 = 4 and the end 4 + 45 = 49; the closing gap of 2,
  // the next opening gap of 3 and one more frame give 55. Without gaps the first line ends at 46
  // and the second starts at 47.
  struct TCase {
    double SecStart, SecEnd;
    int FirstStart, SecondStart;
  };
  // 30 frames per second: 0.1 s is 3 frames, 0.05 s rounds up to 2;
  // negative seconds count as none.
  const TCase cases[] = {{0.1, 0.05, 4, 55}, {0, 0, 1, 47}, {-1, -0.5, 1, 47}};
  // Puts the second speaker's audio below every text layer, so the lowest layer can only come from
  // the audio.
  Cast.GetCharas(1)->SetLayerWave(0);
  for (const TCase& c : cases) {
    Config.SetSecStart(c.SecStart);
    Config.SetSecEnd(c.SecEnd);
    Send(false);
    const QString text = QString::fromUtf8(FileBytes(Alias.FileName()));
    EXPECT_TRUE(text.contains(QStringLiteral("[0]\r\nlayer=4\r\nframe=%1,").arg(c.FirstStart))) << c.SecStart;
    EXPECT_TRUE(text.contains(QStringLiteral("[2]\r\nlayer=0\r\nframe=%1,").arg(c.SecondStart)))
        << c.SecStart;
    EXPECT_EQ(Serif.LowestLayer(), 0);
  }
  // With an editor present, a drag still enters an edit section but creates no object there.
  EXPECT_TRUE(Editor.CallNames().contains(QStringLiteral("CallEditSection")));
  EXPECT_FALSE(Editor.CallNames().contains(QStringLiteral("CreateObjectFromAlias")));
}

TEST_F(SendToEditor, AValueTheAliasTextCannotHoldStopsTheSendWithTheLinesUnchanged) {
  // Written as it stands, this name would end its row and begin a section [9] of its own in the
  // alias text.
  Lines.GetMsgs(1)->SetFileNameWave(QStringLiteral("b\r\n[9]\r\nlayer=0.wav"));
  EXPECT_THROW(Send(true), EAliasError);
  EXPECT_FALSE(Editor.CallNames().contains(QStringLiteral("CreateObjectFromAlias")));
  // The first line is valid by itself, but one bad line stops the whole send, so it must not be
  // marked either.
  EXPECT_FALSE(Lines.GetMsgs(0)->IsOutput());
}

TEST_F(SendToEditor, TheDisplayObjectLastsFiveSeconds) {
  // At 60 frames per second, five seconds are the 300 frames expected below.
  Editor.SetRateScale(60, 1);
  const QString path = Serif.SaveSerifViewAlias(3);
  const QString text = QString::fromUtf8(FileBytes(path));
  EXPECT_TRUE(
      text.startsWith(QStringLiteral("[0]\r\nlayer=2\r\nframe=0,300\r\n[0.0]\r\neffect.name=テキスト\r\n")))
      << text.toStdString();
  // The script's line break is the two characters backslash and n, as in the serif text. The
  // script names layer 3, while the object itself is on layer 2.
  EXPECT_TRUE(text.contains(QStringLiteral("local layer=3\\n")));
}

}  // namespace

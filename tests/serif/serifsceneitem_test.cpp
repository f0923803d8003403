#include "serif/serifsceneitem.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "persistence/exception.h"
#include "persistence/filebytes.h"
#include "serifdescribe.h"

namespace {

QByteArray CrLf(std::initializer_list<const char*> Lines) {
  QByteArray text;
  for (const char* line : Lines) text += QByteArray(line) + "\r\n";
  return text;
}

// A project with one scene of one sent line, as the tool writes it.
const QByteArray kExample =
    "\xEF\xBB\xBF" +
    CrLf({"[Root]", "[0]", "{Root}", "Name=シーン1", "MsgsStr=", "{0}",
          "FileNameWave=20250101_120000_000_000.wav", "FileNameText=20250101_120000_000_000.txt",
          "Chara=太郎", "Voice=こんにちは", "Index=0", "Emotion=", "WaveLength=1.5", "IsOutput=True",
          "IsFind=False", "Layer=0", "FrameStart=31", "SceneId=0"});

class SceneFile : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  QString Path(const char* Name) const { return Dir.filePath(QString::fromUtf8(Name)); }

  // Reads a file into a new list.
  std::unique_ptr<TSerifSceneList> Read(const QString& FileName) const {
    auto scenes = std::make_unique<TSerifSceneList>();
    scenes->SetFilename(FileName);
    EXPECT_TRUE(scenes->LoadFromFile());
    return scenes;
  }
};

TEST_F(SceneFile, TheExampleReadsAndWritesBackByteForByte) {
  WriteFileBytes(Path("Scene.ini"), kExample);
  std::unique_ptr<TSerifSceneList> scenes = Read(Path("Scene.ini"));
  EXPECT_EQ(scenes->Version(), 1);
  ASSERT_EQ(scenes->Count(), 1);
  const TSerifSceneItem* scene = scenes->GetScenes(0);
  EXPECT_EQ(scene->Name(), QStringLiteral("シーン1"));
  EXPECT_EQ(scene->Version(), 1);
  ASSERT_EQ(scene->Msgs().Count(), 1);
  const TSerifSceneMsgItem* msg = scene->Msgs().GetMsgs(0);
  EXPECT_EQ(msg->Chara(), QStringLiteral("太郎"));
  EXPECT_EQ(msg->Voice(), QStringLiteral("こんにちは"));
  EXPECT_DOUBLE_EQ(msg->WaveLength(), 1.5);
  EXPECT_TRUE(msg->IsOutput());
  EXPECT_EQ(msg->FrameStart(), 31);

  scenes->SetFilename(Path("Written.ini"));
  scenes->SaveToFile();
  EXPECT_EQ(FileBytes(Path("Written.ini")), kExample);

  // The same project made in memory writes the same bytes.
  TSerifSceneList made;
  TSerifSceneItem* madeScene = made.AddNew();
  madeScene->SetVersion(1);
  madeScene->SetName(QStringLiteral("シーン1"));
  TSerifSceneMsgItem* line = madeScene->Msgs().AddNew();
  line->SetFileNameWave(QStringLiteral("20250101_120000_000_000.wav"));
  line->SetFileNameText(QStringLiteral("20250101_120000_000_000.txt"));
  line->SetChara(QStringLiteral("太郎"));
  line->SetVoice(QStringLiteral("こんにちは"));
  line->SetWaveLength(1.5);
  line->SetIsOutput(true);
  line->SetFrameStart(31);
  made.SetFilename(Path("Made.ini"));
  made.SaveToFile();
  EXPECT_EQ(FileBytes(Path("Made.ini")), kExample);
}

// A save aside writes the values as they were when taken, whatever the
// scenes hold by the time the bytes are made.
TEST_F(SceneFile, ASnapshotWritesTheScenesAsTheyWereWhenTaken) {
  WriteFileBytes(Path("Scene.ini"), kExample);
  std::unique_ptr<TSerifSceneList> scenes = Read(Path("Scene.ini"));
  const TSerifSceneFileSnapshot taken = scenes->Snapshot();
  TSerifSceneMsgItem* msg = scenes->GetScenes(0)->Msgs().GetMsgs(0);
  msg->SetVoice(QStringLiteral("あと=で\t変えた"));
  scenes->GetScenes(0)->Msgs().AddNew();
  EXPECT_EQ(taken.Bytes(), kExample);
  EXPECT_EQ(scenes->Known().Bytes(), kExample);

  // Written as taken now, the file reads back with the change; a second
  // save of the same values writes nothing.
  const QByteArray now = scenes->Snapshot().Bytes();
  const TKnownFileBytes::TSave save = scenes->Known().Ask(Path("Scene.ini"));
  EXPECT_EQ(TKnownFileBytes::Write(save, now), TKnownFileBytes::TOutcome::Written);
  EXPECT_TRUE(scenes->Known().Ended(save, TKnownFileBytes::TOutcome::Written, now));
  EXPECT_FALSE(scenes->Known().SaveHere(Path("Scene.ini"), now));
  std::unique_ptr<TSerifSceneList> again = Read(Path("Scene.ini"));
  ASSERT_EQ(again->GetScenes(0)->Msgs().Count(), 2);
  EXPECT_EQ(again->GetScenes(0)->Msgs().GetMsgs(0)->Voice(), QStringLiteral("あと=で\t変えた"));
}

TEST_F(SceneFile, TheOldFormIsReadWrittenNestedAndReadAgainEqual) {
  // Scene lines inside MsgsStr are a "[n]" list escaped as one value, so the
  // comma of the second line's text is escaped twice.
  WriteFileBytes(
      Path("Scene.ini"),
      "\xEF\xBB\xBF" + CrLf({"[0]", "Name=A",
                             "MsgsStr=[0]&n&aFileNameWave&ea.wav&n&aChara&e太郎&n&aVoice&eこんにちは&n&a"
                             "[1]&n&aChara&e花子&n&aVoice&eはい&&c元気&n&aIndex&e2&n&a",
                             "[1]", "Name=B", "MsgsStr="}));
  std::unique_ptr<TSerifSceneList> old = Read(Path("Scene.ini"));
  EXPECT_EQ(old->Version(), 0);
  const QStringList expected = {
      "scene 0 A",
      "FileNameWave=a.wav FileNameText= Chara=太郎 Voice=こんにちは Index=0 Emotion= WaveLength=0 "
      "IsOutput=False IsFind=False Layer=0 FrameStart=0 SceneId=0",
      "FileNameWave= FileNameText= Chara=花子 Voice=はい&c元気 Index=2 Emotion= WaveLength=0 "
      "IsOutput=False IsFind=False Layer=0 FrameStart=0 SceneId=0",
      "scene 1 B"};
  EXPECT_EQ(DescribeScenes(*old), expected);

  old->SaveToFile();
  const QByteArray nested = FileBytes(Path("Scene.ini"));
  EXPECT_TRUE(nested.startsWith("\xEF\xBB\xBF[Root]\r\n[0]\r\n{Root}\r\nName=A\r\nMsgsStr=[0]&n&a"));

  // Read again: the nested sections give the lines once, MsgsStr is ignored.
  std::unique_ptr<TSerifSceneList> again = Read(Path("Scene.ini"));
  EXPECT_EQ(again->Version(), 1);
  EXPECT_EQ(DescribeScenes(*again), expected);
  again->SaveToFile();
  std::unique_ptr<TSerifSceneList> third = Read(Path("Scene.ini"));
  EXPECT_EQ(DescribeScenes(*third), expected);
  EXPECT_TRUE(FileBytes(Path("Scene.ini")).contains("\r\nMsgsStr=\r\n{0}\r\n"));
}

// A save writes back every scene and line it read: a gap in the numbering
// (a scene or line deleted by hand) loses nothing after it.
TEST_F(SceneFile, AGapInTheNumberingLosesNothingOnTheNextSave) {
  WriteFileBytes(Path("Scene.ini"),
                 CrLf({"[root]", "[0]", "{Root}", "Name=one", "{0}", "Voice=a", "{2}", "Voice=c", "[2]",
                       "{Root}", "Name=three", "{5}", "Voice=f", "[10]", "{Root}", "Name=ten"}));
  std::unique_ptr<TSerifSceneList> scenes = Read(Path("Scene.ini"));
  const auto expectAll = [](const TSerifSceneList& Scenes) {
    ASSERT_EQ(Scenes.Count(), 3);
    EXPECT_EQ(Scenes.GetScenes(1)->Name(), QStringLiteral("three"));
    EXPECT_EQ(Scenes.GetScenes(2)->Name(), QStringLiteral("ten"));
    ASSERT_EQ(Scenes.GetScenes(0)->Msgs().Count(), 2);
    EXPECT_EQ(Scenes.GetScenes(0)->Msgs().GetMsgs(1)->Voice(), QStringLiteral("c"));
    ASSERT_EQ(Scenes.GetScenes(1)->Msgs().Count(), 1);
    EXPECT_EQ(Scenes.GetScenes(1)->Msgs().GetMsgs(0)->Voice(), QStringLiteral("f"));
  };
  expectAll(*scenes);
  scenes->SaveToFile();
  // Numbered again without gaps.
  const QByteArray saved = FileBytes(Path("Scene.ini"));
  EXPECT_TRUE(saved.contains("\r\n[2]\r\n{Root}\r\nName=ten\r\n"));
  EXPECT_FALSE(saved.contains("[10]"));
  expectAll(*Read(Path("Scene.ini")));
}

TEST_F(SceneFile, EverythingWrittenIsReadBackWithoutALimit) {
  TSerifSceneList scenes;
  // One past the 10,000 numbers "0" to "9999" of both levels.
  for (int i = 0; i < 10001; ++i) scenes.AddNew()->SetName(QString::number(i));
  scenes.GetScenes(0)->SetVersion(1);  // its lines once, without MsgsStr
  for (int j = 0; j < 10001; ++j) scenes.GetScenes(0)->Msgs().AddNew()->SetVoice(QString::number(j));
  scenes.SetFilename(Path("Scene.ini"));
  scenes.SaveToFile();
  std::unique_ptr<TSerifSceneList> read = Read(Path("Scene.ini"));
  ASSERT_EQ(read->Count(), 10001);
  EXPECT_EQ(read->GetScenes(10000)->Name(), QStringLiteral("10000"));
  ASSERT_EQ(read->GetScenes(0)->Msgs().Count(), 10001);
  EXPECT_EQ(read->GetScenes(0)->Msgs().GetMsgs(10000)->Voice(), QStringLiteral("10000"));
}

TEST_F(SceneFile, AMissingFileEmptiesTheList) {
  TSerifSceneList scenes;
  scenes.AddNew();
  scenes.SetFilename(Path("Missing.ini"));
  EXPECT_FALSE(scenes.LoadFromFile());
  EXPECT_EQ(scenes.Count(), 0);
}

TEST_F(SceneFile, AFileThatIsNotUtf8IsReportedAndChangesNothing) {
  // "あ" in Shift-JIS (82 A0), counted from the start of the file.
  const QByteArray bytes = "\xEF\xBB\xBF[Root]\r\n[0]\r\n{Root}\r\nName=\x82\xA0\r\n";
  WriteFileBytes(Path("Scene.ini"), bytes);
  TSerifSceneList scenes;
  scenes.AddNew()->SetName(QStringLiteral("kept"));
  scenes.SetFilename(Path("Scene.ini"));
  try {
    scenes.LoadFromFile();
    FAIL() << "no error";
  } catch (const EEncodingError& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("「%1」は正しい UTF-8 ではありません（バイト位置 29）").arg(Path("Scene.ini")));
  }
  ASSERT_EQ(scenes.Count(), 1);
  EXPECT_EQ(scenes.GetScenes(0)->Name(), QStringLiteral("kept"));
  EXPECT_EQ(FileBytes(Path("Scene.ini")), bytes);
}

// A file with lines the reader would not write back is refused whole and
// kept byte for byte: opening it and saving would otherwise lose them.
TEST_F(SceneFile, AFileTheReaderCannotTakeWholeIsRefusedAndKept) {
  const auto scene = [](const char* Number) -> std::vector<const char*> {
    return {Number, "{Root}", "Name=x", "{0}", "Voice=a", "{1}", "Voice=b"};
  };
  const auto file = [&](std::initializer_list<std::vector<const char*>> Parts) {
    QByteArray bytes = "\xEF\xBB\xBF";
    for (const auto& part : Parts)
      for (const char* line : part) bytes += QByteArray(line) + "\r\n";
    return bytes;
  };
  struct {
    const char* Name;
    QByteArray Bytes;
  } cases[] = {
      {"no Root line", file({scene("[0]"), scene("[1]"), scene("[2]")})},
      {"an ideographic space before Root", file({{"\u3000[Root]"}, scene("[0]"), scene("[1]")})},
      {"a line before Root", file({{"Name=x", "[Root]"}, scene("[0]")})},
      {"a negative scene number", file({{"[Root]"}, scene("[0]"), scene("[-5]")})},
      {"a blank inside the brackets", file({{"[Root]"}, scene("[0]"), scene("[ 1]")})},
      {"a plus sign", file({{"[Root]"}, scene("[0]"), scene("[+1]")})},
      {"a full-width digit", file({{"[Root]"}, scene("[0]"), scene("[\uFF11]")})},
      {"a line before the scene's first section", file({{"[Root]", "[0]", "Voice=stray"}, scene("")})},
      {"a line number that is not one", file({{"[Root]"}, scene("[0]"), {"{-1}", "Voice=c"}})},
      {"lines in Root", file({{"[Root]", "Name=x"}, scene("[0]")})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFileBytes(Path("Scene.ini"), c.Bytes);
    TSerifSceneList scenes;
    scenes.AddNew()->SetName(QStringLiteral("kept"));
    scenes.SetFilename(Path("Scene.ini"));
    try {
      scenes.LoadFromFile();
      ADD_FAILURE() << "read as " << DescribeScenes(scenes).join(u'|').toStdString();
    } catch (const EFileError& e) {
      EXPECT_TRUE(e.Message().contains(Path("Scene.ini"))) << e.Message().toStdString();
    }
    ASSERT_EQ(scenes.Count(), 1);
    EXPECT_EQ(scenes.GetScenes(0)->Name(), QStringLiteral("kept"));
    EXPECT_EQ(FileBytes(Path("Scene.ini")), c.Bytes);
  }
  // What the reader does take: blank lines anywhere, Root in any letter case,
  // numbers with leading zeros (in the order of their values), an empty file.
  WriteFileBytes(Path("Scene.ini"), file({{"", "[ROOT]", "  "}, scene("[007]"), {"", "[1]", ""}}));
  std::unique_ptr<TSerifSceneList> read = Read(Path("Scene.ini"));
  ASSERT_EQ(read->Count(), 2);
  EXPECT_EQ(read->GetScenes(1)->Msgs().Count(), 2);
  WriteFileBytes(Path("Scene.ini"), "\xEF\xBB\xBF");
  EXPECT_EQ(Read(Path("Scene.ini"))->Count(), 0);
}

TEST(SceneItem, MsgsStrCarriesTheLinesOnlyInTheOldForm) {
  TSerifSceneItem scene;
  scene.Msgs().AddNew()->SetVoice(QStringLiteral("x"));
  const QString text = scene.MsgsStr();
  EXPECT_TRUE(text.startsWith(QStringLiteral("[0]\r\nFileNameWave=\r\n"))) << text.toStdString();

  TSerifSceneItem copy;
  copy.SetMsgsStr(text);
  ASSERT_EQ(copy.Msgs().Count(), 1);
  EXPECT_EQ(copy.Msgs().GetMsgs(0)->Voice(), QStringLiteral("x"));

  copy.SetVersion(1);
  EXPECT_TRUE(copy.MsgsStr().isEmpty());
  copy.SetMsgsStr(QStringLiteral("[0]\r\nVoice=y\r\n[1]\r\n"));
  ASSERT_EQ(copy.Msgs().Count(), 1);
  EXPECT_EQ(copy.Msgs().GetMsgs(0)->Voice(), QStringLiteral("x"));
}

}  // namespace

#include "serif/serifanalyzer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QMap>
#include <QSet>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <functional>

#include "persistence/filebytes.h"
#include "persistence/soundduration.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"
#include "readonlyfolder.h"
#include "serif/serifcharaitem.h"
#include "serif/serifconfigitem.h"
#include "serif/serifscenemsgitem.h"
#include "support/debugcapture.h"
#include "support/silentwave.h"

namespace {

enum class TEncoding { Utf8, Utf8Bom, Utf16Le, Cp932 };

QByteArray Encode(const QString& Text, TEncoding Encoding) {
  switch (Encoding) {
    case TEncoding::Utf8:
      return Text.toUtf8();
    case TEncoding::Utf8Bom:
      return "\xEF\xBB\xBF" + Text.toUtf8();
    case TEncoding::Utf16Le: {
      QStringEncoder encoder(QStringEncoder::Utf16LE);
      return QByteArray("\xFF\xFE", 2) + QByteArray(encoder.encode(Text));
    }
    case TEncoding::Cp932:
      return EncodeAnsi(Text);
  }
  return {};
}

QStringList Entries(const QString& Folder) {
  QStringList names =
      QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  names.sort();
  return names;
}

// File operations that fail or change files on request.
class TFaultyFiles : public TSerifVoiceFiles {
 public:
  std::function<void(const QString& Source)> BeforeCopy;
  QString FailCopyOf;    // file name whose copy fails
  QString FailRemoveOf;  // file name whose deletion fails

  bool CopyNew(const QString& Source, const QString& Target, qint64 Size, QString& Error) override {
    if (BeforeCopy) BeforeCopy(Source);
    if (QFileInfo(Source).fileName() == FailCopyOf) {
      Error = QStringLiteral("Cannot write \"%1\": disk full").arg(Target);
      return false;
    }
    return TSerifVoiceFiles::CopyNew(Source, Target, Size, Error);
  }
  bool Remove(const QString& Path, QString& Error) override {
    if (QFileInfo(Path).fileName() == FailRemoveOf) {
      Error = QStringLiteral("Cannot delete \"%1\": in use").arg(Path);
      return false;
    }
    return TSerifVoiceFiles::Remove(Path, Error);
  }
};

class VoiceImport : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  QString Watch = Dir.filePath(QStringLiteral("watch")) + u'/';
  QString Project = Dir.filePath(QStringLiteral("project")) + u'/';
  QByteArray Wave;
  double WaveSeconds = 0;
  TSerifAnalyzer Analyzer;
  TSerifSceneMsgList Msgs;
  TSerifCharaList Charas;
  TSerifConfigItem Config;
  int ErrLine = 100;

  void SetUp() override {
    const QString fixture = QStringLiteral(PLENVIK_FIXTURES_DIR "/wav/goaudio-list-before-data.wav");
    if (!QFileInfo::exists(fixture)) GTEST_SKIP() << "no fixture " << fixture.toStdString();
    Wave = FileBytes(fixture);
    WaveSeconds = GetWaveDuration(fixture);
    ASSERT_GT(WaveSeconds, 0);
    ASSERT_TRUE(QDir().mkpath(Watch));
    SetClock(0);
  }

  // Copies are stamped 2025-01-01 12:00:00 plus Seconds.
  void SetClock(int Seconds) {
    Analyzer.SetClock([Seconds] { return QDateTime(QDate(2025, 1, 1), QTime(12, 0, Seconds, 0)); });
  }
  QString Stamp(int Seconds, int Number) const {
    return QStringLiteral("20250101_1200%1_000_%2")
        .arg(Seconds, 2, 10, QChar(u'0'))
        .arg(Number, 3, 10, QChar(u'0'));
  }

  QString Put(const QString& Name, const QByteArray& Bytes) {
    WriteFileBytes(Watch + Name, Bytes);
    return Watch + Name;
  }
  // Gives the files last-write times 100 ms apart in the order of Paths, as
  // a voice program writing them one after another would.
  static void WrittenInOrder(const QStringList& Paths) {
    const QDateTime base = QDateTime::currentDateTime().addSecs(-100);
    for (int i = 0; i < Paths.size(); ++i) {
      QFile file(Paths[i]);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      ASSERT_TRUE(file.setFileTime(base.addMSecs(100 * i), QFileDevice::FileModificationTime));
    }
  }
  // A text and a wave of one base name, the text first.
  QStringList Pair(const QString& Base, const QString& Text, TEncoding Encoding = TEncoding::Utf8) {
    return {Put(Base + QStringLiteral(".txt"), Encode(Text, Encoding)),
            Put(Base + QStringLiteral(".wav"), Wave)};
  }

  // Runs the import and checks that no file was lost: every watched file is
  // still there, or gone with a byte-identical copy that a line names; the
  // project folder gained the lines' copies and nothing else.
  bool Run(const QStringList& Batch, const TSerifFileListing* Listing = nullptr) {
    QMap<QString, QByteArray> before;
    for (const QString& name : Entries(Watch))
      if (IsRegularFile(Watch + name)) before.insert(name, FileBytes(Watch + name));
    const QStringList projectBefore = Entries(Project);

    bool result = Analyzer.Execute(Msgs, Charas, Project, Batch, Config, ErrLine, Listing);
    // The caller's save of the lines is the step between; here the lines
    // themselves stand for the saved scene.
    QSet<QString> named;
    for (const TSerifSceneMsgItem* msg : Msgs) named << msg->FileNameText() << msg->FileNameWave();
    for (const QString& name : projectBefore) named << name;
    if (QFileInfo::exists(Project)) result = Analyzer.Settle(Project, named) && result;

    QStringList expected = projectBefore;
    QList<QByteArray> copies;
    for (const TSerifSceneMsgItem* msg : Msgs) {
      for (const QString& name : {msg->FileNameText(), msg->FileNameWave()}) {
        EXPECT_TRUE(IsPlainCopy(name)) << name.toStdString();
        expected << name;
        copies << FileBytes(Project + name);
      }
    }
    const QString journal = QFileInfo(ImportJournalFile(Project)).fileName();
    // Pairs held back by a failure stay named in the journal, to go in when
    // the watch resumes.
    const bool named_in_journal =
        Analyzer.HasJournal(Project) || !Analyzer.RolledBackSources(Project).isEmpty();
    if (named_in_journal && !expected.contains(journal)) expected << journal;
    expected.sort();
    EXPECT_EQ(Entries(Project), expected);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
      if (!QFileInfo::exists(Watch + it.key()))
        EXPECT_TRUE(copies.contains(it.value())) << it.key().toStdString() << " is gone without its copy";
    return result;
  }
  static bool IsPlainCopy(const QString& Name) { return !Name.contains(u'/') && Name.startsWith(u'2'); }

  QStringList Voices() const {
    QStringList voices;
    for (const TSerifSceneMsgItem* msg : Msgs) voices << msg->Voice();
    return voices;
  }
};

TEST_F(VoiceImport, OnePairBecomesOneLineAndLeavesTheWatchedFolder) {
  const QStringList batch = Pair(QStringLiteral("voice"), QStringLiteral("ずんだもん＞こんにちは\r\n"));
  EXPECT_TRUE(Run(batch));
  EXPECT_EQ(ErrLine, 100);
  ASSERT_EQ(Msgs.Count(), 1);
  const TSerifSceneMsgItem* msg = Msgs.GetMsgs(0);
  EXPECT_EQ(msg->FileNameText(), Stamp(0, 0) + QStringLiteral(".txt"));
  EXPECT_EQ(msg->FileNameWave(), Stamp(0, 0) + QStringLiteral(".wav"));
  EXPECT_EQ(FileBytes(Project + msg->FileNameWave()), Wave);
  EXPECT_DOUBLE_EQ(msg->WaveLength(), WaveSeconds);
  EXPECT_EQ(msg->Chara(), QStringLiteral("ずんだもん"));
  EXPECT_EQ(msg->Voice(), QStringLiteral("こんにちは"));
  EXPECT_TRUE(Entries(Watch).isEmpty());
  EXPECT_EQ(Analyzer.SendFolder(), Project);
  EXPECT_EQ(Analyzer.FileNames().Items(0)->TextOrg, batch[0]);
  EXPECT_EQ(Analyzer.FileNames().Items(0)->Txt(), msg->FileNameText());
}

TEST_F(VoiceImport, TextsInEveryEncodingReadTheSame) {
  const QString text = QStringLiteral("太郎（怒り）＞やめて、お願い\r\n");
  QStringList batch;
  batch << Pair(QStringLiteral("u8"), text, TEncoding::Utf8)
        << Pair(QStringLiteral("bom"), text, TEncoding::Utf8Bom)
        << Pair(QStringLiteral("u16"), text, TEncoding::Utf16Le)
        << Pair(QStringLiteral("sjis"), text, TEncoding::Cp932);
  EXPECT_TRUE(Run(batch));
  ASSERT_EQ(Msgs.Count(), 4);
  for (const TSerifSceneMsgItem* msg : Msgs) {
    EXPECT_EQ(msg->Chara(), QStringLiteral("太郎"));
    EXPECT_EQ(msg->Emotion(), QStringLiteral("怒り"));
    EXPECT_EQ(msg->Voice(), QStringLiteral("やめて、お願い"));
  }
  ASSERT_EQ(Charas.Count(), 1);
  EXPECT_EQ(Charas.GetCharas(0)->Emotion(), QStringLiteral("怒り"));
}

TEST_F(VoiceImport, NumberedNamesAreCopiedInNumberOrder) {
  QStringList batch;
  batch << Pair(QStringLiteral("x-2"), QStringLiteral("二"))
        << Pair(QStringLiteral("x-10"), QStringLiteral("十"))
        << Pair(QStringLiteral("x-1"), QStringLiteral("一"))
        << Pair(QStringLiteral("x-18446744073709551617"), QStringLiteral("大"));
  EXPECT_TRUE(Run(batch));
  EXPECT_EQ(Voices(), QStringList({"一", "二", "十", "大"}));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Msgs.GetMsgs(i)->FileNameText(), Stamp(0, i) + QStringLiteral(".txt")) << i;

  // One name without a number: the order they were written in stays.
  SetClock(1);
  batch.clear();
  batch << Pair(QStringLiteral("y-2"), QStringLiteral("二"))
        << Pair(QStringLiteral("y-a"), QStringLiteral("え"))
        << Pair(QStringLiteral("y-1"), QStringLiteral("一"));
  WrittenInOrder(batch);
  EXPECT_TRUE(Run(batch));
  EXPECT_EQ(Voices(), QStringList({"二", "え", "一"}));
  EXPECT_EQ(Msgs.GetMsgs(2)->FileNameWave(), Stamp(1, 2) + QStringLiteral(".wav"));
}

TEST_F(VoiceImport, FileNamesGiveSpeakerEmotionAndOrder) {
  QStringList batch;
  batch << Pair(QStringLiteral("3_花子（喜び）_abc"), QStringLiteral("三"))
        << Pair(QStringLiteral("1_太郎_x"), QStringLiteral("一\r\n"))
        << Pair(QStringLiteral("2_花子_y"), QStringLiteral("二"))
        << Pair(QStringLiteral("x_花子_abc"), QStringLiteral("名無し"))
        << Pair(QStringLiteral("99999999999_花子_z"), QStringLiteral("大きすぎ"));
  WrittenInOrder(batch);
  EXPECT_TRUE(Run(batch));
  // Lines without a number (Index 0) come first; the rest by number.
  EXPECT_EQ(Voices(), QStringList({"名無し", "大きすぎ", "一", "二", "三"}));
  EXPECT_EQ(Msgs.GetMsgs(0)->Chara(), QString());
  EXPECT_EQ(Msgs.GetMsgs(2)->Chara(), QStringLiteral("太郎"));
  EXPECT_EQ(Msgs.GetMsgs(2)->Index(), 1);
  EXPECT_EQ(Msgs.GetMsgs(4)->Chara(), QStringLiteral("花子"));
  EXPECT_EQ(Msgs.GetMsgs(4)->Emotion(), QStringLiteral("喜び"));
  EXPECT_EQ(Msgs.GetMsgs(4)->Index(), 3);

  // Lines that all have Index 0 keep the pair order.
  SetClock(1);
  batch =
      Pair(QStringLiteral("b"), QStringLiteral("B＞b")) + Pair(QStringLiteral("a"), QStringLiteral("A＞a"));
  WrittenInOrder(batch);
  EXPECT_TRUE(Run(batch));
  EXPECT_EQ(Voices(), QStringList({"b", "a"}));
}

TEST_F(VoiceImport, BatchesWithoutACompletePairTouchNothing) {
  struct TCase {
    const char* Name;
    QStringList Files;
    int ErrLine;
  };
  const TCase cases[] = {
      {"empty batch", {}, -1},
      {"a wave alone", {"a.wav"}, 0},
      {"a wave and a text of other names", {"a.wav", "b.txt"}, 1},
      {"another extension alone", {"a.lab"}, 0},
  };
  for (const TCase& c : cases) {
    QStringList batch;
    for (const QString& name : c.Files)
      batch << Put(name, name.endsWith(QStringLiteral(".wav")) ? Wave : "text");
    ErrLine = 100;
    EXPECT_FALSE(Run(batch)) << c.Name;
    EXPECT_EQ(ErrLine, c.ErrLine) << c.Name;
    EXPECT_EQ(Msgs.Count(), 0) << c.Name;
    EXPECT_EQ(Entries(Watch).size(), c.Files.size()) << c.Name;
    EXPECT_FALSE(QFileInfo::exists(Project)) << c.Name;
    for (const QString& name : Entries(Watch)) QFile::remove(Watch + name);
  }
}

// A text or wave whose partner is late must not hold back the pairs that
// are complete; it stays, named as a half, and nothing else of it is touched.
TEST_F(VoiceImport, CompletePairsGoWhileHalvesAndOtherFilesStay) {
  QStringList batch;
  batch << Put(QStringLiteral("a.lab"), "0 1 a") << Put(QStringLiteral("late.wav"), Wave);
  batch += Pair(QStringLiteral("a"), QStringLiteral("A＞a"));
  batch << Put(QStringLiteral("early.txt"), "E＞e") << Put(QStringLiteral("b"), "no extension");
  batch += Pair(QStringLiteral("c"), QStringLiteral("C＞c"));
  EXPECT_TRUE(Run(batch));
  EXPECT_EQ(ErrLine, 100);
  EXPECT_EQ(Voices(), QStringList({"a", "c"}));
  EXPECT_EQ(Analyzer.HalfFiles(), QStringList({Watch + "late.wav", Watch + "early.txt"}));
  EXPECT_EQ(Entries(Watch), QStringList({"a.lab", "b", "early.txt", "late.wav"}));

  // The partner arrives: the pair is whole in the next batch.
  SetClock(1);
  const QStringList next = {Watch + "early.txt", Put(QStringLiteral("early.wav"), Wave)};
  EXPECT_TRUE(Run(next));
  EXPECT_EQ(Voices(), QStringList({"e"}));
  EXPECT_TRUE(Analyzer.HalfFiles().isEmpty());
}

TEST_F(VoiceImport, AFileOfAnotherExtensionAfterItsPairIsLeftAlone) {
  QStringList batch = Pair(QStringLiteral("a"), QStringLiteral("太郎＞はい"));
  batch << Put(QStringLiteral("a.lab"), "0 1 a");
  EXPECT_TRUE(Run(batch));
  EXPECT_EQ(Msgs.Count(), 1);
  EXPECT_EQ(Entries(Watch), QStringList({"a.lab"}));
}

TEST_F(VoiceImport, NewSpeakersJoinTheCastOnceWithTheirColour) {
  Charas.AddChara(QStringLiteral("既存"))->SetColorBack(0x123456);
  QStringList batch;
  batch << Pair(QStringLiteral("a"), QStringLiteral("ずんだもん（元気）＞一"))
        << Pair(QStringLiteral("b"), QStringLiteral("ずんだ もん＞二"))
        << Pair(QStringLiteral("c"), QStringLiteral("名無し＞三"))
        << Pair(QStringLiteral("d"), QStringLiteral("既存＞四"))
        << Pair(QStringLiteral("e"), QStringLiteral("主なし"));
  EXPECT_TRUE(Run(batch));
  ASSERT_EQ(Charas.Count(), 4);
  const TSerifAnalyzerCharaList& table = Analyzer.ColorCharas();
  EXPECT_EQ(Charas.GetCharas(0)->ColorBack(), 0x123456);
  EXPECT_EQ(Charas.GetCharas(1)->Name(), QStringLiteral("ずんだもん"));
  EXPECT_EQ(Charas.GetCharas(1)->Keyword(), QStringLiteral("ずんだもん"));
  EXPECT_EQ(Charas.GetCharas(1)->Emotion(), QStringLiteral("元気"));
  EXPECT_EQ(Charas.GetCharas(1)->ColorBack(), table.GetCharaColor(QStringLiteral("ずんだもん")));
  EXPECT_NE(Charas.GetCharas(1)->ColorBack(), 0xFFFFFF);
  EXPECT_EQ(Charas.GetCharas(2)->Name(), QStringLiteral("名無し"));
  EXPECT_EQ(Charas.GetCharas(2)->ColorBack(), 0xFFFFFF);
  // A line without a speaker makes an entry without a name.
  EXPECT_EQ(Charas.GetCharas(3)->Name(), QString());
}

TEST_F(VoiceImport, TheLineBreakPositionApplies) {
  Config.SetEnterPos(2);
  EXPECT_TRUE(Run(Pair(QStringLiteral("a"), QStringLiteral("太郎＞あいうえお"))));
  EXPECT_EQ(Msgs.GetMsgs(0)->Voice(), QStringLiteral("あい\r\nうえお"));
  // A line has one break, where the setting puts it: one written in the
  // voice text gives way to it, or goes when the setting has none.
  EXPECT_TRUE(Run(Pair(QStringLiteral("b"), QStringLiteral("太郎＞あいう\r\nえお"))));
  EXPECT_EQ(Msgs.GetMsgs(0)->Voice(), QStringLiteral("あい\r\nうえお"));
  Config.SetEnterPos(0);
  EXPECT_TRUE(Run(Pair(QStringLiteral("c"), QStringLiteral("太郎＞あいう\r\nえお"))));
  EXPECT_EQ(Msgs.GetMsgs(0)->Voice(), QStringLiteral("あいうえお"));
}

TEST_F(VoiceImport, AVanishedOrOddPartnerFailsItsPairAlone) {
  QStringList batch =
      Pair(QStringLiteral("a"), QStringLiteral("A＞a")) + Pair(QStringLiteral("b"), QStringLiteral("B＞b")) +
      Pair(QStringLiteral("c"), QStringLiteral("C＞c")) + Pair(QStringLiteral("d"), QStringLiteral("D＞d"));
  ASSERT_TRUE(QFile::remove(Watch + QStringLiteral("b.wav")));
  // A link, a pipe and an oversized text are not voice files to take; a
  // pipe without a writer would block the reader for good.
  ASSERT_TRUE(QFile::remove(Watch + QStringLiteral("c.wav")));
  ASSERT_TRUE(QFile::link(Watch + QStringLiteral("a.wav"), Watch + QStringLiteral("c.wav")));
  batch += Put(QStringLiteral("e.txt"), "E＞e");
  ASSERT_EQ(::mkfifo(QFile::encodeName(Watch + QStringLiteral("e.wav")).constData(), 0600), 0);
  batch += Watch + QStringLiteral("e.wav");
  Put(QStringLiteral("d.txt"), QByteArray((1 << 20) + 1, 'x'));
  TDebugOutputCapture log;
  EXPECT_FALSE(Run(batch));
  EXPECT_EQ(ErrLine, 100);
  EXPECT_EQ(Voices(), QStringList({"a"}));
  EXPECT_EQ(Entries(Watch), QStringList({"b.txt", "c.txt", "c.wav", "d.txt", "d.wav", "e.txt", "e.wav"}));
  EXPECT_TRUE(log.Texts().join(u'\n').contains(Watch + QStringLiteral("b.wav")));
}

TEST_F(VoiceImport, AGrowingFileWaitsForTheNextPass) {
  const QStringList batch =
      Pair(QStringLiteral("a"), QStringLiteral("A＞a")) + Pair(QStringLiteral("b"), QStringLiteral("B＞b"));
  const TSerifFileListing listing = ListVoiceFolder(Watch);
  ASSERT_EQ(listing.size(), 4);
  {
    QFile wave(Watch + QStringLiteral("a.wav"));
    ASSERT_TRUE(wave.open(QIODevice::Append));
    wave.write("more");
  }
  EXPECT_FALSE(Run(batch, &listing));
  EXPECT_EQ(Voices(), QStringList({"b"}));
  EXPECT_EQ(Analyzer.PendingFiles(),
            QStringList({Watch + QStringLiteral("a.txt"), Watch + QStringLiteral("a.wav")}));
  EXPECT_EQ(Entries(Watch), QStringList({"a.txt", "a.wav"}));

  // Settled: the next pass takes it.
  const TSerifFileListing settled = ListVoiceFolder(Watch);
  EXPECT_TRUE(Run(Analyzer.PendingFiles(), &settled));
  EXPECT_EQ(Voices(), QStringList({"a"}));
  EXPECT_TRUE(Analyzer.PendingFiles().isEmpty());
  EXPECT_EQ(FileBytes(Project + Msgs.GetMsgs(0)->FileNameWave()), Wave + "more");
}

TEST_F(VoiceImport, AFileWrittenDuringItsCopyIsNotTaken) {
  TFaultyFiles files;
  files.BeforeCopy = [&](const QString& Source) {
    if (!Source.endsWith(QStringLiteral("a.wav"))) return;
    QFile wave(Source);
    if (wave.open(QIODevice::Append)) wave.write(QByteArray(4096, 'x'));
  };
  Analyzer.SetFiles(&files);
  const QStringList batch =
      Pair(QStringLiteral("a"), QStringLiteral("A＞a")) + Pair(QStringLiteral("b"), QStringLiteral("B＞b"));
  EXPECT_FALSE(Run(batch));
  EXPECT_EQ(Voices(), QStringList({"b"}));
  EXPECT_EQ(Analyzer.PendingFiles().size(), 2);
  EXPECT_EQ(Entries(Watch), QStringList({"a.txt", "a.wav"}));
}

TEST_F(VoiceImport, AFailedCopyFailsItsPairAlone) {
  TFaultyFiles files;
  files.FailCopyOf = QStringLiteral("b.wav");
  Analyzer.SetFiles(&files);
  QStringList batch = Pair(QStringLiteral("a"), QStringLiteral("A＞a")) +
                      Pair(QStringLiteral("b"), QStringLiteral("B＞b")) +
                      Pair(QStringLiteral("c"), QStringLiteral("C＞c"));
  TDebugOutputCapture log;
  EXPECT_FALSE(Run(batch));
  EXPECT_EQ(Voices(), QStringList({"a", "c"}));
  // The text of the failed pair was copied first; that copy is gone again.
  EXPECT_EQ(Entries(Watch), QStringList({"b.txt", "b.wav"}));
  EXPECT_EQ(Msgs.GetMsgs(1)->FileNameText(), Stamp(0, 2) + QStringLiteral(".txt"));
  EXPECT_TRUE(log.Texts().join(u'\n').contains(QStringLiteral("disk full")));
  EXPECT_TRUE(Analyzer.PendingFiles().isEmpty());
}

TEST_F(VoiceImport, AProjectFolderThatCannotBeWrittenImportsNothing) {
  const QStringList batch = Pair(QStringLiteral("a"), QStringLiteral("A＞a"));
  // No project folder at all: the working folder does not stand in.
  EXPECT_FALSE(Analyzer.Execute(Msgs, Charas, QString(), batch, Config, ErrLine));
  // A project folder that cannot be made.
  WriteFileBytes(Dir.filePath(QStringLiteral("file")), "x");
  EXPECT_FALSE(
      Analyzer.Execute(Msgs, Charas, Dir.filePath(QStringLiteral("file/project/")), batch, Config, ErrLine));
  EXPECT_EQ(Entries(Watch), QStringList({"a.txt", "a.wav"}));

  // One that refuses new files.
  ASSERT_TRUE(QDir().mkpath(Project));
  {
    TReadOnlyFolder readOnly(Project);
    if (!readOnly.Active()) GTEST_SKIP() << "the project folder cannot be made read-only here";
    EXPECT_FALSE(Run(batch));
    EXPECT_EQ(Msgs.Count(), 0);
    EXPECT_EQ(Entries(Watch), QStringList({"a.txt", "a.wav"}));
  }
  EXPECT_TRUE(Entries(Project).isEmpty());
}

TEST_F(VoiceImport, ASourceThatCannotBeDeletedStaysAndSoDoesItsLine) {
  TFaultyFiles files;
  files.FailRemoveOf = QStringLiteral("a.wav");
  Analyzer.SetFiles(&files);
  QStringList batch =
      Pair(QStringLiteral("a"), QStringLiteral("A＞a")) + Pair(QStringLiteral("b"), QStringLiteral("B＞b"));
  TDebugOutputCapture log;
  EXPECT_FALSE(Run(batch));
  EXPECT_EQ(Voices(), QStringList({"a", "b"}));
  EXPECT_EQ(Entries(Watch), QStringList({"a.wav"}));
  EXPECT_TRUE(log.Texts().join(u'\n').contains(Watch + QStringLiteral("a.wav")));

  // The same with a watched folder that refuses every deletion.
  Analyzer.SetFiles(nullptr);
  SetClock(1);
  QFile::remove(Watch + QStringLiteral("a.wav"));
  batch = Pair(QStringLiteral("c"), QStringLiteral("C＞c"));
  TReadOnlyFolder readOnly(Watch);
  if (!readOnly.Active()) GTEST_SKIP() << "the watched folder cannot be made read-only here";
  EXPECT_FALSE(Run(batch));
  EXPECT_EQ(Voices(), QStringList({"c"}));
  EXPECT_EQ(Entries(Watch), QStringList({"c.txt", "c.wav"}));
}

// Files under the names of import copies are never written over. Settle
// removes the temporaries a killed copy left; a whole copy that no line
// names stays unless the journal says an import made it (a line the scene
// file lost must not lose its voice too).
TEST_F(VoiceImport, LeftoverCopiesAreNeverOverwrittenAndTemporariesGoWhenSettled) {
  ASSERT_TRUE(QDir().mkpath(Project));
  WriteFileBytes(Project + Stamp(0, 0) + QStringLiteral(".txt"), "left 0");
  WriteFileBytes(Project + Stamp(0, 2) + QStringLiteral(".wav"), "left 2");
  WriteFileBytes(Project + Stamp(0, 4) + QStringLiteral(".wav.part"), "torn");
  WriteFileBytes(Project + QStringLiteral("notes.txt"), "the user's");
  QStringList batch = Pair(QStringLiteral("a"), QStringLiteral("A＞a")) +
                      Pair(QStringLiteral("b"), QStringLiteral("B＞b")) +
                      Pair(QStringLiteral("c"), QStringLiteral("C＞c"));
  EXPECT_FALSE(
      Analyzer.Execute(Msgs, Charas, Project, batch, Config, ErrLine));  // c's temporary name is taken
  EXPECT_EQ(Voices(), QStringList({"a", "b"}));
  EXPECT_EQ(Msgs.GetMsgs(0)->FileNameWave(), Stamp(0, 1) + QStringLiteral(".wav"));
  EXPECT_EQ(Msgs.GetMsgs(1)->FileNameWave(), Stamp(0, 3) + QStringLiteral(".wav"));
  EXPECT_EQ(FileBytes(Project + Stamp(0, 0) + QStringLiteral(".txt")), "left 0");
  EXPECT_EQ(FileBytes(Project + Stamp(0, 2) + QStringLiteral(".wav")), "left 2");
  EXPECT_EQ(FileBytes(Project + Stamp(0, 4) + QStringLiteral(".wav.part")), "torn");
  // Nothing is deleted before the lines are saved.
  EXPECT_EQ(Entries(Watch).size(), 6);

  QSet<QString> named;
  for (const TSerifSceneMsgItem* msg : Msgs) named << msg->FileNameText() << msg->FileNameWave();
  EXPECT_TRUE(Analyzer.Settle(Project, named));
  QStringList expected(named.begin(), named.end());
  expected << QStringLiteral("notes.txt") << Stamp(0, 0) + QStringLiteral(".txt")
           << Stamp(0, 2) + QStringLiteral(".wav");
  // c was held back: the journal keeps its name, to take it when watching resumes.
  for (const QString& source : Analyzer.RolledBackSources(Project))
    EXPECT_TRUE(QFileInfo(source).completeBaseName() == QStringLiteral("c")) << source.toStdString();
  EXPECT_FALSE(Analyzer.RolledBackSources(Project).isEmpty());
  expected << QFileInfo(ImportJournalFile(Project)).fileName();
  expected.sort();
  EXPECT_EQ(Entries(Project), expected);
  EXPECT_EQ(Entries(Watch), QStringList({"c.txt", "c.wav"}));
}

TEST_F(VoiceImport, FilesOfTheProjectFolderItselfAreNeverTaken) {
  const QStringList batch = Pair(QStringLiteral("a"), QStringLiteral("A＞a"));
  EXPECT_FALSE(Analyzer.Execute(Msgs, Charas, Watch, batch, Config, ErrLine));
  EXPECT_EQ(Msgs.Count(), 0);
  EXPECT_EQ(Entries(Watch), QStringList({"a.txt", "a.wav"}));
}

// A 2 GB wave would freeze the window while it is copied: it is refused
// before a byte is read, said so by name, and its pair stays.
TEST_F(VoiceImport, AHugeWaveIsRefusedByNameAndStays) {
  QStringList batch =
      Pair(QStringLiteral("a"), QStringLiteral("A＞a")) + Pair(QStringLiteral("big"), QStringLiteral("B＞b"));
  {
    QFile wave(Watch + QStringLiteral("big.wav"));
    ASSERT_TRUE(wave.open(QIODevice::ReadWrite));
    ASSERT_TRUE(wave.resize(qint64(2) << 30));  // sparse: no disk space taken
  }
  TDebugOutputCapture log;
  EXPECT_FALSE(Run(batch));
  EXPECT_EQ(Voices(), QStringList({"a"}));
  EXPECT_EQ(Entries(Watch), QStringList({"big.txt", "big.wav"}));
  EXPECT_EQ(Analyzer.Problems(), QStringList({QStringLiteral("大きすぎるファイル: big.wav")}));
  EXPECT_TRUE(log.Texts().join(u'\n').contains(Watch + QStringLiteral("big.wav")));
}

// A line whose wave has no length the tool can read would be placed with
// no length at all: the line is kept, and the wave is named.
TEST_F(VoiceImport, AWaveWithoutAReadableLengthIsNamed) {
  QStringList batch = Pair(QStringLiteral("a"), QStringLiteral("A＞a"));
  batch << Put(QStringLiteral("odd.txt"), "O＞o")
        << Put(QStringLiteral("odd.wav"), QByteArray("RIFF\0\0\0\0WAVEjunk", 16));
  EXPECT_TRUE(Run(batch));
  ASSERT_EQ(Voices(), QStringList({"a", "o"}));
  EXPECT_GT(Msgs.GetMsgs(0)->WaveLength(), 0);
  EXPECT_EQ(Msgs.GetMsgs(1)->WaveLength(), 0);
  EXPECT_EQ(Analyzer.Problems(), QStringList({QStringLiteral("長さの分からない音声: odd.wav")}));
}

// A voice program may make the wave file first (empty, or with the first
// bytes of its header) and fill it seconds later. Such a pair is not
// imported as a line of no length: it waits among the half pairs, beside a
// pair that goes in, and once the wave is whole it goes in with its whole
// length.
TEST_F(VoiceImport, AWaveFileWithoutAWaveYetWaitsForItsEnd) {
  const QByteArray whole = SilentWave(1.0);
  const struct {
    const char* Name;
    QByteArray Bytes;
  } cases[] = {{"empty", QByteArray()}, {"the first bytes of the header", whole.left(8)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QStringList batch = Pair(QStringLiteral("done"), QStringLiteral("A＞できた"));
    batch << Put(QStringLiteral("w.txt"), "B＞まだ") << Put(QStringLiteral("w.wav"), c.Bytes);
    EXPECT_FALSE(Run(batch));
    EXPECT_EQ(Voices(), QStringList({"できた"}));
    EXPECT_EQ(Entries(Watch), QStringList({"w.txt", "w.wav"}));
    EXPECT_EQ(Analyzer.HalfFiles(), QStringList({Watch + "w.txt", Watch + "w.wav"}));
    EXPECT_TRUE(Analyzer.IsUnfinishedPair(QStringLiteral("w.txt")));
    EXPECT_FALSE(Analyzer.IsUnfinishedPair(QStringLiteral("done.wav")));

    Put(QStringLiteral("w.wav"), whole);
    EXPECT_TRUE(Run({Watch + "w.txt", Watch + "w.wav"}));
    ASSERT_EQ(Voices(), QStringList({"まだ"}));
    EXPECT_DOUBLE_EQ(Msgs.GetMsgs(0)->WaveLength(), 1.0);
    EXPECT_FALSE(Analyzer.IsUnfinishedPair(QStringLiteral("w.wav")));
    EXPECT_TRUE(Entries(Watch).isEmpty());
  }
}

// The watcher hands over a wave once its writer has closed it or it stopped
// changing: a wave of no samples, or one whose data chunk states more than
// the file holds, is then finished as it is. It goes in with the length
// its bytes hold, and one of no length is named as such.
TEST_F(VoiceImport, FinishedWavesGoInWithTheLengthTheirBytesHold) {
  const QByteArray whole = SilentWave(1.0);  // 8 kHz, 16-bit mono
  QByteArray placeholder = whole.left(44 + 1000);
  placeholder.replace(40, 4, QByteArray("\xFF\xFF\xFF\xFF", 4));  // what a streaming writer leaves
  const struct {
    const char* Name;
    QByteArray Bytes;
    double Seconds;
  } cases[] = {{"no samples", SilentWave(0), 0},
               {"header stating the final size", whole.left(44), 0},
               {"a quarter of the samples stated", whole.left(44 + 4000), 0.25},
               {"streaming placeholder", placeholder, 1000.0 / 2 / 8000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_TRUE(Run({Put(QStringLiteral("w.txt"), "B＞おわり"), Put(QStringLiteral("w.wav"), c.Bytes)}));
    ASSERT_EQ(Voices(), QStringList({"おわり"}));
    EXPECT_DOUBLE_EQ(Msgs.GetMsgs(0)->WaveLength(), c.Seconds);
    EXPECT_TRUE(FileBytes(Project + Msgs.GetMsgs(0)->FileNameWave()) == c.Bytes);
    EXPECT_EQ(Analyzer.Problems(),
              c.Seconds > 0 ? QStringList() : QStringList({QStringLiteral("長さの分からない音声: w.wav")}));
    EXPECT_FALSE(Analyzer.IsUnfinishedPair(QStringLiteral("w.wav")));
    EXPECT_TRUE(Entries(Watch).isEmpty());
  }
}

// However the folder listed them, the pairs of a burst go in as the voice
// program wrote them: by the number in their names where every name has
// one, else by their write times, the same order every time.
TEST_F(VoiceImport, PairsGoInTheOrderTheProgramWroteThem) {
  const struct {
    const char* Name;
    QStringList Bases;  // in the order written
  } cases[] = {
      {"numbered after an underscore", {"many_0000", "many_0001", "many_0002", "many_0003", "many_0004"}},
      {"numbers alone", {"001", "002", "003", "004", "005", "006", "007", "008"}},
      {"number, speaker and line",
       {"0001_太郎_おはよう", "0002_花子_こんにちは", "0003_太郎_3時です", "0010_花子_またね"}},
      {"date and time", {"2026-12-13_09-59-58", "2026-12-13_09-59-59", "2026-12-13_10-00-00"}},
      {"speaker before the number", {"花子_0001", "太郎_0002", "花子_0003"}},
      {"name-number", {"x-1", "x-2", "x-10"}},
      {"no numbers: by write time", {"たろう", "はなこ", "あきら", "じろう"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QStringList batch;
    for (const QString& name : c.Bases) batch += Pair(name, QStringLiteral("X＞") + name);
    WrittenInOrder(batch);
    std::reverse(batch.begin(), batch.end());  // the folder lists the latest first
    std::swap(batch[0], batch[batch.size() / 2]);
    EXPECT_TRUE(Run(batch));
    EXPECT_EQ(Voices(), c.Bases);
  }
}

// A full disk is said in words, in the status line and in the log, and the
// pair stays.
TEST_F(VoiceImport, AFullDiskIsNamedAsSuch) {
  ASSERT_TRUE(QDir().mkpath(Project));
  const QByteArray path = QFile::encodeName(Project);
  if (::mount("tmpfs", path.constData(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  const std::unique_ptr<const char, void (*)(const char*)> unmount(
      path.constData(), [](const char* P) { ::umount2(P, MNT_DETACH); });
  QStringList batch = {Put(QStringLiteral("big.txt"), "A＞おおきい"),
                       Put(QStringLiteral("big.wav"), SilentWave(6.0))};
  TDebugOutputCapture log;
  EXPECT_FALSE(Run(batch));
  EXPECT_TRUE(Voices().isEmpty());
  EXPECT_EQ(Entries(Watch), QStringList({"big.txt", "big.wav"}));
  EXPECT_EQ(Analyzer.Problems(), QStringList({QStringLiteral("ディスクの空きがありません: big.wav")}));
  EXPECT_TRUE(log.Texts().join(u'\n').contains(
      QStringLiteral("ディスクの空きがありません。空きを作ってから、もう一度保存してください（")))
      << log.Texts().join(u'\n').toStdString();
}

// File names in another code page (as a Windows program on a shared drive
// writes them) cannot be opened under the name the system gives: they are
// named, not passed over in silence.
TEST_F(VoiceImport, NamesThatAreNotTextAreNamed) {
  const QByteArray folder = QFile::encodeName(Watch);
  const QByteArray base = folder + "\x91\xbe\x98\x59";  // 太郎 in code page 932
  QStringList batch;
  for (const char* extension : {".txt", ".wav"}) {
    const QByteArray name = base + extension;
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    const QByteArray bytes = QByteArray(extension) == ".txt" ? QByteArray("A＞あ") : SilentWave(0.1);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
    batch << QFile::decodeName(name);
  }
  batch += Pair(QStringLiteral("fine"), QStringLiteral("B＞いい"));
  EXPECT_TRUE(Run(batch));
  EXPECT_EQ(Voices(), QStringList({"いい"}));
  ASSERT_EQ(Analyzer.Problems().size(), 1);
  EXPECT_TRUE(Analyzer.Problems()[0].startsWith(QStringLiteral("名前を読めないファイル: ")));
  EXPECT_EQ(Analyzer.Problems()[0].count(QStringLiteral(".txt")), 1);
  EXPECT_EQ(Analyzer.Problems()[0].count(QStringLiteral(".wav")), 1);
  for (const char* extension : {".txt", ".wav"})  // both stay
    EXPECT_EQ(::access((base + extension).constData(), F_OK), 0) << extension;
}

TEST(AnalyzerFileList, IndexOfTxtWavComparesWholePathsWithoutExtension) {
  TSerifAnalyzerFileList pairs;
  pairs.AddNew()->SetWav(QStringLiteral("/w/a.wav"));
  pairs.AddNew()->SetTxt(QStringLiteral("/w/b.c.txt"));
  EXPECT_EQ(pairs.IndexOfTxtWav(QStringLiteral("/w/a.txt")), 0);
  EXPECT_EQ(pairs.IndexOfTxtWav(QStringLiteral("/w/b.c.lab")), 1);
  EXPECT_EQ(pairs.IndexOfTxtWav(QStringLiteral("/w/A.txt")), -1);
  EXPECT_EQ(pairs.IndexOfTxtWav(QStringLiteral("/x/a.txt")), -1);
  EXPECT_FALSE(pairs.Items(0)->Enabled());
}

}  // namespace

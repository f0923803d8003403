// The music window: song files by dialog, drop and replacement; opening a
// project from its song text file or its music file; the bad-file cases
// (unreadable songs, foreign ".ini" files, pictures, a read-only folder);
// its bounds; and a walk through a whole session with real songs: lyrics
// with ruby synced to the notes, captions, lip sync, piano roll and beat
// copies sent to the simulated editor, and everything there on reopening.
#include "music/ui/formmusic.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest/QTest>
#include <csignal>
#include <functional>

#include "controls/configpanel.h"
#include "controls/dragshellfile.h"
#include "controls/listvieweditplugin.h"
#include "controls/savefailureview.h"
#include "controls/toolbarpanelmanager.h"
#include "host/alias/aliasmanager.h"
#include "host/editorlink.h"
#include "music/musicaliassync.h"
#include "music/musiclyrictelop.h"
#include "music/musicpianoroll.h"
#include "music/musicproject.h"
#include "music/songdata.h"
#include "music/songmusicfile.h"
#include "music/songtextbytes.h"
#include "music/songtracklist.h"
#include "music/ui/framemusiclyrictelop.h"
#include "music/ui/framemusiclyricteloplyric.h"
#include "music/ui/framemusicpianoroll.h"
#include "music/ui/framemusicpianorollconfig.h"
#include "music/ui/framemusicpianorollsend.h"
#include "persistence/appfolder.h"
#include "persistence/filebytes.h"
#include "persistence/storeditemlimit.h"
#include "simeditor/simulatededitor.h"
#include "support/testdatafolder.h"

namespace {

const QString kFixtures = QStringLiteral(PLENVIK_FIXTURES_DIR) + QStringLiteral("/songs/");

QByteArray Bytes(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Count notes on track 0, each ending OffAfter ticks after it began (a
// variable-length count in hex: "8360" is 480 ticks, half a second at 120
// beats a minute; "8170" is 240), as a format-0 Standard MIDI File.
QByteArray MidiOfNotes(int Count, const char* OffAfter) {
  QByteArray track;
  for (int i = 0; i < Count; ++i) {
    track += QByteArray::fromHex("00903c64");  // on at once
    track += QByteArray::fromHex(OffAfter) + QByteArray::fromHex("803c00");
  }
  track += QByteArray::fromHex("00ff2f00");
  QByteArray file = QByteArray::fromHex("4d546864000000060000000101e0");
  file += QByteArray::fromHex("4d54726b");
  const quint32 size = quint32(track.size());
  file += char(size >> 24);
  file += char(size >> 16);
  file += char(size >> 8);
  file += char(size);
  return file + track;
}

// Three notes of half a second.
QByteArray SmallMidi() { return MidiOfNotes(3, "8360"); }

struct TMusicWindow : ::testing::Test {
  TTestDataFolder Data;
  QTemporaryDir Songs;
  QPointer<TFormMusic> Form;
  QStringList Messages;
  QString Chosen;

  void SetUp() override {
    RegisterLibraryEditors();
    GAliasManager = std::make_unique<TAliasManager>();
    Open();
  }
  void TearDown() override {
    delete Form.data();
    GAliasManager.reset();
    GEditHandle = nullptr;
    GAviUtl2Plugin = false;
  }
  void Open() {
    Form = new TFormMusic;
    Form->OnMessage = [this](const QString& Text) { Messages << Text; };
    Form->OnOpenDialog = [this] { return Chosen; };
    Form->show();
  }
  void Reopen() {
    Form->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(Form.isNull());
    Open();
  }
  QString Write(const QString& Name, const QByteArray& Content) {
    const QString path = Songs.filePath(Name);
    WriteFileBytes(path, Content);
    return path;
  }
  QString CopyFixture(const QString& Relative) {
    const QString path = Songs.filePath(QFileInfo(Relative).fileName());
    QFile::copy(kFixtures + Relative, path);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return path;
  }
  bool PageButtonsVisible() const {
    return Form->TbLipSync()->isVisible() && Form->TbPianoRoll()->isVisible();
  }
};

TEST_F(TMusicWindow, SongFilesBecomeProjectsByDialogAndDrop) {
  EXPECT_EQ(Form->windowTitle(), "音楽ツール");
  EXPECT_FALSE(PageButtonsVisible());
  Chosen = Write("first.mid", SmallMidi());
  Form->OpenFileClick();
  ASSERT_EQ(Form->Projects().Count(), 1);
  EXPECT_EQ(Form->Projects().GetProjects(0)->ProjectName(), "first");
  EXPECT_EQ(Form->Project(), nullptr);  // added, not opened
  EXPECT_TRUE(QFileInfo::exists(Form->Projects().Filename()));

  Chosen.clear();  // a cancelled dialog
  Form->OpenFileClick();
  EXPECT_EQ(Form->Projects().Count(), 1);

  // A drop takes the song files in order (the last ends on top), ignores the
  // temporary alias file and names what it refused.
  Form->DropFiles({Write("a.ust", "[#SETTING]\r\n"), Songs.filePath("Temp.object"),
                   Write("b.SMF", SmallMidi()), Write("photo.png", "\x89PNG"), Write("c.vsqx", "<x/>")});
  ASSERT_EQ(Form->Projects().Count(), 4);
  EXPECT_EQ(Form->Projects().GetProjects(0)->ProjectName(), "c");
  EXPECT_EQ(Form->Projects().GetProjects(1)->ProjectName(), "b");
  EXPECT_EQ(Form->Projects().GetProjects(2)->ProjectName(), "a");
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains("photo.png"));
  EXPECT_FALSE(Messages[0].contains("Temp.object"));
  for (const char* name : {"a.mid", "a.midi", "a.smf", "a.ust", "a.vsq", "a.VSQX"})
    EXPECT_TRUE(IsMusicSongFile(name));
  for (const char* name : {"a.ini", "a.png", "a", "a.mid.txt"}) EXPECT_FALSE(IsMusicSongFile(name));
}

TEST_F(TMusicWindow, OpeningReadsTheSongTextFileAndRefreshParsesTheMusicFile) {
  const QString midi = Write("song.smf", SmallMidi());  // ".smf" is a Standard MIDI File
  Form->AddProjectFromFile(midi);
  ASSERT_TRUE(Form->OpenProject(0));
  EXPECT_EQ(Form->SongData().Notes().Count(), 3);
  EXPECT_TRUE(QFileInfo::exists(Songs.filePath("song.ini")));
  EXPECT_TRUE(PageButtonsVisible());
  EXPECT_EQ(Form->TBarManager().ActiveIndex(), 1);
  EXPECT_TRUE(Form->FrameLipSync()->isVisible());

  // The song text file wins over a changed music file until a refresh.
  Write("song.smf", "garbage");
  ASSERT_TRUE(Form->OpenProject(0));
  EXPECT_EQ(Form->SongData().Notes().Count(), 3);
  Form->ReloadProjectSong(0);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains("song.smf"));
  EXPECT_EQ(Form->SongData().Notes().Count(), 3);  // the song read before stays

  // Replacing the music file opens the project with the new song.
  Chosen = Write("other.mid", SmallMidi().replace(QByteArray::fromHex("3c"), QByteArray::fromHex("40")));
  Form->FrameProject()->ShowList();
  Form->FrameProject()->SetItemIndex(0);
  Form->ReplaceMusicClick();
  EXPECT_EQ(Form->Projects().GetProjects(0)->ProjectName(), "other");
  EXPECT_EQ(Form->Project(), Form->Projects().GetProjects(0));
  EXPECT_TRUE(QFileInfo::exists(Songs.filePath("other.ini")));

  // Back on the project page the page buttons go.
  Form->TbProject()->trigger();
  EXPECT_FALSE(PageButtonsVisible());
}

// A large song opened from the list is read aside while the window says so;
// the window stays in use, and may be closed before the song is there.
TEST_F(TMusicWindow, ALargeSongIsReadAsideWhileTheWindowSaysSo) {
  const QByteArray large = MidiOfNotes(3000, "8170");
  Form->AddProjectFromFile(Write("large.mid", large));
  Form->AddProjectFromFile(Write("small.mid", SmallMidi()));
  ASSERT_TRUE(Form->OpenProject(0));  // the small one, at once
  TMusicProjectItem* small = Form->Project();
  Form->FrameProject()->ShowList();
  Form->FrameProject()->OnProjectOpen(Form->FrameProject(), 1);
  // Until the event loop hands the song over, the open project stays.
  ASSERT_TRUE(Form->IsBusy());
  auto* status = Form->findChild<QLabel*>("LabelStatus");
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->isVisible());
  EXPECT_TRUE(status->text().contains(QStringLiteral("「large.mid」の曲を読み込んでいます")))
      << status->text().toStdString();
  EXPECT_EQ(Form->Project(), small);
  EXPECT_EQ(Form->SongData().Notes().Count(), 3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->IsBusy(); }, 60000));
  EXPECT_FALSE(status->isVisible());
  EXPECT_EQ(Form->Project(), Form->Projects().GetProjects(1));
  EXPECT_EQ(Form->SongData().Notes().Count(), 3000);
  EXPECT_TRUE(QFileInfo::exists(Songs.filePath("large.ini")));
  EXPECT_TRUE(Form->FrameLipSync()->isVisible());
  EXPECT_TRUE(Messages.isEmpty());

  // Again from its song text file, and the window closed meanwhile.
  Form->FrameProject()->OnProjectOpen(Form->FrameProject(), 1);
  ASSERT_TRUE(Form->IsBusy());
  Form->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(Form.isNull());
  QApplication::processEvents();
}

// While alive, files of this process cannot grow past Bytes: a write past
// it fails with EFBIG (not the signal), whoever runs the test.
struct TFileSizeLimit {
  rlimit Saved{};
  void (*SavedHandler)(int) = nullptr;
  explicit TFileSizeLimit(rlim_t Bytes) {
    getrlimit(RLIMIT_FSIZE, &Saved);
    SavedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = Saved;
    limit.rlim_cur = Bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &Saved);
    std::signal(SIGXFSZ, SavedHandler);
  }
};

// The song text file of a song read from its music file is written after
// the song is handed over, while the window is in use; a failure to write
// it comes after the song is there, names the file, and leaves no part of
// a file behind.
TEST_F(TMusicWindow, TheSongTextFileIsWrittenAfterTheSongIsThere) {
  Form->AddProjectFromFile(Write("large.mid", MidiOfNotes(3000, "8170")));
  TMusicProjectItem* large = Form->Projects().GetProjects(0);
  QList<TMusicProjectItem*> openAtMessage;
  Form->OnMessage = [&](const QString& Text) {
    Messages << Text;
    openAtMessage << Form->Project();
  };
  {
    const TFileSizeLimit limit(64 * 1024);  // the song text file is some 400 KB
    Form->FrameProject()->OnProjectOpen(Form->FrameProject(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->IsBusy(); }, 60000));
  }
  EXPECT_EQ(Form->Project(), large);
  EXPECT_EQ(Form->SongData().Notes().Count(), 3000);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("「large.ini」を保存できませんでした：")))
      << Messages[0].toStdString();
  EXPECT_EQ(openAtMessage, QList<TMusicProjectItem*>{large});
  EXPECT_FALSE(QFileInfo::exists(Songs.filePath("large.ini")));
  EXPECT_EQ(QDir(Songs.path()).entryList(QDir::Files), QStringList{"large.mid"});

  // The failure stays in view until the file is written. Switching while
  // that write is on its way waits for it instead of asking.
  ASSERT_EQ(Form->SaveFailures()->Messages().size(), 1);
  EXPECT_TRUE(Form->SaveFailures()->Messages()[0].startsWith(
      QStringLiteral("「large.ini」を保存できませんでした：")));
  int asked = 0;
  Form->SaveFailures()->Ask = [&](const QStringList&, const QString&, bool) {
    ++asked;
    return TSaveFailureView::TAnswer::Cancel;
  };

  // Opened again, the song is read and its file written; opening another
  // project and closing the window meanwhile leave each file whole.
  Messages.clear();
  Form->AddProjectFromFile(Write("other.mid", MidiOfNotes(2500, "8360")));
  Form->FrameProject()->OnProjectOpen(Form->FrameProject(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Form->Project() == large; }, 60000));
  Form->FrameProject()->OnProjectOpen(Form->FrameProject(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Form->Project() == Form->Projects().GetProjects(0); }, 60000));
  EXPECT_FALSE(Form->SaveFailures()->isVisible());
  Form->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(Form.isNull());
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(asked, 0);
  for (const auto& [name, notes] : {std::pair{"large", 3000}, std::pair{"other", 2500}}) {
    TSongData parsed, stored;
    ASSERT_TRUE(LoadFromMusicFile(Songs.filePath(QString(name) + ".mid"), parsed));
    stored.LoadFromFile(Songs.filePath(QString(name) + ".ini"));
    EXPECT_EQ(stored.Notes().Count(), notes) << name;
    EXPECT_EQ(Bytes(Songs.filePath(QString(name) + ".ini")), parsed.TextSnapshot().Bytes()) << name;
  }
}

// "更新" of a large song reads it on the worker while the window says so;
// the song text file and a piano-roll file the page does not show are made
// again, and a song text file that cannot be written stays as it was.
TEST_F(TMusicWindow, ALargeSongIsRefreshedAside) {
  Form->AddProjectFromFile(Write("large.mid", MidiOfNotes(3000, "8170")));
  ASSERT_TRUE(Form->OpenProject(0));
  Form->TbPianoRoll()->trigger();
  Form->FramePianoRoll()->FinishPending();
  const QString pianoRoll = Form->Projects().ProjectFolderOf(*Form->Project()) + kMusicPianoRollFile;
  const QByteArray roll = Bytes(pianoRoll);
  ASSERT_FALSE(roll.isEmpty());
  // Another project's piano roll on the page.
  Form->AddProjectFromFile(Write("small.mid", SmallMidi()));
  ASSERT_TRUE(Form->OpenProject(0));
  Form->TbPianoRoll()->trigger();
  Form->FramePianoRoll()->FinishPending();
  ASSERT_NE(Form->FramePianoRoll()->PianoRoll().Filename(), pianoRoll);

  Write("large.mid", MidiOfNotes(3200, "8360"));
  Form->ReloadProjectSong(1);
  ASSERT_TRUE(Form->IsBusy());
  auto* status = Form->findChild<QLabel*>("LabelStatus");
  EXPECT_TRUE(status->isVisible());
  EXPECT_TRUE(status->text().contains(QStringLiteral("「large.mid」の曲を読み込み直しています")))
      << status->text().toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->IsBusy(); }, 60000));
  EXPECT_FALSE(status->isVisible());
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(Form->SongData().Notes().Count(), 3200);
  TSongData stored;
  stored.LoadFromFile(Songs.filePath("large.ini"));
  EXPECT_EQ(stored.Notes().Count(), 3200);
  EXPECT_NE(Bytes(pianoRoll), roll);

  const QByteArray text = Bytes(Songs.filePath("large.ini"));
  Write("large.mid", MidiOfNotes(3100, "8360"));
  {
    const TFileSizeLimit limit(64 * 1024);
    Form->ReloadProjectSong(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->IsBusy(); }, 60000));
  }
  EXPECT_EQ(Form->SongData().Notes().Count(), 3100);
  ASSERT_FALSE(Messages.isEmpty());
  EXPECT_TRUE(Messages.join("\n").contains(QStringLiteral("「large.ini」を保存できませんでした：")))
      << Messages.join("\n").toStdString();
  EXPECT_EQ(Bytes(Songs.filePath("large.ini")), text);
}

TEST_F(TMusicWindow, BadSongFilesKeepTheOpenProjectAndWriteNothing) {
  Form->AddProjectFromFile(Write("good.mid", SmallMidi()));
  ASSERT_TRUE(Form->OpenProject(0));
  TMusicProjectItem* good = Form->Project();

  struct TCase {
    const char* Name;
    QByteArray Content;
    const char* Said;
  } cases[] = {{"broken.mid", "MThd\0\0",
                "「broken.mid」を読み込めませんでした：MIDI ファイルの先頭が正しくありません。スタンダード "
                "MIDI ファイルではないか、壊れています"},
               {"picture.png", "\x89PNG\r\n", "picture.png"},
               {"notes.ini", "[Settings]\r\nkey=1\r\n", "notes.ini"}};
  for (const TCase& c : cases) {
    Messages.clear();
    const QString file = Write(c.Name, c.Content);
    Form->AddProjectFromFile(file);
    EXPECT_FALSE(Form->OpenProject(0)) << c.Name;
    EXPECT_EQ(Form->Project(), good) << c.Name;
    EXPECT_EQ(Form->SongData().Notes().Count(), 3) << c.Name;
    ASSERT_EQ(Messages.size(), 1) << c.Name;
    EXPECT_TRUE(Messages[0].contains(c.Said)) << Messages[0].toStdString();
    EXPECT_EQ(Bytes(file), c.Content) << c.Name;  // the user's file is untouched
    if (QString(c.Name) != "notes.ini")           // no reader ran: no song text file
      EXPECT_FALSE(QFileInfo::exists(Songs.filePath(QFileInfo(file).completeBaseName() + ".ini"))) << c.Name;
    Form->Projects().Delete(0);
  }

  // A song whose ".ini" belongs to another program: read, and that file stays.
  Messages.clear();
  const QByteArray foreign = "[General]\r\nvolume=3\r\n";
  Write("tune.ini", foreign);
  Form->AddProjectFromFile(Write("tune.mid", SmallMidi()));
  EXPECT_TRUE(Form->OpenProject(0));
  EXPECT_EQ(Bytes(Songs.filePath("tune.ini")), foreign);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains("tune.ini"));

  // A damaged song text file is the file named, not the song beside it.
  Messages.clear();
  TMusicProjectItem* open = Form->Project();
  QByteArray damaged = "[Info]\r\nDivision=480\r\n";
  for (qsizetype i = 0; i <= kMaxStoredItems; ++i) damaged += "[x]\r\n";
  Write("damaged.ini", damaged);
  Form->AddProjectFromFile(Write("damaged.mid", SmallMidi()));
  EXPECT_FALSE(Form->OpenProject(0));
  EXPECT_EQ(Form->Project(), open);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith("「damaged.ini」を読み込めませんでした：")) << Messages[0].toStdString();
  EXPECT_EQ(Bytes(Songs.filePath("damaged.ini")), damaged);
}

// A song file that holds no note (a header announcing format 3 and no
// track, or a track with a lyric and no note) opens as an empty song, and
// the user is told that the file holds no notes, by its name, on opening,
// on refreshing and on the lip-sync page that opening shows.
TEST_F(TMusicWindow, ASongFileWithoutNotesIsNamedAsHoldingNone) {
  const QByteArray lyricOnly = QByteArray::fromHex("00ff0503e3818200ff2f00");
  const struct {
    const char* Name;
    QByteArray Content;
  } cases[] = {
      {"format3.mid", QByteArray::fromHex("4d546864000000060003000001e0")},
      {"lyric.mid", QByteArray::fromHex("4d546864000000060003000101e04d54726b") +
                        QByteArray::fromHex("0000000b") + lyricOnly},
      {"rests.ust", "[#SETTING]\r\nTempo=120\r\n[#0000]\r\nLength=480\r\nLyric=R\r\n[#TRACKEND]\r\n"},
  };
  for (const auto& c : cases) {
    Messages.clear();
    const QString file = Write(c.Name, c.Content);
    Form->AddProjectFromFile(file);
    ASSERT_TRUE(Form->OpenProject(0)) << c.Name;
    const QString said = QStringLiteral("「%1」には音符がありません。").arg(c.Name);
    EXPECT_EQ(Messages, QStringList{said}) << c.Name;
    EXPECT_EQ(Form->FrameLipSync()->EditLyric()->placeholderText(), said) << c.Name;
    Messages.clear();
    Form->ReloadProjectSong(0);
    EXPECT_EQ(Messages, QStringList{said}) << c.Name;
    Messages.clear();
    ASSERT_TRUE(Form->OpenProject(0)) << c.Name;  // now from its song text file
    EXPECT_EQ(Messages, QStringList{said}) << c.Name;
  }
  // A song with notes says nothing of the kind.
  Messages.clear();
  Form->AddProjectFromFile(Write("notes.mid", SmallMidi()));
  ASSERT_TRUE(Form->OpenProject(0));
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
}

// The messages of the beat-sync page and of the two send pages keep the
// page's margin: their first glyph is not cut by the window's edge.
TEST_F(TMusicWindow, PageMessagesKeepClearOfTheWindowsEdges) {
  Form->AddProjectFromFile(Write("song.mid", SmallMidi()));
  ASSERT_TRUE(Form->OpenProject(0));
  const auto trigger = [](QToolBar* Bar, const QString& Caption) {
    for (QAction* action : Bar->actions())
      if (action->text() == Caption) action->trigger();
  };
  const struct {
    const char* Page;
    std::function<QLabel*()> Show;
  } pages[] = {
      {"同期",
       [&] {
         Form->TbAliasSync()->trigger();
         return Form->FrameAliasSync()->LabelMessage();
       }},
      {"歌詞 送信",
       [&] {
         Form->TbLyricTelop()->trigger();
         trigger(Form->FrameLyricTelop()->ToolBar1(), QStringLiteral("送信"));
         return Form->FrameLyricTelop()->FrameSend()->LabelMessage();
       }},
      {"ピアノ 出力",
       [&] {
         Form->TbPianoRoll()->trigger();
         return Form->FramePianoRoll()->FrameSend()->LabelMessage();
       }},
  };
  for (const auto& p : pages) {
    QLabel* label = p.Show();
    label->setText(QStringLiteral("エディタの外では送信できません。ボタンをドラッグしてください。"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return label->isVisible(); })) << p.Page;
    Form->layout()->activate();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect text(label->mapTo(Form.data(), label->contentsRect().topLeft()),
                     label->contentsRect().size());
    EXPECT_GE(text.left(), 4) << p.Page;
    EXPECT_LE(text.right(), Form->width() - 5) << p.Page;
  }
  Form->TbProject()->trigger();
}

// The open dialog offers every song file the readers read, and no other.
TEST_F(TMusicWindow, TheOpenDialogOffersWhatTheReadersRead) {
  const QString filter = MusicSongFileFilter();
  const QStringList groups = filter.split(QStringLiteral(";;"));
  ASSERT_FALSE(groups.isEmpty());
  QStringList offered;
  for (const QString& group : groups) {
    const QString masks = group.section(u'(', 1).section(u')', 0, 0);
    for (const QString& mask : masks.split(u' ', Qt::SkipEmptyParts)) {
      ASSERT_TRUE(mask.startsWith(QStringLiteral("*."))) << group.toStdString();
      const QString name = QStringLiteral("song") + mask.mid(1);
      EXPECT_TRUE(IsMusicSongFile(name)) << name.toStdString();
      if (!offered.contains(mask.mid(2))) offered << mask.mid(2);
    }
  }
  // The first group offers them all.
  const QString all = groups[0].section(u'(', 1).section(u')', 0, 0);
  for (const char* extension : {"mid", "midi", "smf", "ust", "vsq", "vsqx"})
    EXPECT_TRUE(all.split(u' ').contains(QStringLiteral("*.") + extension)) << extension;
  EXPECT_EQ(offered.size(), 6) << offered.join(u' ').toStdString();
}

// A project's caption or piano-roll document that cannot be read is named
// to the user in Japanese when its page opens, and is never saved over.
TEST_F(TMusicWindow, ADocumentThatCannotBeReadIsToldAndKept) {
  Form->AddProjectFromFile(Write("song.mid", SmallMidi()));
  ASSERT_TRUE(Form->OpenProject(0));
  const QString folder = Form->Projects().ProjectFolderOf(*Form->Project());
  QByteArray damaged = "\xEF\xBB\xBF[Base]\r\n";
  for (qsizetype i = 0; i <= kMaxStoredItems; ++i) damaged += "[x]\r\n";
  const struct {
    const char* Name;
    QString File;
    QAction* Page;
  } pages[] = {{"captions", folder + kMusicLyricTelopFile, Form->TbLyricTelop()},
               {"piano roll", folder + kMusicPianoRollFile, Form->TbPianoRoll()}};
  for (const auto& p : pages) {
    WriteFileBytes(p.File, damaged);
    Messages.clear();
    p.Page->trigger();
    // A file this large is read by the page's worker; its word comes at the end.
    if (p.Page == Form->TbPianoRoll()) Form->FramePianoRoll()->FinishPending();
    ASSERT_EQ(Messages.size(), 1) << p.Name;
    EXPECT_TRUE(Messages[0].startsWith(
        QStringLiteral("「%1」を読み込めませんでした：").arg(QFileInfo(p.File).fileName())))
        << Messages[0].toStdString();
    EXPECT_TRUE(Messages[0].endsWith("このファイルを直すか移すまで、このページの変更は保存されません。"))
        << Messages[0].toStdString();
  }
  // Typed, timed, set and left: neither file is replaced.
  Form->TbLyricTelop()->trigger();
  Form->FrameLyricTelop()->FrameLyric()->SetLyric("あいう");
  Form->FrameLyricTelop()->ToolBar1()->actions()[1]->trigger();
  Form->TbPianoRoll()->trigger();
  Form->FramePianoRoll()->FrameConfig()->CBoxStyle()->setCurrentIndex(1);
  Form->TbProject()->trigger();
  Form->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (const auto& p : pages) EXPECT_EQ(Bytes(p.File), damaged) << p.Name;
}

TEST_F(TMusicWindow, AReadOnlyMusicFolderIsReported) {
  const QString song = kFixtures + "midi/utaformatix-standard.mid";
  if (!QFileInfo::exists(song)) GTEST_SKIP() << "no song fixtures at " << kFixtures.toStdString();
  if (QFileInfo(QFileInfo(song).path()).isWritable()) GTEST_SKIP() << "the fixture folder is writable here";
  Form->AddProjectFromFile(song);
  Form->OpenProject(0);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains("utaformatix-standard.mid"));
  EXPECT_FALSE(QFileInfo::exists(kFixtures + "midi/utaformatix-standard.ini"));
}

// A project list that cannot be written is in view until a later save of
// it succeeds, and the window asks before it closes without it.
TEST_F(TMusicWindow, AListThatCannotBeSavedStaysInViewAndTheCloseAsksFirst) {
  const QString list = Form->Projects().Filename();
  QFile::remove(list);
  ASSERT_TRUE(QDir().mkpath(list + "/in-the-way"));
  Chosen = Write("first.mid", SmallMidi());
  Form->OpenFileClick();
  ASSERT_EQ(Form->Projects().Count(), 1);
  ASSERT_TRUE(Form->SaveFailures()->isVisible());
  ASSERT_EQ(Form->SaveFailures()->Messages().size(), 1);
  EXPECT_TRUE(Form->SaveFailures()->Messages()[0].startsWith(
      QStringLiteral("「%1」を保存できませんでした：同じ名前のフォルダーがあります。")
          .arg(QFileInfo(list).fileName())))
      << Form->SaveFailures()->Messages()[0].toStdString();

  QStringList asked;
  auto answer = TSaveFailureView::TAnswer::Cancel;
  Form->SaveFailures()->Ask = [&](const QStringList& Messages, const QString& Discard, bool CanCancel) {
    asked << Discard + (CanCancel ? u'+' : u'-');
    EXPECT_EQ(Messages, Form->SaveFailures()->Messages());
    return answer;
  };
  EXPECT_FALSE(Form->close());
  EXPECT_EQ(asked, QStringList({QStringLiteral("保存せずに閉じる+")}));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(Form.isNull());

  // Another song added once the folder is gone: the list is saved, the
  // failure leaves the view, and the window closes without a question.
  QDir(list).removeRecursively();
  Chosen = Write("second.mid", SmallMidi());
  Form->OpenFileClick();
  EXPECT_FALSE(Form->SaveFailures()->isVisible());
  asked.clear();
  Reopen();
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(Form->Projects().Count(), 2);
}

TEST_F(TMusicWindow, ItsBoundsComeBackAndTheOpenProjectDoesNot) {
  Form->AddProjectFromFile(Write("good.mid", SmallMidi()));
  Form->Projects().SaveToFile();
  Form->OpenProject(0);
  Form->resize(430, 600);
  Reopen();
  EXPECT_TRUE(QFileInfo::exists(GetAppSubFolder(kMusicFolderName) + "MusicWindow.ini"));
  EXPECT_EQ(Form->size(), QSize(430, 600));
  EXPECT_EQ(Form->Project(), nullptr);
  EXPECT_EQ(Form->Projects().Count(), 1);
  EXPECT_TRUE(GFormMusicShown);
  Form->close();
  EXPECT_FALSE(GFormMusicShown);
}

// Captions being typed when another project opens are synced to their own
// song, not to the one that replaces it.
TEST_F(TMusicWindow, OpeningAnotherProjectKeepsTheCaptionsOfTheirOwnSong) {
  Form->AddProjectFromFile(
      Write("slow.mid", SmallMidi().replace(QByteArray::fromHex("8360"), QByteArray::fromHex("8740"))));
  Form->AddProjectFromFile(Write("fast.mid", SmallMidi()));
  ASSERT_TRUE(Form->OpenProject(0));  // fast: a note every half second
  Form->TbLyricTelop()->trigger();
  TFrameMusicLyricTelop* captions = Form->FrameLyricTelop();
  captions->FrameLyric()->SetLyric("あいう");
  captions->ToolBar1()->actions()[1]->trigger();
  captions->ToolBar1()->actions()[0]->trigger();
  captions->FrameLyric()->SetLyric("あいうえ");
  const QString file = captions->LyricTelop().Filename();
  ASSERT_TRUE(Form->OpenProject(1));  // slow: a note every second
  TMusicLyricTelop read;
  read.SetFilename(file);
  ASSERT_TRUE(read.LoadFromFile());
  read.UpdateFromLyrics(read.Base().Lyric().split("\r\n"));
  EXPECT_EQ(read.Base().Lyric(), "あいうえ");
  ASSERT_EQ(read.Syncs().Count(), 4);
  EXPECT_DOUBLE_EQ(read.Syncs().GetGroups(1)->StartSec(), 0.5);
  EXPECT_DOUBLE_EQ(read.Syncs().GetGroups(2)->EndSec(), 1.5);
}

// A session from dropped songs to everything sent, and all of it read back.
TEST_F(TMusicWindow, WalkThroughWithRealSongs) {
  if (!QFileInfo::exists(kFixtures + "ust/utaformatix-utau.ust")) GTEST_SKIP() << "no song fixtures";
  TSimulatedEditor editor;
  editor.SetRateScale(30, 1);
  editor.SetCursor(0, 0);
  GEditHandle = editor.EditHandle();
  GAviUtl2Plugin = true;
  const QString ust = CopyFixture("ust/utaformatix-utau.ust");
  const QString mid = CopyFixture("midi/utaformatix-standard.mid");
  Form->DropFiles({mid, ust});
  ASSERT_EQ(Form->Projects().Count(), 2);
  ASSERT_EQ(Form->Projects().GetProjects(0)->MusicFileName(), ust);

  // The MIDI project opens from its notes.
  ASSERT_TRUE(Form->OpenProject(1));
  EXPECT_GT(Form->SongData().Notes().Count(), 0);

  // The UST project: lyrics with ruby, synced to the notes.
  ASSERT_TRUE(Form->OpenProject(0));
  const TSongData& song = Form->SongData();
  ASSERT_GT(song.Tracks().Count(), 0);
  const TSongNoteListEx& notes = song.Tracks().GetTracks(0)->Notes();
  ASSERT_GE(notes.Count(), 3);
  Form->TbLyricTelop()->trigger();
  TFrameMusicLyricTelop* captions = Form->FrameLyricTelop();
  captions->FrameLyric()->SetLyric("[歌](うた)を\r\nきく");
  captions->ToolBar1()->actions()[1]->trigger();  // sync
  TMusicLyricTelop& doc = captions->LyricTelop();
  ASSERT_EQ(doc.Syncs().Count(), 4);
  EXPECT_TRUE(doc.Syncs().GetGroups(0)->Synced());
  EXPECT_DOUBLE_EQ(doc.Syncs().GetGroups(1)->StartSec(), notes.GetTracks(1)->StartSec());
  EXPECT_EQ(doc.Lines().GetLines(0)->Groups().GetGroups(0)->Rubis().JoinedText(), "うた");

  // Captions on layer 3.
  captions->ToolBar1()->actions()[4]->trigger();
  captions->FrameSend()->LBoxLayer()->setCurrentRow(2);
  captions->FrameSend()->Button1Click();
  ASSERT_EQ(editor.Objects().size(), 1u);
  EXPECT_EQ(editor.Objects()[0]->Layer, 2);
  EXPECT_EQ(editor.Objects()[0]->Sections.back().Value("歌詞テロップファイル"), doc.Filename());

  // Lip sync: the entry's song object dragged out.
  Form->TbLipSync()->trigger();
  QStringList dragged;
  Form->FrameLipSync()->FrameList()->DragSource()->SetDragExecutor(
      [&](QWidget*, std::unique_ptr<QMimeData> Data) {
        for (const QUrl& url : Data->urls()) dragged << url.toLocalFile();
        return Qt::CopyAction;
      });
  QListWidget* entries = Form->FrameLipSync()->FrameList()->ListBox();
  const QPoint at = entries->visualItemRect(entries->item(0)).center();
  for (auto [type, pos] : {std::pair{QEvent::MouseButtonPress, at},
                           {QEvent::MouseMove, at + QPoint(0, 40)},
                           {QEvent::MouseButtonRelease, at + QPoint(0, 40)}}) {
    QMouseEvent event(type, QPointF(pos), QPointF(entries->viewport()->mapToGlobal(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(entries->viewport(), &event);
  }
  ASSERT_EQ(dragged.size(), 1);
  EXPECT_TRUE(Bytes(dragged[0]).contains(Form->Project()->GetMusicIniFile().toUtf8()));
  // An edit of the entry writes the lip-sync file.
  Form->FrameLipSync()->LipSyncs().Items(0)->SetTrackIndex(song.Tracks().GetTracks(0)->TrackIndex());
  Form->FrameLipSync()->PaneConfig()->OnChange(Form->FrameLipSync()->PaneConfig());

  // Piano roll on layer 5.
  Form->TbPianoRoll()->trigger();
  Form->FramePianoRoll()->FrameSend()->LBoxLayer()->setCurrentRow(4);
  Form->FramePianoRoll()->FrameSend()->Button1Click();
  ASSERT_EQ(editor.Objects().size(), 2u);
  EXPECT_EQ(editor.Objects()[1]->Layer, 4);

  // Beat copies of a star on layer 7, one per beat of the song's track.
  const QString star =
      Write("star.object", "[Object]\r\nlayer=7\r\nframe=0,10\r\n[Object.0]\r\neffect.name=図形\r\n");
  const QString folder = Form->Projects().ProjectFolderOf(*Form->Project());
  WriteFileBytes(folder + kMusicAliasSyncFile, QStringLiteral("TrackIndex=%1\r\nAliasSyncFile=%2\r\n")
                                                   .arg(song.Tracks().GetTracks(0)->TrackIndex())
                                                   .arg(star)
                                                   .toUtf8());
  Form->TbAliasSync()->trigger();
  Form->FrameAliasSync()->Execute();
  int copies = 0;
  for (const TSimulatedEditor::TObject* object : editor.Objects()) copies += object->Layer == 7 ? 1 : 0;
  EXPECT_GT(copies, 1);

  // Everything is there after the window is closed and opened again.
  const QString document = doc.Filename();
  const int noteCount = song.Notes().Count();
  const double secondNote = notes.GetTracks(1)->StartSec();
  Reopen();
  ASSERT_EQ(Form->Projects().Count(), 2);
  ASSERT_TRUE(Form->OpenProject(0));
  EXPECT_EQ(Form->SongData().Notes().Count(), noteCount);
  for (const QString& file : {kMusicLyricTelopFile, kMusicLipSyncFile, kMusicPianoRollFile,
                              kMusicAliasSyncFile, kMusicLyricTelopTrackFile})
    EXPECT_TRUE(QFileInfo::exists(folder + file)) << file.toStdString();
  Form->TbLyricTelop()->trigger();
  EXPECT_EQ(Form->FrameLyricTelop()->FrameLyric()->Lyric(), "[歌](うた)を\r\nきく");
  TMusicLyricTelop& again = Form->FrameLyricTelop()->LyricTelop();
  EXPECT_EQ(again.Filename(), document);
  ASSERT_EQ(again.Syncs().Count(), 4);
  EXPECT_DOUBLE_EQ(again.Syncs().GetGroups(1)->StartSec(), secondNote);
}

}  // namespace

namespace {

// The window as a user sees it: the lyric page of a project with a typed
// lyric draws more than its background.
TEST_F(TMusicWindow, PictureOfTheLyricPage) {
  Form->AddProjectFromFile(Write("うた.mid", SmallMidi()));
  Form->FrameProject()->ShowList();
  ASSERT_TRUE(Form->OpenProject(0));
  Form->TbLyricTelop()->trigger();
  Form->FrameLyricTelop()->FrameLyric()->SetLyric("[世界](せかい)は広い\r\n[歌](うた)をうたう");
  const QImage picture = Form->grab().toImage();
  ASSERT_EQ(picture.size(), Form->size() * picture.devicePixelRatio());
  EXPECT_NE(picture.pixel(5, 5), picture.pixel(picture.width() / 2, picture.height() / 2));
}

}  // namespace

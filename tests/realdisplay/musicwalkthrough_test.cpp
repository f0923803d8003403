// The music tool as a user meets it on a real display: a song opened, a
// two-line lyric with ruby typed, synced, played, stepped, and the same after
// the window was closed and the project opened again. The captions drawn at
// three song times must be those the caption document has due then, and
// the preview windows must stand beside the music window, not over it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <QtTest/QTest>
#include <cmath>
#include <ctime>

#include "music/captionframe.h"
#include "music/musiclyrictelop.h"
#include "music/musiclyricteloprender.h"
#include "music/musicpianoroll.h"
#include "music/songdata.h"
#include "music/ui/formmusic.h"
#include "music/ui/formmusiclyricteloppreview.h"
#include "music/ui/formmusicpreview.h"
#include "music/ui/framemusiclyrictelop.h"
#include "music/ui/framemusiclyricteloplyric.h"
#include "music/ui/framemusiclyrictelopsync.h"
#include "music/ui/framemusicpianoroll.h"
#include "music/ui/framemusicproject.h"
#include "music/ui/musicpreviewpaintbox.h"
#include "persistence/textencoding.h"
#include "realdisplay/toolwindow.h"

namespace {

// Eight quarter notes at 120 beats a minute: half a second each.
const char kSong[] =
    "[#SETTING]\r\nTempo=120.00\r\nTracks=1\r\n"
    "[#0000]\r\nLength=480\r\nLyric=ど\r\nNoteNum=60\r\n"
    "[#0001]\r\nLength=480\r\nLyric=れ\r\nNoteNum=62\r\n"
    "[#0002]\r\nLength=480\r\nLyric=み\r\nNoteNum=64\r\n"
    "[#0003]\r\nLength=480\r\nLyric=ふぁ\r\nNoteNum=65\r\n"
    "[#0004]\r\nLength=480\r\nLyric=そ\r\nNoteNum=67\r\n"
    "[#0005]\r\nLength=480\r\nLyric=ら\r\nNoteNum=69\r\n"
    "[#0006]\r\nLength=480\r\nLyric=し\r\nNoteNum=71\r\n"
    "[#0007]\r\nLength=480\r\nLyric=ど\r\nNoteNum=72\r\n"
    "[#TRACKEND]\r\n";

// A long song as a Standard MIDI File: 16 tracks of 6,250 notes of a quarter
// or an eighth, 1,000 tempo changes, a kana lyric on every 25th note.
QByteArray LongSongMidi() {
  const auto varLen = [](quint32 Value) {
    QByteArray bytes(1, char(Value & 0x7F));
    while (Value >>= 7) bytes.prepend(char((Value & 0x7F) | 0x80));
    return bytes;
  };
  const auto chunk = [](const QByteArray& Events) {
    const QByteArray data = Events + QByteArray("\x00\xFF\x2F\x00", 4);  // end of track
    QByteArray head("MTrk");
    for (int shift : {24, 16, 8, 0}) head.append(char((data.size() >> shift) & 0xFF));
    return head + data;
  };
  QByteArray file = QByteArray::fromHex("4d546864000000060001001101e0");  // 17 tracks
  QByteArray conductor;
  for (int i = 0; i < 1000; ++i) {
    const quint32 tempo = 400000 + quint32(i % 37) * 5000;
    conductor += varLen(i ? 1500 : 0) + QByteArray("\xFF\x51\x03", 3) + char(tempo >> 16) +
                 char((tempo >> 8) & 0xFF) + char(tempo & 0xFF);
  }
  file += chunk(conductor);
  const QByteArray lyric = EncodeAnsi(QStringLiteral("くら"));
  for (int t = 0; t < 16; ++t) {
    QByteArray track;
    for (int n = 0; n < 6250; ++n) {
      const char key = char(48 + (n * 7 + t) % 36);
      if (n % 25 == 0) track += varLen(0) + QByteArray("\xFF\x05", 2) + varLen(quint32(lyric.size())) + lyric;
      track += varLen(0) + char(0x90 | t) + key + char(100);
      track += varLen(n % 3 ? 240 : 480) + key + char(0);
    }
    file += chunk(track);
  }
  return file;
}

// The longest stretch of work the user-interface thread did between two
// turns of its event loop while it lives, in processor time of that thread:
// a busy machine that holds the thread off makes the wall clock's gaps long
// without the window doing anything wrong, so only the thread's own work
// counts here (the benchmarks measure the stretches on a quiet machine).
class TAnswerWatch {
 public:
  TAnswerWatch() {
    FLast = ThreadCpuMs();
    FTimer.setInterval(20);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      const qint64 now = ThreadCpuMs();
      FLongest = std::max(FLongest, now - FLast);
      FLast = now;
    });
    FTimer.start();
  }
  qint64 LongestMs() const { return std::max(FLongest, ThreadCpuMs() - FLast); }

 private:
  static qint64 ThreadCpuMs() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
  }

  QTimer FTimer;
  qint64 FLast = 0;
  qint64 FLongest = 0;
};

const QString kLine1 = QStringLiteral("[青空](あおぞら)に");
const QString kLine2 = QStringLiteral("うたう");

class RealMusicWalkThrough : public RealToolWindow {
 protected:
  void SetUp() override {
    RealToolWindow::SetUp();
    if (IsSkipped()) return;
    Music.Create = [] { return new TFormMusic; };
    ASSERT_TRUE(Folder.isValid());
    SongFile = Folder.filePath(QStringLiteral("うた.ust"));
    QFile file(SongFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kSong);
    // The other work stays out of the way: the test looks at the screen.
    Other.hide();
  }
  void TearDown() override {
    // A window left open by a failed step goes before the data folder does.
    QList<QPointer<TFormMusic>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* music = qobject_cast<TFormMusic*>(window)) windows.append(music);
    for (const QPointer<TFormMusic>& window : windows) delete window.data();
    RealToolWindow::TearDown();
  }
  static void Shot(const QString& Name) {
    if (qEnvironmentVariableIsSet("PLENVIK_SHOTS"))
      RunTool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                         qEnvironmentVariable("PLENVIK_SHOTS") + u'/' + Name + ".png"});
  }

  // Clicks the tool-bar button of Action with the real pointer.
  void ClickAction(QToolBar* Bar, QAction* Action) {
    QWidget* button = Bar->widgetForAction(Action);
    ASSERT_NE(button, nullptr);
    // A button just made visible is placed by the bar's next layout.
    ASSERT_TRUE(WaitUntil(
        [&] { return button->isVisible() && Bar->childAt(button->geometry().center()) == button; }));
    WaitUntil([] { return false; }, 50);
    Click(button, button->rect().center());
  }
  void Click(QWidget* Widget, const QPoint& At) {
    MovePointer(Widget->mapToGlobal(At));
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    WaitUntil([] { return false; }, 100);
  }
  static QAction* PageButton(QToolBar* Bar, const QString& Caption) {
    for (QAction* action : Bar->actions())
      if (action->text() == Caption) return action;
    return nullptr;
  }

  // The music window with the song's project open on its caption page.
  TFormMusic* OpenCaptions() {
    auto* window = static_cast<TFormMusic*>(Open(Music));
    if (!window) return nullptr;
    if (window->Projects().Count() == 0) window->DropFiles({SongFile});
    EXPECT_TRUE(window->OpenProject(0));
    ClickAction(window->ToolBar1(), window->TbLyricTelop());
    return window;
  }

  // What is drawn at Sec must be what the document has due then: the line
  // alone, with its own ruby and wipe, from the document's own times.
  void ExpectCaptionsAt(TFrameMusicLyricTelopSync& Sync, double Sec, int DueLine) {
    SCOPED_TRACE(testing::Message() << "at " << Sec << " s");
    TFormMusicPreview& preview = *Sync.FormPreview();
    preview.SetPositionSec(Sec);
    TMusicLyricTelop& doc = *Sync.Render()->LyricTelop();
    ASSERT_EQ(doc.Lines().Count(), 2);
    const QImage expected = CaptionFrameOfLineAlone(doc, DueLine, Sec, Sync.Render()->Bitmap());
    EXPECT_TRUE(Sync.Render()->Bitmap() == expected) << "not the due line alone";
    // Ruby and characters both in the picture.
    int lit = 0;
    for (int y = 0; y < expected.height(); y += 2)
      for (int x = 0; x < expected.width(); x += 2) lit += (expected.pixel(x, y) & 0xFFFFFF) != 0;
    EXPECT_GT(lit, 200);
    // And on the screen: the picture is not covered by anything.
    WaitUntil([] { return false; }, 150);
    QWidget* box = preview.PaintBox();
    const QImage onScreen = box->screen()
                                ->grabWindow(0, box->mapToGlobal(QPoint(0, 0)).x(),
                                             box->mapToGlobal(QPoint(0, 0)).y(), box->width(), box->height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
    const QImage drawn = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(onScreen == drawn) << "the preview on the screen is not what it draws";
  }

  TToolFormClass Music;
  QTemporaryDir Folder;
  QString SongFile;
};

QRect Frame(QWidget* Window) { return XFrameRect(Window); }

// Upper, placed clear of Lower, never covers Lower's controls nor its frame.
// Placed while Lower was not framed yet (a loaded machine), Upper moves clear
// once the frame is there: that is waited for.
void ExpectClearOf(QWidget* Upper, QWidget* Lower, const char* What) {
  const auto controls = [&] { return QRect(XClientTopLeft(Lower), Lower->size()); };
  WaitUntil([&] { return !Frame(Upper).intersects(Frame(Lower)); }, 3000);
  const auto where = [&] {
    return " (on the screen " + testing::PrintToString(Frame(Upper)) + " and " +
           testing::PrintToString(Frame(Lower)) + "; to Qt " +
           testing::PrintToString(Upper->frameGeometry()) + " and " +
           testing::PrintToString(Lower->frameGeometry()) + ")";
  };
  EXPECT_FALSE(Frame(Upper).intersects(controls())) << What << where();
  EXPECT_FALSE(Frame(Upper).intersects(Frame(Lower))) << What << where();
}

TEST_F(RealMusicWalkThrough, TypeSyncPlayStepReopenPlayAgain) {
  QPointer<TFormMusic> window = OpenCaptions();
  ASSERT_FALSE(window.isNull());
  TFrameMusicLyricTelop& captions = *window->FrameLyricTelop();
  TFrameMusicLyricTelopLyric& lyric = *captions.FrameLyric();
  Shot("1-lyric");
  ASSERT_NE(lyric.FormPreview(), nullptr);
  ASSERT_TRUE(WaitMapped(lyric.FormPreview()));
  ExpectClearOf(lyric.FormPreview(), window, "the preview covers the music window");

  // Typed into the memo the user clicked. The X server has no input method
  // for kana here, so the keys come as the input method would hand them over.
  Click(lyric.MemoLyric(), QPoint(20, 10));
  ASSERT_TRUE(WaitUntil([&] { return lyric.MemoLyric()->hasFocus(); }));
  const auto commit = [&](const QString& Text) {
    for (const QChar ch : Text) {
      QInputMethodEvent event;
      event.setCommitString(QString(ch));
      QApplication::sendEvent(lyric.MemoLyric(), &event);
    }
  };
  commit(kLine1);
  QTest::keyClick(lyric.MemoLyric(), Qt::Key_Return);
  commit(kLine2);
  ASSERT_TRUE(WaitUntil([&] { return lyric.MemoLyric()->Lyric() == kLine1 + "\r\n" + kLine2; }))
      << lyric.MemoLyric()->Lyric().toStdString();
  // The preview shows the line being typed, with its own ruby: none.
  EXPECT_EQ(lyric.LyricItem()->Lyric(), kLine2);
  Shot("2-typed");

  ClickAction(captions.ToolBar1(), PageButton(captions.ToolBar1(), QStringLiteral("同期")));
  TFrameMusicLyricTelopSync& sync = *captions.FrameSync();
  ASSERT_NE(sync.FormPreview(), nullptr);
  ASSERT_TRUE(WaitMapped(sync.FormPreview()));
  ASSERT_TRUE(WaitMapped(sync.FormPiano()));
  ExpectClearOf(sync.FormPreview(), window, "the preview covers the music window");
  ExpectClearOf(sync.FormPiano(), window, "the timing window covers the music window");
  ExpectClearOf(sync.FormPiano(), sync.FormPreview(), "the timing window covers the preview");
  Shot("3-sync");
  EXPECT_EQ(XVisibleName(sync.FormPreview()), QStringLiteral("プレビュー"));
  EXPECT_EQ(XVisibleName(sync.FormPiano()), QStringLiteral("プレビュー"));
  // Eight half-second notes: the last group ends at 2.5 s.
  TMusicLyricTelop& doc = captions.LyricTelop();
  ASSERT_EQ(doc.Syncs().Count(), 5);
  EXPECT_DOUBLE_EQ(doc.Syncs().GetGroups(4)->EndSec(), 2.5);
  const int sliderMaximum = sync.FormPreview()->TrackBar1()->maximum();
  EXPECT_EQ(sliderMaximum, int(std::nearbyint(doc.MaxSec() * 30)));

  // Play for a moment, then step three times forward from where it stopped.
  Click(sync.FormPreview()->PanelPlay(), sync.FormPreview()->PanelPlay()->rect().center());
  WaitUntil([] { return false; }, 600);
  Click(sync.FormPreview()->PanelStop(), sync.FormPreview()->PanelStop()->rect().center());
  const std::uint32_t stopped = sync.FormPreview()->PositionMs();
  EXPECT_GT(stopped, 300u);
  sync.FormPreview()->SetPositionSec(0);
  for (int i = 0; i < 3; ++i)
    Click(sync.FormPreview()->PanelRight(), sync.FormPreview()->PanelRight()->rect().center());
  EXPECT_EQ(sync.FormPreview()->PositionMs(), 99u);
  EXPECT_EQ(sync.FormPreview()->PanelTime()->text(), QStringLiteral("00:00:099"));

  ExpectCaptionsAt(sync, 0.25, 0);
  Shot("4-caption");
  ExpectCaptionsAt(sync, 1.1, 1);
  ExpectCaptionsAt(sync, 2.2, 1);

  // Closed and opened again: the same song, the same captions.
  ASSERT_TRUE(CloseAsAUserDoes(window));
  window = OpenCaptions();
  ASSERT_FALSE(window.isNull());
  TFrameMusicLyricTelop& again = *window->FrameLyricTelop();
  EXPECT_EQ(again.FrameLyric()->Lyric(), kLine1 + "\r\n" + kLine2);
  // The lyric page's preview at once shows the line under the caret, with a
  // slider as long as the captions.
  QImage black = again.FrameLyric()->Render()->Bitmap();
  black.fill(Qt::black);
  EXPECT_FALSE(again.FrameLyric()->Render()->Bitmap() == black);
  ASSERT_NE(again.FrameLyric()->FormPreview(), nullptr);
  EXPECT_EQ(again.FrameLyric()->FormPreview()->TrackBar1()->maximum(), sliderMaximum);
  ClickAction(again.ToolBar1(), PageButton(again.ToolBar1(), QStringLiteral("同期")));
  TFrameMusicLyricTelopSync& sync2 = *again.FrameSync();
  ASSERT_NE(sync2.FormPreview(), nullptr);
  ASSERT_TRUE(WaitMapped(sync2.FormPreview()));
  EXPECT_EQ(sync2.FormPreview()->TrackBar1()->maximum(), sliderMaximum);
  Click(sync2.FormPreview()->PanelPlay(), sync2.FormPreview()->PanelPlay()->rect().center());
  WaitUntil([] { return false; }, 400);
  Click(sync2.FormPreview()->PanelStop(), sync2.FormPreview()->PanelStop()->rect().center());
  Shot("5-reopened");
  ExpectCaptionsAt(sync2, 0.25, 0);
  ExpectCaptionsAt(sync2, 1.1, 1);
  ExpectCaptionsAt(sync2, 2.2, 1);
  EXPECT_TRUE(CloseAsAUserDoes(window));
}

// "▶" plays to the end of the song and stops there, as "■" would: the
// clock, the label and the slider all rest on the song's end, "→" clicked or
// held steps no further, and the next "▶" plays it again from the start.
TEST_F(RealMusicWalkThrough, PlaybackStopsAtTheEndOfTheSong) {
  QPointer<TFormMusic> window = OpenCaptions();
  ASSERT_FALSE(window.isNull());
  TFrameMusicLyricTelop& captions = *window->FrameLyricTelop();
  captions.FrameLyric()->SetLyric(QStringLiteral("どれみふぁそらしど"));
  // Through the sync page and back, as a user times the typed lyric.
  ClickAction(captions.ToolBar1(), PageButton(captions.ToolBar1(), QStringLiteral("同期")));
  ClickAction(captions.ToolBar1(), PageButton(captions.ToolBar1(), QStringLiteral("歌詞")));
  TFormMusicPreview* preview = captions.FrameLyric()->FormPreview();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(WaitMapped(preview));
  const double maxSec = captions.LyricTelop().MaxSec();
  ASSERT_GT(maxSec, 4.0);  // eight half-second notes, and the wait after them
  const auto endMs = std::uint32_t(std::lround(maxSec * 1000));
  ASSERT_EQ(preview->TrackBar1()->maximum(), int(std::nearbyint(maxSec * 30)));

  preview->SetPositionSec(maxSec - 0.4);
  Click(preview->PanelPlay(), preview->PanelPlay()->rect().center());
  EXPECT_TRUE(WaitUntil([&] { return !preview->Playing(); }, 3000))
      << "still playing at " << preview->PositionMs() << " ms of a song of " << endMs << " ms";
  WaitUntil([] { return false; }, 300);  // the clock stays where it stopped
  Shot("6-song-end");
  EXPECT_FALSE(preview->Playing());
  EXPECT_EQ(preview->PositionMs(), endMs);
  EXPECT_EQ(preview->PanelTime()->text(), MusicPreviewTimeText(endMs));
  EXPECT_EQ(preview->TrackBar1()->value(), preview->TrackBar1()->maximum());

  // "→" stops at the end as "←" stops at the start: clicked, and held while
  // the repeat steps again and again.
  QPushButton* forward = preview->PanelRight();
  for (int i = 0; i < 5; ++i) Click(forward, forward->rect().center());
  EXPECT_EQ(preview->PositionMs(), endMs);
  MovePointer(forward->mapToGlobal(forward->rect().center()));
  RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
  EXPECT_TRUE(WaitUntil([&] { return preview->BtnType() == TFormMusicPreviewButtonType::btRight; }));
  const int frames = preview->FrameCount();
  EXPECT_TRUE(WaitUntil([&] { return preview->FrameCount() >= frames + 5; }))
      << "the repeat did not run while held";
  RunTool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
  EXPECT_TRUE(WaitUntil([&] { return preview->BtnType() == TFormMusicPreviewButtonType::btNil; }));
  Shot("6-song-end-forward");
  EXPECT_EQ(preview->PositionMs(), endMs);
  EXPECT_EQ(preview->PanelTime()->text(), MusicPreviewTimeText(endMs));
  Click(preview->PanelLeft(), preview->PanelLeft()->rect().center());
  EXPECT_EQ(preview->PositionMs(), endMs - TFormMusicPreview::kStepMs);
  Click(forward, forward->rect().center());
  EXPECT_EQ(preview->PositionMs(), endMs);

  // Played again: from the start.
  Click(preview->PanelPlay(), preview->PanelPlay()->rect().center());
  EXPECT_TRUE(preview->Playing());
  EXPECT_LT(preview->PositionMs(), 1000u);
  Click(preview->PanelStop(), preview->PanelStop()->rect().center());
  EXPECT_FALSE(preview->Playing());
  EXPECT_TRUE(CloseAsAUserDoes(window));
}

// The long song opened by a double-click and paged through with the real
// pointer: the window answers all along, says what it waits for, and the
// piano-roll page comes back at once when nothing changed.
TEST_F(RealMusicWalkThrough, ALongSongOpensAndPagesWithoutAStall) {
  const QString longSong = Folder.filePath(QStringLiteral("ながい.mid"));
  {
    QFile file(longSong);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(LongSongMidi());
  }
  QPointer<TFormMusic> window = static_cast<TFormMusic*>(Open(Music));
  ASSERT_FALSE(window.isNull());
  QStringList messages;
  window->OnMessage = [&](const QString& Text) { messages << Text; };
  window->DropFiles({longSong});
  QListWidget* list = window->FrameProject()->ListBox();
  ASSERT_TRUE(WaitUntil([&] { return list->count() > 0 && list->isVisible(); }));
  const QPoint row = list->visualItemRect(list->item(0)).center();

  TAnswerWatch watch;
  MovePointer(list->viewport()->mapToGlobal(row));
  RunTool(QStringLiteral("xdotool"),
          {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
           QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
  auto* status = window->findChild<QLabel*>("LabelStatus");
  ASSERT_NE(status, nullptr);
  // The word is there while the song is read.
  ASSERT_TRUE(WaitUntil([&] { return status->isVisible() || window->Project(); }));
  WaitUntil([] { return false; }, 100);
  Shot("long-1-reading");
  ASSERT_TRUE(
      WaitUntil([&] { return (window->Project() && !window->IsBusy()) || !messages.isEmpty(); }, 240000));
  ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  EXPECT_EQ(window->SongData().Notes().Count(), 100000);

  TFrameMusicPianoRoll& piano = *window->FramePianoRoll();
  const auto page = [&](QAction* Button) {
    ClickAction(window->ToolBar1(), Button);
    ASSERT_TRUE(WaitUntil([&] { return !window->IsBusy(); }, 240000));
  };
  page(window->TbLyricTelop());
  page(window->TbAliasSync());
  ClickAction(window->ToolBar1(), window->TbPianoRoll());
  ASSERT_TRUE(WaitUntil([&] { return piano.LabelStatus()->isVisible() || !window->IsBusy(); }));
  WaitUntil([] { return false; }, 100);
  Shot("long-2-piano-making");
  ASSERT_TRUE(WaitUntil([&] { return !window->IsBusy(); }, 240000));
  EXPECT_EQ(piano.PianoRoll().Notes().Count(), 100000);
  ASSERT_NE(piano.FormPreview(), nullptr);
  EXPECT_TRUE(WaitMapped(piano.FormPreview()));
  Shot("long-3-piano");
  page(window->TbLipSync());
  // Back to the piano roll, nothing changed: at once, nothing read.
  ClickAction(window->ToolBar1(), window->TbPianoRoll());
  EXPECT_FALSE(window->IsBusy());
  EXPECT_TRUE(WaitMapped(piano.FormPreview()));
  page(window->TbLipSync());

  EXPECT_LE(watch.LongestMs(), 1000) << "the window stopped answering";
  EXPECT_TRUE(CloseAsAUserDoes(window));
}

// A preview first opens beside the music window; where the user then puts
// it, it opens again, on every page that shows one.
TEST_F(RealMusicWalkThrough, PreviewsOpenBesideTheWindowAndKeepWhereTheUserPutsThem) {
  QPointer<TFormMusic> window = OpenCaptions();
  ASSERT_FALSE(window.isNull());
  TFormMusicPreview* preview = window->FrameLyricTelop()->FrameLyric()->FormPreview();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(WaitMapped(preview));
  ExpectClearOf(preview, window, "the preview covers the music window");
  const QRect music = Frame(window);
  const QRect first = Frame(preview);
  EXPECT_TRUE(first.left() == music.right() + 1 || first.right() == music.left() - 1)
      << "not beside the music window: " << testing::PrintToString(first.topLeft());
  EXPECT_GE(preview->width(), TFormMusicPreview::kMinimumWidth);

  ASSERT_TRUE(DragTitleBar(preview, QPoint(-40, 60)));
  const QPoint moved = XClientTopLeft(preview);
  // The piano-roll page shows its own preview where the user left this one.
  ClickAction(window->ToolBar1(), window->TbPianoRoll());
  ASSERT_FALSE(preview->isVisible());
  TFormMusicPreview* piano = window->FramePianoRoll()->FormPreview();
  ASSERT_NE(piano, nullptr);
  ASSERT_TRUE(WaitMapped(piano));
  EXPECT_TRUE(WaitUntil([&] { return XClientTopLeft(piano) == moved; }))
      << testing::PrintToString(XClientTopLeft(piano));
  ClickAction(window->ToolBar1(), window->TbLyricTelop());
  ASSERT_TRUE(WaitMapped(preview));
  EXPECT_TRUE(WaitUntil([&] { return XClientTopLeft(preview) == moved; }))
      << testing::PrintToString(XClientTopLeft(preview));
  EXPECT_TRUE(CloseAsAUserDoes(window));
}

}  // namespace

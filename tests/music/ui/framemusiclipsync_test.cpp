// The lip-sync page: a project's entries, the track row of the grid, the
// lyric line, and the song script object an entry drag writes.
#include "music/ui/framemusiclipsync.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolButton>

#include "controls/configpanel.h"
#include "controls/dragshellfile.h"
#include "controls/formconfirmdialog.h"
#include "controls/listvieweditplugin.h"
#include "controls/listviewrtti.h"
#include "host/alias/aliasmanager.h"
#include "music/musicproject.h"
#include "music/songdata.h"
#include "persistence/colorbgr.h"
#include "persistence/filebytes.h"
#include "support/testdatafolder.h"

namespace {

// A plain struct that each test builds for itself. Page comes last so that it is destroyed first,
// while the project, song and alias manager it was given pointers to still exist.
struct TLipSyncPage {
  TTestDataFolder Data;
  QTemporaryDir Dir;
  QString Tool = Dir.filePath(QStringLiteral("Music")) + u'/';
  TMusicProjectItem Project;
  TSongData Song;
  TAliasManager Manager;
  TFrameMusicLipSync Page;

  TLipSyncPage() {
    Project.SetFolderName(QStringLiteral("20261212000000000"));
    Project.SetMusicFileName(QStringLiteral("/songs/うた.ust"));
    QDir().mkpath(Folder());
    // Three tracks, numbered from 0 as a MIDI file's chunks are.
    const char* lyrics[][3] = {{"ら", "ら", "ら"}, {"あ", "い", "う"}, {"か", "き", "く"}};
    Song.Info().SetDivision(480);
    Song.Tempos().AddTempo(0, 500000, 480);
    for (int track = 0; track < 3; ++track)
      for (int i = 0; i < 3; ++i) {
        // Each lyric is placed at the start time of its note. The three tracks carry different
        // words, so reading the wrong track, or counting tracks from 1, shows at once in the lyric
        // line.
        Song.Notes().AddNoteOn(track, 60 + i, 100, i * 0.5);
        Song.Notes().AddLyric(track, i * 0.5, QString::fromUtf8(lyrics[track][i]));
      }
    Song.Rebuild();
    Page.FrameList()->SetAliasManager(&Manager);
    TListBoxRTTIEditColor<TMusicLipSyncItem>* box = Page.FrameList()->ListBox();
    // The cursor and the work area are fixed so that placing the dialog does not depend on the
    // machine's screen.
    box->Dialog()->CursorPos = [] { return QPoint(10, 10); };
    box->Dialog()->WorkArea = [](const QPoint&) { return QRect(0, 0, 800, 600); };
    // Answers OK at once in place of a modal loop, which would wait for a user and hang the test.
    box->Dialog()->ShowModal = [](TFormConfirmDialog&) { return TFormConfirmDialog::kResultOk; };
    Page.resize(527, 480);
  }
  QString Folder() const { return Tool + Project.FolderName() + u'/'; }
  QString File() const { return Folder() + kMusicLipSyncFile; }
  void Show() { Page.ShowList(Tool, &Project, &Song); }
  // The cast is unchecked: it holds as long as the grid is showing one of the page's lip-sync
  // entries, so call it after Show.
  TMusicLipSyncItem* Shown() const { return static_cast<TMusicLipSyncItem*>(Page.PaneConfig()->Config()); }
  // What the grid reports after the user chose Track in the track row.
  void ChooseTrack(int Track) {
    // The entry is changed before the event is raised, because the event passes just the panel and
    // the page has to read the new value from the entry.
    Shown()->SetTrackIndex(Track);
    Page.PaneConfig()->OnChange(Page.PaneConfig());
  }
};

TEST(FrameMusicLipSync, AProjectWithoutEntriesShowsOneOnTrackOne) {
  TLipSyncPage rig;
  rig.Show();
  ASSERT_EQ(rig.Page.LipSyncs().Count(), 1);
  const TMusicLipSyncItem* entry = rig.Page.LipSyncs().GetLipSyncs(0);
  EXPECT_EQ(entry->Caption(), QStringLiteral("新しい同期データ"));
  EXPECT_EQ(entry->TrackIndex(), 1);
  // The same object, not a copy: an edit in the grid changes the list's entry directly.
  EXPECT_EQ(rig.Shown(), entry);
  EXPECT_EQ(rig.Page.FrameList()->ItemIndex(), 0);
  EXPECT_EQ(rig.Page.EditLyric()->text(), QStringLiteral("あいう"));
  EXPECT_TRUE(rig.Page.EditLyric()->isReadOnly());
  EXPECT_FALSE(QFileInfo::exists(rig.File())) << "written on the first change";
  // The project names a .ust file; the frame list is given the .ini of the same name in the same
  // folder.
  EXPECT_EQ(rig.Page.FrameList()->MusicFileName(), QStringLiteral("/songs/うた.ini"));

  // The track row: its texts, and the number each choice carries.
  TListViewRowItem* row = rig.Page.PaneConfig()->ListView()->RTTINames(QStringLiteral("TrackIndex"));
  EXPECT_EQ(row->Caption, QStringLiteral("トラック"));
  EXPECT_EQ(row->Hint, QStringLiteral("同期トラックを設定"));
  EXPECT_EQ(row->EditType, EditIdComboBoxObject);
  EXPECT_EQ(ColorToBGR(row->ColorBack), 15780518);
  ASSERT_EQ(row->Strings.size(), 100);
  EXPECT_EQ(row->Strings[0].Text, QStringLiteral("トラック 0"));
  EXPECT_EQ(row->Strings[99].Text, QStringLiteral("トラック 99"));
  // The number travels with the choice itself, so the track does not have to be worked out from
  // the text.
  EXPECT_EQ(row->Strings[42].Object, 42);
}

TEST(FrameMusicLipSync, AGridChangeSavesAndTheLyricLineFollowsTheTrack) {
  TLipSyncPage rig;
  rig.Show();
  rig.ChooseTrack(3);  // the song's tracks are 0 to 2
  EXPECT_EQ(rig.Page.EditLyric()->text(), QString());
  // The empty line says why, with the tracks there are.
  EXPECT_EQ(rig.Page.EditLyric()->placeholderText(),
            QStringLiteral("この曲にトラック 3 はありません（あるトラック：0、1、2）。"));
  // One change writes the whole list, with a UTF-8 byte order mark and CR LF line ends. The track
  // is saved as chosen, even though the song does not have it.
  EXPECT_EQ(FileBytes(rig.File()),
            "\xEF\xBB\xBF[0]\r\nTrackIndex=3\r\nCaption=新しい同期データ\r\nHint=\r\n");
  rig.ChooseTrack(0);
  EXPECT_EQ(rig.Page.EditLyric()->text(), QStringLiteral("ららら"));
  EXPECT_EQ(rig.Page.EditLyric()->placeholderText(), QString());

  // The buttons: a new entry before the selected one, saved; a copy of the
  // selected one below it; the last entry is never deleted.
  rig.Page.FrameList()->TbNew()->click();
  // New puts its entry above the selected one, and the selection stays with the old entry, now at
  // index 1. That is why the copy is one of the old entry and lands at index 2.
  rig.Page.FrameList()->TbCopy()->click();
  TMusicLipSyncList reread;
  reread.SetFilename(rig.File());
  ASSERT_TRUE(reread.LoadFromFile());
  ASSERT_EQ(reread.Count(), 3);
  EXPECT_EQ(reread.GetLipSyncs(0)->Caption(), QStringLiteral("新しい口パク（トーク）"));
  EXPECT_EQ(reread.GetLipSyncs(1)->Caption(), QStringLiteral("新しい同期データ"));
  EXPECT_EQ(reread.GetLipSyncs(2)->Caption(), QStringLiteral("新しい同期データ（コピー）"));
  // Track 0 comes from the last ChooseTrack. A fresh entry would have track 1, so this shows that
  // the settings were copied along with the caption.
  EXPECT_EQ(reread.GetLipSyncs(2)->TrackIndex(), 0);
  // Each button is enabled only where a press acts: new, copy, delete,
  // up, down.
  const auto enabled = [&rig] {
    QString flags;
    for (QToolButton* button :
         {rig.Page.FrameList()->TbNew(), rig.Page.FrameList()->TbCopy(), rig.Page.FrameList()->TbDelete(),
          rig.Page.FrameList()->TbUp(), rig.Page.FrameList()->TbDown()})
      flags += button->isEnabled() ? u'1' : u'0';
    return flags;
  };
  rig.Page.FrameList()->SetItemIndex(0);
  // The first of three entries can be moved down but not up; the last one below is the reverse.
  EXPECT_EQ(enabled(), "11101");
  rig.Page.FrameList()->SetItemIndex(1);
  EXPECT_EQ(enabled(), "11111");
  rig.Page.FrameList()->SetItemIndex(2);
  EXPECT_EQ(enabled(), "11110");
  // Three presses on three entries: the first two delete. By the third the button is disabled, and
  // Qt ignores click() on a disabled button, so one entry remains.
  for (int i = 0; i < 3; ++i) {
    rig.Page.FrameList()->SetItemIndex(0);
    rig.Page.FrameList()->TbDelete()->click();
  }
  EXPECT_EQ(rig.Page.LipSyncs().Count(), 1);
  EXPECT_EQ(enabled(), "11000");  // the last entry stays, and cannot move
  // The grid must have moved on to the entry that is left; a pointer to a deleted one would
  // dangle.
  EXPECT_EQ(rig.Shown(), rig.Page.LipSyncs().GetLipSyncs(0));

  // Another project shows its own entries.
  TMusicProjectItem other;
  other.SetFolderName(QStringLiteral("20261212000000001"));
  rig.Page.ShowList(rig.Tool, &other, &rig.Song);
  EXPECT_EQ(rig.Page.LipSyncs().GetLipSyncs(0)->TrackIndex(), 1);
  // A project without a music file gives an empty name, not a bare ".ini".
  EXPECT_EQ(rig.Page.FrameList()->MusicFileName(), QString());
}

TEST(FrameMusicLipSync, DraggingAnEntryWritesTheSongObject) {
  TLipSyncPage rig;
  rig.Show();
  rig.ChooseTrack(2);
  QStringList dragged;
  QByteArray contents;
  // Reads the file while the drag is still under way, as a drop target would, and so checks what
  // was on disk at that moment.
  rig.Page.FrameList()->DragSource()->SetDragExecutor([&](QWidget*, std::unique_ptr<QMimeData> Data) {
    for (const QUrl& url : Data->urls()) {
      dragged << url.toLocalFile();
      contents = FileBytes(url.toLocalFile());
    }
    return Qt::CopyAction;
  });
  rig.Page.show();
  QListWidget* box = rig.Page.FrameList()->ListBox();
  // Item views in Qt take their mouse events on the viewport, and visualItemRect gives its
  // rectangle in the viewport's coordinates.
  QWidget* target = box->viewport();
  const QPoint at = box->visualItemRect(box->item(0)).center();
  const auto send = [&](QEvent::Type Type, QPoint At, Qt::MouseButtons Buttons) {
    QMouseEvent event(Type, QPointF(At), QPointF(target->mapToGlobal(At)),
                      Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  };
  send(QEvent::MouseButtonPress, at, Qt::LeftButton);
  // 40 pixels from the press, beyond Qt's default drag distance of 10.
  send(QEvent::MouseMove, at + QPoint(0, 40), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, at + QPoint(0, 40), Qt::NoButton);

  ASSERT_EQ(dragged, QStringList{rig.Manager.FileName()});
  EXPECT_TRUE(dragged[0].endsWith(QStringLiteral("/Temp/Temp.object")));
  // The object names the .ini file, not the project's .ust, and carries the track chosen above.
  // Unlike the saved entries, this text starts without a byte order mark.
  EXPECT_EQ(contents,
            "[0]\r\nlayer=2\r\nframe=30,110\r\n[0.0]\r\neffect.name=ソング入力@Plenvik_Script\r\n"
            "ファイル=/songs/うた.ini\r\nトラック=2\r\n");
}

}  // namespace

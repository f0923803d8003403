// The character list: drops of files and folders, moves, the confirmed
// delete with its shared files, thumbnails keyed by their cut-out, and
// characters whose PSD is missing or damaged.
#include "chara/ui/framelistviewchara.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QtTest/QTest>
#include <memory>

#include "chara/charaitem.h"
#include "chara/charatest.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/ui/charapsdlistview.h"
#include "chara/ui/framepsdfileimagescale.h"
#include "controls/formconfirmdialog.h"
#include "controls/frametoolbaraction.h"
#include "dropwait.h"
#include "persistence/bitmapcache.h"
#include "persistence/filebytes.h"
#include "support/testdatafolder.h"

namespace {

// The view with its thumbnail hooks reachable.
class TTestCharaView : public TCharaPSDListView {
 public:
  using TCharaPSDListView::DoGetDisplayBitmap;
  using TCharaPSDListView::DoGetHint;
  using TCharaPSDListView::ThumbnailKey;
};

// Frame is declared last and so destroyed first, while the list it shows and the members its
// handlers write to still exist.
class CharaList : public ::testing::Test {
 public:
  TTestDataFolder Folder;
  QTemporaryDir Dir;
  TCharaList Charas;
  QStringList Errors;
  QList<TCharaItem*> Clicked;
  int Answer = TFormConfirmDialog::kResultOk;
  QStringList Asked;
  std::unique_ptr<TFrameListViewChara> Frame;

  void SetUp() override {
    Charas.SetFilename(CharaListFileName());
    Frame = std::make_unique<TFrameListViewChara>();
    Frame->OnError = [this](const QString& Message) { Errors << Message; };
    Frame->OnListClick = [this](QObject*, TCharaItem* Chara) { Clicked << Chara; };
    // Stands in for the modal dialog: it records the question and returns Answer at once, so a
    // delete runs through without waiting for a user.
    Frame->Dialog()->ShowModal = [this](TFormConfirmDialog& D) {
      Asked << D.PanelCaption()->text();
      return Answer;
    };
    Frame->ShowList(&Charas);
    Frame->resize(290, 480);
    Frame->show();
    // A fatal failure in SetUp keeps the test body from running on a window that never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame.get()));
  }

  TCharaPSDListView& View() { return *Frame->ListView(); }
  QString Path(const QString& Relative) const { return Dir.filePath(Relative); }
  // A small readable PSD at Relative.
  void Touch(const QString& Relative) {
    // The parent folders are made first, so a test can name a file at any depth.
    QDir().mkpath(QFileInfo(Path(Relative)).path());
    WriteFileBytes(Path(Relative), psdtest::Write(psdtest::Document()));
  }
  QStringList FileNames() const {
    QStringList names;
    for (const TCharaItem* chara : Charas) names << chara->FileName();
    return names;
  }
  // The section one character should have in the list file. For index 1 and top/a.psd that is [1],
  // the full path, Name=a and three zero thumbnail values. The byte order mark stands once before
  // the first section, so callers add it.
  QByteArray ListEntry(int Index, const QString& FileName) const {
    return Lines({QStringLiteral("[%1]").arg(Index).toUtf8().constData(),
                  ("FileName=" + FileName).toUtf8().constData(),
                  ("Name=" + CharaBaseName(FileName)).toUtf8().constData(), "ThumbnailX=0", "ThumbnailY=0",
                  "ThumbnailScale=0"});
  }
  // Fills the list without a drop: the paths need not exist, duplicates are accepted, and nothing
  // is written to the list file.
  void AddCharas(const QStringList& Paths) {
    for (const QString& path : Paths) {
      TCharaItem* chara = Charas.AddNew();
      chara->SetFileName(path);
      chara->SetName(CharaBaseName(path));
    }
    Frame->ShowList(&Charas);
  }
  // Builds the selection row by row, so several rows can be selected together; an empty list of
  // rows leaves none selected.
  void Select(const QList<int>& Rows) {
    View().SelectClear();
    for (int row : Rows)
      View().selectionModel()->select(View().Items()->index(row), QItemSelectionModel::Select);
  }
};

TEST_F(CharaList, ANestedFolderDropAddsEachPsdOnceAndSavesTheList) {
  Touch("top/a.psd");
  Touch("top/notes.txt");
  Touch("top/sub/B.PSD");
  Touch("top/sub/b.psdx");
  Touch("top/sub/deeper/c.psd");
  // Following this link would lead back to top again and again, so the walk has to notice folders
  // it has already seen.
  ASSERT_TRUE(QFile::link(Path("top"), Path("top/sub/loop")));  // a folder link back up
  // The second name of a.psd must not add a second character: the expected list has no alias.psd.
  ASSERT_TRUE(QFile::link(Path("top/a.psd"), Path("top/sub/alias.psd")));
  // Listed already under another letter case: the lower-case file is another file.
  Touch("top/sub/deeper/C.psd");
  // C.psd and c.psd can both exist only on a file system that tells letter case apart, which this
  // test needs.
  AddCharas({Path("top/sub/deeper/C.psd")});

  // The paths overlap on purpose: top already covers the others, so top/sub and top/a.psd add
  // nothing new. notes.txt and b.psdx are passed over, while B.PSD counts in spite of its capital
  // extension.
  EXPECT_TRUE(DropAndWait(*Frame, {Path("top"), Path("top/sub"), Path("top/a.psd"), Path("top/notes.txt")}));
  EXPECT_EQ(FileNames(), QStringList({Path("top/sub/deeper/C.psd"), Path("top/a.psd"), Path("top/sub/B.PSD"),
                                      Path("top/sub/deeper/c.psd")}));
  EXPECT_EQ(View().Items()->Count(), 4);
  // Comparing the bytes of the whole file checks the order, the section numbers and the single
  // byte order mark together.
  EXPECT_EQ(FileBytes(CharaListFileName()),
            kBom + ListEntry(0, Path("top/sub/deeper/C.psd")) + ListEntry(1, Path("top/a.psd")) +
                ListEntry(2, Path("top/sub/B.PSD")) + ListEntry(3, Path("top/sub/deeper/c.psd")));

  // Nothing new: false, and the list is written all the same.
  QFile::remove(CharaListFileName());
  // The file was removed just before, so its existence afterwards proves a fresh write.
  EXPECT_FALSE(DropAndWait(*Frame, {Path("top/a.psd"), Path("top/notes.txt")}));
  EXPECT_EQ(Charas.Count(), 4);
  EXPECT_TRUE(QFile::exists(CharaListFileName()));
}

TEST_F(CharaList, AFileThatCannotBeReadIsRefusedNamedByItsFileNameWithTheReason) {
  Touch("good.psd");
  psdtest::Document deep;
  deep.Depth = 16;
  WritePsd(Dir, "deep.psd", deep);
  WriteFileBytes(Path("text.psd"), "no signature");
  // The readable file stands between two refused ones, so a refusal must not end the drop.
  EXPECT_TRUE(DropAndWait(*Frame, {Path("deep.psd"), Path("good.psd"), Path("text.psd")}));
  EXPECT_EQ(FileNames(), QStringList({Path("good.psd")}));
  EXPECT_EQ(View().Items()->Count(), 1);
  // One message for the whole drop, a line per refused file.
  EXPECT_EQ(Errors, QStringList({"「deep.psd」を読み込めませんでした：読めない形式の PSD です：1 チャンネル "
                                 "16 ビットです。8 ビット/チャンネルで保存し直してください\n"
                                 "「text.psd」を読み込めませんでした：PSDファイルではありません"}));
  // Refused files leave no gap in the numbering: the one accepted file is section 0.
  EXPECT_EQ(FileBytes(CharaListFileName()), kBom + ListEntry(0, Path("good.psd")));

  // Through the open dialog as well; nothing readable adds nothing.
  Errors.clear();
  Frame->DlgOpen = [this](QWidget*) { return QStringList{Path("deep.psd")}; };
  // OpenFiles only starts the reading, as a drop does; the list and the errors are checked after
  // WaitDrops.
  Frame->OpenFiles();
  ASSERT_TRUE(Frame->WaitDrops(30000));
  EXPECT_EQ(Charas.Count(), 1);
  EXPECT_EQ(Errors.size(), 1);

  // A 16-bit file saved by a painting program.
  const QString real = QStringLiteral(PLENVIK_FIXTURES_DIR "/psd/16bit5x5.psd");
  // Without the fixture the test ends here as passed, with the checks above already made.
  if (!QFile::exists(real)) return;
  ASSERT_TRUE(QFile::copy(real, Path("painted16.psd")));
  Errors.clear();
  EXPECT_FALSE(DropAndWait(*Frame, {Path("painted16.psd")}));
  EXPECT_EQ(Charas.Count(), 1);
  ASSERT_EQ(Errors.size(), 1);
  // Only the beginning is compared, so the end of the message is left open.
  EXPECT_TRUE(Errors[0].startsWith(
      "「painted16.psd」を読み込めませんでした：読めない形式の PSD です：1 チャンネル 16 ビット"))
      << Errors[0].toStdString();
}

// A folder of many PSDs is read on a worker: the drop returns at once with
// the list untouched and a sign of the work showing; the readable files come
// in drop order, the unreadable are named, and a second drop made meanwhile
// follows the first.
TEST_F(CharaList, ADropIsReadOffTheWindowThreadAndAddsTheReadableInOrder) {
  QStringList expected;
  for (int i = 0; i < 30; ++i) {
    // Two digits make the order by name equal the order by number; unpadded, 10 would sort before
    // 2.
    const QString name = QStringLiteral("many/%1.psd").arg(i, 2, 10, QLatin1Char('0'));
    // Files 3, 10, 17 and 24 are unreadable, which leaves 26 of 30. File 0 is readable, so Touch
    // has made the folder before the first plain write.
    if (i % 7 == 3) {
      WriteFileBytes(Path(name), "no signature");
      continue;
    }
    Touch(name);
    expected << Path(name);
  }
  Touch("later.psd");
  Frame->DropANMFiles({Path("many")});
  // many/00.psd comes in with the first drop, so when this one is handled it is already listed and
  // only later.psd is new: 26 + 1 = 27 rows.
  Frame->DropANMFiles({Path("later.psd"), Path("many/00.psd")});
  // No event is processed between the drops and these checks, so the results cannot have arrived
  // yet, however fast the worker is.
  EXPECT_TRUE(Frame->Dropping());
  EXPECT_EQ(Charas.Count(), 0);
  EXPECT_EQ(View().Items()->Count(), 0);
  EXPECT_TRUE(Frame->DropStatus()->isVisible());
  EXPECT_TRUE(Frame->DropStatus()->text().startsWith(QStringLiteral("PSD を読み込んでいます")));
  EXPECT_EQ(Frame->cursor().shape(), Qt::BusyCursor);

  ASSERT_TRUE(Frame->WaitDrops(30000));
  EXPECT_EQ(FileNames(), expected + QStringList{Path("later.psd")});
  EXPECT_EQ(View().Items()->Count(), expected.size() + 1);
  const QString notPsd = QStringLiteral("「%1」を読み込めませんでした：PSDファイルではありません");
  // The list holds one string: the four refusals of the first drop joined by line breaks. The
  // second drop adds no message.
  EXPECT_EQ(Errors, QStringList({QStringList({notPsd.arg("03.psd"), notPsd.arg("10.psd"),
                                              notPsd.arg("17.psd"), notPsd.arg("24.psd")})
                                     .join('\n')}));
  EXPECT_FALSE(Frame->DropStatus()->isVisible());
  EXPECT_NE(Frame->cursor().shape(), Qt::BusyCursor);
}

// The frame may go while its drop is read: the worker stops, nothing is
// added and nothing reaches the frame that went.
TEST_F(CharaList, AFrameClosedDuringADropLeavesTheListAsItWas) {
  for (int i = 0; i < 20; ++i) Touch(QStringLiteral("many/%1.psd").arg(i));
  // The callback would write into Errors too, so an empty Errors at the end shows that neither it
  // nor OnError ran.
  Frame->DropANMFiles({Path("many")}, [this](bool) { Errors << "done"; });
  Frame.reset();
  // Delivers whatever the worker may have posted before it stopped; an event still aimed at the
  // destroyed frame would surface here.
  QCoreApplication::processEvents();
  EXPECT_EQ(Charas.Count(), 0);
  EXPECT_TRUE(Errors.isEmpty());
}

// "開く" on a full list in a low window: while the file is read the frame
// says so where it shows, and the new character, added at the end, is
// scrolled into view; the selection and the character shown stay.
TEST_F(CharaList, TheOpenActionSaysItReadsAndShowsTheNewRowWithoutChangingTheSelection) {
  QStringList listed;
  for (int i = 0; i < 12; ++i) {
    Touch(QStringLiteral("%1.psd").arg(i));
    listed << Path(QStringLiteral("%1.psd").arg(i));
  }
  Touch("new.psd");
  AddCharas(listed);
  Frame->resize(129, 250);
  // Selecting a row from code does not report a click: Clicked is still empty at the end.
  Frame->SetItemIndex(0);
  QCoreApplication::processEvents();
  // Makes sure the end of the list really is out of view, otherwise the scrolling check below
  // would pass without any scrolling.
  ASSERT_FALSE(View().viewport()->rect().intersects(View().visualRect(View().Items()->index(11))));
  // 0.psd is listed already, so only new.psd is added, as row 12 of 13.
  Frame->DlgOpen = [this](QWidget*) { return QStringList{Path("new.psd"), Path("0.psd")}; };
  Frame->ToolBar()->Buttons()[0]->click();  // 開く
  // The read ends through an event of this thread: it is still on.
  ASSERT_TRUE(Frame->Dropping());
  // Places the status label at once. Running the event loop instead could let the read finish and
  // hide the label before it is measured.
  Frame->layout()->activate();
  QLabel* status = Frame->DropStatus();
  EXPECT_TRUE(status->isVisible());
  EXPECT_TRUE(status->text().startsWith(QStringLiteral("PSD を読み込んでいます")));
  // The label's rectangle in the frame's coordinates; isVisible alone would also be true for a
  // label lying outside the frame's area.
  const QRect shown(status->mapTo(Frame.get(), QPoint(0, 0)), status->size());
  EXPECT_TRUE(!shown.isEmpty() && Frame->rect().contains(shown)) << "the note is cut off by the frame";
  ASSERT_TRUE(Frame->WaitDrops(30000));
  EXPECT_EQ(FileNames(), listed + QStringList{Path("new.psd")});
  EXPECT_EQ(Frame->ItemIndex(), 0);
  EXPECT_TRUE(Clicked.isEmpty());
  // Lets pending layout and scrolling take effect before the row's rectangle is compared with the
  // viewport.
  QCoreApplication::processEvents();
  EXPECT_TRUE(View().viewport()->rect().contains(View().visualRect(View().Items()->index(12))))
      << "the new character is not in view";
  Frame->DlgOpen = [](QWidget*) { return QStringList(); };  // cancelled
  Frame->OpenFiles();
  // With nothing chosen there is nothing to read, and the wait still has to succeed.
  ASSERT_TRUE(Frame->WaitDrops(30000));
  EXPECT_EQ(Charas.Count(), 13);
}

TEST_F(CharaList, ButtonsAreEnabledOnlyWhereTheyAct) {
  // Collects the captions in toolbar order, so a comparison covers the buttons that must be
  // disabled as well.
  const auto enabled = [&] {
    QStringList list;
    for (const QToolButton* button : Frame->ToolBar()->Buttons())
      if (button->isEnabled()) list << button->text();
    return list;
  };
  EXPECT_EQ(enabled(), QStringList({"開く"}));
  AddCharas({"/c/a.psd", "/c/b.psd", "/c/c.psd"});
  // Cleared explicitly, so the result does not depend on what ShowList selects. "表情" needs a
  // character in the list but no selection.
  Select({});
  // Refreshing redraws the selected character: with none it would do nothing.
  EXPECT_EQ(enabled(), QStringList({"開く", "表情"}));
  Frame->SetItemIndex(0);
  EXPECT_EQ(enabled(), QStringList({"開く", "削除", "更新", "表情", "下へ"}));
  // The character moves from row 0 to row 1 and the selection goes with it, so there is now a
  // neighbour on both sides.
  View().ItemDown();
  EXPECT_EQ(enabled(), QStringList({"開く", "削除", "更新", "表情", "上へ", "下へ"}));
  Frame->SetItemIndex(2);
  EXPECT_EQ(enabled(), QStringList({"開く", "削除", "更新", "表情", "上へ"}));
  Charas.Clear();
  // Clearing the list does not tell the frame; showing it again brings the buttons up to date.
  Frame->ShowList(&Charas);
  EXPECT_EQ(enabled(), QStringList({"開く"}));
}

// Resting the pointer on a row shows that row's character, whichever is
// selected.
TEST_F(CharaList, EachRowsHintNamesItsOwnCharacter) {
  AddCharas({"/c/anna.psd", "/c/bert.psd", "/c/carl.psd"});
  Frame->SetItemIndex(0);
  // Neither row is the selected one, and two different rows in turn show that the text is made
  // anew for each.
  for (int row : {2, 1}) {
    const QPoint at = View().visualRect(View().Items()->index(row)).center();
    // Sent directly, so the test does not wait for the hover delay. The event needs the position
    // twice: in the viewport to find the row, on the screen to place the tip.
    QHelpEvent help(QEvent::ToolTip, at, View().viewport()->mapToGlobal(at));
    QApplication::sendEvent(View().viewport(), &help);
    // Only the start is compared, because these files do not exist and the hint of a missing PSD
    // goes on with a second line.
    EXPECT_TRUE(QToolTip::text().startsWith(CharaBaseName(FileNames()[row])))
        << QToolTip::text().toStdString();
  }
  QToolTip::hideText();
}

TEST_F(CharaList, MovesSaveAndStopAtTheEnds) {
  AddCharas({"/c/a.psd", "/c/b.psd", "/c/c.psd"});
  const QStringList captions = [&] {
    QStringList list;
    for (const QToolButton* button : Frame->ToolBar()->Buttons()) list << button->text();
    return list;
  }();
  EXPECT_EQ(captions, QStringList({"開く", "削除", "更新", "表情", "上へ", "下へ"}));
  Frame->SetItemIndex(0);
  View().ItemUp();
  EXPECT_EQ(FileNames(), QStringList({"/c/a.psd", "/c/b.psd", "/c/c.psd"}));
  // AddCharas saves nothing, so a file here could only come from ItemUp: a move that changes
  // nothing must not write.
  EXPECT_FALSE(QFile::exists(CharaListFileName()));
  View().ItemDown();
  EXPECT_EQ(FileNames(), QStringList({"/c/b.psd", "/c/a.psd", "/c/c.psd"}));
  // The selection follows the moved character, so a repeated ItemDown would carry the same one
  // further.
  EXPECT_EQ(Frame->ItemIndex(), 1);
  // Read back by a second list, so the order is checked as stored and not as held in memory.
  TCharaList back;
  back.SetFilename(CharaListFileName());
  back.LoadFromFile();
  ASSERT_EQ(back.Count(), 3);
  EXPECT_EQ(back[0]->FileName(), "/c/b.psd");
  Frame->SetItemIndex(2);
  View().ItemDown();
  EXPECT_EQ(FileNames(), QStringList({"/c/b.psd", "/c/a.psd", "/c/c.psd"}));
}

TEST_F(CharaList, KeysWorkOnlyInsideTheEditor) {
  AddCharas({"/c/a.psd", "/c/b.psd", "/c/c.psd"});
  Frame->SetItemIndex(1);
  View().setFocus();
  // The same two keys are sent before and after the shortcuts are switched on; here both must
  // leave the order alone.
  QTest::keyClick(&View(), Qt::Key_Up, Qt::ControlModifier);
  QTest::keyClick(&View(), Qt::Key_Delete);
  EXPECT_EQ(FileNames(), QStringList({"/c/a.psd", "/c/b.psd", "/c/c.psd"}));

  View().SetEnableShorcut(true);
  Frame->SetItemIndex(1);
  QTest::keyClick(&View(), Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(FileNames(), QStringList({"/c/b.psd", "/c/a.psd", "/c/c.psd"}));
  // The move took the selection to row 0 with b.psd, so row 1, now a.psd, has to be selected
  // again.
  Frame->SetItemIndex(1);
  QTest::keyClick(&View(), Qt::Key_Delete);  // no question; the data files stay
  EXPECT_EQ(FileNames(), QStringList({"/c/b.psd", "/c/c.psd"}));
  // Deleting row 1 by key selects the row above, unlike the confirmed delete, which stays at the
  // place of the first removed row.
  EXPECT_EQ(Frame->ItemIndex(), 0);
}

TEST_F(CharaList, AConfirmedDeleteTakesOnlyFilesNoRemainingCharacterShares) {
  // The two girls lie in different folders but have the same file name, and their data files go by
  // that name: both characters use one set.
  AddCharas({"/a/girl.psd", "/b/girl.psd", "/c/boy.psd", "/d/cat.psd"});
  const TCharaItem* girl = Charas[0];
  const TCharaItem* boy = Charas[2];
  // The names are copied while the characters exist, because the delete below destroys boy and the
  // pointer must not be used after it.
  const QStringList girlFiles = {girl->CharaFileName(), girl->FaceFileName(), girl->ElementFileName(),
                                 girl->DressFileName()};
  const QStringList boyFiles = {boy->CharaFileName(), boy->FaceFileName(), boy->ElementFileName(),
                                boy->DressFileName()};
  // The files have to exist beforehand, or their absence after the delete would prove nothing.
  for (const QString& file : girlFiles + boyFiles) WriteFileBytes(file, "x");

  // Cancelled: nothing happens.
  Select({1, 2});
  Answer = TFormConfirmDialog::kResultCancel;
  Frame->DeleteConfirmed();
  EXPECT_EQ(Charas.Count(), 4);
  ASSERT_EQ(Asked.size(), 1);
  // The question names the first selected character and counts the others: rows 1 and 2 give one
  // name and "ほか1件".
  EXPECT_EQ(
      Asked[0],
      QStringLiteral("「%1」ほか1件を削除しますか？\n服装と表情の設定も消えます。PSDファイルは消えません。")
          .arg(Charas[1]->Name()));
  // An empty name would fit the comparison above as well, so it is ruled out separately.
  EXPECT_FALSE(Charas[1]->Name().isEmpty());

  Answer = TFormConfirmDialog::kResultOk;
  Frame->ToolBar()->Buttons()[1]->click();  // 削除
  EXPECT_EQ(FileNames(), QStringList({"/a/girl.psd", "/d/cat.psd"}));
  // Row 0 still uses the girl files, so they stay although row 1 is gone; nobody else uses the boy
  // files.
  for (const QString& file : girlFiles) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
  for (const QString& file : boyFiles) EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
  TCharaList back;
  back.SetFilename(CharaListFileName());
  back.LoadFromFile();
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back[1]->FileName(), "/d/cat.psd");
  // The first removed row is selected again: now the last one.
  EXPECT_EQ(Frame->ItemIndex(), 1);
  // The single report comes from selecting a row after the delete; the cancelled attempt reported
  // none.
  ASSERT_EQ(Clicked.size(), 1);
  EXPECT_EQ(Clicked[0], Charas[1]);

  // Every row selected: nothing goes, even after OK.
  Select({0, 1});
  Frame->DeleteConfirmed();
  EXPECT_EQ(Charas.Count(), 2);
  for (const QString& file : girlFiles) EXPECT_TRUE(QFile::exists(file));
  // The last girl takes her files along.
  Select({0});
  // With the other girl gone, this character is the last user of the shared files, so the same
  // check now lets them be deleted.
  Frame->DeleteConfirmed();
  EXPECT_EQ(FileNames(), QStringList({"/d/cat.psd"}));
  for (const QString& file : girlFiles) EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
  EXPECT_EQ(Frame->ItemIndex(), 0);
}

// Tests a separate view over the same Charas as the frame, so that the protected thumbnail methods
// can be called directly.
class CharaThumbnails : public CharaList {
 public:
  std::unique_ptr<TTestCharaView> Thumbs;
  void SetUp() override {
    CharaList::SetUp();
    Frame->OnError = [](const QString&) {};  // the frame's own list reports to it
    Thumbs = std::make_unique<TTestCharaView>();
    Thumbs->OnError = [this](const QString& Message) { Errors << Message; };
    Thumbs->resize(300, 600);
    Thumbs->show();
  }
  // The view goes before the base fixture's members, which its error handler and its list pointer
  // refer to.
  void TearDown() override { Thumbs.reset(); }
  QImage Thumbnail(int Index) {
    QImage bitmap(Thumbs->BitmapSize(), QImage::Format_ARGB32_Premultiplied);
    // White marks what the view leaves undrawn: a pixel still white afterwards means that nothing
    // was painted there.
    bitmap.fill(Qt::white);
    Thumbs->DoGetDisplayBitmap(Index, bitmap);
    return bitmap;
  }
  void Show() {
    Thumbs->ShowList(&Charas);
    // Thumbnails are made by a worker, so the tests look at pictures, errors and cache entries
    // only after it has finished.
    ASSERT_TRUE(Thumbs->WaitWorker(10000));
  }
};

TEST_F(CharaThumbnails, TwoCutOutsOfOnePictureNeverShareAThumbnail) {
  const QString psd = WritePsd(Dir, "rb.psd", RedBlueDocument());
  // Both characters use the same file, so a cache key made from the path alone would give them the
  // same picture.
  AddCharas({psd, psd});
  Charas[1]->SetThumbnailScale(100);
  // The picture is 200 wide with red on the left and blue on the right, so a cut 100 wide moved by
  // 100 shows only blue.
  Charas[1]->SetThumbnailX(-100);
  Show();
  const QImage whole = Thumbnail(0), cut = Thumbnail(1);
  ASSERT_EQ(whole.size(), QSize(256, 256));
  // The fitted picture leaves bands above and below, so its colours are read halfway down, where
  // it is certain to be.
  const int middle = whole.height() / 2;
  EXPECT_EQ(whole.pixelColor(40, middle), QColor(Qt::red));
  EXPECT_EQ(whole.pixelColor(216, middle), QColor(Qt::blue));
  EXPECT_EQ(whole.pixelColor(128, 10), QColor(Qt::white));  // fitted: a band above
  EXPECT_EQ(cut.pixelColor(40, middle), QColor(Qt::blue));
  // The same point is white in the fitted thumbnail; here the cut fills the square to its upper
  // edge.
  EXPECT_EQ(cut.pixelColor(128, 10), QColor(Qt::blue));
  EXPECT_TRUE(Thumbs->Cache().FindCacheItem(Thumbs->ThumbnailKey(0), 256, 256));
  EXPECT_TRUE(Thumbs->Cache().FindCacheItem(Thumbs->ThumbnailKey(1), 256, 256));
  EXPECT_NE(Thumbs->ThumbnailKey(0), Thumbs->ThumbnailKey(1));

  // A second list finds both in the cache, each with its own picture.
  TTestCharaView again;
  again.ShowList(&Charas);
  QImage bitmap(again.BitmapSize(), QImage::Format_ARGB32_Premultiplied);
  // There is no wait for this view's worker, so the picture has to come from the cache. Row 1 is
  // asked for first and row 0 is drawn into the same bitmap, so each has to replace what was
  // there.
  again.DoGetDisplayBitmap(1, bitmap);
  EXPECT_EQ(bitmap.pixelColor(40, middle), QColor(Qt::blue));
  again.DoGetDisplayBitmap(0, bitmap);
  EXPECT_EQ(bitmap.pixelColor(40, middle), QColor(Qt::red));
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(CharaThumbnails, ACutOutEditStoresTheEditedCharacter) {
  const QString psd = WritePsd(Dir, "rb.psd", RedBlueDocument());
  AddCharas({psd, psd});
  Charas[1]->SetThumbnailScale(100);
  Charas[1]->SetThumbnailX(-100);
  Show();
  // The key depends on the cut-out, so the old one is kept here before the edit changes it.
  const QString oldKey = Thumbs->ThumbnailKey(1);
  Thumbs->SetItemIndex(1);
  QTest::mouseDClick(Thumbs->viewport(), Qt::LeftButton, {}, Thumbs->ThumbnailSquare(1).center());
  TFramePsdFileImageScale* frame = Thumbs->FrameScale();
  ASSERT_TRUE(frame && frame->isVisible());
  QTest::mouseClick(frame, Qt::RightButton, {}, QPoint(3, 3));  // the whole width
  // A click on the first row ends the edit: the second row is stored.
  QTest::mouseClick(Thumbs->viewport(), Qt::LeftButton, {}, Thumbs->ThumbnailSquare(0).center());
  EXPECT_FALSE(Thumbs->Edited());
  TCharaList back;
  back.SetFilename(CharaListFileName());
  back.LoadFromFile();
  ASSERT_EQ(back.Count(), 2);
  // The click that ends the edit lands on row 0, whose values must stay untouched: the edit
  // belongs to the row it began on.
  EXPECT_EQ(back[0]->ThumbnailScale(), 0);
  EXPECT_EQ(back[1]->ThumbnailScale(), 200);
  EXPECT_EQ(back[1]->ThumbnailX(), 0);
  // The entry for the former cut-out is removed, so it does not stay behind in the cache.
  EXPECT_FALSE(Thumbs->Cache().FindCacheItem(oldKey, 256, 256));
  ASSERT_TRUE(Thumbs->WaitWorker(10000));
  // The whole width: the picture fills the square's upper half.
  EXPECT_EQ(Thumbnail(1).pixelColor(40, 60), QColor(Qt::red));
  EXPECT_EQ(Thumbnail(1).pixelColor(40, 200), QColor(Qt::white));
}

TEST_F(CharaThumbnails, AMissingOrDamagedPsdShowsNothingAndIsReportedOnce) {
  const QString good = WritePsd(Dir, "rb.psd", RedBlueDocument());
  psdtest::Document broken = RedBlueDocument();
  // An unknown version number makes the file unreadable, while the file itself exists.
  broken.Version = 7;
  const QString bad = WritePsd(Dir, "bad.psd", broken);
  const QString missing = Path("gone.psd");
  // The damaged file is listed twice, at rows 0 and 3: three broken rows, but two messages, one
  // for each file.
  AddCharas({bad, missing, good, bad});
  Show();
  ASSERT_EQ(Errors.size(), 2) << Errors.join('\n').toStdString();
  EXPECT_EQ(Errors[0],
            "「bad.psd」を読み込めませんでした：読めない形式の PSD です：バージョン 7 は読めません");
  EXPECT_EQ(Errors[1], "「gone.psd」を読み込めませんでした：ファイルが見つかりません");
  for (int row : {0, 1, 3})
    EXPECT_FALSE(Thumbs->Cache().FindCacheItem(Thumbs->ThumbnailKey(row), 256, 256)) << row;
  // A damaged file leaves its tile blank, unlike the missing one below, which gets a written note.
  for (int row : {0, 3}) EXPECT_EQ(Thumbnail(row).pixelColor(40, 128), QColor(Qt::white)) << row;
  EXPECT_EQ(Thumbnail(2).pixelColor(40, 128), QColor(Qt::red));
  // The character whose PSD is gone says so in its tile, and in its hint.
  const QImage gone = Thumbnail(1);
  EXPECT_NE(gone.pixelColor(40, 128), QColor(Qt::white));
  // Counts strongly red pixels with little green. The white background has full green and is left
  // out, and asking for more than 100 keeps a few stray pixels from passing as writing.
  int marked = 0;
  for (int y = 0; y < gone.height(); ++y)
    for (int x = 0; x < gone.width(); ++x)
      if (gone.pixelColor(x, y).red() > 120 && gone.pixelColor(x, y).green() < 80) ++marked;
  EXPECT_GT(marked, 100) << "no writing in the tile";
  QString hint;
  Thumbs->DoGetHint(1, hint);
  EXPECT_EQ(hint, "gone\nPSD ファイルが見つかりません: " + QDir::toNativeSeparators(missing));
  // The same string is passed again, so the hint has to replace the old text, not add to it.
  Thumbs->DoGetHint(2, hint);
  EXPECT_EQ(hint, "rb");
  // The picture of a good character does not stay for the next broken one.
  Thumbs->SetItemIndex(3);
  QTest::mouseDClick(Thumbs->viewport(), Qt::LeftButton, {}, Thumbs->ThumbnailSquare(3).center());
  // The double click would open the cut-out editor on a readable picture; here no edit may begin.
  EXPECT_FALSE(Thumbs->Edited());
  EXPECT_TRUE(!Thumbs->FrameScale() || !Thumbs->FrameScale()->isVisible());
  EXPECT_EQ(Thumbs->PSDImage()->Width(), 0);
  // The failed attempt to edit adds no message, since this file was reported when the list was
  // shown.
  EXPECT_EQ(Errors.size(), 2);
}

}  // namespace

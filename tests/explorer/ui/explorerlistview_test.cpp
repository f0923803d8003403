/*
 * Exercises the explorer's list views on real files: tests write files into the rig's folder, show
 * it, and compare the rows, the entries behind them and the bytes of the saved list file. A folder
 * is read asynchronously, so tests that call ShowList themselves wait with WaitListed before they
 * look at rows. Later changes reach a view through its folder watch, and tests that depend on it
 * pump the event loop until the rows follow. The rename, reorder, clipboard and drag tests act on
 * a shown view and then check what landed in its entries or on disk.
 */
#include "explorer/ui/explorerlistview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>

#include "controls/shellicons.h"
#include "explorer/explorerpath.h"
#include "explorer/ui/explorerlistviewpicture.h"
#include "explorer/ui/explorerlistviews.h"
#include "explorerviewrig.h"
#include "persistence/bitmapex.h"
#include "support/busymachine.h"

namespace {

// Upper limit, in milliseconds, for waits on something the folder watch must bring about. Checks
// that nothing happens cannot wait for a condition and pump for a fixed time instead.
constexpr int kWatchMs = 6000;

// GoogleTest builds a new fixture object for each test, so every test starts with a rig of its own
// and no files left from the one before.
class ExplorerView : public ::testing::Test {
 protected:
  // The clipboard belongs to the whole application and not to the fixture, so a picture left by a
  // paste test would still be there for the next test.
  void TearDown() override { QGuiApplication::clipboard()->clear(); }

  TExplorerViewRig Rig;
};

}  // namespace

TEST_F(ExplorerView, ShowsTheFolderByNameAndSavesItsList) {
  // b.wav and B.wav have to be two files, so this test needs a file system that tells upper case
  // from lower case.
  for (const char* name : {"b.wav", "a.wav", "my.song.wav", "B.wav"}) WriteBytes(Rig.Path(name), "x");
  QDir().mkpath(Rig.Path(QStringLiteral("Clips")));
  TExplorerListViewNormal view;
  view.resize(300, 200);
  Rig.Show(view, Rig.Media.path());
  EXPECT_EQ(view.Folder(), Rig.MediaFolder());
  // Names sort by character code, with the folder in among the files: B (66), C (67), a (97), b
  // (98). The last extension alone is dropped, so my.song.wav reads my.song.
  EXPECT_EQ(TExplorerViewRig::Captions(view), QStringList({"B", "Clips", "a", "b", "my.song"}));
  EXPECT_EQ(TExplorerViewRig::Captions(view), TExplorerViewRig::EntryNames(view));
  // Row 1 is the folder Clips; the row gives back the full path, not the caption.
  EXPECT_EQ(view.GetFileNames(1), Rig.Path(QStringLiteral("Clips")));
  EXPECT_EQ(view.ColumnCount(), 1);
  const QString list = Rig.ListFile(Rig.MediaFolder());
  ASSERT_TRUE(QFileInfo(list).isFile());
  // Showing the folder is enough to write its list: no save was asked for here. Lines in the file
  // end with a carriage return and a line feed.
  EXPECT_TRUE(FileBytes(list).contains("Name=my.song\r\n"));
}

// Report rows show the desktop's icon of each entry in the square at their
// left, over the row's stripe.
// Names are made without the extension, so tone.ogg and tone.flac would
// both read "tone": such rows show their file names, a name the user gave
// keeps its file name beside it, and every hint names the file.
TEST_F(ExplorerView, EntriesThatWouldReadTheSameShowTheirFileNames) {
  for (const char* name : {"tone.ogg", "tone.flac", "voice.wav"}) WriteBytes(Rig.Path(name), "x");
  QDir().mkpath(Rig.Path(QStringLiteral("tone")));
  TExplorerListViewSound view;
  view.resize(300, 200);
  view.show();
  Rig.Show(view, Rig.MediaFolder());
  // The folder's file name is plain "tone", so its caption does not change, while the two files
  // gain their extensions. voice.wav clashes with nothing and stays short.
  EXPECT_EQ(TExplorerViewRig::Captions(view), QStringList({"tone", "tone.flac", "tone.ogg", "voice"}));
  // The clash is settled in the captions alone; the stored names stay the same for all three
  // entries.
  EXPECT_EQ(TExplorerViewRig::EntryNames(view), QStringList({"tone", "tone", "tone", "voice"}));
  QStringList hints;
  for (int row = 0; row < view.Items()->Count(); ++row) {
    // Item views take mouse events on their viewport, so the move is sent there, at the centre of
    // each row, to make the view set the hint for that row.
    QMouseEvent move(QEvent::MouseMove, view.visualRect(view.Items()->index(row)).center(), QPointF(),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
    hints << view.LastHintText();
  }
  EXPECT_EQ(hints, QStringList({"tone", "tone.flac", "tone.ogg", "voice.wav"}));

  // A rename that ends a clash shows plain names again; an edit left as it
  // began keeps the Name without the file name.
  // The edit box open now; a closed one lingers until it is deleted.
  const auto openEditor = [&view]() -> QLineEdit* {
    for (QLineEdit* edit : view.viewport()->findChildren<QLineEdit*>())
      if (edit->isVisible()) return edit;
    return nullptr;
  };
  view.SetItemIndex(2);
  view.BeginEdit(2);
  QLineEdit* editor = openEditor();
  ASSERT_NE(editor, nullptr);
  // The box opens with the text the row shows, not with the stored Name. Return on the untouched
  // text must therefore not turn "tone.ogg" into the Name.
  EXPECT_EQ(editor->text(), QStringLiteral("tone.ogg"));
  TExplorerViewRig::Key(*editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(view.Files().Files(2)->Name(), QStringLiteral("tone"));
  view.SetItemIndex(0);
  view.BeginEdit(0);
  editor = openEditor();
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("フォルダ"));
  TExplorerViewRig::Key(*editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  // Renaming the folder still leaves two entries called "tone", so both files keep their
  // extensions; the renamed entry shows its new name alone.
  EXPECT_EQ(TExplorerViewRig::Captions(view), QStringList({"フォルダ", "tone.flac", "tone.ogg", "voice"}));
}

// Rebuilds by hand what each row should show, the stripe colour with the shell icon drawn over it,
// and compares it pixel by pixel with a grab of the view.
TEST_F(ExplorerView, ReportRowsShowTheShellIconOfTheirEntry) {
  QDir().mkpath(Rig.Path(QStringLiteral("Clips")));
  WriteBytes(Rig.Path(QStringLiteral("notes.txt")), "text");
  WriteBytes(Rig.Path(QStringLiteral("take.object")), "x");
  TExplorerListViewNormal view;
  view.resize(300, 200);
  view.show();
  Rig.Show(view, Rig.Media.path());
  ASSERT_EQ(TExplorerViewRig::Captions(view), QStringList({"Clips", "notes", "take"}));
  Pump(20);
  // Images of different formats do not compare equal, so the grab is brought to the format the
  // expected images are made in.
  const QImage shot = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (int row = 0; row < 3; ++row) {
    const QRect rect = view.visualRect(view.Items()->index(row));
    // The icon's square has the row's height as its side and starts at the row's left edge.
    const QRect square(rect.topLeft(), QSize(rect.height(), rect.height()));
    // The stripe, selected or not, as the row's right end shows it.
    const QRgb stripe = shot.pixel(rect.right() - 1, rect.center().y());
    QImage expected(square.size(), QImage::Format_RGB32);
    expected.fill(stripe);
    {
      // The inner block ends the painter before the image is compared; an image should not be read
      // while a painter is still active on it.
      QPainter painter(&expected);
      DrawShellIcon(painter, expected.rect(), view.GetFileNames(row));
    }
    // If DrawShellIcon drew nothing, the row and the expected image would both be bare stripe and
    // still match. Comparing with the plain stripe rules that out.
    QImage plain(square.size(), QImage::Format_RGB32);
    plain.fill(stripe);
    const QImage shown = shot.copy(square);
    EXPECT_EQ(shown, expected) << row;
    EXPECT_NE(shown, plain) << "no icon in row " << row;
  }
}

TEST_F(ExplorerView, RowsFollowFilesCreatedRewrittenAndDeleted) {
  WriteBytes(Rig.Path(QStringLiteral("a.wav")), "x");
  WriteBytes(Rig.Path(QStringLiteral("b.wav")), "x");
  TExplorerListViewSound view;
  Rig.Show(view, Rig.MediaFolder());
  const QString list = Rig.ListFile(Rig.MediaFolder());
  // Entry 1 is b.wav. The volume marks it, so that the end of the test can tell the kept entry
  // from one made afresh with default settings.
  view.Files().Files(1)->SetVolume(42);
  view.SaveToFile();

  WriteBytes(Rig.Path(QStringLiteral("new.wav")), "x");
  ASSERT_TRUE(PumpUntil([&] { return view.Items()->Count() == 3; }, kWatchMs));
  // A file that appears while the folder is shown goes to the top and is not sorted in: "new"
  // stands before "a" and "b".
  EXPECT_EQ(TExplorerViewRig::Captions(view), QStringList({"new", "a", "b"}));
  EXPECT_TRUE(FileBytes(list).contains("Name=new\r\n"));

  const QByteArray saved = FileBytes(list);
  WriteBytes(Rig.Path(QStringLiteral("a.wav")), "rewritten");
  // A rewrite must change neither the rows nor the list file, so there is no condition to wait
  // for; the fixed time gives the watch a chance to report it.
  Pump(2500);
  EXPECT_EQ(TExplorerViewRig::Captions(view), QStringList({"new", "a", "b"}));
  EXPECT_EQ(FileBytes(list), saved);

  ASSERT_TRUE(QFile::remove(Rig.Path(QStringLiteral("new.wav"))));
  ASSERT_TRUE(PumpUntil([&] { return view.Items()->Count() == 2; }, kWatchMs));
  EXPECT_EQ(TExplorerViewRig::Captions(view), QStringList({"a", "b"}));
  // With "new" gone, b.wav is back at index 1 and still has its volume, so entries kept their
  // settings through both the insertion and the removal.
  EXPECT_EQ(view.Files().Files(1)->Volume(), 42.0);
  EXPECT_FALSE(FileBytes(list).contains("Name=new\r\n"));
}

TEST_F(ExplorerView, AMissingFolderShowsNothingAndKeepsItsList) {
  WriteBytes(Rig.Path(QStringLiteral("a.wav")), "x");
  const QString folder = Rig.Path(QStringLiteral("Sub"));
  QString list;
  QByteArray before;
  {
    // Shown and closed before the folder goes: a view still watching would
    // rightly hear its file deleted first and save the list without it.
    TExplorerListViewNormal view;
    QDir().mkpath(folder);
    WriteBytes(folder + QStringLiteral("/x.png"), "x");
    Rig.Show(view, folder);
    // The folder was shown by its path as built here, but its list file is looked up by the normal
    // form of that path.
    list = Rig.ListFile(NormalFolderPath(folder));
    before = FileBytes(list);
  }
  ASSERT_FALSE(before.isEmpty());
  ASSERT_TRUE(QDir(folder).removeRecursively());

  TExplorerListViewNormal again;
  Rig.Show(again, folder);
  // The two counts differ on purpose: the rows are empty because the folder is gone, while the
  // list still holds the one entry read from the file. Saving the empty rows would lose that
  // entry's settings, hence the byte comparison below.
  EXPECT_EQ(again.Items()->Count(), 0);
  EXPECT_EQ(again.FileList().FileCount(), 1) << "the list as it was read";
  EXPECT_EQ(FileBytes(list), before);
  QDir().mkpath(folder);
  WriteBytes(folder + QStringLiteral("/y.png"), "x");
  Pump(1500);
  EXPECT_EQ(again.Items()->Count(), 0) << "nothing is watched";

  TExplorerFolderItem nowhere;
  nowhere.SetFolderName(QStringLiteral("/no/such/folder"));
  // The "../" would lead out of the folder the name is resolved in, so the view must leave its
  // store without a file name.
  nowhere.SetFileName(QStringLiteral("../Folders.ini"));
  again.ShowList(nowhere);
  ASSERT_TRUE(WaitListed(&again));
  EXPECT_EQ(again.Items()->Count(), 0);
  EXPECT_EQ(again.FileList().Store().Filename(), QString()) << "no list file outside the tool's names";
}

// Here the list file lies in the folder being shown, so each save is itself a change in the
// watched folder. If the view answered that change with another save, the two would go on without
// end.
TEST_F(ExplorerView, ShowingTheDataFolderItselfDoesNotAnswerItsOwnSaves) {
  TExplorerListViewNormal view;
  const QString folder = TExplorerViewRig::ExplorerFolder();
  Rig.Show(view, folder);
  const QString list = Rig.ListFile(folder);
  // The list file, made by the first showing, comes in as a new entry once.
  ASSERT_TRUE(PumpUntil([&] { return view.FileList().IndexOfFileName(list) >= 0; }, kWatchMs));
  // Lets the saves that follow the new entry settle, so that the time taken next belongs to the
  // last of them.
  Pump(2500);
  const QDateTime written = QFileInfo(list).lastModified();
  const QStringList rows = TExplorerViewRig::Captions(view);
  EXPECT_TRUE(rows.contains(QStringLiteral("Folders")));
  // Another file of the folder changes: the list does not, nor is it written.
  Rig.Folders.SaveToFile();
  Pump(3500);
  // Comparing contents would miss a rewrite with the same bytes; the modification time shows that
  // the file was not written at all.
  EXPECT_EQ(QFileInfo(list).lastModified(), written);
  EXPECT_EQ(TExplorerViewRig::Captions(view), rows);
}

TEST_F(ExplorerView, RenameKeepsTheNameAsTyped) {
  WriteBytes(Rig.Path(QStringLiteral("my.song.wav")), "x");
  TExplorerListViewSound view;
  view.resize(300, 200);
  view.show();
  Rig.Show(view, Rig.MediaFolder());
  view.BeginEdit(0);
  // One editor has been opened in this view, so the first one found is the right one and needs no
  // check for visibility.
  auto* editor = view.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), QStringLiteral("my.song"));
  // The name ends in something that looks like an extension. If the caption were cut the way a
  // file name is, it would read "final.mix".
  editor->setText(QStringLiteral("final.mix.v2"));
  TExplorerViewRig::Key(*editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(view.Files().Files(0)->Name(), QStringLiteral("final.mix.v2"));
  EXPECT_EQ(view.Items()->Caption(0), QStringLiteral("final.mix.v2"));
  const QString list = Rig.ListFile(Rig.MediaFolder());
  EXPECT_TRUE(FileBytes(list).contains("Name=final.mix.v2\r\n"));

  // Shown again, the caption is the stored name, extension-like part and all.
  TExplorerListViewSound again;
  Rig.Show(again, Rig.MediaFolder());
  EXPECT_EQ(TExplorerViewRig::Captions(again), QStringList{"final.mix.v2"});
}

TEST_F(ExplorerView, CtrlUpAndDownMoveTheSelectedEntry) {
  for (const char* name : {"a", "b", "c"}) WriteBytes(Rig.Path(name), "x");
  TExplorerListViewAlias view;
  Rig.Show(view, Rig.MediaFolder());
  const QString list = Rig.ListFile(Rig.MediaFolder());
  view.SetItemIndex(1);
  // Row 1 is b; moving it up swaps it with a, in the rows and in the entries alike, and the
  // selection goes with it to row 0.
  TExplorerViewRig::Key(view, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(TExplorerViewRig::Captions(view), QStringList({"b", "a", "c"}));
  EXPECT_EQ(TExplorerViewRig::EntryNames(view), QStringList({"b", "a", "c"}));
  EXPECT_EQ(view.ItemIndex(), 0);
  // The order of the Name lines shows that the move was also saved, without a call to save here.
  EXPECT_LT(FileBytes(list).indexOf("Name=b"), FileBytes(list).indexOf("Name=a"));
  const QByteArray saved = FileBytes(list);
  TExplorerViewRig::Key(view, Qt::Key_Up, Qt::ControlModifier);  // already first
  EXPECT_EQ(TExplorerViewRig::Captions(view), QStringList({"b", "a", "c"}));
  view.SetItemIndex(2);
  view.ItemDown();  // already last
  // Neither the move up from the first row nor the move down from the last changed the list file.
  EXPECT_EQ(FileBytes(list), saved);
  view.SetItemIndex(1);
  // From b, a, c, row 1 is a; one step down gives b, c, a with the selection on row 2.
  view.ItemDown();
  EXPECT_EQ(TExplorerViewRig::Captions(view), QStringList({"b", "c", "a"}));
  EXPECT_EQ(view.ItemIndex(), 2);
  view.SetItemIndex(-1);
  view.ItemUp();  // no selection
  EXPECT_EQ(TExplorerViewRig::Captions(view), QStringList({"b", "c", "a"}));
}

// QAbstractItemView reports a double click through its signal and may also open an editor for it,
// so both are checked: no signal and no edit box.
TEST_F(ExplorerView, ADoubleClickDoesNothing) {
  WriteBytes(Rig.Path(QStringLiteral("a.wav")), "x");
  TExplorerListViewSound view;
  view.resize(300, 200);
  view.show();
  Rig.Show(view, Rig.MediaFolder());
  int activated = 0;
  QObject::connect(&view, &QAbstractItemView::doubleClicked, [&] { ++activated; });
  const QPoint at = view.visualRect(view.Items()->index(0)).center();
  QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(at), QPointF(view.viewport()->mapToGlobal(at)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &event);
  EXPECT_EQ(activated, 0);
  EXPECT_EQ(view.viewport()->findChild<QLineEdit*>(), nullptr);
}

TEST_F(ExplorerView, SoundDragWritesItsObjectOnlyWhenADragStarts) {
  WriteBytes(Rig.Path(QStringLiteral("voice.wav")), WaveBytes(10));
  TExplorerListViewSound view;
  // The view and the test share this alias manager, so its file name is the one the drag writes
  // its object to.
  view.SetAliasManager(&Rig.Alias);
  view.resize(300, 200);
  Rig.Show(view, Rig.MediaFolder());
  view.Files().Files(0)->SetFadeMode(3);
  view.SetItemIndex(0);
  TViewDragRecorder drags(view);
  const QString temp = Rig.Alias.FileName();
  // With the file removed first, finding it later proves that this drag wrote it.
  QFile::remove(temp);

  drags.PressOn(0, false);
  EXPECT_FALSE(QFileInfo::exists(temp)) << "a press alone writes nothing";
  EXPECT_TRUE(drags.Files.isEmpty());

  drags.PressOn(0, true);
  ASSERT_EQ(drags.Files, QStringList{temp});
  EXPECT_TRUE(drags.Contents[0].contains("frame=0,60,240,300\r\n"));
  // The object refers to the sound by its full path, in UTF-8.
  EXPECT_TRUE(drags.Contents[0].contains("ファイル=" + Rig.Path(QStringLiteral("voice.wav")).toUtf8()));

  // A sound without length drags nothing, not the file of the last drag.
  WriteBytes(Rig.Path(QStringLiteral("voice.wav")), WaveBytes(0));
  drags.PressOn(0, true);
  // The count is still that of the first drag, and the object file is gone as well, so nothing out
  // of date is left to be picked up.
  EXPECT_EQ(drags.Files.size(), 1);
  EXPECT_FALSE(QFileInfo::exists(temp));
}

TEST_F(ExplorerView, PlainAndAliasDragsCarryTheFileItself) {
  WriteBytes(Rig.Path(QStringLiteral("clip.object")), "[0]\r\n");
  for (int style : {0, 3}) {
    std::unique_ptr<TExplorerListViewBase> view = CreateExplorerListView(style);
    EXPECT_EQ(int(view->Style()), style);
    view->resize(300, 200);
    Rig.Show(*view, Rig.MediaFolder());
    view->SetItemIndex(0);
    // Declared after the view, the recorder is destroyed before the view it refers to.
    TViewDragRecorder drags(*view);
    drags.PressOn(0, true);
    EXPECT_EQ(drags.Files, QStringList{Rig.Path(QStringLiteral("clip.object"))}) << style;
  }
  // A number that stands for no style gives the normal view, not a null pointer.
  EXPECT_EQ(CreateExplorerListView(9)->Style(), TExplorerStyle::esNormal);
}

TEST_F(ExplorerView, CtrlVWritesAScreenshotIntoAPictureFolderOnly) {
  TExplorerListViewPicture pictures;
  Rig.Show(pictures, Rig.MediaFolder());
  QImage shot(4, 3, QImage::Format_ARGB32);
  shot.fill(qRgba(200, 10, 20, 255));
  QGuiApplication::clipboard()->setImage(shot);

  TExplorerListViewNormal plain;
  Rig.Show(plain, Rig.MediaFolder());
  // The plain view goes first, while the folder is still empty, so that a file written by it could
  // not be confused with the picture view's.
  TExplorerViewRig::Key(plain, Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(QDir(Rig.MediaFolder()).entryList(QDir::Files).isEmpty());

  TExplorerViewRig::Key(pictures, Qt::Key_V, Qt::ControlModifier);
  const QStringList files = QDir(Rig.MediaFolder()).entryList(QDir::Files);
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Screenshot_[0-9]{17}\\.png$")).match(files[0]).hasMatch())
      << files[0].toStdString();
  const QImage written(Rig.Path(files[0]));
  EXPECT_EQ(written.size(), QSize(4, 3));
  // The last pixel of a 4 by 3 image is (3, 2); its colour shows that the picture was written to
  // its far corner with the channels in order.
  EXPECT_EQ(written.pixel(3, 2), qRgba(200, 10, 20, 255));
  // The watch, not the paste, makes the row.
  EXPECT_EQ(pictures.Items()->Count(), 0);
  ASSERT_TRUE(PumpUntil([&] { return pictures.Items()->Count() == 1; }, kWatchMs));
  EXPECT_EQ(pictures.GetFileNames(0), Rig.Path(files[0]));

  // A second paste in the same millisecond never overwrites the first.
  pictures.ItemPaste();
  pictures.ItemPaste();
  // One file from the key and one from each call make 3; a shared name would leave fewer.
  EXPECT_EQ(QDir(Rig.MediaFolder()).entryList(QDir::Files).size(), 3);
}

TEST_F(ExplorerView, PasteOfNoOrABrokenPictureWritesNothing) {
  TExplorerListViewPicture pictures;
  Rig.Show(pictures, Rig.MediaFolder());
  pictures.ItemPaste();  // empty clipboard
  auto* broken = new QMimeData;
  // The data starts with the PNG signature but no valid chunk follows, so the format is announced
  // and the decoding fails. The clipboard takes ownership of the object, so the test does not
  // delete it.
  broken->setData(QStringLiteral("image/png"), "\x89PNG\r\n\x1a\n broken");
  QGuiApplication::clipboard()->setMimeData(broken);
  pictures.ItemPaste();
  QGuiApplication::clipboard()->setText(QStringLiteral("just text"));
  pictures.ItemPaste();
  EXPECT_TRUE(QDir(Rig.MediaFolder()).entryList(QDir::Files).isEmpty());

  TExplorerListViewPicture unshown;
  // This picture is valid, which leaves the missing folder as the reason why nothing is written.
  QGuiApplication::clipboard()->setImage(QImage(2, 2, QImage::Format_ARGB32));
  unshown.ItemPaste();  // no folder yet
  EXPECT_TRUE(QDir(Rig.MediaFolder()).entryList(QDir::Files).isEmpty());
}

// The folder is read away from the user-interface thread: ShowList returns
// with no row and no entry, and the rows come all at once, every file of
// the folder, never a part of it.
TEST_F(ExplorerView, AFolderIsReadAwayFromTheViewAndShownWhole) {
  constexpr int kFiles = 300;
  // The numbers are padded to three digits so that name order is number order and the last row is
  // f299.
  for (int i = 0; i < kFiles; ++i)
    WriteBytes(Rig.Path(QStringLiteral("f%1.wav").arg(i, 3, 10, QLatin1Char('0'))), "x");
  TExplorerListViewSound view;
  QList<int> listed;  // the rows at each end of a reading
  view.OnListed = [&] { listed << view.Items()->Count(); };
  TExplorerFolderItem* item = Rig.Folders.FindOrAddFolder(Rig.MediaFolder(), QDateTime::currentDateTime());
  ASSERT_NE(item, nullptr);
  view.ShowList(*item);
  // No event has been processed since ShowList returned, so this is the state before the reading
  // can deliver anything.
  EXPECT_TRUE(view.Listing());
  EXPECT_EQ(view.Items()->Count(), 0);
  EXPECT_EQ(view.FileList().FileCount(), 0);
  ASSERT_TRUE(WaitListed(&view));
  // One element means that the reading ended once, and its value that all 300 rows were there by
  // then.
  EXPECT_EQ(listed, QList<int>({kFiles}));
  EXPECT_EQ(view.FileList().FileCount(), kFiles);
  EXPECT_EQ(view.GetFileNames(kFiles - 1), Rig.Path(QStringLiteral("f299.wav")));
  EXPECT_TRUE(FileBytes(Rig.ListFile(Rig.MediaFolder())).contains("Name=f299\r\n"));

  // Shown again before the first reading ended: only the last one shows,
  // once, and the rows stay those of that folder.
  const QString other = Rig.Path(QStringLiteral("Other"));
  QDir().mkpath(other);
  WriteBytes(other + QStringLiteral("/x.wav"), "x");
  TExplorerFolderItem* second =
      Rig.Folders.FindOrAddFolder(NormalFolderPath(other), QDateTime::currentDateTime());
  ASSERT_NE(second, nullptr);
  view.ShowList(*item);
  view.ShowList(*second);
  ASSERT_TRUE(WaitListed(&view));
  // Gives the replaced reading time to arrive late; if it were shown after all, it would add
  // another count to the list.
  Pump(100);
  EXPECT_EQ(listed, QList<int>({kFiles, 1}));
  EXPECT_EQ(TExplorerViewRig::Captions(view), QStringList({"x"}));
}

// An entry moved in a list just large enough to be written aside, then at
// once a file deleted, which leaves it small: however slow the worker, the
// list file ends as the view.
TEST_F(ExplorerView, AMoveWrittenAsideNeverLandsAfterTheDeletionThatFollows) {
  // 501 entries are enough for the move to be saved by the worker, and the deletion brings the
  // list down to 500. The danger is the older save of 501 entries landing on top of the newer one.
  for (int i = 0; i < 501; ++i)
    WriteBytes(Rig.Path(QStringLiteral("f%1.wav").arg(i, 3, 10, QLatin1Char('0'))), "x");
  TExplorerListViewSound view;
  QStringList refused;
  view.OnRefuse = [&](const QString& Message, TExplorerNotice) { refused << Message; };
  Rig.Show(view, Rig.MediaFolder());
  // The test reports the folder's changes itself, each at the moment it
  // makes them.
  view.Watch().Stop();
  const QString list = Rig.ListFile(Rig.MediaFolder());
  TBusyMachine busy;
  for (int trial = 0; trial < 3; ++trial) {
    ASSERT_EQ(view.FileList().FileCount(), 501);
    view.SetItemIndex(0);
    // Making the move while the machine is kept busy holds the worker back, which gives the later
    // save every chance to overtake it.
    busy.Starve([&] { view.ItemDown(); });
    const QString last = view.GetFileNames(500);
    ASSERT_TRUE(QFile::remove(last));
    // Calls the handler the way the watch would, with the watch as the sender, so the deletion is
    // handled right here and not whenever the system reports it.
    view.Watch().OnFileDelete(&view.Watch(), {last});
    ASSERT_EQ(view.FileList().FileCount(), 500);
    ASSERT_TRUE(PumpUntil([&] { return !view.Saving(); }, 20000));

    // A separate list object reads the file from disk, so the comparison does not rest on anything
    // the view holds in memory.
    TExplorerFileSoundList stored;
    stored.SetFilename(list);
    ASSERT_TRUE(stored.LoadFile());
    ASSERT_EQ(stored.FileCount(), 500) << "trial " << trial;
    QStringList shown, inFile;
    for (int i = 0; i < 500; ++i) {
      shown << view.GetFileNames(i);
      inFile << stored.FileAt(i)->FileName();
    }
    EXPECT_TRUE(inFile == shown) << "the file differs from the view, trial " << trial;

    // One more file brings the count back from 500 to 501, so the next trial starts above the
    // limit again. The name carries the trial number, so no two trials add the same file.
    const QString added = Rig.Path(QStringLiteral("g%1.wav").arg(trial));
    WriteBytes(added, "x");
    view.Watch().OnFileAdd(&view.Watch(), {added});
    ASSERT_TRUE(PumpUntil([&] { return !view.Saving(); }, 20000));
  }
  EXPECT_TRUE(refused.isEmpty()) << refused.join(u'\n').toStdString();
}

// A list file that cannot be written is told in Japanese, naming it; the
// folder shows all the same.
TEST_F(ExplorerView, AListFileThatCannotBeWrittenIsToldAndTheFolderShows) {
  WriteBytes(Rig.Path(QStringLiteral("a.wav")), "x");
  TExplorerFolderItem* item = Rig.Folders.FindOrAddFolder(Rig.MediaFolder(), QDateTime::currentDateTime());
  ASSERT_NE(item, nullptr);
  const QString list = Rig.ListFile(Rig.MediaFolder());
  ASSERT_TRUE(QDir().mkpath(list));  // a folder where the file would go
  TExplorerListViewSound view;
  QStringList refusals;
  view.OnRefuse = [&](const QString& Message, TExplorerNotice Kind) {
    refusals << Message;
    EXPECT_EQ(Kind, TExplorerNotice::enFailure);
  };
  view.ShowList(*item);
  ASSERT_TRUE(WaitListed(&view));
  EXPECT_EQ(TExplorerViewRig::Captions(view), QStringList({"a"}));
  // The failed save is reported once, even though the view goes on to show the folder.
  ASSERT_EQ(refusals.size(), 1);
  // Only the start of the message is compared: the list file's name in Japanese quotation marks
  // and the statement that it could not be saved. What follows is left open.
  EXPECT_TRUE(
      refusals[0].startsWith(QStringLiteral("「%1」を保存できませんでした").arg(QFileInfo(list).fileName())))
      << refusals[0].toStdString();
}

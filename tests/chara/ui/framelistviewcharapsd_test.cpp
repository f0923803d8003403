// The costume page: costume operations and the file they rewrite, captions,
// zoom, the three drag modes, reading and writing the editor's object and
// the costume update with its automatic name.
#include "chara/ui/framelistviewcharapsd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "chara/aviutl2psd.h"
#include "chara/charapsditem.h"
#include "chara/charatest.h"
#include "chara/costumename.h"
#include "chara/psd/psdfilelayer.h"
#include "chara/psd/psdfiletree.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/ui/charalistview.h"
#include "chara/ui/framecharapsdedit.h"
#include "chara/ui/framepsdfileimagescale.h"
#include "controls/dragshellfile.h"
#include "entrypagetest.h"
#include "host/alias/aliasmanager.h"
#include "host/editorinterface.h"
#include "host/editorlink.h"
#include "persistence/appfolder.h"
#include "persistence/bitmapcache.h"
#include "persistence/bitmapex.h"
#include "persistence/filebytes.h"
#include "simeditor/simulatededitor.h"
#include "support/testdatafolder.h"

namespace {

// Gives the layer named Name (a leaf of a tree document) a rectangle of one colour.
void Paint(psdtest::Document& D, const QString& Name, QRect Area, QColor Colour) {
  // The replacement layer is built from scratch, so its Unicode name and flags are copied back
  // from the old one. Without that, a layer hidden in the tree could lose its state and the name
  // lookup would miss it. A name that matches no layer changes nothing and reports nothing.
  for (psdtest::Layer& layer : D.Layers) {
    if (layer.UnicodeName != Name) continue;
    // QRect::right() and bottom() name the last pixel inside, while the layer wants the edge after
    // it, hence the + 1. QRect(20, 15, 20, 10) has right 39 and bottom 24 and is passed on as 20,
    // 15, 40, 25.
    psdtest::Layer solid =
        psdtest::SolidLayer(layer.Name, Area.left(), Area.top(), Area.right() + 1, Area.bottom() + 1,
                            Colour.red(), Colour.green(), Colour.blue());
    solid.UnicodeName = layer.UnicodeName;
    solid.Flags = layer.Flags;
    layer = solid;
  }
}

// A 60 x 40 character: a red body, open eyes (green, hidden in the file)
// and closed eyes (black) in an exclusive group, and a hidden hat (blue).
psdtest::Document CostumeDocument() {
  using namespace psdtest;
  // The first leaf lies in front: with the hat shown, the pixel at (5, 5) is blue although the
  // body covers the same spot in red.
  Document d = TreeDocument(
      {Leaf("#帽子", true), Group("目", {Leaf("*!目 開き", true), Leaf("*閉じ")}), Leaf("!body")});
  d.Width = 60;
  d.Height = 40;
  Paint(d, "#帽子", QRect(0, 0, 60, 10), Qt::blue);
  Paint(d, "*!目 開き", QRect(20, 15, 20, 10), Qt::green);
  Paint(d, "*閉じ", QRect(20, 15, 20, 10), Qt::black);
  Paint(d, "!body", QRect(0, 0, 60, 40), Qt::red);
  return d;
}

// Depth first, the node before its children, so the first match in tree order wins. A node without
// a layer is skipped by the null check, but its children are still searched. The result points
// into the tree that was passed in.
TPsdFileTree* FindNode(TPsdFileTree& Node, const QString& Name) {
  if (Node.Layer() && Node.Layer()->Name() == Name) return &Node;
  for (TPsdFileTree* child : Node.Trees())
    if (TPsdFileTree* found = FindNode(*child, Name)) return found;
  return nullptr;
}

// ASSERT_NE leaves only this helper. The calling test goes on with the failure recorded, so a
// later mismatch there may just follow from a wrong layer name.
void ShowLayer(TPSDImageAviUtl2& Image, const QString& Name, bool Visible) {
  TPsdFileTree* node = FindNode(*Image.Trees()[0], Name);
  ASSERT_NE(node, nullptr) << Name.toStdString();
  node->SetVisible(Visible);
  Image.Invalidate();
}

// Fixture for the page with a small costume list. The page gets Costumes and Elements by pointer,
// so a test can change a costume directly and the page works on the same object. Changes made that
// way reach the file only with the next operation that writes it.
class CostumePage : public EntryPageTest<TFrameListViewCharaPSD> {
 public:
  TCharaPSDList Costumes;
  TPSDElementList Elements;

  void SetUp() override {
    Costumes.SetFileName(GetAppSubFolder("Chara") + "girl.Ini");
    ASSERT_NO_FATAL_FAILURE(ShowPage(CostumeDocument()));
  }
  // The flag is global and some tests turn it on; left set, it would make the next test in the
  // same process run as if inside the editor.
  void TearDown() override {
    EntryPageTest::TearDown();
    GAviUtl2Plugin = false;
  }

  TCharaListView& View() { return *Page->ListView(); }
  // Goes past the page: the costume is in the list, but no file is written and no row appears
  // until Show(). The list keeps the costume, so the caller must not delete the pointer.
  TCharaPSDItem* AddCostume(const QString& Name, const QString& LayerStr = QString()) {
    TCharaPSDItem* costume = Costumes.AddNew();
    costume->SetName(Name);
    costume->Dress().SetLayerStr(LayerStr);
    return costume;
  }
  // Thumbnails are drawn by a worker, so the call waits for it, ten seconds at most, before a test
  // looks at rows or cache files.
  void Show() {
    Page->ShowList(Psd, &Costumes, &Elements);
    ASSERT_TRUE(View().WaitWorker(10000));
  }
  // The costume file read back.
  std::vector<std::unique_ptr<TCharaPSDItem>> Stored() const {
    // mid(3) drops the three bytes of the UTF-8 byte order mark; left in, they would stick to the
    // first section line. The file is parsed anew on each call, so the result shows what was
    // written and not what Costumes holds.
    return TCharaPSDList::ReadSectionStrings(
        QString::fromUtf8(FileBytes(Costumes.FileName()).mid(3)).split("\r\n"));
  }
  QStringList StoredNames() const {
    QStringList names;
    for (const auto& costume : Stored()) names << costume->Name();
    return names;
  }
  QStringList Captions() {
    // Taken from the rows and not from the costumes, because the two can differ: a costume named
    // 制服.夏 may be shown as 制服.
    QStringList captions;
    for (int i = 0; i < View().Items()->Count(); ++i) captions << View().Items()->Caption(i);
    return captions;
  }
  // QAbstractButton::click() does nothing on a disabled button, so such a click shows up only in
  // the checks after it.
  void Click(const QString& Button) { Page->Button(Button)->click(); }
};

// Opening a character must not write to disk: the default costume exists in the list and in the
// view, while the costume file is still absent.
TEST_F(CostumePage, ACharacterWithoutCostumesGetsOneInMemory) {
  Show();
  ASSERT_EQ(Costumes.Count(), 1);
  EXPECT_EQ(Costumes[0]->Name(), "新しい立ち絵");
  EXPECT_EQ(Captions(), QStringList({"新しい立ち絵"}));
  EXPECT_FALSE(QFile::exists(Costumes.FileName()));
  EXPECT_FALSE(Page->Editing());
  EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(CostumePage, EveryCostumeOperationRewritesTheCostumeFile) {
  AddCostume("制服.夏", "AAA");
  // The values differ from the defaults in three separate parts, one of them a child list, so the
  // check on the stored copy below shows that nested data is copied and written too.
  TCharaPSDItem* second = AddCostume("私服");
  second->LipSyncSong().SetMouthA(7);
  second->Animes().AddNew()->SetPatternStr("3,5");
  second->Base().SetX(12.5);
  Show();
  EXPECT_EQ(Captions(), QStringList({"制服", "私服"}));  // up to the last full stop when filled

  // A copy goes right behind its source and becomes the selected row, here from 1 to 2.
  View().SelectRow(1);
  Click("tbCopy");
  EXPECT_EQ(StoredNames(), QStringList({"制服.夏", "私服", "私服(コピー)"}));
  EXPECT_EQ(View().ItemIndex(), 2);
  {
    const auto stored = Stored();
    EXPECT_EQ(stored[2]->LipSyncSong().MouthA(), 7);
    EXPECT_EQ(stored[2]->Animes().Count(), 1);
    EXPECT_EQ(stored[2]->Animes()[0]->PatternStr(), "3,5");
    EXPECT_EQ(stored[2]->Base().X(), 12.5);
  }

  // Cutting at the full stop belongs to filling the list. Row 0 keeps its short caption, while the
  // inserted copy shows its whole name; cut the same way, it would read 制服 as well.
  View().SelectRow(0);
  Click("tbCopy");
  EXPECT_EQ(Captions(), QStringList({"制服", "制服.夏(コピー)", "私服", "私服(コピー)"}));  // in full now

  // With a row selected, the new costume takes that place and pushes the old row down. It is read
  // back with an empty name.
  View().SelectRow(1);
  Click("tsAdd");
  EXPECT_EQ(StoredNames(), QStringList({"制服.夏", "", "制服.夏(コピー)", "私服", "私服(コピー)"}));
  EXPECT_EQ(View().ItemIndex(), 1);

  // The selection follows the moved costume, which is why the buttons can be pressed in a row: 1
  // to 2 with down, then 1 and 0 with two ups.
  Click("tbDown");
  EXPECT_EQ(StoredNames(), QStringList({"制服.夏", "制服.夏(コピー)", "", "私服", "私服(コピー)"}));
  EXPECT_EQ(View().ItemIndex(), 2);
  Click("tbUp");
  Click("tbUp");
  EXPECT_EQ(StoredNames(), QStringList({"", "制服.夏", "制服.夏(コピー)", "私服", "私服(コピー)"}));
  Click("tbUp");  // the first stays first
  EXPECT_EQ(View().ItemIndex(), 0);

  // Deleting leaves no row selected, so a further operation has no target until a row is chosen
  // again.
  Click("tbDelete");
  EXPECT_EQ(StoredNames(), QStringList({"制服.夏", "制服.夏(コピー)", "私服", "私服(コピー)"}));
  EXPECT_EQ(View().ItemIndex(), -1);

  View().SelectClear();
  Click("tsAdd");  // nothing selected: appended
  EXPECT_EQ(StoredNames().size(), 5);
  EXPECT_EQ(View().ItemIndex(), 4);

  // Renaming in place through F2.
  View().SelectRow(2);
  View().setFocus();
  QTest::keyClick(&View(), Qt::Key_F2);
  ASSERT_TRUE(View().CaptionEditing());
  auto* editor = View().viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("夏服.new");
  // Qt's item delegates commit on Return through a queued call. Without processing events, the
  // file would still hold the old name here.
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(StoredNames()[2], "夏服.new");
  EXPECT_EQ(Captions()[2], "夏服.new");
}

TEST_F(CostumePage, ACutOutEditIsStoredForTheEditedCostume) {
  AddCostume("a");
  AddCostume("b");
  Show();
  View().SelectRow(1);
  // A double click inside the thumbnail square opens the cut-out frame over the list. The clicks
  // that follow go to the frame itself, so it is checked for null and visibility first.
  QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, View().ThumbnailSquare(1).center());
  TFramePsdFileImageScale* frame = View().FrameScale();
  ASSERT_TRUE(frame && frame->isVisible());
  QTest::mouseClick(frame, Qt::RightButton, {}, QPoint(2, 2));
  QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(5, 5));  // a click takes the result
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 2u);
  // The edit belongs to row 1 alone: the first costume keeps its 0, and the second is stored with
  // the new scale.
  EXPECT_EQ(stored[0]->ThumbnailScale(), 0);
  EXPECT_EQ(stored[1]->ThumbnailScale(), 60);
  EXPECT_FALSE(Page->Editing());
}

// The index starts at 2. Two clicks on zoom in give 3 once, the second being stopped at the end.
// Three wheel turns give 2, 1 and 0, and the last zoom out does nothing. That makes four reports
// for six attempts.
TEST_F(CostumePage, ZoomStopsAtTheEndsAndReportsOnlyChanges) {
  AddCostume("a");
  Show();
  QList<int> changes;
  Page->SetOnZoomChange([&](QObject*, int Index) { changes << Index; });
  Page->SetZoomIndex(7);  // ignored
  EXPECT_EQ(View().ZoomIndex(), 2);
  Click("tbZoomIn");
  Click("tbZoomIn");
  EXPECT_EQ(View().ImageSize(), 128);
  // A delta of 120 is one notch of a usual wheel, and a negative one turns towards the user. The
  // event goes to the viewport, where a real one would arrive.
  const auto wheel = [&](int Delta, Qt::KeyboardModifiers Shift) {
    QWheelEvent event(QPointF(5, 5), QPointF(View().viewport()->mapToGlobal(QPoint(5, 5))), QPoint(),
                      QPoint(0, Delta), Qt::NoButton, Shift, Qt::NoScrollPhase, false);
    QApplication::sendEvent(View().viewport(), &event);
  };
  wheel(-120, Qt::ControlModifier);
  wheel(-120, Qt::ControlModifier);
  wheel(-120, Qt::ControlModifier);
  Click("tbZoomOut");
  EXPECT_EQ(View().ImageSize(), 32);
  wheel(-120, Qt::NoModifier);  // a plain turn only scrolls
  EXPECT_EQ(changes, QList<int>({3, 2, 1, 0}));
  // Setting the index from code changes the image size but is not reported, so the count stays at
  // four.
  Page->SetZoomIndex(3);
  EXPECT_EQ(View().ImageSize(), 128);
  EXPECT_EQ(changes.size(), 4);
}

TEST_F(CostumePage, RefreshEmptiesTheWholeCostumeCache) {
  AddCostume("a");
  AddCostume("b", "X");
  Show();
  const QString folder = GetAppSubFolder("CharaPSD/Cache");
  // Stands for a cached picture that belongs to none of the listed costumes. With the two
  // thumbnails drawn by Show(), at least three files are there before the refresh.
  WriteFileBytes(folder + "20200101000000000_9999.png", "another character's");
  EXPECT_GE(QDir(folder).entryList({"*.png"}).size(), 3);
  Click("tbRefresh");
  // Checked before waiting for the worker: the click itself has to empty the folder, and the
  // redrawing comes afterwards.
  EXPECT_EQ(QDir(folder).entryList({"*.png"}), QStringList());
  ASSERT_TRUE(View().WaitWorker(10000));
  EXPECT_EQ(QDir(folder).entryList({"*.png"}).size(), 2);  // drawn again
}

TEST_F(CostumePage, ListKeysOfTheEditorOnlyWorkInsideIt) {
  AddCostume("a");
  AddCostume("b");
  Show();
  View().SelectRow(0);
  View().setFocus();
  // Outside the editor these keys must leave the list alone, hence still two costumes after the
  // loop.
  for (auto key : {Qt::Key_D, Qt::Key_C}) QTest::keyClick(&View(), key, Qt::ControlModifier);
  QTest::keyClick(&View(), Qt::Key_Delete);
  EXPECT_EQ(Costumes.Count(), 2);
  QTest::keyClick(&View(), Qt::Key_Down, Qt::ControlModifier);  // the page's own keys always work
  EXPECT_EQ(Costumes[1]->Name(), "a");

  // Set after the list was shown, so the flag has to be looked up when a key arrives. The copy
  // lands in row 2 and is selected, and Delete then removes that copy, which brings the count back
  // to two.
  GAviUtl2Plugin = true;
  QTest::keyClick(&View(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Costumes[2]->Name(), "a(コピー)");
  QTest::keyClick(&View(), Qt::Key_Delete);
  EXPECT_EQ(Costumes.Count(), 2);
}

TEST_F(CostumePage, TheCostumeUpdateTakesThePictureAndNamesIt) {
  AddCostume("my own name");
  Show();
  View().SelectRow(0);
  ShowLayer(Picture, "*!目 開き", true);
  Page->CostumeUpdate();
  // The typed name is replaced. The word comes from the shown eye layer with its marks removed;
  // the body is visible too but adds no word.
  EXPECT_EQ(Costumes[0]->Name(), "目 開き");
  EXPECT_EQ(Costumes[0]->Dress().LayerStr(), Picture.LayerVisibleString());
  EXPECT_EQ(Captions(), QStringList({"目 開き"}));
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0]->Dress().LayerStr(), Picture.LayerVisibleString());
  ShowLayer(Picture, "#帽子", true);
  Page->CostumeUpdate();
  // Words follow the order of the tree and not the order in which layers were shown: the hat was
  // turned on last but stands first.
  EXPECT_EQ(StoredNames(), QStringList({"帽子 目 開き"}));
  // A list click puts a costume's layers back into the picture.
  const QString hatAndEyes = Picture.LayerVisibleString();
  // Resets the picture first, so that the matching string after the click can come only from the
  // costume.
  Picture.VisibleInit();
  QTest::mouseClick(View().viewport(), Qt::LeftButton, {},
                    View().visualRect(View().Items()->index(0)).center());
  EXPECT_EQ(Picture.LayerVisibleString(), hatAndEyes);
}

TEST_F(CostumePage, AnAddedOrCopiedCostumeIsNamedSelectedAndShownAtOnce) {
  AddCostume("hat", "HAT");
  Show();
  ShowLayer(Picture, "#帽子", true);
  const QString withHat = Picture.LayerVisibleString();
  // The layer string needs a loaded picture, so it is set after Show(). The click then puts it
  // into the picture and makes this costume the one being edited.
  Costumes[0]->Dress().SetLayerStr(withHat);
  QTest::mouseClick(View().viewport(), Qt::LeftButton, {},
                    View().visualRect(View().Items()->index(0)).center());
  ASSERT_EQ(Page->FrameEdit()->Config(), Costumes[0]);

  // Added at the selected row: shown by the name a reopened list gives it.
  Click("tsAdd");
  ASSERT_EQ(Costumes.Count(), 2);
  EXPECT_EQ(View().ItemIndex(), 0);
  EXPECT_EQ(Captions(), QStringList({"新しい立ち絵", "hat"}));
  EXPECT_EQ(Page->FrameEdit()->Config(), Costumes[0]);
  // The new costume's own layers are shown at once, so the hat of the previously shown costume
  // must be gone.
  EXPECT_NE(Picture.LayerVisibleString(), withHat);
  Page->ShowList(Psd, &Costumes, &Elements);
  EXPECT_EQ(Captions(), QStringList({"新しい立ち絵", "hat"}));

  View().SelectRow(1);
  Click("tbCopy");
  EXPECT_EQ(View().ItemIndex(), 2);
  EXPECT_EQ(Captions(), QStringList({"新しい立ち絵", "hat", "hat(コピー)"}));
  // The editing frame must point at the copy and not at its source, or later edits would change
  // the wrong costume. The hat is back because the layer string was copied along.
  EXPECT_EQ(Page->FrameEdit()->Config(), Costumes[2]);
  EXPECT_EQ(Picture.LayerVisibleString(), withHat);
}

TEST_F(CostumePage, ACharacterWhosePsdCannotBeReadShowsNothing) {
  // The fixture has already shown a readable character, so this also covers the change from a good
  // file to a bad one: nothing of the former may remain.
  psdtest::Document broken = CostumeDocument();
  broken.Version = 7;
  const QString bad = WritePsd(Dir, "bad.psd", broken);
  AddCostume("a");
  AddCostume("b", "X");
  Page->ShowList(bad, &Costumes, &Elements);
  ASSERT_TRUE(View().WaitWorker(10000));
  EXPECT_EQ(
      Errors,
      QStringList({"「bad.psd」を読み込めませんでした：読めない形式の PSD です：バージョン 7 は読めません"}));
  EXPECT_EQ(QDir(GetAppSubFolder("CharaPSD/Cache")).entryList({"*.png"}), QStringList());
  View().SelectRow(1);
  QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, View().ThumbnailSquare(1).center());
  EXPECT_FALSE(View().Edited());
  EXPECT_EQ(View().PSDImage()->Width(), 0);
  // Still one message: the double click on a row without a picture neither opens the frame nor
  // tells the error again.
  EXPECT_EQ(Errors.size(), 1);
}

// Marks go only from the front, so a-b keeps its hyphen, and a lone mark leaves an empty word.
// Tabs, line ends and plain blanks at the ends go as well, but full-width spaces stay;
// QString::trimmed() would remove those too.
TEST(CostumeName, WordsDropMarksAndOnlyControlBlanks) {
  struct {
    const char* Layer;
    const char* Word;
  } cases[] = {{"*!目 開き", "目 開き"}, {"#@+-* 口", "口"}, {"\t眉\n", "眉"},
               {"　全角　", "　全角　"}, {"*", ""},          {"a-b", "a-b"}};
  for (const auto& c : cases)
    EXPECT_EQ(CostumeNameWord(QString::fromUtf8(c.Layer)), QString::fromUtf8(c.Word)) << c.Layer;
}

// Drags out of the list, recorded instead of run.
class CostumeDrag : public CostumePage {
 public:
  QStringList Files;
  QList<QByteArray> Contents;
  // The base must run first, since it creates the page whose drag is replaced here. The file
  // contents are taken at the moment of handing over, because later calls may write to the same
  // path again.
  void SetUp() override {
    CostumePage::SetUp();
    Page->Drag()->SetDragExecutor([this](QWidget*, std::unique_ptr<QMimeData> Data) {
      for (const QUrl& url : Data->urls()) {
        Files << url.toLocalFile();
        Contents << FileBytes(url.toLocalFile());
      }
      return Qt::CopyAction;
    });
    AddCostume("開き目", "");
    AddCostume("帽子");
    Show();
    ShowLayer(Picture, "#帽子", true);
    Costumes[1]->Dress().SetLayerStr(Picture.LayerVisibleString());
    // The picture goes back to its state without the hat. A drag of row 1 that used the old
    // picture instead of the costume's layers would then give a different result.
    Picture.VisibleInit();
  }
  // A move of 40 pixels is well past Qt's usual drag start distance of 10. Without the move, the
  // press and release are a plain click.
  void Press(int Row, bool Drag) {
    QWidget* target = View().viewport();
    const QPoint at = View().visualRect(View().Items()->index(Row)).center();
    Send(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
    if (Drag) Send(target, QEvent::MouseMove, at + QPoint(40, 0), Qt::LeftButton);
    Send(target, QEvent::MouseButtonRelease, at + QPoint(Drag ? 40 : 0, 0), Qt::NoButton);
  }
  static void Send(QWidget* Target, QEvent::Type Type, QPoint At, Qt::MouseButtons Buttons) {
    // Qt's rules for mouse events: a move names no button of its own, and Buttons is the state
    // after the event, so a release of the only button passes NoButton.
    QMouseEvent event(Type, QPointF(At), QPointF(Target->mapToGlobal(At)),
                      Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Buttons, Qt::NoModifier);
    QApplication::sendEvent(Target, &event);
  }
};

TEST_F(CostumeDrag, APressWithoutADragWritesNothing) {
  const QString alias = GAliasManager->FileName();
  // Removed first, so that a file found later can only come from one of the presses.
  QFile::remove(alias);
  for (TCostumeDragMode mode :
       {TCostumeDragMode::dmCharacter, TCostumeDragMode::dmCostume, TCostumeDragMode::dmPicture}) {
    Page->SetDragMode(mode);
    Press(1, false);
  }
  EXPECT_FALSE(QFile::exists(alias));
  EXPECT_FALSE(QFile::exists(AppFolderRoot() + "Temp/Temp.png"));
  EXPECT_TRUE(Files.isEmpty());
  EXPECT_FALSE(QFile::exists(Costumes.FileName()));
}

TEST_F(CostumeDrag, TheCostumeModeHandsOverTheCostumeScriptOfThePressedRow) {
  // Another row is selected on purpose: the drag must take the costume under the mouse and not the
  // one selected before.
  View().SelectRow(0);
  Page->SetDragMode(TCostumeDragMode::dmCostume);
  Press(1, true);
  ASSERT_EQ(Files, QStringList({GAliasManager->FileName()}));
  // The temporary byte array behind constData() lives until the end of the full expression, so the
  // pointer is still valid while Lines builds the expected text.
  EXPECT_EQ(Contents[0],
            Lines({"[0]", "layer=2", "frame=30,110", "[0.0]", "effect.name=服装設定@Plenvik_Script",
                   ("服装=" + Costumes[1]->Dress().LayerStr()).toUtf8().constData()}));
}

TEST_F(CostumeDrag, TheCharacterModeHandsOverTheWholeCharacter) {
  Costumes[1]->Base().SetEyeStyle(1);
  // No mode is set here, so this also shows that a new page starts in the character mode.
  Press(1, true);
  ASSERT_EQ(Files, QStringList({GAliasManager->FileName()}));
  const QByteArray dragged = Contents[0];
  EXPECT_FALSE(dragged.startsWith(kBom));
  EXPECT_TRUE(dragged.endsWith("\r\n"));
  // Equal counts mean that each line feed belongs to a CR LF pair.
  EXPECT_EQ(dragged.count("\r\n"), dragged.count("\n"));
  EXPECT_EQ(dragged, FileBytes(SendCharaPSD(Psd, Picture, Costumes[1])));
  EXPECT_TRUE(dragged.contains("effect.name=Ovelund 目パチ"));
}

TEST_F(CostumeDrag, ThePictureModeHandsOverTheRenderOfTheCostume) {
  Page->SetDragMode(TCostumeDragMode::dmPicture);
  Press(1, true);
  const QString png = AppFolderRoot() + "Temp/Temp.png";
  ASSERT_EQ(Files, QStringList({png}));
  TBitmapEx saved;
  saved.LoadFromFile(png);
  // Rendered separately from the file and the costume's layer string, so the comparison does not
  // lean on the picture the page has just drawn.
  TPSDImageAviUtl2 reference;
  reference.LoadFromFile(Psd);
  reference.SetLayerVisibleString(Costumes[1]->Dress().LayerStr());
  reference.Render();
  EXPECT_EQ(saved.Image(), reference.Bitmap());
  EXPECT_EQ(saved.Image().pixelColor(5, 5), QColor(Qt::blue));  // the hat
}

TEST_F(CostumeDrag, APictureThatCannotBeShownHandsOverNothingStale) {
  Page->SetDragMode(TCostumeDragMode::dmPicture);
  const QString png = AppFolderRoot() + "Temp/Temp.png";
  QDir().mkpath(AppFolderRoot() + "Temp");
  WriteFileBytes(png, "an earlier drag's picture");
  // These bytes are no PSD, so there is nothing to render. The earlier picture must be deleted as
  // well as not handed over, or a later drop could pick it up.
  Picture.LoadFromBytes(std::make_shared<const TFileBytes>(QByteArray("none")));
  Press(1, true);
  EXPECT_TRUE(Files.isEmpty());
  EXPECT_FALSE(QFile::exists(png));
}

// The user is told in Japanese which file could not be written for the drag.
TEST_F(CostumeDrag, APictureThatCannotBeWrittenIsToldByName) {
  Page->SetDragMode(TCostumeDragMode::dmPicture);
  // A folder where the picture goes: nothing can be written there.
  ASSERT_TRUE(QDir().mkpath(AppFolderRoot() + "Temp/Temp.png"));
  Errors.clear();
  Press(1, true);
  EXPECT_TRUE(Files.isEmpty());
  ASSERT_EQ(Errors.size(), 1);
  // Only the start is compared, as the text after the colon gives the reason and may differ
  // between systems.
  EXPECT_TRUE(Errors[0].startsWith("「Temp.png」を保存できませんでした：")) << Errors[0].toStdString();
}

// The placement of the focused object of the simulated editor.
class CostumeEditorObject : public CostumePage {
 public:
  TSimulatedEditor Editor;
  TSimulatedEditor::TObject* Object = nullptr;
  // A default-constructed QLocale copies the current default, so this holds the locale from before
  // SetUp changes it.
  QLocale Saved;
  void SetUp() override {
    // Numbers are compared as text, such as 7.5, so the decimal sign must not depend on the
    // machine.
    QLocale::setDefault(QLocale::c());
    // The handle and the flag are set before the base builds the page, so that it starts out as a
    // page inside the editor.
    GEditHandle = Editor.EditHandle();
    GAviUtl2Plugin = true;
    CostumePage::SetUp();
    Object = Editor.AddObject(1, 0, 60);
    Object->Sections = {{"映像再生", {{"X", "120"}, {"Y", "-40"}, {"拡大率", "80"}, {"合成モード", "加算"}}}};
    Editor.SetFocus(Object);
    AddCostume("a");
    AddCostume("b");
    Show();
  }
  void TearDown() override {
    CostumePage::TearDown();
    // Cleared after the page's own teardown, so the handle stays usable until then and does not
    // outlive the simulated editor.
    GEditHandle = nullptr;
    QLocale::setDefault(Saved);
  }
};

TEST_F(CostumeEditorObject, ReadLoadsThePlacementAndSavesWriteSetsTheObject) {
  EXPECT_TRUE(Page->Button("tbRead")->isEnabled());
  View().SelectRow(1);
  Click("tbRead");
  EXPECT_EQ(Costumes[1]->Base().X(), 120);
  EXPECT_EQ(Costumes[1]->Base().Scale(), 80);
  EXPECT_EQ(Costumes[0]->Base().X(), 0);
  ASSERT_EQ(Stored().size(), 2u);
  EXPECT_EQ(Stored()[1]->Base().BlendMode(), "加算");

  Costumes[1]->Base().SetY(7.5);
  Costumes[1]->Base().SetScale(70000);
  Click("tbWrite");
  EXPECT_EQ(Object->Sections[0].Value("Y"), "7.5");
  EXPECT_EQ(Object->Sections[0].Value("拡大率"), "65535");  // limited to the item's range
  // X was loaded by the read above, so writing it back gives the same 120.
  EXPECT_EQ(Object->Sections[0].Value("X"), "120");
}

TEST_F(CostumePage, ReadAndWriteAreOffOutsideTheEditor) {
  Show();
  EXPECT_FALSE(Page->Button("tbRead")->isEnabled());
  EXPECT_FALSE(Page->Button("tbWrite")->isEnabled());
  EXPECT_TRUE(Page->Button("tbPSD")->isChecked());
}

}  // namespace

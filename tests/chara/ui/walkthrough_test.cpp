// A user's whole path through the character window: a PSD dropped on it, a
// costume with blinking eyes and talking mouths, an expression, and both sent
// to the simulated editor; at the end every file the tool wrote is read back.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

#include "chara/charatest.h"
#include "chara/ui/charalistview.h"
#include "chara/ui/formchara.h"
#include "chara/ui/framefaceedit.h"
#include "chara/ui/framelistviewchara.h"
#include "chara/ui/framelistviewcharapsd.h"
#include "chara/ui/framelistviewface.h"
#include "chara/ui/listviewface.h"
#include "host/alias/aliasmanager.h"
#include "host/editorlink.h"
#include "persistence/appfolder.h"
#include "persistence/filebytes.h"
#include "simeditor/simulatededitor.h"
#include "support/testdatafolder.h"

namespace {

// The ElementPartIndex of part Part of element Element, 0 when none.
int PartIndex(const TPSDElementList& Elements, const QString& Element, const QString& Part) {
  // Both names are compared exactly, marks such as "*" included, and the first match ends the
  // search. The test relies on 0 meaning "not found" when it asserts that its four indices are not
  // zero.
  for (const TPSDElementItem* element : Elements)
    if (element->Name() == Element)
      for (const TPSDElementPart* part : element->Parts())
        if (part->Name() == Part) return part->ElementPartIndex();
  return 0;
}

// The line ends are left as they are, so the checks can look for the \r\n in the files.
QString Text(const QString& Path) { return QString::fromUtf8(FileBytes(Path)); }

// The three-element character with something to see: each leaf a filled
// rectangle, so that thumbnails and the README's picture show the choices.
psdtest::Document PaintedDocument() {
  psdtest::Document d = ThreeElementDocument();
  const struct {
    const char* Name;
    QRect Area;
    QColor Colour;
  } paints[] = {
      {"Body", QRect(60, 40, 280, 540), QColor(0xF5, 0xD0, 0xB0)},
      {"*Open", QRect(120, 180, 160, 50), QColor(0x30, 0x60, 0xC0)},
      {"*Closed", QRect(120, 200, 160, 10), QColor(0x20, 0x20, 0x20)},
      {"*A", QRect(160, 330, 80, 60), QColor(0xC0, 0x30, 0x40)},
      {"*I", QRect(150, 350, 100, 20), QColor(0xC0, 0x30, 0x40)},
      {"*Up", QRect(110, 130, 180, 16), QColor(0x60, 0x40, 0x20)},
      {"*Down", QRect(110, 150, 180, 16), QColor(0x60, 0x40, 0x20)},
  };
  // Layers are matched by their Unicode name. One that is not in the table stays as it was.
  for (psdtest::Layer& layer : d.Layers)
    for (const auto& paint : paints) {
      if (layer.UnicodeName != paint.Name) continue;
      // QRect's right() and bottom() are the last pixels inside, while SolidLayer takes the edge
      // after them. Body starts at 60 and is 280 wide, so right() is 339 and 340 is passed.
      psdtest::Layer solid = psdtest::SolidLayer(
          layer.Name, paint.Area.left(), paint.Area.top(), paint.Area.right() + 1, paint.Area.bottom() + 1,
          paint.Colour.red(), paint.Colour.green(), paint.Colour.blue());
      // The new layer takes over the old one's Unicode name and flags. The flags hold, among other
      // things, whether a layer is hidden, so without them the document would start with another
      // choice of parts.
      solid.UnicodeName = layer.UnicodeName;
      solid.Flags = layer.Flags;
      layer = solid;
    }
  return d;
}

TEST(CharaWalkThrough, DropMakeACostumeAndAnExpressionAndSendThem) {
  // Declared first and so destroyed last, after the files under AppFolderRoot have been read back.
  TTestDataFolder data;
  QTemporaryDir dir;
  // This global has to span the window's life: it is set before the window is made and reset after
  // the window is deleted.
  GAliasManager = std::make_unique<TAliasManager>();
  const QString psd = WritePsd(dir, "girl.psd", PaintedDocument());
  QStringList errors;
  QPointer<TFormChara> window = new TFormChara;
  // Messages are collected over the whole run and checked at the very end, so an error from an
  // early step still fails the test.
  window->OnError = [&errors](const QString& Message) { errors << Message; };
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
  TCharaWindowModels& models = window->Models();

  // 1. The PSD dropped on the window becomes the selected character.
  window->DropFiles({psd});
  ASSERT_TRUE(window->FrameList()->WaitDrops(30000));
  ASSERT_EQ(models.Charas.Count(), 1);
  EXPECT_EQ(window->FrameList()->ItemIndex(), 0);
  EXPECT_EQ(models.PsdImage.FileName(), psd);

  // 2. A costume with blinking eyes and talking mouths.
  TCharaListView* costumes = window->FramePSD()->ListView();
  ASSERT_EQ(models.CharaPSDs.Count(), 1);
  costumes->SelectRow(0);
  // The order matters: the part is changed in the image first, then CostumeUpdate takes the
  // image's state into the selected costume. The costume's name follows the part without its mark,
  // so "*Down" gives "Down".
  models.PsdImage.SetElementPart("Brows", "*Down");
  window->FramePSD()->CostumeUpdate();
  TCharaPSDItem* costume = models.CharaPSDs[0];
  EXPECT_EQ(costume->Name(), "Down");
  const int open = PartIndex(models.Elements, "Eyes", "*Open");
  const int closed = PartIndex(models.Elements, "Eyes", "*Closed");
  const int mouthA = PartIndex(models.Elements, "Mouth", "*A");
  const int mouthI = PartIndex(models.Elements, "Mouth", "*I");
  ASSERT_TRUE(open && closed && mouthA && mouthI);
  costume->Base().SetEyeStyle(1);
  costume->Base().SetLipStyle(1);
  // Eye0 and Mouth0 come back below as the 無し values of the placed effects, Eye1 and Mouth1 as
  // lines of the costume file. Together they show that both ways out carry the settings.
  costume->EyeSyncBlink().SetEye0(open);
  costume->EyeSyncBlink().SetEye1(closed);
  costume->LipSyncTalk().SetMouth0(mouthA);
  costume->LipSyncTalk().SetMouth1(mouthI);
  // The setters worked on the item directly, so the list is saved explicitly afterwards.
  costumes->SaveList();

  // 3. An expression with closed eyes, made in the editor.
  window->ToolBar()->actions()[1]->trigger();
  TListViewFace* faces = window->FrameFace()->ListView();
  faces->SelectRow(0);
  const QRect square = faces->ThumbnailSquare(0);
  // One width to the right of the thumbnail's centre is half a width past its edge, so the double
  // click lands in the same row but beside the picture.
  QTest::mouseDClick(faces->viewport(), Qt::LeftButton, {}, square.center() + QPoint(square.width(), 0));
  ASSERT_TRUE(window->FrameFace()->Editing());
  TFaceElementEditPanel* rows = window->FrameFace()->FrameEdit()->PanelElement();
  // The row is found by its caption, so the order of the elements does not matter. If "*Closed"
  // were missing, findText would give -1 and clear the choice, which the check of the name would
  // notice.
  for (int i = 0; i < rows->RowCount(); ++i)
    if (rows->RowCaption(i) == "Eyes")
      rows->RowCombo(i)->setCurrentIndex(rows->RowCombo(i)->findText("*Closed"));
  EXPECT_EQ(models.Faces[0]->Name(), "Closed");
  window->FrameFace()->CloseButton()->click();

  // 4. Both sent to the simulated editor, as the drags write them.
  TSimulatedEditor editor;
  // The handle is global while the editor is local to this test, so it is set back to null before
  // the test ends.
  GEditHandle = editor.EditHandle();
  // The toolbar's actions are addressed by position: 0 leads to the costumes, 1 to the
  // expressions.
  window->ToolBar()->actions()[0]->trigger();
  window->FramePSD()->SetDragMode(TCostumeDragMode::dmCharacter);
  const QString characterFile = window->FramePSD()->WriteDragFile(0);
  ASSERT_FALSE(characterFile.isEmpty());
  TSimulatedEditor::TObject* character = editor.PlaceAlias(FileBytes(characterFile), 1, 0);
  ASSERT_NE(character, nullptr);
  // The names are checked on their own first, because the loop after it compares values just in
  // the sections it meets and would pass if an effect were absent.
  QStringList effects;
  for (const auto& section : character->Sections) effects << section.Effect;
  EXPECT_TRUE(effects.contains("Ovelund 目パチ")) << effects.join(',').toStdString();
  EXPECT_TRUE(effects.contains("Ovelund 口パク（トーク）"));
  EXPECT_TRUE(effects.contains("Ovelund PSD View"));
  for (const auto& section : character->Sections) {
    if (section.Effect == "Ovelund 目パチ") EXPECT_EQ(section.Value("無し"), QString::number(open));
    if (section.Effect == "Ovelund 口パク（トーク）")
      EXPECT_EQ(section.Value("無し"), QString::number(mouthA));
    if (section.Effect == "Ovelund PSD View") {
      EXPECT_EQ(section.Value("PSDファイル"), psd);
      EXPECT_EQ(section.Value("服装データ"), costume->Dress().LayerStr());
    }
  }
  window->ToolBar()->actions()[1]->trigger();
  const QString faceFile = window->FrameFace()->WriteDragFile();
  TSimulatedEditor::TObject* face = editor.PlaceAlias(FileBytes(faceFile), 2, 0);
  ASSERT_NE(face, nullptr);
  ASSERT_FALSE(face->Sections.isEmpty());
  EXPECT_EQ(face->Sections[0].Effect, "表情設定@Plenvik_Script");
  // The doubled backslashes stand for a backslash and an n as two characters, not for a line
  // break, so the whole expression fits into one value.
  EXPECT_EQ(face->Sections[0].Value("表情"), "[0]\\nElement=Eyes\\nPart=*Closed\\n");
  EXPECT_EQ(editor.Objects().size(), 2u);

  // The costume belongs to the window's models, so its string is copied before the window is
  // deleted and compared with the file afterwards.
  const QString layerStr = costume->Dress().LayerStr();
  // Both lists finish their background work before the window closes, since the cache folders are
  // searched for pictures at the end.
  ASSERT_TRUE(faces->WaitWorker(10000));
  window->ToolBar()->actions()[0]->trigger();
  ASSERT_TRUE(costumes->WaitWorker(10000));
  window->close();
  // If closing already destroyed the form, the QPointer is null by now, and deleting null does
  // nothing.
  delete window.data();
  GEditHandle = nullptr;
  GAliasManager.reset();

  // Every file of the path, read back.
  const QString root = AppFolderRoot();
  const QString list = Text(root + "PSD/PSDList.Ini");
  EXPECT_TRUE(list.contains("FileName=" + psd + "\r\n")) << list.toStdString();
  const QString costumeFile = Text(root + "Chara/girl.Ini");
  EXPECT_TRUE(costumeFile.contains("Name=Down\r\n")) << costumeFile.toStdString();
  EXPECT_TRUE(costumeFile.contains(QString("Eye1=%1\r\n").arg(closed)));
  EXPECT_TRUE(costumeFile.contains(QString("Mouth1=%1\r\n").arg(mouthI)));
  EXPECT_TRUE(costumeFile.contains("LayerStr=" + layerStr));
  // Read with the tool's own loader into a fresh list, so what is compared comes from the file.
  TCharaFaceList storedFaces;
  storedFaces.SetFilename(root + "Face/girl.Ini");
  ASSERT_TRUE(storedFaces.LoadFromFile());
  ASSERT_EQ(storedFaces.Count(), 1);
  EXPECT_EQ(storedFaces[0]->Name(), "Closed");
  // An expression stores what was chosen in it: Eyes was set, Mouth and Brows were left alone, so
  // there is one entry and not three.
  ASSERT_EQ(storedFaces[0]->Faces().Count(), 1);
  EXPECT_EQ(storedFaces[0]->Faces()[0]->Part(), "*Closed");
  TPSDElementList storedElements;
  storedElements.SetFileName(root + "Element/girl.Ini");
  ASSERT_TRUE(storedElements.LoadFromFile());
  EXPECT_EQ(storedElements.Count(), 3);
  // No step changes a zoom, so these are the values written without the user's doing. The
  // comparison from the start also requires the byte order mark.
  EXPECT_TRUE(
      FileBytes(root + "Dress/DressWindow.ini").startsWith(kBom + "PSDZoomIndex=2\r\nFaceZoomIndex=2\r\n"));
  EXPECT_FALSE(QDir(root + "CharaPSD/Cache").entryList({"*.png"}).isEmpty());
  EXPECT_FALSE(QDir(root + "Face/Cache").entryList({"*.png"}).isEmpty());
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

}  // namespace

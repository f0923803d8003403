// The costume editor: the selection recorded while parts are previewed and
// put back, and the whole way from a drop to a costume file through the
// costume page with its editor and preview window.
#include "chara/ui/framecharapsdedit.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolBar>
#include <algorithm>
#include <functional>

#include "chara/ui/charalistview.h"
#include "chara/ui/charapsdlistview.h"
#include "chara/ui/formpsdpreview.h"
#include "chara/ui/framecharapsdliptalk.h"
#include "chara/ui/framelistviewchara.h"
#include "chara/ui/framelistviewcharapsd.h"
#include "chara/ui/framepsdelementpartslist.h"
#include "chara/ui/framepsdpreview.h"
#include "controls/dragshellfile.h"
#include "controls/formconfirmdialog.h"
#include "controls/toolbarpanelmanager.h"
#include "costumepagerig.h"
#include "dropwait.h"
#include "persistence/appfolder.h"

namespace {

struct TEditRig : TCostumeRig {
  TEditRig() {
    Edit = std::make_unique<TFrameCharaPSDEdit>();
    Edit->resize(520, 560);
    Edit->SetPsdImage(&Image);
    Edit->OnChange = [this](QObject*) { StoreCostume(); };
    Edit->OnPreview = [this](QObject*) { ++Previews; };
    EXPECT_TRUE(ShowActive(*Edit));
    Edit->ShowPSD(Costume, &Elements);
  }
  void Page(int Index) { Edit->ToolBar1()->actions()[Index]->trigger(); }
  // Shows part Part of element Element on the eye and mouth page.
  void Preview(int Element, int Part) {
    ClickRow(Edit->FrameLipTalk()->FrameElement()->ListBox(), Element);
    ClickRow(Edit->FrameLipTalk()->FrameParts()->ListBox(), Part);
  }
  std::unique_ptr<TFrameCharaPSDEdit> Edit;
  int Previews = 0;
};

TEST(FrameCharaPSDEdit, PreviewsArePutBackWhenTheLayersOrSettingsOpen) {
  TEditRig rig;
  EXPECT_EQ(rig.Edit->TBarManager()->ActiveIndex(), 0);
  rig.Page(1);
  rig.Preview(0, 2);  // Eyes *Closed
  EXPECT_TRUE(rig.Shown("*Closed"));
  EXPECT_GE(rig.Previews, 1);
  EXPECT_EQ(rig.Edit->CostumeLayerStr(), rig.OwnLayerStr);
  rig.Page(3);
  EXPECT_TRUE(rig.Shown("*Open"));
  EXPECT_EQ(rig.Changes, 1);
  EXPECT_EQ(rig.SavedCostume()->Dress().LayerStr(), rig.OwnLayerStr);
  rig.Page(0);  // nothing recorded: nothing reported
  EXPECT_EQ(rig.Changes, 1);
}

// The eye and mouth page puts its preview back as it is left, before the
// next page records the selection: no preview is ever recorded.
TEST(FrameCharaPSDEdit, LeavingTheEyePageForAnimationsRecordsTheCostumesOwnSelection) {
  TEditRig rig;
  rig.Page(1);
  rig.Preview(1, 1);  // Mouth *I
  EXPECT_TRUE(rig.Shown("*I"));
  rig.Page(2);
  EXPECT_EQ(rig.Edit->RecordedLayerStr(), rig.OwnLayerStr);
  EXPECT_TRUE(rig.Shown("*A"));
  rig.Page(0);
  EXPECT_EQ(rig.Edit->RecordedLayerStr(), QString());
  EXPECT_EQ(rig.Image.LayerVisibleString(), rig.OwnLayerStr);
  EXPECT_EQ(rig.SavedCostume()->Dress().LayerStr(), rig.OwnLayerStr);
}

TEST(FrameCharaPSDEdit, AnotherCostumeDropsTheRecordedSelectionAndDestructionPutsThePictureBack) {
  TEditRig rig;
  rig.Page(1);
  rig.Preview(0, 1);
  TCharaPSDItem* other = rig.Costumes.AddNew();
  rig.Edit->ShowPSD(other, &rig.Elements);
  EXPECT_EQ(rig.Edit->RecordedLayerStr(), QString());
  EXPECT_EQ(rig.Edit->TBarManager()->ActiveIndex(), 0);
  EXPECT_EQ(rig.Changes, 0);  // dropped, not reported

  rig.Page(1);
  rig.Preview(0, 2);
  EXPECT_TRUE(rig.Shown("*Closed"));
  rig.Edit->OnChange = nullptr;
  rig.Edit.reset();
  EXPECT_FALSE(rig.Shown("*Closed"));
  EXPECT_EQ(rig.Image.LayerVisibleString(), rig.OwnLayerStr);
}

// Runs the event loop until Done answers true, at most 5 s.
bool WaitFor(const std::function<bool()>& Done) {
  QElapsedTimer clock;
  clock.start();
  while (!Done()) {
    if (clock.elapsed() > 5000) return false;
    QTest::qWait(10);
  }
  return true;
}

// The part of element Element named Part, as the part list shows it.
int PartRow(const TPSDElementList& Elements, int Element, const QString& Part) {
  const TPSDElementParts& parts = Elements.Items(Element)->Parts();
  for (int i = 0; i < parts.Count(); ++i)
    if (parts.Items(i)->Name().endsWith(Part)) return i;
  return -1;
}

int ElementRow(const TPSDElementList& Elements, const QString& Name) {
  for (int i = 0; i < Elements.Count(); ++i)
    if (Elements.Items(i)->Name() == Name) return i;
  return -1;
}

// A 64 x 64 face: a red outline, eyes open (green), half (yellow, hidden)
// or closed (black, hidden), a mouth "あ" (white) or "ん" (blue, hidden).
psdtest::Document FaceDocument() {
  using namespace psdtest;
  Document d = TreeDocument({Group("目", {Leaf("*開き"), Leaf("*半目", true), Leaf("*閉じ", true)}),
                             Group("口", {Leaf("*あ"), Leaf("*ん", true)}), Leaf("!輪郭")});
  d.Width = 64;
  d.Height = 64;
  const auto paint = [&](const QString& Name, QRect Area, QColor Colour) {
    for (Layer& layer : d.Layers) {
      if (layer.UnicodeName != Name) continue;
      Layer solid = SolidLayer(layer.Name, Area.left(), Area.top(), Area.right() + 1, Area.bottom() + 1,
                               Colour.red(), Colour.green(), Colour.blue());
      solid.UnicodeName = layer.UnicodeName;
      solid.Flags = layer.Flags;
      layer = solid;
    }
  };
  paint("!輪郭", QRect(0, 0, 64, 64), Qt::red);
  paint("*開き", QRect(16, 16, 32, 8), Qt::green);
  paint("*半目", QRect(16, 16, 32, 8), Qt::yellow);
  paint("*閉じ", QRect(16, 16, 32, 8), Qt::black);
  paint("*あ", QRect(24, 40, 16, 8), Qt::white);
  paint("*ん", QRect(24, 40, 16, 8), Qt::blue);
  return d;
}

// The character list and the costume page side by side over one picture,
// showing a character as the character window does.
struct TWindowRig {
  TTestDataFolder Data;
  QTemporaryDir Dir;
  TPSDImageAviUtl2 Picture;
  TCharaList Charas;
  TCharaPSDList Costumes;
  TPSDElementList Elements;
  QStringList Errors;
  QWidget Window;
  TFrameListViewChara* List;
  TFrameListViewCharaPSD* Page;

  TWindowRig() {
    RegisterLibraryEditors();
    Charas.SetFilename(CharaListFileName());
    auto* layout = new QHBoxLayout(&Window);
    List = new TFrameListViewChara(&Window);
    Page = new TFrameListViewCharaPSD(&Window);
    layout->addWidget(List);
    layout->addWidget(Page, 1);
    List->OnError = Page->OnError = [this](const QString& Message) { Errors << Message; };
    List->OnListClick = [this](QObject*, TCharaItem* Chara) { ShowChara(Chara); };
    List->SetThumbnailSize(64, 64);
    Page->SetPsdImage(&Picture);
    List->ShowList(&Charas);
    Window.resize(900, 640);
  }
  void ShowChara(TCharaItem* Chara) {
    Picture.LoadFromFile(Chara->FileName());
    Chara->LoadCharaPSD(Costumes);
    Chara->LoadCharaElements(Elements, Picture);
    Page->ShowList(Chara->FileName(), &Costumes, &Elements);
  }
  bool Shown(const QString& LayerStr, const QString& Name) {
    TPSDImageAviUtl2 image;
    image.LoadFromFile(Picture.FileName());
    image.SetLayerVisibleString(LayerStr);
    for (int i = 0; i < image.TreeLists().Count(); ++i) {
      const TPsdFileTree* tree = image.TreeLists().GetTrees(i);
      if (tree->Layer()->Name() == Name) return tree->Visible();
    }
    return false;
  }
};

TEST(CostumeWindow, ADroppedCharacterIsEditedWithAPreviewAndOnlyTheChangeIsStored) {
  TWindowRig rig;
  ASSERT_TRUE(ShowActive(rig.Window));
  const QString fixture = QStringLiteral(PLENVIK_FIXTURES_DIR "/psd/clipping-mask.psd");
  const bool haveFixture = QFile::exists(fixture);
  const QString face = WritePsd(rig.Dir, "face.psd", FaceDocument());
  QStringList dropped{face};
  if (haveFixture) dropped.prepend(fixture);
  ASSERT_TRUE(DropAndWait(*rig.List, dropped));
  ASSERT_EQ(rig.Charas.Count(), dropped.size());
  ASSERT_TRUE(rig.List->ListView()->WaitWorker(10000));

  if (haveFixture) {
    // The real PSD: shown, its costume page opened and closed again.
    rig.ShowChara(rig.Charas[0]);
    ASSERT_TRUE(rig.Page->ListView()->WaitWorker(10000));
    rig.Page->ViewChange(true);
    rig.Page->FrameEdit()->ToolBar1()->actions()[1]->trigger();
    rig.Page->FrameEdit()->ToolBar1()->actions()[3]->trigger();
    rig.Page->ViewChange(false);
  }

  rig.ShowChara(rig.Charas.Last());
  TCharaListView& costumes = *rig.Page->ListView();
  ASSERT_TRUE(costumes.WaitWorker(10000));
  costumes.SelectRow(0);
  QTest::mouseClick(costumes.viewport(), Qt::LeftButton, {}, costumes.ThumbnailSquare(0).center());
  // A double click beside the thumbnail opens the editor and the preview.
  const QRect square = costumes.ThumbnailSquare(0);
  QTest::mouseDClick(costumes.viewport(), Qt::LeftButton, {},
                     QPoint(square.right() + 30, square.center().y()));
  ASSERT_TRUE(rig.Page->Editing());
  TFormPSDPreview* preview = rig.Page->FormPreview();
  ASSERT_TRUE(preview && preview->isVisible());
  TFrameCharaPSDEdit& edit = *rig.Page->FrameEdit();
  const QString own = edit.CostumeLayerStr();
  // The preview renders on a timer: its picture is taken once it holds
  // the outline's red.
  const auto grab = [&] { return preview->FramePreview()->grab().toImage(); };
  const auto holdsRed = [](const QImage& Picture) {
    for (int y = 0; y < Picture.height(); y += 4)
      for (int x = 0; x < Picture.width(); x += 4)
        if (Picture.pixelColor(x, y) == QColor(Qt::red)) return true;
    return false;
  };
  ASSERT_TRUE(WaitFor([&] { return holdsRed(grab()); }));
  const QImage before = grab();

  // A closed eye, shown for preview: the picture and the preview change.
  edit.ToolBar1()->actions()[1]->trigger();
  const int eyes = ElementRow(rig.Elements, "目");
  const int closed = PartRow(rig.Elements, eyes, "*閉じ");
  ASSERT_GE(eyes, 0);
  ASSERT_GE(closed, 0);
  ClickRow(edit.FrameLipTalk()->FrameElement()->ListBox(), eyes);
  ClickRow(edit.FrameLipTalk()->FrameParts()->ListBox(), closed);
  EXPECT_EQ(rig.Picture.Bitmap().pixelColor(30, 20), QColor(Qt::black));
  EXPECT_TRUE(WaitFor([&] { return grab() != before; }));

  // The part becomes the closed eye of the costume.
  edit.FrameLipTalk()->MenuItem("MenuEye1")->trigger();
  rig.Page->findChild<QPushButton*>("btnClose")->click();
  EXPECT_FALSE(rig.Page->Editing());
  EXPECT_FALSE(preview->isVisible());

  TCharaPSDList stored;
  stored.SetFileName(rig.Charas.Last()->CharaFileName());
  stored.LoadFromFile();
  ASSERT_EQ(stored.Count(), 1);
  EXPECT_EQ(stored[0]->EyeSyncBlink().Eye1(),
            rig.Elements.Items(eyes)->Parts().Items(closed)->ElementPartIndex());
  EXPECT_EQ(stored[0]->Dress().LayerStr(), own);
  EXPECT_FALSE(rig.Shown(stored[0]->Dress().LayerStr(), "*閉じ"));
  EXPECT_TRUE(rig.Shown(stored[0]->Dress().LayerStr(), "*開き"));
  EXPECT_TRUE(rig.Errors.isEmpty()) << rig.Errors.join('\n').toStdString();
}

}  // namespace

namespace {

// The pieces of both frames freed in every order before their frame, with
// the frame used between: nothing reaches a piece that is gone.
TEST(CostumeWindow, PiecesGoInEveryOrderBeforeTheirFrames) {
  TWindowRig rig;
  const QString face = WritePsd(rig.Dir, "face.psd", FaceDocument());
  ASSERT_TRUE(DropAndWait(*rig.List, {face}));
  const auto exercise = [&] {
    rig.List->ShowList(&rig.Charas);
    rig.List->SetItemIndex(0);
    rig.List->DeleteConfirmed();
    DropAndWait(*rig.List, {face});
    rig.ShowChara(rig.Charas[0]);
    rig.Page->ViewChange(true);
    rig.Page->CostumeUpdate();
    rig.Page->ReadFromEditor();
    rig.Page->WriteDragFile(0);
    rig.Page->ViewChange(false);
  };
  std::vector<int> order = {0, 1, 2, 3};
  do {
    auto* list = new TFrameListViewChara;
    auto* page = new TFrameListViewCharaPSD;
    list->OnError = page->OnError = [&](const QString& Message) { rig.Errors << Message; };
    list->Dialog()->ShowModal = [](TFormConfirmDialog&) { return int(TFormConfirmDialog::kResultOk); };
    page->SetPsdImage(&rig.Picture);
    std::swap(rig.List, list);
    std::swap(rig.Page, page);
    exercise();
    rig.Page->ViewChange(true);
    for (int piece : order) {
      switch (piece) {
        case 0:
          delete rig.List->ListView();
          break;
        case 1:
          delete rig.Page->ListView();
          break;
        case 2:
          delete rig.Page->FrameEdit();
          break;
        case 3:
          delete rig.Page->Drag();
          break;
      }
      exercise();
    }
    delete rig.List;
    delete rig.Page;
    rig.List = list;
    rig.Page = page;
  } while (std::next_permutation(order.begin(), order.end()));
}

}  // namespace

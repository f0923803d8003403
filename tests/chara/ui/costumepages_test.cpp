// The costume and animation pages together: torn down in every order with a
// preview shown, driven over a PSD written by another program, and grabbed
// as pictures that must show more than a blank page.
#include <gtest/gtest.h>

#include <QDir>
#include <QMenu>
#include <QSet>
#include <algorithm>
#include <functional>

#include "chara/ui/framecharapsdanime.h"
#include "chara/ui/framecharapsdconfig.h"
#include "chara/ui/framecharapsddress.h"
#include "chara/ui/framecharapsdliptalk.h"
#include "chara/ui/psdfiletreeview.h"
#include "controls/configpanel.h"
#include "controls/popupmenubuilder.h"
#include "controls/toolbarpanelmanager.h"
#include "costumepagerig.h"

namespace {

// One page under test: how to make it, what to preview on it, and its
// pieces that may go before it.
struct TPageCase {
  const char* Name;
  // The page comes back without a parent, so the caller must delete it. Its handlers keep a
  // reference to Events, so the counter has to outlive the page.
  std::function<QWidget*(TCostumeRig& Rig, int& Events)> Make;
  std::function<void(QWidget* Page)> Preview;
  // The order must be the same for each new page: the teardown test counts the pieces on one page
  // and uses the indexes on others.
  std::function<QList<QObject*>(QWidget* Page)> Pieces;
};

// The eye and mouth page and the animation page are wired alike: every
// report they make counts as an event.
template <typename TPage>
QWidget* MakeElementPage(TCostumeRig& Rig, int& Events) {
  auto* page = new TPage;
  page->SetPSDImage(&Rig.Image);
  // The handlers are set before ShowConfig, so a report made while the page fills is counted too.
  page->OnChange = [&Events](QObject*) { ++Events; };
  page->OnListClick = [&Events](QObject*) { ++Events; };
  page->ShowConfig(Rig.Costume, &Rig.Elements);
  return page;
}

// Only the eye and mouth page and the animation page click a part as their preview; the dress and
// settings pages have an empty one. The casts in the lambdas rely on each Page coming from the
// Make of the same entry.
std::vector<TPageCase> PageCases() {
  return {
      {"dress",
       [](TCostumeRig& Rig, int& Events) -> QWidget* {
         auto* page = new TFrameCharaPSDDress;
         page->SetPsdImage(&Rig.Image);
         page->OnChange = [&Events](QObject*) { ++Events; };
         page->OnEditCancel = [&Events](QObject*) { ++Events; };
         page->ShowDress(Rig.Costume);
         return page;
       },
       [](QWidget*) {},
       [](QWidget* Page) { return QList<QObject*>{static_cast<TFrameCharaPSDDress*>(Page)->TreeView()}; }},
      {"eye and mouth", MakeElementPage<TFrameCharaPSDLipTalk>,
       [](QWidget* Page) {
         auto* page = static_cast<TFrameCharaPSDLipTalk*>(Page);
         ClickRow(page->FrameParts()->ListBox(), 2);
       },
       [](QWidget* Page) {
         auto* page = static_cast<TFrameCharaPSDLipTalk*>(Page);
         return QList<QObject*>{page->FrameElement(), page->FrameParts(), page->FrameTestEye()};
       }},
      {"settings",
       [](TCostumeRig& Rig, int& Events) -> QWidget* {
         // This page is given no picture and no elements, only the costume.
         auto* page = new TFrameCharaPSDConfig;
         page->OnChange = [&Events](QObject*) { ++Events; };
         page->ShowItem(Rig.Costume);
         return page;
       },
       [](QWidget*) {},
       [](QWidget* Page) {
         auto* page = static_cast<TFrameCharaPSDConfig*>(Page);
         return QList<QObject*>{page->PanelBase(), page->PanelLipSong()};
       }},
      {"animation", MakeElementPage<TFrameCharaPSDAnime>,
       [](QWidget* Page) {
         auto* page = static_cast<TFrameCharaPSDAnime*>(Page);
         ClickRow(page->FrameParts()->FrameParts()->ListBox(), 1);
       },
       [](QWidget* Page) {
         auto* page = static_cast<TFrameCharaPSDAnime*>(Page);
         return QList<QObject*>{page->FrameParts(), page->FramePattern()};
       }},
  };
}

// Each order gets its own rig and page. With n pieces plus the costume there are (n + 1)! orders:
// 2 for the dress page with its one piece, 24 for the eye and mouth page with its three.
TEST(CostumePages, PiecesGoInEveryOrderWithoutAnEventAndThePictureComesBack) {
  for (const TPageCase& page : PageCases()) {
    // Piece -1 is the costume; the picture and the elements outlive the page.
    std::vector<int> order = {-1};
    {
      // This page is made only to count its pieces. The widget is declared last, so it goes before
      // the counter and the rig it refers to.
      TCostumeRig probe;
      int events = 0;
      std::unique_ptr<QWidget> widget(page.Make(probe, events));
      for (int i = 0; i < page.Pieces(widget.get()).size(); ++i) order.push_back(i);
    }
    // next_permutation reaches every order only from the ascending one, and returns false once it
    // has wrapped round to it.
    std::sort(order.begin(), order.end());
    do {
      TCostumeRig rig;
      int events = 0;
      QWidget* widget = page.Make(rig, events);
      widget->resize(640, 480);
      ASSERT_TRUE(ShowActive(*widget));
      page.Preview(widget);
      // Making, showing and previewing may report events; only those from the teardown count
      // against the page.
      const int before = events;
      // The pieces are gathered before the first delete. Should deleting one take another with it,
      // the QPointer turns null and the later delete does nothing.
      QList<QPointer<QObject>> pieces;
      for (QObject* piece : page.Pieces(widget)) pieces << piece;
      for (int index : order) {
        if (index < 0)
          rig.Costumes.DeleteItem(rig.Costume);
        else
          delete pieces[index].data();
      }
      delete widget;
      EXPECT_EQ(events, before) << page.Name;
      // Holds also for the orders in which the costume went before the page that was previewing on
      // it.
      EXPECT_EQ(rig.Image.LayerVisibleString(), rig.OwnLayerStr) << page.Name;
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

TEST(CostumePages, AFixturePSDIsDressedAnimatedAndItsElementsKept) {
  const QString path = QStringLiteral(PLENVIK_FIXTURES_DIR "/psd/clipping-mask.psd");
  if (!QFile::exists(path)) GTEST_SKIP() << "no fixture " << path.toStdString();
  TCostumeRig rig(path);
  // Its folders of several layers are its elements.
  EXPECT_EQ(rig.SavedElementCaptions(), QStringList({"Group 2", "Group 1"}));
  EXPECT_EQ(rig.SavedPartNames(1), QStringList({"*Shape 4", "*Shape 3"}));

  TFrameCharaPSDLipTalk lip;
  lip.resize(511, 547);
  lip.SetPSDImage(&rig.Image);
  lip.OnChange = [&](QObject*) { rig.StoreCostume(); };
  ASSERT_TRUE(ShowActive(lip));
  lip.ShowConfig(rig.Costume, &rig.Elements);
  ClickRow(lip.FrameElement()->ListBox(), 1);
  const bool shape3 = rig.Shown("*Shape 3");
  // Picks the click that must change "*Shape 3": if it shows, row 0 chooses "*Shape 4" instead; if
  // not, row 1 chooses "*Shape 3" itself.
  ClickRow(lip.FrameParts()->ListBox(), shape3 ? 0 : 1);
  EXPECT_NE(rig.Shown("*Shape 3"), shape3);  // the preview switched the part
  lip.MenuItem("MenuTalk4")->trigger();
  // The menu stores the part of the row just clicked, so the row is worked out as for the click.
  EXPECT_EQ(rig.SavedCostume()->LipSyncTalk().Mouth4(), rig.PartIndex(1, shape3 ? 0 : 1));
  // The previewed part must not leak into the stored costume's own layers, and after the
  // assignment the picture is back as it was before the click.
  EXPECT_EQ(rig.SavedCostume()->Dress().LayerStr(), rig.OwnLayerStr);
  EXPECT_EQ(rig.Shown("*Shape 3"), shape3);
  lip.FrameParts()->Reverse();
  EXPECT_EQ(rig.SavedPartNames(1), QStringList({"*Shape 3", "*Shape 4"}));

  TFrameCharaPSDAnime anime;
  anime.resize(640, 480);
  anime.SetPSDImage(&rig.Image);
  anime.OnChange = [&](QObject*) { rig.StoreCostume(); };
  anime.show();
  anime.ShowConfig(rig.Costume, &rig.Elements);
  anime.FrameParts()->FrameParts()->SetItemIndex(0);
  anime.FrameParts()->PopupMenuPopup();
  // Exactly one entry, which also makes the actions()[0] below valid.
  ASSERT_EQ(anime.FrameParts()->PopupMenu()->actions().size(), 1);
  EXPECT_EQ(anime.FrameParts()->PopupMenu()->actions()[0]->text(), "Group 2に追加");
  anime.FrameParts()->PopupMenu()->actions()[0]->trigger();
  // The first animation's pattern holds the chosen part alone, so its string is just that one
  // index.
  EXPECT_EQ(rig.SavedCostume()->Animes().GetAnimes(0)->PatternStr(), QString::number(rig.PartIndex(0, 0)));
}

// Every eye state, two talk and two song mouths, so the part rows show icons.
void AssignFirstParts(TCostumeRig& Rig) {
  // Slots 5, 3 and 1 take parts 0, 1 and 2 of the first element.
  for (int i = 0; i < 3; ++i) Rig.Costume->EyeSyncBlink().SetEyes(5 - 2 * i, Rig.PartIndex(0, i));
  // Talk and song use the same two parts, 0 and 2, in different slots; part 1 gets no mouth.
  Rig.Costume->LipSyncTalk().SetMouths(5, Rig.PartIndex(1, 0));
  Rig.Costume->LipSyncTalk().SetMouths(1, Rig.PartIndex(1, 2));
  Rig.Costume->LipSyncSong().SetMouths(1, Rig.PartIndex(1, 0));
  Rig.Costume->LipSyncSong().SetMouths(6, Rig.PartIndex(1, 2));
}

// How many colours a picture holds, counted up to Limit.
int Colours(const QImage& Picture, int Limit) {
  QSet<QRgb> seen;
  // Without alpha, pixels that differ only in transparency count as one colour.
  const QImage image = Picture.convertToFormat(QImage::Format_RGB32);
  // Both loops test the limit, so the scan stops at the pixel that reaches it and the result never
  // exceeds Limit. An empty picture gives 0.
  for (int y = 0; y < image.height() && seen.size() < Limit; ++y)
    for (int x = 0; x < image.width() && seen.size() < Limit; ++x) seen.insert(image.pixel(x, y));
  return int(seen.size());
}

// The pages as a person sees them: each draws far more than a blank page.
TEST(CostumePages, EachPageGrabsAPicture) {
  // Declared before the pages, so it is destroyed after them; they hold pointers to its picture
  // and elements.
  TCostumeRig rig;
  rig.Costume->Base().SetFaceStyle(1);
  AssignFirstParts(rig);
  TCharaPSDAnimeItem* anime = rig.Costume->Animes().AddNew();
  anime->SetCaption("Mouth");
  anime->Patterns() = {rig.PartIndex(1, 0), rig.PartIndex(1, 1), rig.PartIndex(1, 2), 999};

  // A failed ASSERT in here leaves only the lambda; the test goes on with the next page.
  auto grab = [&](QWidget& Page, const QString& Name) {
    Page.resize(640, 480);
    ASSERT_TRUE(ShowActive(Page));
    QApplication::processEvents();
    const QImage picture = Page.grab().toImage();
    // grab() gives device pixels, so the sizes agree only at a device pixel ratio of 1.
    EXPECT_EQ(picture.size(), Page.size()) << Name.toStdString();
    // Lists, captions and icons: far more than a blank background.
    EXPECT_GE(Colours(picture, 16), 16) << Name.toStdString();
  };
  TFrameCharaPSDDress dress;
  dress.SetPsdImage(&rig.Image);
  dress.ShowDress(rig.Costume);
  // The tree is filled by a thread; searching it before that ends could miss the folders.
  ASSERT_TRUE(dress.TreeView()->WaitThread(60000));
  // One folder fills at a time.
  for (const char* folder : {"Eyes", "Mouth", "!Hair", "Front"}) {
    const auto found = dress.TreeView()->findItems(folder, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << folder;
    dress.TreeView()->expandItem(found.first());
    // Waits for this folder's rows before the next one is looked up and expanded.
    ASSERT_TRUE(dress.TreeView()->WaitThread(60000));
  }
  grab(dress, "dress");

  TFrameCharaPSDLipTalk lip;
  lip.SetPSDImage(&rig.Image);
  lip.ShowConfig(rig.Costume, &rig.Elements);
  grab(lip, "eye-and-mouth");

  TFrameCharaPSDConfig config;
  config.ShowItem(rig.Costume);
  grab(config, "settings-base");
  // The same page is grabbed again after switching its panel, so both panels must draw enough by
  // themselves.
  config.TBarManager()->Activate(2);
  grab(config, "settings-talk");

  TFrameCharaPSDAnime animePage;
  animePage.SetPSDImage(&rig.Image);
  animePage.ShowConfig(rig.Costume, &rig.Elements);
  grab(animePage, "animation-parts");
  animePage.TBarManager()->Activate(1);
  grab(animePage, "animation-pattern");
}

}  // namespace

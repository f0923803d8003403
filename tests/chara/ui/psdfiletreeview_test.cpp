/*
 * Drives the PSD layer tree widget with real mouse clicks and expansions, and checks which layer
 * nodes they reach and how the items' icons follow. A test builds a small document in memory,
 * writes it to a temporary directory, loads it into an image and shows a view over that image.
 * Folders are filled by a worker whose children arrive through the event loop, so a test waits
 * with WaitThread before it reads them. Where the running fill is itself the subject, the wait is
 * left out or delayed.
 */
#include "chara/ui/psdfiletreeview.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>

#include "chara/charatest.h"
#include "chara/psd/psdfiletree.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/psd/psdtreebuilder.h"

namespace {

// Generous: under a sanitizer on a loaded machine a fill of a big folder
// takes seconds; a fill that never ends still fails.
constexpr int kWaitMs = 60000;

QTreeWidgetItem* Find(TPsdFileTreeView& View, const QString& Name) {
  const QList<QTreeWidgetItem*> found = View.findItems(Name, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

QStringList ChildNames(const QTreeWidgetItem* Item) {
  QStringList names;
  for (int i = 0; i < Item->childCount(); ++i) names << Item->child(i)->text(0);
  return names;
}

// A view over an image loaded from Document, shown, its root filled.
class TTreeRig {
 public:
  // The window is shown and exposed before ShowTree, since clicks later need a laid out viewport.
  // On return the root has its direct children, while the folders among them stay empty until they
  // are expanded.
  explicit TTreeRig(const psdtest::Document& Document) {
    FImage.LoadFromFile(WritePsd(FDir, QStringLiteral("tree.psd"), Document));
    View = std::make_unique<TPsdFileTreeView>();
    View->resize(400, 600);
    View->SetPsdImage(&FImage);
    View->OnTreeClick = [this](QObject*) { ++Clicks; };
    View->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(View.get()));
    View->ShowTree();
    EXPECT_TRUE(View->WaitThread(kWaitMs));
  }
  // Expands Name and waits for its children.
  QTreeWidgetItem* Expand(const QString& Name) {
    // The name has to be in the tree already: the child of a folder that was not filled yet is not
    // found, and the result is null.
    QTreeWidgetItem* item = Find(*View, Name);
    if (!item) return nullptr;
    View->expandItem(item);
    EXPECT_TRUE(View->WaitThread(kWaitMs));
    return item;
  }
  // Scrolling comes first because the rectangle of an item out of view lies outside the viewport,
  // and the click would miss it. The centre of the rectangle is on the item itself, away from the
  // arrow to its left.
  void Click(QTreeWidgetItem* Item) {
    View->scrollToItem(Item);
    QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->visualItemRect(Item).center());
  }
  // Tree and State look the item up by name, so the folder around it must have been filled before.
  TPsdFileTree* Tree(const QString& Name) { return View->TreeOf(Find(*View, Name)); }
  int State(const QString& Name) { return TPsdFileTreeView::StateIndexOf(Find(*View, Name)); }

  QTemporaryDir FDir;
  // Declared before View, so the view, which was given a pointer to this image, is destroyed
  // first.
  TPSDImageAviUtl2 FImage;
  std::unique_ptr<TPsdFileTreeView> View;
  int Clicks = 0;
};

// The second argument of Leaf makes a layer start hidden, so of the three "*" layers just "*Smile"
// is shown at first. Arm and Leg carry no mark and toggle freely.
psdtest::Document Costume() {
  using namespace psdtest;
  return TreeDocument({Leaf("!Outline"),
                       Group("Face", {Leaf("*Smile"), Leaf("*Angry", true), Leaf("*Sad", true)}),
                       Group("Body", {Leaf("Arm"), Leaf("Leg")}), Leaf("Back")});
}

psdtest::Document ManyChildren(int Count) {
  std::vector<psdtest::Node> leaves;
  for (int i = 0; i < Count; ++i) leaves.push_back(psdtest::Leaf(QStringLiteral("*L%1").arg(i)));
  return psdtest::TreeDocument({psdtest::Group("Many", leaves)});
}

}  // namespace

TEST(PsdFileTreeView, FoldersFillOnceOnTheirFirstExpansion) {
  TTreeRig rig(Costume());
  ASSERT_EQ(rig.View->topLevelItemCount(), 1);
  QTreeWidgetItem* root = rig.View->topLevelItem(0);
  EXPECT_EQ(root->text(0), "!v1");
  EXPECT_TRUE(root->isExpanded());
  EXPECT_EQ(ChildNames(root), QStringList({"!Outline", "Face", "Body", "Back"}));
  // A folder shows its arrow before its children are there.
  QTreeWidgetItem* face = Find(*rig.View, "Face");
  EXPECT_EQ(face->childCount(), 0);
  EXPECT_EQ(face->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

  rig.Expand("Face");
  EXPECT_EQ(ChildNames(face), QStringList({"*Smile", "*Angry", "*Sad"}));
  rig.View->collapseItem(face);
  rig.View->expandItem(face);
  EXPECT_FALSE(rig.View->IsThread());  // nothing to fill a second time
  EXPECT_EQ(face->childCount(), 3);
  EXPECT_EQ(rig.View->Expands().Count(), 2);
  // Expanding and collapsing from code is no click on a node, so the callback stays silent.
  EXPECT_EQ(rig.Clicks, 0);
}

TEST(PsdFileTreeView, ArrowClickOnlyExpandsAndANodeClickTogglesOnce) {
  TTreeRig rig(Costume());
  QTreeWidgetItem* body = Find(*rig.View, "Body");
  ASSERT_TRUE(body);
  const bool visible = rig.Tree("Body")->Visible();
  // The item's rectangle begins to the right of its arrow. Half an indentation left of it is the
  // middle of the arrow's column.
  const QRect rect = rig.View->visualItemRect(body);
  QTest::mouseClick(rig.View->viewport(), Qt::LeftButton, {},
                    QPoint(rect.left() - rig.View->indentation() / 2, rect.center().y()));
  EXPECT_TRUE(rig.View->WaitThread(kWaitMs));
  EXPECT_TRUE(body->isExpanded());
  EXPECT_EQ(body->childCount(), 2);
  EXPECT_EQ(rig.Tree("Body")->Visible(), visible);
  EXPECT_EQ(rig.Clicks, 0);

  rig.Click(Find(*rig.View, "Arm"));
  // Arm starts shown, so a single toggle hides it. A click handled twice would leave it shown
  // again.
  EXPECT_FALSE(rig.Tree("Arm")->Visible());
  EXPECT_EQ(rig.State("Arm"), 1);
  EXPECT_EQ(rig.Clicks, 1);
  EXPECT_EQ(rig.View->SelectTree(), rig.Tree("Arm"));
  EXPECT_EQ(rig.View->SelectTreeOwner(), rig.Tree("Body"));
  // The right button selects but never toggles.
  QTest::mouseClick(rig.View->viewport(), Qt::RightButton, {},
                    rig.View->visualItemRect(Find(*rig.View, "Arm")).center());
  EXPECT_FALSE(rig.Tree("Arm")->Visible());
  EXPECT_EQ(rig.Clicks, 1);
}

TEST(PsdFileTreeView, ClicksFollowTheLayerNameRulesAndRefreshEveryIcon) {
  TTreeRig rig(Costume());
  rig.Expand("Face");
  // State 2 goes with a shown layer and state 1 with a hidden one.
  EXPECT_EQ(rig.State("*Smile"), 2);
  EXPECT_EQ(rig.State("*Angry"), 1);

  // An always-shown layer stays shown.
  rig.Click(Find(*rig.View, "!Outline"));
  EXPECT_TRUE(rig.Tree("!Outline")->Visible());
  EXPECT_EQ(rig.State("!Outline"), 2);
  // The click is reported although it changed nothing.
  EXPECT_EQ(rig.Clicks, 1);

  // Showing a hidden "*" layer hides its shown sibling.
  rig.Click(Find(*rig.View, "*Angry"));
  EXPECT_TRUE(rig.Tree("*Angry")->Visible());
  EXPECT_FALSE(rig.Tree("*Smile")->Visible());
  // Just one item was clicked, but its sibling's icon has to change too, so the refresh must reach
  // beyond the clicked item.
  EXPECT_EQ(rig.State("*Angry"), 2);
  EXPECT_EQ(rig.State("*Smile"), 1);
  EXPECT_EQ(rig.State("*Sad"), 1);
  EXPECT_EQ(rig.Clicks, 2);
}

TEST(PsdFileTreeView, LayerPicturesAreTheLayerOnWhiteAndMasksStayWhite) {
  using namespace psdtest;
  Document d = TreeDocument({Leaf("Red"), Leaf("Masked")});
  d.Width = 8;
  d.Height = 8;
  // Each layer is replaced in place, which keeps the order. A PSD stores its layers from the
  // bottom up, so Layers[0] is the last name of the list, Masked, and that one gets the mask
  // below.
  for (Layer& l : d.Layers) {
    l = SolidLayer(l.Name, 0, 0, 4, 2, 200, 10, 20);
    l.UnicodeName = QString::fromLatin1(l.Name);
  }
  // Exactly five channels: a user mask beside the four.
  d.Layers[0].Channels.push_back({-2, Fill(4, 2, 255), kRaw, {}});
  TTreeRig rig(d);
  // Without "*" names every leaf of a list of two or more is marked so.
  ASSERT_TRUE(Find(*rig.View, "*Red") && Find(*rig.View, "*Masked"));
  const QImage red = Find(*rig.View, "*Red")->icon(0).pixmap(32, 32).toImage();
  ASSERT_EQ(red.size(), QSize(32, 32));
  // 4 x 2 fitted into 32 x 32: 32 x 16 in the middle, white above and below.
  EXPECT_EQ(red.pixelColor(16, 16), QColor(200, 10, 20));
  // The picture covers rows 8 to 23, so row 2 lies in the white band above it.
  EXPECT_EQ(red.pixelColor(16, 2), QColor(Qt::white));
  const QImage masked = Find(*rig.View, "*Masked")->icon(0).pixmap(32, 32).toImage();
  EXPECT_EQ(masked.pixelColor(16, 16), QColor(Qt::white));
}

TEST(PsdFileTreeView, DestroyingOrRebuildingWhileAThousandChildrenArePostedEndsAtOnce) {
  for (const bool destroy : {true, false}) {
    TTreeRig rig(ManyChildren(1000));
    QTreeWidgetItem* many = Find(*rig.View, "Many");
    rig.View->expandItem(many);
    ASSERT_TRUE(rig.View->IsThread());
    QElapsedTimer clock;
    clock.start();
    while (many->childCount() < 20 && clock.elapsed() < kWaitMs) QCoreApplication::processEvents();
    // Between 20 and 999 children prove that the fill was caught midway. Outside that range the
    // time measured below would say nothing about stopping it.
    ASSERT_GE(many->childCount(), 20);
    ASSERT_LT(many->childCount(), 1000);
    clock.restart();
    if (destroy) {
      rig.View.reset();
    } else {
      rig.View->ShowTree();
      EXPECT_TRUE(rig.View->WaitThread(kWaitMs));
      // Nothing of the old worker arrives in the new tree.
      QCoreApplication::processEvents();
      // The folder is looked up by name again, because many belongs to the tree from before the
      // rebuild.
      EXPECT_EQ(Find(*rig.View, "Many")->childCount(), 0);
    }
    // For ShowTree the time also includes the new fill of the root and the wait for it.
    EXPECT_LT(clock.elapsed(), 1000) << (destroy ? "destroy" : "ShowTree");
    QCoreApplication::processEvents();
  }
}

TEST(PsdFileTreeView, AFolderOpenedWhileAnotherFillsFillsOnItsNextOpening) {
  using namespace psdtest;
  std::vector<Node> leaves;
  // No event is handled between the two expansions, so the first fill is
  // still running however few children it has.
  for (int i = 0; i < 40; ++i) leaves.push_back(Leaf(QStringLiteral("L%1").arg(i)));
  TTreeRig rig(TreeDocument({Group("Many", leaves), Group("Few", {Leaf("A"), Leaf("B")})}));
  rig.View->expandItem(Find(*rig.View, "Many"));
  QTreeWidgetItem* few = Find(*rig.View, "Few");
  rig.View->expandItem(few);
  ASSERT_TRUE(rig.View->WaitThread(kWaitMs));
  EXPECT_EQ(Find(*rig.View, "Many")->childCount(), 40);
  // The opening during the other fill was dropped, not queued: the wait is over and Few is still
  // empty.
  EXPECT_EQ(few->childCount(), 0);
  // Expanding an item that is already open signals nothing in Qt, so it has to be collapsed first.
  rig.View->collapseItem(few);
  rig.View->expandItem(few);
  ASSERT_TRUE(rig.View->WaitThread(kWaitMs));
  EXPECT_EQ(ChildNames(few), QStringList({"*A", "*B"}));
}

TEST(PsdFileTreeView, AnImageLoadedAgainIsNotReachedThroughTheOldNodes) {
  TTreeRig rig(ManyChildren(200));
  rig.View->expandItem(Find(*rig.View, "Many"));
  // A single pass of events, so that the fill may still be running when the image is loaded again.
  QCoreApplication::processEvents();
  // The owner reloads without telling the view: its nodes are freed.
  rig.FImage.LoadFromFile(WritePsd(rig.FDir, QStringLiteral("other.psd"), Costume()));
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 200) QCoreApplication::processEvents();
  QTreeWidgetItem* any = rig.View->topLevelItem(0);
  // The item is still in the widget, but its node is gone, so it answers null and the click on it
  // is not reported.
  EXPECT_EQ(rig.View->TreeOf(any), nullptr);
  rig.Click(any);
  EXPECT_EQ(rig.Clicks, 0);
  rig.View->ShowTree();
  ASSERT_TRUE(rig.View->WaitThread(kWaitMs));
  EXPECT_EQ(ChildNames(rig.View->topLevelItem(0)), QStringList({"!Outline", "Face", "Body", "Back"}));
}

TEST(PsdFileTreeView, DeeplyNestedFoldersOpenAndRefreshWithoutRecursion) {
  // Built from the inside out: the loop wraps the innermost folder first, so F0 ends up outermost
  // and Bottom lies kMaxFolderDepth folders deep.
  psdtest::Node node = psdtest::Leaf("Bottom");
  for (int i = kMaxFolderDepth - 1; i >= 0; --i) node = psdtest::Group(QStringLiteral("F%1").arg(i), {node});
  TTreeRig rig(psdtest::TreeDocument({node}));
  // Opened from the outside in, since F1 is not in the tree before F0 is filled.
  for (int i = 0; i < kMaxFolderDepth; ++i) ASSERT_TRUE(rig.Expand(QStringLiteral("F%1").arg(i))) << i;
  ASSERT_TRUE(Find(*rig.View, "Bottom"));
  // Sets the flag past the click path, so the icon is out of date until ShowTreeCheck reads the
  // nodes again.
  rig.Tree("Bottom")->FVisible = false;
  rig.View->ShowTreeCheck();
  EXPECT_EQ(rig.State("Bottom"), 1);
}

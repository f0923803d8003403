// The layer page: a click on a layer is the costume's layer selection at
// once, a right click only cancels.
#include "chara/ui/framecharapsddress.h"

#include <gtest/gtest.h>

#include "chara/ui/psdfiletreeview.h"
#include "costumepagerig.h"

namespace {

// Compares the whole text of the first column at any depth of the tree; of several equal names the
// first found is taken, and no match gives nullptr.
QTreeWidgetItem* Find(TPsdFileTreeView* View, const QString& Name) {
  const QList<QTreeWidgetItem*> found = View->findItems(Name, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

TEST(FrameCharaPSDDress, AClickStoresTheSelectionOnceAndARightClickOnlyCancels) {
  TCostumeRig rig;
  TFrameCharaPSDDress page;
  page.resize(400, 500);
  page.SetPsdImage(&rig.Image);
  EXPECT_EQ(page.TreeView()->PsdImage(), &rig.Image);
  int cancels = 0;
  page.OnChange = [&](QObject*) { rig.StoreCostume(); };
  page.OnEditCancel = [&](QObject*) { ++cancels; };
  ASSERT_TRUE(ShowActive(page));
  page.ShowDress(rig.Costume);
  // The row is looked up and its rectangle measured only after the tree's thread has ended.
  ASSERT_TRUE(page.TreeView()->WaitThread(60000));
  QTreeWidgetItem* body = Find(page.TreeView(), "Body");
  ASSERT_NE(body, nullptr);
  const QPoint at = page.TreeView()->visualItemRect(body).center();

  // The right click comes first, while nothing is stored yet, so the single change counted later
  // can only come from the left click.
  QTest::mouseClick(page.TreeView()->viewport(), Qt::RightButton, {}, at);
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(rig.Shown("Body"));
  EXPECT_EQ(rig.Changes, 0);

  QTest::mouseClick(page.TreeView()->viewport(), Qt::LeftButton, {}, at);
  EXPECT_FALSE(rig.Shown("Body"));
  EXPECT_EQ(rig.Changes, 1);
  EXPECT_NE(rig.Costume->Dress().LayerStr(), rig.OwnLayerStr);
  EXPECT_EQ(rig.SavedCostume()->Dress().LayerStr(), rig.Image.LayerVisibleString());
  EXPECT_EQ(cancels, 1);

  // A change made elsewhere shows after View.
  rig.Image.SetLayerVisibleString(rig.OwnLayerStr);
  // body is read again after View, so View has to refresh the existing items; rebuilding the tree
  // would leave this pointer dangling.
  page.View();
  EXPECT_EQ(TPsdFileTreeView::StateIndexOf(body), 2);
}

}  // namespace

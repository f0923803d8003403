#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "chara/psd/psderror.h"
#include "chara/psd/psdimageaviutl2.h"
#include "psdtestfiles.h"
#include "psdtreebuilder.h"

using namespace psdtest;

namespace {

class PsdTree : public ::testing::Test {
 protected:
  void Load(const Document& D) {
    FImage.LoadFromFile(FFiles.Put(QStringLiteral("tree%1.psd").arg(FSerial++), D));
  }
  void Load(const std::vector<Node>& TopDown) { Load(TreeDocument(TopDown)); }
  // Without the name rules of the character tool (no virtual stars).
  void LoadPlain(const Document& D) {
    FPlain.LoadFromFile(FFiles.Put(QStringLiteral("plain%1.psd").arg(FSerial++), D));
  }

  // The node whose layer's path text is Path.
  TPsdFileTree* At(const QString& Path) {
    const int index = FImage.Layers().IndexOfAnmText(Path);
    EXPECT_GE(index, 0) << Path.toStdString();
    return index >= 0 ? FImage.Layers()[index]->Tree() : nullptr;
  }
  TPsdFileTree* Root() { return FImage.Trees()[0]; }
  // Names of the shown nodes, root excluded, in visibility-string order.
  QStringList Shown() {
    QStringList names;
    for (int i = 0; i < FImage.TreeLists().Count() - 1; ++i)
      if (FImage.TreeLists().GetTrees(i)->Visible())
        names << FImage.TreeLists().GetTrees(i)->Layer()->AnmText();
    return names;
  }

  TPsdTestFiles FFiles;
  TPSDImageAviUtl2 FImage;
  TPSDImage FPlain;
  int FSerial = 0;
};

TEST_F(PsdTree, FoldersTakeTheRecordsAboveTheirEnd) {
  // Records bottom to top: A, [end], B, C, Folder.
  Document d;
  d.Layers = {SolidLayer("A", 0, 0, 1, 1, 0, 0, 0), FolderEnd(), SolidLayer("B", 0, 0, 1, 1, 0, 0, 0),
              SolidLayer("C", 0, 0, 1, 1, 0, 0, 0), FolderLayer("Folder")};
  LoadPlain(d);
  ASSERT_EQ(FPlain.Trees().Count(), 1);
  TPsdFileTree* root = FPlain.Trees()[0];
  EXPECT_EQ(root->Level(), -1);
  EXPECT_EQ(root->Layer(), &FPlain.LayerRoot());
  EXPECT_EQ(root->Layer()->Name(), "!v1");
  EXPECT_TRUE(root->Visible());
  ASSERT_EQ(root->Trees().Count(), 2);
  TPsdFileTree* folder = root->Trees()[0];
  EXPECT_EQ(folder->Layer()->Name(), "Folder");
  EXPECT_EQ(root->Trees()[1]->Layer()->Name(), "A");
  ASSERT_EQ(folder->Trees().Count(), 2);
  EXPECT_EQ(folder->Trees()[0]->Layer()->Name(), "C");
  EXPECT_EQ(folder->Trees()[1]->Layer()->Name(), "B");
  EXPECT_EQ(folder->Trees()[0]->Level(), 1);
  EXPECT_EQ(folder->Trees()[0]->Owners(), std::vector<TPsdFileTree*>{folder});
  EXPECT_TRUE(folder->Owners().empty());
  EXPECT_EQ(FPlain.Layers()[2]->Tree(), folder->Trees()[1]);
  EXPECT_EQ(FPlain.Layers()[1]->Tree(), nullptr);  // the end record
  EXPECT_EQ(root->Trees().IndexOfLayer(FPlain.Layers()[0]), 1);
  // Tree list: records bottom-most first without the end, then the root.
  ASSERT_EQ(FPlain.TreeLists().Count(), 5);
  const char* order[] = {"A", "B", "C", "Folder", "!v1"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(FPlain.TreeLists().GetTrees(i)->Layer()->Name(), order[i]);
  EXPECT_EQ(FPlain.Layers()[2]->AnmText(), "Folder/B");
  EXPECT_EQ(FPlain.Layers()[2]->AnmGroup(), "Folder");
  EXPECT_EQ(FPlain.Layers()[2]->AnmGroup2(), "Folder/");
  EXPECT_EQ(FPlain.Layers()[0]->AnmText(), "A");
  EXPECT_EQ(FPlain.Layers()[0]->AnmGroup(), "A");
}

TEST_F(PsdTree, UnmatchedFoldersAreLeavesAndUnknownRecordsGetNoNode) {
  Document d;
  d.Layers = {SolidLayer("below", 0, 0, 1, 1, 0, 0, 0), FolderLayer("lonely"), FolderLayer("odd", 5),
              SolidLayer("top", 0, 0, 1, 1, 0, 0, 0)};
  LoadPlain(d);
  ASSERT_EQ(FPlain.Trees()[0]->Trees().Count(), 3);
  EXPECT_EQ(FPlain.Trees()[0]->Trees()[1]->Layer()->Name(), "lonely");
  EXPECT_FALSE(FPlain.Trees()[0]->Trees()[1]->IsChildren());
  EXPECT_EQ(FPlain.Layers()[2]->Tree(), nullptr);
  EXPECT_EQ(FPlain.TreeLists().Count(), 4);  // below, lonely, top, root
  // A stray end at the top level ends the tree there.
  d.Layers = {SolidLayer("under", 0, 0, 1, 1, 0, 0, 0), FolderEnd(), SolidLayer("over", 0, 0, 1, 1, 0, 0, 0)};
  LoadPlain(d);
  ASSERT_EQ(FPlain.Trees()[0]->Trees().Count(), 1);
  EXPECT_EQ(FPlain.Trees()[0]->Trees()[0]->Layer()->Name(), "over");
}

// The matching end as the records describe it: scanning down from the
// folder, folders open a level and ends close one.
int NaiveMatch(const std::vector<int>& Types, int Folder) {
  int depth = 0;
  for (int i = Folder - 1; i >= 0; --i) {
    if (Types[size_t(i)] == 1 || Types[size_t(i)] == 2)
      ++depth;
    else if (Types[size_t(i)] == 3 && depth-- == 0)
      return i;
  }
  return -1;
}

TEST(PsdFolderEnds, OnePassMatchingAgreesWithScanningDown) {
  QRandomGenerator random(7);
  for (int round = 0; round < 500; ++round) {
    TPsdFileLayers layers;
    std::vector<int> types;
    const int count = int(random.bounded(1, 14));
    for (int i = 0; i < count; ++i) {
      const int type = int(random.bounded(4));
      types.push_back(type);
      layers.Add()->FLayerType = type;
    }
    const std::vector<int> match = MatchFolderEnds(layers);
    for (int i = 0; i < count; ++i)
      EXPECT_EQ(match[size_t(i)], types[size_t(i)] == 1 || types[size_t(i)] == 2 ? NaiveMatch(types, i) : -1);
  }
}

TEST_F(PsdTree, DeepNestingIsBoundedWithAClearError) {
  auto nested = [](int Depth) {
    Node node = Leaf("leaf");
    for (int i = 0; i < Depth; ++i) node = Group(QString::number(i), {node});
    return TreeDocument({node});
  };
  Load(nested(kMaxFolderDepth));
  EXPECT_EQ(FImage.TreeLists().Count(), kMaxFolderDepth + 2);
  try {
    Load(nested(kMaxFolderDepth + 1));
    ADD_FAILURE() << "no error";
  } catch (const EPsdError& e) {
    EXPECT_EQ(e.Message(),
              "読めない PSD です：レイヤーフォルダーの入れ子が 100 段より深くなっています（レイヤー 102）");
  }
  EXPECT_EQ(FImage.Trees().Count(), 0);
  for (const TPsdFileLayer* layer : FImage.Layers()) EXPECT_EQ(layer->Tree(), nullptr);
  EXPECT_EQ(FImage.Flip().Count(), 0);
}

TEST_F(PsdTree, VisibilityRulesOfMarkedNames) {
  Load({Group("Top",
              {Group("Face", {Leaf("*Smile"), Leaf("*Angry", true), Leaf("!Outline"), Leaf("Blush")}, true),
               Leaf("*Solo", true), Leaf("Plain")})});
  TPsdFileTree* face = At("Top/Face");
  TPsdFileTree* top = At("Top");
  // Showing a hidden "*" layer hides its "*" siblings only, and shows the
  // folder it is in.
  At("Top/Face/*Angry")->SetVisible(true);
  EXPECT_TRUE(At("Top/Face/*Angry")->Visible());
  EXPECT_FALSE(At("Top/Face/*Smile")->Visible());
  EXPECT_TRUE(At("Top/Face/!Outline")->Visible());
  EXPECT_TRUE(At("Top/Face/Blush")->Visible());
  EXPECT_TRUE(face->Visible());
  // Hiding a shown "*" layer inside a folder leaves it shown.
  At("Top/Face/*Angry")->SetVisible(false);
  EXPECT_TRUE(At("Top/Face/*Angry")->Visible());
  // "!" layers cannot be hidden; plain ones can.
  At("Top/Face/!Outline")->SetVisible(false);
  EXPECT_TRUE(At("Top/Face/!Outline")->Visible());
  At("Top/Face/Blush")->SetVisible(false);
  EXPECT_FALSE(At("Top/Face/Blush")->Visible());
  // A plain layer two folders deep shows its folder; one directly in a
  // top-level folder leaves that folder alone.
  face->FVisible = false;
  top->FVisible = false;
  At("Top/Face/Blush")->SetVisible(true);
  EXPECT_TRUE(face->Visible());
  EXPECT_FALSE(top->Visible());
  At("Top/Plain")->SetVisible(true);
  EXPECT_FALSE(top->Visible());
  // A "*" layer shows its folder even with one owner.
  At("Top/*Solo")->SetVisible(true);
  EXPECT_TRUE(top->Visible());
  // Through the layer.
  EXPECT_TRUE(FImage.Layers()[FImage.Layers().IndexOfAnmText("Top/*Solo")]->TreeVisible());
  FImage.VisibleInit();
  EXPECT_FALSE(At("Top/Face/*Angry")->Visible());
  EXPECT_FALSE(face->Visible());
}

TEST_F(PsdTree, TopLevelStarLayersExcludeNothing) {
  Load({Leaf("*A"), Leaf("*B", true)});
  At("*B")->SetVisible(true);
  EXPECT_TRUE(At("*A")->Visible());
  At("*A")->SetVisible(false);
  EXPECT_FALSE(At("*A")->Visible());
}

TEST_F(PsdTree, VirtualStarsOnlyWithoutAnyStar) {
  Load({Group("Eyes", {Leaf("Open"), Leaf("Closed")}), Group("Nose", {Leaf("Only")}), Leaf("Body"),
        Group("Empty", {})});
  EXPECT_TRUE(FImage.HasStarLayer());
  EXPECT_EQ(At("Eyes/*Open")->Layer()->Name(), "*Open");
  EXPECT_NE(At("Eyes/*Closed"), nullptr);
  EXPECT_NE(At("Nose/Only"), nullptr);
  // At the top level the leaf layer and the empty folder form a group too.
  EXPECT_NE(At("*Body"), nullptr);
  EXPECT_NE(At("*Empty"), nullptr);
  // Showing the other eye now hides the first.
  At("Eyes/*Closed")->SetVisible(true);
  EXPECT_FALSE(At("Eyes/*Open")->Visible());

  Load({Group("Eyes", {Leaf("Open"), Leaf("Closed")}), Group("Mouth", {Leaf("*Smile"), Leaf("Frown")})});
  EXPECT_NE(At("Eyes/Open"), nullptr);
  EXPECT_NE(At("Mouth/Frown"), nullptr);
}

TEST_F(PsdTree, ElementsAndPartsFromPaths) {
  Load({Group("!Face", {Group("Eyes", {Leaf("*Open"), Leaf("*Closed")})}),
        Group("Body", {Leaf("*Red"), Leaf("Plain")}), Leaf("*Solo"),
        Group("Hair", {Group("*Long", {Leaf("Shade")})}), Group("face", {Leaf("*Wink")})});
  const TPSDElementList& elements = FImage.Elements();
  QStringList summary;
  for (const TPSDElementItem* item : elements) {
    QStringList parts;
    for (const TPSDElementPart* part : item->Parts())
      parts << QStringLiteral("%1=%2@%3#%4")
                   .arg(part->Name(), part->LayerName())
                   .arg(part->ElementPartIndex())
                   .arg(part->LayerIndex());
    summary << item->Name() + ": " + parts.join(", ");
  }
  // Pre-order, each list from its bottom node, root 0: face 1, *Wink 2,
  // Hair 3, *Long 4, Shade 5, *Solo 6, Body 7, Plain 8, *Red 9, !Face 10,
  // Eyes 11, *Closed 12, *Open 13. Walked backwards, so elements and parts
  // come top-down. Record positions (#) count end records too.
  EXPECT_EQ(
      summary,
      (QStringList{"!Face: Eyes/*Open=!Face/Eyes/*Open@13#16, Eyes/*Closed=!Face/Eyes/*Closed@12#15",
                   "Body: *Red=Body/*Red@9#11", "Hair: *Long=Hair/*Long/Shade@5#5, *Long=Hair/*Long@4#6",
                   "face: *Wink=face/*Wink@2#1"}));
  EXPECT_EQ(elements.Items(0)->Caption(), "!Face");
  EXPECT_EQ(elements.Items(0)->Parts().Items(0)->Caption(), "Eyes/*Open");
  EXPECT_TRUE(elements.IsEnableData());
  EXPECT_TRUE(elements.IsElementPartEnable());
  EXPECT_EQ(elements.Items(0)->Parts().IndexOfName("EYES/*CLOSED"), 1);
  EXPECT_FALSE(elements.Items(0)->Parts().ExistsName("Eyes"));
  QString element, part;
  ASSERT_TRUE(elements.IndexToElementPartName(9, element, part));
  EXPECT_EQ(element, "Body");
  EXPECT_EQ(part, "*Red");
  EXPECT_FALSE(elements.IndexToElementPartName(8, element, part));
  // The parts survive as list text.
  TPSDElementItem copy;
  copy.SetPartsStr(elements.Items(2)->PartsStr());
  ASSERT_EQ(copy.Parts().Count(), 2);
  EXPECT_EQ(copy.Parts().Items(1)->LayerName(), "Hair/*Long");
  EXPECT_EQ(copy.Parts().Items(1)->ElementPartIndex(), 4);
  EXPECT_TRUE(copy.IsElementPartEnable());
  copy.Parts().Items(0)->SetElementPartIndex(0);
  EXPECT_FALSE(copy.IsElementPartEnable());

  // Folders of the same name, case aside, make one element.
  Load({Group("Face", {Leaf("*A")}), Group("FACE", {Leaf("*B")})});
  ASSERT_EQ(FImage.Elements().Count(), 1);
  EXPECT_EQ(FImage.Elements().Items(0)->Name(), "Face");
  EXPECT_EQ(FImage.Elements().Items(0)->Parts().Count(), 2);
}

// Every layer inside a part folder is a part of the folder's name: a list
// of the parts names each row so that a user can tell them apart.
TEST_F(PsdTree, PartRowsThatShareACaptionNameTheirLayer) {
  Load({Group("Eyes", {Group("*Open", {Leaf("Line"), Group("Lids", {Leaf("Top")})}), Leaf("*Closed")})});
  ASSERT_EQ(FImage.Elements().Count(), 1);
  TPSDElementParts& parts = FImage.Elements().Items(0)->Parts();
  QStringList rows;
  for (int i = 0; i < parts.Count(); ++i) rows << PartRowCaption(parts, i);
  EXPECT_EQ(rows, QStringList({"*Open (Line)", "*Open (Lids/Top)", "*Open (Lids)", "*Open", "*Closed"}));
  // A caption the user gave one of them sets that row apart by itself.
  parts.Items(0)->SetCaption("細線");
  EXPECT_EQ(PartRowCaption(parts, 0), "細線");
  EXPECT_EQ(PartRowCaption(parts, 3), "*Open");
  EXPECT_EQ(PartRowCaption(parts, parts.Count()), "");
}

TEST_F(PsdTree, ShowingAPartTriesVisibleThenUnmarkedThenAllNodes) {
  Load({Group("Face", {Group("Eyes", {Leaf("*Open"), Leaf("*Closed", true)}), Leaf("*Alt", true)}),
        Group("*Hidden", {Group("Face", {Leaf("*Other", true)})}, true)});
  // Mode 0 finds the visible element "Face" and its part by name, depth first.
  EXPECT_TRUE(FImage.SetElementPart(" Face ", "*closed"));
  EXPECT_TRUE(At("Face/Eyes/*Closed")->Visible());
  EXPECT_FALSE(At("Face/Eyes/*Open")->Visible());
  // A path is matched level by level.
  EXPECT_TRUE(FImage.SetElementPart("Face", "Eyes/*Open"));
  EXPECT_TRUE(At("Face/Eyes/*Open")->Visible());
  EXPECT_FALSE(FImage.SetElementPart("Face", "*Open/Eyes"));
  // The element name must match exactly, case included.
  EXPECT_FALSE(FImage.SetElementPart("face", "*Closed"));
  EXPECT_FALSE(FImage.SetElementPart("Face", "  "));
  // Only mode 2 reaches into the hidden "*" folder: the part below the
  // second "Face" is shown, and with it its folders.
  EXPECT_TRUE(FImage.SetElementPart("Face", "*Other"));
  EXPECT_TRUE(At("*Hidden/Face/*Other")->Visible());
  EXPECT_TRUE(At("*Hidden/Face")->Visible());
  // Folders above the element are not the part's business.
  EXPECT_FALSE(At("*Hidden")->Visible());

  // By element and part numbers.
  FImage.VisibleInit();
  const TPSDElementList& elements = FImage.Elements();
  ASSERT_GE(elements.Count(), 1);
  EXPECT_FALSE(FImage.SetElementIndexPartIndex(0, 0));
  EXPECT_FALSE(FImage.SetElementIndexPartIndex(elements.Count(), 1));
  EXPECT_FALSE(FImage.SetElementIndexPartIndex(0, elements.Items(0)->Parts().Count() + 1));
  int index = 0;
  for (const TPSDElementItem* item : elements)
    for (const TPSDElementPart* p : item->Parts())
      if (p->LayerName() == "Face/Eyes/*Closed") index = p->ElementPartIndex();
  ASSERT_GT(index, 0);
  EXPECT_TRUE(FImage.SetElementPartIndex(index));
  EXPECT_TRUE(At("Face/Eyes/*Closed")->Visible());
  EXPECT_FALSE(FImage.SetElementPartIndex(999));
  // Element and part by position: every part of the first element in turn.
  const TPSDElementItem* first = elements.Items(0);
  for (int k = 1; k <= first->Parts().Count(); ++k) {
    EXPECT_TRUE(FImage.SetElementIndexPartIndex(0, k));
    EXPECT_TRUE(At(first->Parts().Items(k - 1)->LayerName())->Visible()) << k;
  }
}

TEST_F(PsdTree, MirrorVariants) {
  Load({Group("Body", {Leaf("*Arm"), Leaf("*Arm:flipx", true), Leaf("*Leg:flipy")}),
        Group("Hand", {Leaf("*Hand:flipx"), Leaf("*Hand:flipy", true)}),
        Group("Tail", {Leaf("*Tail", true), Leaf("*Tail:FLIPX", true)})});
  TPSDImageFlipLayer& flip = FImage.Flip();
  ASSERT_EQ(flip.Count(), 2);
  TPSDImageFlipLayerItem* arm = flip.Items(0);
  EXPECT_EQ(arm->FBaseName, "Body/*Arm");
  EXPECT_EQ(arm->GetTree(0), At("Body/*Arm"));
  EXPECT_EQ(arm->GetTree(1), At("Body/*Arm:flipx"));
  EXPECT_EQ(arm->GetTree(2), At("Body/*Arm"));
  EXPECT_EQ(arm->GetTree(3), At("Body/*Arm:flipx"));
  EXPECT_EQ(arm->GetTree(4), nullptr);
  TPSDImageFlipLayerItem* hand = flip.Items(1);
  EXPECT_EQ(hand->GetTree(0), nullptr);
  EXPECT_EQ(hand->GetTree(3), At("Hand/*Hand:flipx"));

  FImage.ApplyFlip(2);
  EXPECT_EQ(FImage.FlipMode(), 2);
  EXPECT_TRUE(At("Body/*Arm")->Visible());
  EXPECT_FALSE(At("Body/*Arm:flipx")->Visible());
  FImage.ApplyFlip(1);
  EXPECT_TRUE(At("Body/*Arm:flipx")->Visible());
  EXPECT_FALSE(At("Body/*Arm")->Visible());
  // Hand has no plain variant: asked for it, it keeps what it shows.
  FImage.ApplyFlip(0);
  EXPECT_TRUE(At("Body/*Arm")->Visible());
  EXPECT_TRUE(At("Hand/*Hand:flipx")->Visible());
  EXPECT_FALSE(At("Hand/*Hand:flipy")->Visible());
  FImage.ApplyFlip(2);
  EXPECT_TRUE(At("Hand/*Hand:flipy")->Visible());
  EXPECT_FALSE(At("Hand/*Hand:flipx")->Visible());
  // A hidden folder hides its items: they stay as they are.
  At("Body")->FVisible = false;
  FImage.ApplyFlip(1);
  EXPECT_TRUE(At("Body/*Arm")->Visible());
  EXPECT_TRUE(At("Hand/*Hand:flipx")->Visible());
  FImage.ApplyFlip(7);
  EXPECT_EQ(FImage.FlipMode(), 7);
  EXPECT_TRUE(At("Hand/*Hand:flipx")->Visible());
}

TEST_F(PsdTree, MirrorVariantsOfAnAlwaysShownLayerShowExactlyOne) {
  // The "*" group keeps the image from getting virtual stars, so the arms
  // stay "!" layers, which the name rules never hide.
  Load({Group("Body", {Leaf("!Arm"), Leaf("!Arm:flipx", true), Leaf("!Leg:flipy"), Leaf("!Leg")}),
        Group("Face", {Leaf("*Open"), Leaf("*Closed", true)})});
  ASSERT_EQ(FImage.Flip().Count(), 2);
  const struct {
    int Flip;
    bool Arm, ArmX, Leg, LegY;
  } steps[] = {{1, false, true, true, false},
               {0, true, false, true, false},
               {3, false, true, true, false},
               {2, true, false, false, true}};
  for (const auto& s : steps) {
    FImage.ApplyFlip(s.Flip);
    EXPECT_EQ(At("Body/!Arm")->Visible(), s.Arm) << s.Flip;
    EXPECT_EQ(At("Body/!Arm:flipx")->Visible(), s.ArmX) << s.Flip;
    EXPECT_EQ(At("Body/!Leg")->Visible(), s.Leg) << s.Flip;
    EXPECT_EQ(At("Body/!Leg:flipy")->Visible(), s.LegY) << s.Flip;
  }
  // By hand a "!" layer still cannot be hidden.
  At("Body/!Leg:flipy")->SetVisible(false);
  EXPECT_TRUE(At("Body/!Leg:flipy")->Visible());
}

TEST_F(PsdTree, VisibilityStringLayout) {
  Load({Leaf("a"), Leaf("b"), Leaf("c"), Leaf("d"), Leaf("e"), Leaf("f")});
  ASSERT_EQ(FImage.TreeLists().Count(), 7);
  // Six nodes give 63, the seventh (the root) 32.
  EXPECT_EQ(FImage.LayerVisibleString(), "AHAA_g");
  FImage.SetLayerVisibleString("CHAAAA");
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(FImage.TreeLists().GetTrees(i)->Visible());
  EXPECT_EQ(FImage.LayerVisibleString(), "CHAAAA");
  EXPECT_EQ(FImage.FlipMode(), 2);

  // Rejected texts change nothing, the mirror mode included.
  for (const char* text : {"AHA", "AHAA", "AHAA+g", "DHAA_ g"}) {
    FImage.SetLayerVisibleString(text);
    EXPECT_EQ(FImage.LayerVisibleString(), "CHAAAA") << text;
  }
  // A count of 0, or above twice the node count, sets only the mirror mode.
  FImage.SetLayerVisibleString("BAAA_g");
  EXPECT_EQ(FImage.LayerVisibleString(), "BHAAAA");
  FImage.SetLayerVisibleString("DPAA__");  // 15 > 14
  EXPECT_EQ(FImage.LayerVisibleString(), "DHAAAA");
  // 14 is still applied (an image with up to twice the nodes).
  FImage.SetLayerVisibleString("AOAA__");
  EXPECT_EQ(FImage.LayerVisibleString(), "AHAA_g");
  // A count of 12 with one visibility character sets nodes 0 to 5 only.
  FImage.SetLayerVisibleString("AHAAAA");
  FImage.SetLayerVisibleString("AMAA_");
  EXPECT_EQ(FImage.LayerVisibleString(), "AHAA_A");
  // The empty text goes back to the file's flags.
  FImage.SetLayerVisibleString("AHAAAA");
  FImage.SetLayerVisibleString("");
  EXPECT_EQ(FImage.LayerVisibleString(), "AHAA_g");
}

TEST_F(PsdTree, VisibilityStringAcrossNodeCounts) {
  auto leaves = [](int Count) {
    std::vector<Node> nodes;
    for (int i = 0; i < Count; ++i) nodes.push_back(Leaf(QString::number(i), true));
    return nodes;
  };
  // Made for 10 nodes (all shown), applied to 8: the first 8 are set.
  Load(leaves(9));
  for (int i = 0; i < 10; ++i) FImage.TreeLists().GetTrees(i)->FVisible = true;
  const QString ten = FImage.LayerVisibleString();
  EXPECT_EQ(ten, "AKAA_8");
  Load(leaves(7));
  FImage.SetLayerVisibleString(ten);
  EXPECT_EQ(FImage.LayerVisibleString(), "AIAA_w");
  // Made for 8, applied to 10: the last 2 keep their state.
  const QString eight = "AIAAAA";
  Load(leaves(9));
  FImage.TreeLists().GetTrees(9)->FVisible = true;
  FImage.TreeLists().GetTrees(0)->FVisible = true;
  FImage.SetLayerVisibleString(eight);
  EXPECT_EQ(FImage.LayerVisibleString(), "AKAAAE");
}

TEST_F(PsdTree, VisibilityStringMirrorModeBelongsToTheTreeList) {
  Load({Group("Body", {Leaf("*Arm"), Leaf("*Arm:flipx", true)})});
  FImage.ApplyFlip(2);
  EXPECT_EQ(FImage.FlipMode(), 2);
  EXPECT_TRUE(FImage.LayerVisibleString().startsWith('A'));
  EXPECT_EQ(FImage.FlipMode(), 0);
  FImage.SetFlipMode(1);
  FImage.SetLayerVisibleString("CEAA8");
  EXPECT_EQ(FImage.FlipMode(), 1);
  EXPECT_TRUE(FImage.LayerVisibleString().startsWith('C'));
  EXPECT_EQ(FImage.FlipMode(), 2);
}

void RandomChildren(QRandomGenerator& Random, int Depth, std::vector<Node>& Out) {
  const int count = int(Random.bounded(0, Depth == 0 ? 6 : 4));
  for (int i = 0; i < count; ++i) {
    const QString name = QString::number(Random.bounded(1000));
    if (Depth < 4 && Random.bounded(3) == 0) {
      Node folder = Group(name, {}, Random.bounded(2) == 0);
      RandomChildren(Random, Depth + 1, folder.Children);
      Out.push_back(folder);
    } else {
      Out.push_back(Leaf(name, Random.bounded(2) == 0));
    }
  }
}

TEST_F(PsdTree, VisibilityStringRoundTripOverRandomTrees) {
  QRandomGenerator random(11);
  for (int round = 0; round < 40; ++round) {
    std::vector<Node> nodes;
    RandomChildren(random, 0, nodes);
    const Document d = TreeDocument(nodes);
    Load(d);
    for (int i = 0; i < FImage.TreeLists().Count(); ++i)
      FImage.TreeLists().GetTrees(i)->FVisible = random.bounded(2) == 0;
    std::vector<bool> expected;
    for (int i = 0; i < FImage.TreeLists().Count(); ++i)
      expected.push_back(FImage.TreeLists().GetTrees(i)->Visible());
    FImage.SetFlipMode(int(random.bounded(4)));
    const QString text = FImage.LayerVisibleString();
    TPSDImageAviUtl2 fresh;
    fresh.LoadFromFile(FFiles.Put("fresh.psd", d));
    fresh.SetLayerVisibleString(text);
    ASSERT_EQ(fresh.TreeLists().Count(), int(expected.size()));
    for (int i = 0; i < fresh.TreeLists().Count(); ++i)
      EXPECT_EQ(fresh.TreeLists().GetTrees(i)->Visible(), expected[size_t(i)]) << round << " node " << i;
    EXPECT_EQ(fresh.LayerVisibleString(), text);
  }
}

TEST(PsdTreeFixtures, VisibilityStringsAreStableAcrossLoads) {
  if (!HasFixtures()) GTEST_SKIP() << "no fixture folder " << PLENVIK_FIXTURES_DIR;
  struct {
    const char* File;
    const char* Text;
  } cases[] = {
      {"hidden-groups.psd", "AGAA3"},  // Group 1 (node 2) hidden
      {"broken-groups.psd", "AFAA-"}, {"clipping-mask.psd", "AIAA_w"},
      {"group.psd", "AEAA8"},         {"0layers.psd", ""},
  };
  for (const auto& c : cases) {
    TPSDImageAviUtl2 first, second;
    first.LoadFromFile(FixturePath(c.File));
    second.LoadFromFile(FixturePath(c.File));
    EXPECT_EQ(first.LayerVisibleString(), QString::fromLatin1(c.Text)) << c.File;
    EXPECT_EQ(second.LayerVisibleString(), first.LayerVisibleString()) << c.File;
  }
}

}  // namespace

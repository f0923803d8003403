// The eye and mouth page: its menu, the slots it assigns (on disk at once),
// the test strips, and the preview that never reaches the costume.
#include "chara/ui/framecharapsdliptalk.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>

#include "costumepagerig.h"

namespace {

// Page is a member of the derived rig, so it is destroyed before the picture, costume and elements
// of TCostumeRig, which it still needs when it puts a preview back.
struct TLipTalkRig : TCostumeRig {
  TLipTalkRig() {
    Page = std::make_unique<TFrameCharaPSDLipTalk>();
    Page->resize(511, 547);
    Page->SetPSDImage(&Image);
    // Both handlers are set before ShowConfig, so a change or preview reported while the costume
    // is first shown would be counted.
    Page->OnChange = [this](QObject*) { StoreCostume(); };
    Page->OnListClick = [this](QObject*) { ++Previews; };
    EXPECT_TRUE(ShowActive(*Page));
    Page->ShowConfig(Costume, &Elements);
  }
  // Selects element Element and its part Part.
  void Select(int Element, int Part) {
    // The element comes first because the part row refers to the parts of the selected element.
    // The part is set by index; tests that want it previewed click its row themselves.
    ClickRow(Page->FrameElement()->ListBox(), Element);
    Page->FrameParts()->SetItemIndex(Part);
  }
  void Menu(const QString& Name) {
    QAction* item = Page->MenuItem(Name);
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_NE(item, nullptr) << Name.toStdString();
    item->trigger();
  }
  bool Checked(const QString& Name) {
    // The popup handler runs first, so the mark is read as it would be when the menu opens.
    Page->MenuPopPopup();
    return Page->MenuItem(Name)->isChecked();
  }
  std::unique_ptr<TFrameCharaPSDLipTalk> Page;
  int Previews = 0;
};

TEST(FrameCharaPSDLipTalk, TheMenuHasTheStatesWithTheirTags) {
  TLipTalkRig rig;
  QStringList texts;
  for (QAction* item : rig.Page->MenuPop()->actions()) texts << (item->isSeparator() ? "-" : item->text());
  EXPECT_EQ(texts, QStringList({"目パチ", "口パク（トーク）", "口パク（ソング）", "-", "設定全解除"}));
  // Tag is the number of the state, one above its index in the test strip: "あ" has tag 2 and strip
  // index 1. Releasing and resetting entries carry 0.
  const struct {
    const char* Name;
    const char* Caption;
    int Tag;
  } items[] = {
      {"MenuEye5", "開き", 5},        {"MenuEye4", "ほぼ開き", 4},
      {"MenuEye3", "半開き", 3},      {"MenuEye2", "ほぼ閉じ", 2},
      {"MenuEye1", "閉じ", 1},        {"MenuEye0", "解除", 0},
      {"MenuTalk5", "開き", 5},       {"MenuTalk1", "閉じ", 1},
      {"MenuTalk0", "解除", 0},       {"MenuSongNon", "通常", 1},
      {"MenuSongA", "あ", 2},         {"MenuSongO", "お", 6},
      {"MenuSongN", "ん", 7},         {"N17", "解除", 0},
      {"MenuEyeReset", "全解除", 0},  {"MenuTalkReset", "全解除", 0},
      {"MenuSongReset", "全解除", 0},
  };
  for (const auto& k : items) {
    const QAction* item = rig.Page->MenuItem(k.Name);
    ASSERT_NE(item, nullptr) << k.Name;
    EXPECT_EQ(item->text(), QString::fromUtf8(k.Caption)) << k.Name;
    EXPECT_EQ(item->data().toInt(), k.Tag) << k.Name;
  }
  QStringList song;
  for (QAction* item : rig.Page->MenuItem("N11")->menu()->actions()) song << item->text();
  EXPECT_EQ(song, QStringList({"通常", "あ", "い", "う", "え", "お", "ん", "解除", "全解除"}));
  // The parts list opens this menu.
  EXPECT_EQ(rig.Page->FrameParts()->ListBox()->PopupMenu(), rig.Page->MenuPop());
}

TEST(FrameCharaPSDLipTalk, AssignedStatesAreOnDiskAtOnceAndCheckedInTheMenu) {
  TLipTalkRig rig;
  rig.Select(0, 2);  // Eyes *Closed
  rig.Menu("MenuEye1");
  rig.Select(0, 0);  // Eyes *Open
  rig.Menu("MenuEye5");
  rig.Select(1, 0);  // Mouth *A
  rig.Menu("MenuTalk3");
  rig.Menu("MenuSongA");
  // Four assignments, four reports: the talk and the song slot of the same mouth part count
  // separately.
  EXPECT_EQ(rig.Changes, 4);
  auto saved = rig.SavedCostume();
  // A slot holds the part's index as PartIndex gives it, not its row; 0 stands for an empty slot.
  EXPECT_EQ(saved->EyeSyncBlink().Eye1(), rig.PartIndex(0, 2));
  EXPECT_EQ(saved->EyeSyncBlink().Eye5(), rig.PartIndex(0, 0));
  EXPECT_EQ(saved->LipSyncTalk().Mouth3(), rig.PartIndex(1, 0));
  EXPECT_EQ(saved->LipSyncSong().MouthA(), rig.PartIndex(1, 0));
  // No line here sets the styles: filling a slot of a group also switches that group's style to 1.
  EXPECT_EQ(saved->Base().EyeStyle(), 1);
  EXPECT_EQ(saved->Base().LipStyle(), 1);
  EXPECT_EQ(saved->Base().SongStyle(), 1);

  // The mouth part *A is selected by now, yet the eye state stays marked, so the marks do not
  // depend on the eye part being selected.
  EXPECT_TRUE(rig.Checked("MenuEye1"));
  EXPECT_FALSE(rig.Checked("MenuEye2"));
  EXPECT_TRUE(rig.Checked("MenuTalk3"));
  EXPECT_TRUE(rig.Checked("MenuSongA"));
  EXPECT_FALSE(rig.Checked("MenuSongNon"));

  // The release entry has no state of its own: it acts on the selected part, here *A, and empties
  // the talk slot that holds it.
  rig.Menu("MenuTalk0");  // *A leaves the talk states
  EXPECT_FALSE(rig.Checked("MenuTalk3"));
  EXPECT_EQ(rig.SavedCostume()->LipSyncTalk().Mouth3(), 0);
  rig.Menu("MenuSongReset");
  EXPECT_EQ(rig.SavedCostume()->LipSyncSong().MouthA(), 0);
  EXPECT_EQ(rig.SavedCostume()->Base().SongStyle(), 0);
}

TEST(FrameCharaPSDLipTalk, ResettingEverythingKeepsTheExpressionSwitch) {
  TLipTalkRig rig;
  // Set directly on the costume, so it reaches the disk with the next store that a menu entry
  // causes.
  rig.Costume->Base().SetFaceStyle(1);
  rig.Select(0, 1);
  rig.Menu("MenuEye3");
  rig.Menu("MenuTalk2");
  rig.Menu("MenuSongN");
  const int changes = rig.Changes;
  rig.Menu("MenuAllReset");
  // Three groups are cleared but reported as one change, so the costume is stored once.
  EXPECT_EQ(rig.Changes, changes + 1);
  auto saved = rig.SavedCostume();
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(saved->EyeSyncBlink().Eyes(i), 0);
    EXPECT_EQ(saved->LipSyncTalk().Mouths(i), 0);
    EXPECT_EQ(saved->LipSyncSong().Mouths(i), 0);
  }
  EXPECT_EQ(saved->Base().EyeStyle() + saved->Base().LipStyle() + saved->Base().SongStyle(), 0);
  EXPECT_EQ(saved->Base().FaceStyle(), 1);
}

TEST(FrameCharaPSDLipTalk, TheStripsShowTheStatesSlotOnThePicture) {
  TLipTalkRig rig;
  EXPECT_EQ(rig.Previews, 0);  // showing the costume previews nothing
  EXPECT_EQ(rig.Page->FrameTestEye()->Panel1()->text(), "目パチ");
  EXPECT_EQ(rig.Page->FrameTestTalk()->Panel1()->text(), "トーク");
  EXPECT_EQ(rig.Page->FrameTestSong()->Panel1()->text(), "ソング");
  EXPECT_EQ(rig.Page->FrameTestSong()->Count(), 7);
  // The slots are filled after ShowConfig and without telling the page, so a strip has to read the
  // costume when its index changes, not a copy taken earlier.
  rig.Costume->EyeSyncBlink().SetEye2(rig.PartIndex(0, 1));     // "ほぼ閉" is *Half
  rig.Costume->LipSyncTalk().SetMouth5(rig.PartIndex(1, 1));    // "開き" is *I
  rig.Costume->LipSyncSong().SetMouthNon(rig.PartIndex(1, 2));  // "通常" is *N

  rig.Page->FrameTestEye()->SetIndex(1);
  EXPECT_TRUE(rig.Shown("*Half"));
  EXPECT_FALSE(rig.Shown("*Open"));
  EXPECT_EQ(rig.Previews, 1);
  rig.Page->FrameTestTalk()->SetIndex(4);
  EXPECT_TRUE(rig.Shown("*I"));
  // Passing through an empty state makes the return to index 0 a change of index. It adds no
  // preview itself, so the count is one each for eye, talk and song: 3.
  rig.Page->FrameTestSong()->SetIndex(1);  // "あ": no part
  rig.Page->FrameTestSong()->SetIndex(0);
  EXPECT_TRUE(rig.Shown("*N"));
  EXPECT_EQ(rig.Previews, 3);
  rig.Page->FrameTestTalk()->SetIndex(3);  // "ほぼ開": an empty slot changes nothing
  EXPECT_TRUE(rig.Shown("*N"));
  EXPECT_EQ(rig.Previews, 3);
  EXPECT_EQ(rig.Changes, 0);
}

TEST(FrameCharaPSDLipTalk, APreviewNeverReachesTheCostume) {
  TLipTalkRig rig;
  const QString own = rig.Image.LayerVisibleString();
  rig.Select(0, 2);
  ClickRow(rig.Page->FrameParts()->ListBox(), 2);  // preview *Closed
  EXPECT_TRUE(rig.Shown("*Closed"));
  rig.Menu("MenuEye1");
  EXPECT_EQ(rig.SavedCostume()->Dress().LayerStr(), rig.OwnLayerStr);
  // Assigning the previewed part also ends its preview: the picture is back at its own selection,
  // and that is what the stored costume holds.
  EXPECT_EQ(rig.Image.LayerVisibleString(), own);
  EXPECT_TRUE(rig.Shown("*Open"));

  // Leaving the page puts a preview back and says so.
  rig.Page->FrameTestEye()->SetIndex(2);  // an empty state
  // MenuEye1 filled the first eye state above, so index 0 previews *Closed again.
  rig.Page->FrameTestEye()->SetIndex(0);
  EXPECT_TRUE(rig.Shown("*Closed"));
  const int previews = rig.Previews;
  // Hiding counts as one more preview report, which lets a listener redraw the restored picture.
  rig.Page->hide();
  EXPECT_EQ(rig.Image.LayerVisibleString(), own);
  EXPECT_EQ(rig.Previews, previews + 1);

  // So does showing another costume.
  rig.Page->show();
  ClickRow(rig.Page->FrameParts()->ListBox(), 1);
  EXPECT_TRUE(rig.Shown("*Half"));
  // Declared after rig, so it is destroyed first; the page is turned back to rig.Costume below and
  // does not outlive it.
  TCharaPSDItem other;
  rig.Page->ShowConfig(&other, &rig.Elements);
  EXPECT_EQ(rig.Image.LayerVisibleString(), own);

  // And destroying it, with no event at all.
  rig.Page->ShowConfig(rig.Costume, &rig.Elements);
  rig.Select(0, 1);
  ClickRow(rig.Page->FrameParts()->ListBox(), 1);
  // Both counts are taken after the last preview, so a report sent from the destructor would show
  // as a difference.
  const int changes = rig.Changes, shown = rig.Previews;
  rig.Page.reset();
  EXPECT_EQ(rig.Image.LayerVisibleString(), own);
  EXPECT_EQ(rig.Changes, changes);
  EXPECT_EQ(rig.Previews, shown);
  EXPECT_EQ(rig.SavedCostume()->Dress().LayerStr(), rig.OwnLayerStr);
}

TEST(FrameCharaPSDLipTalk, PartCaptionsAreSavedToTheElementFile) {
  TLipTalkRig rig;
  rig.Select(1, 0);
  RenameRow(rig.Page->FrameParts()->ListBox(), 0, "閉じ口");
  // The names come back from the saved file, and the two parts that were not renamed must keep
  // theirs.
  EXPECT_EQ(rig.SavedPartNames(1), QStringList({"閉じ口", "*I", "*N"}));
}

}  // namespace

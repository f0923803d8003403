// The element and part list frames over a character's element file: moves,
// renames and "逆順" rewrite the file; a part click previews the part.
#include "chara/ui/framepsdelementlist.h"

#include <gtest/gtest.h>

#include <QToolButton>

#include "chara/ui/framepsdelementpartslist.h"
#include "controls/frametoolbaraction.h"
#include "costumepagerig.h"

namespace {

QStringList RowTexts(const QListWidget* List) {
  QStringList texts;
  for (int i = 0; i < List->count(); ++i) texts << List->item(i)->text();
  return texts;
}

// Clicks the first button whose text matches. A missing button is a non-fatal failure, so the test
// runs on to its own expectations.
void PressAction(TFrameToolBarAction* Bar, const QString& Caption) {
  for (QToolButton* button : Bar->Buttons())
    if (button->text() == Caption) return button->click();
  ADD_FAILURE() << "no button " << Caption.toStdString();
}

// The frame is shown before a test gives it a list. The constructor checks that with EXPECT,
// because gtest's fatal assertions cannot be used in a constructor.
struct TElementRig : TCostumeRig {
  TElementRig() {
    Frame.resize(200, 300);
    Frame.OnListClick = [this](QObject*, TPSDElementItem* Element) { Clicked << Element; };
    EXPECT_TRUE(ShowActive(Frame));
  }
  TFramePSDElementList Frame;
  QList<TPSDElementItem*> Clicked;
};

TEST(FramePSDElementList, ShowsTheElementsAndReportsTheFirst) {
  TElementRig rig;
  // Emptied before ShowList, which then has to fill the caption in from the name.
  rig.Elements.Items(1)->SetCaption(QString());
  rig.Frame.ShowList(&rig.Elements);
  EXPECT_TRUE(rig.Frame.isVisible());
  EXPECT_EQ(RowTexts(rig.Frame.ListBox()), QStringList({"Eyes", "Mouth", "!Hair"}));
  EXPECT_EQ(rig.Elements.Items(1)->Caption(), "Mouth");  // an empty caption takes the name
  EXPECT_EQ(rig.Clicked, QList<TPSDElementItem*>({rig.Elements.Items(0)}));
  EXPECT_EQ(rig.Frame.GetSelectElementName(), "Eyes");
  EXPECT_EQ(rig.Frame.ToolBar()->Count(), 2);

  ClickRow(rig.Frame.ListBox(), 2);
  EXPECT_EQ(rig.Clicked.last(), rig.Elements.Items(2));

  TPSDElementList empty;
  rig.Frame.ShowList(&empty);
  // An empty list is reported too, with nullptr, so a handler must accept a null element.
  EXPECT_EQ(rig.Clicked.last(), nullptr);
  EXPECT_EQ(rig.Frame.GetSelectElementName(), QString());
  rig.Frame.ShowList(nullptr);
  EXPECT_FALSE(rig.Frame.isVisible());
}

TEST(FramePSDElementList, MovesAndRenamesRewriteTheElementFile) {
  TElementRig rig;
  rig.Frame.ShowList(&rig.Elements);
  // The move acts on row 0, which ShowList selected. The selection then travels with the element:
  // Eyes goes from row 0 to 1, to 2 by the key, and back to 1, where the rename below finds it.
  PressAction(rig.Frame.ToolBar(), "下へ");
  EXPECT_EQ(rig.SavedElementCaptions(), QStringList({"Mouth", "Eyes", "!Hair"}));
  QTest::keyClick(rig.Frame.ListBox(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(rig.SavedElementCaptions(), QStringList({"Mouth", "!Hair", "Eyes"}));
  PressAction(rig.Frame.ToolBar(), "上へ");
  EXPECT_EQ(rig.SavedElementCaptions(), QStringList({"Mouth", "Eyes", "!Hair"}));

  RenameRow(rig.Frame.ListBox(), 1, "目");
  EXPECT_EQ(rig.SavedElementCaptions(), QStringList({"Mouth", "目", "!Hair"}));
  EXPECT_EQ(rig.Elements.Items(1)->Name(), "Eyes");  // the name still finds the layers
}

// Records the frame's events in the order they come. The element file is saved in the
// OnCaptionChange handler, because the frame is handed the parts of one element while the rig
// holds the whole list; the OnChange handler saves nothing.
struct TPartsRig : TCostumeRig {
  TPartsRig() {
    Frame.resize(300, 300);
    Frame.SetPSDImage(&Image);
    Frame.OnListClick = [this](QObject*) { Events << "click"; };
    Frame.OnChange = [this](QObject*) { Events << "change"; };
    Frame.OnCaptionChange = [this](QObject*) {
      Events << "caption";
      Elements.SaveToFile();
    };
    EXPECT_TRUE(ShowActive(Frame));
  }
  // Passes a pointer to the parts inside Elements, so that edits made in the frame are in the list
  // when OnCaptionChange saves it.
  void Show(int Element) {
    TPSDElementItem* element = Elements.Items(Element);
    Frame.ShowList(Costume, element->Name(), &element->Parts());
  }
  TFramePSDElementPartsList Frame;
  QStringList Events;
};

TEST(FramePSDElementPartsList, AClickShowsThePartInThePicture) {
  TPartsRig rig;
  rig.Show(0);
  EXPECT_EQ(RowTexts(rig.Frame.ListBox()), QStringList({"*Open", "*Half", "*Closed"}));
  // Unlike the element list, the part list starts with no row selected, and showing it leaves the
  // picture as it was.
  EXPECT_EQ(rig.Frame.GetSelectItemElementPartsIndex(), -1);
  ASSERT_TRUE(rig.Shown("*Open"));
  ClickRow(rig.Frame.ListBox(), 1);
  EXPECT_TRUE(rig.Shown("*Half"));
  EXPECT_FALSE(rig.Shown("*Open"));
  EXPECT_TRUE(rig.Image.Rendered());
  EXPECT_EQ(rig.Events, QStringList({"click"}));
  EXPECT_EQ(rig.Frame.GetSelectPartsName(), "*Half");
  EXPECT_EQ(rig.Frame.GetSelectItemElementPartsIndex(), rig.PartIndex(0, 1));

  // A part one folder below its "!" element.
  rig.Show(2);
  ClickRow(rig.Frame.ListBox(), 1);
  EXPECT_TRUE(rig.Shown("*Short"));
  EXPECT_FALSE(rig.Shown("*Long"));

  rig.Frame.ShowList(nullptr, QString(), nullptr);
  EXPECT_FALSE(rig.Frame.isVisible());
}

// Up and Down choose a part as a click does.
TEST(FramePSDElementPartsList, TheKeysChooseAPartAsAClickDoes) {
  TPartsRig rig;
  rig.Show(0);
  ClickRow(rig.Frame.ListBox(), 0);
  rig.Events.clear();
  // Down without Ctrl moves the selection and previews the part; with Ctrl, as in the next test,
  // it moves the part itself.
  QTest::keyClick(rig.Frame.ListBox(), Qt::Key_Down);
  EXPECT_TRUE(rig.Shown("*Half"));
  EXPECT_FALSE(rig.Shown("*Open"));
  EXPECT_EQ(rig.Events, QStringList({"click"}));
  EXPECT_EQ(rig.Frame.GetSelectPartsName(), "*Half");
}

TEST(FramePSDElementPartsList, ReverseMoveAndRenameRewriteTheElementFile) {
  TPartsRig rig;
  rig.Show(1);  // Mouth: *A, *I, *N
  PressAction(rig.Frame.ToolBar(), "逆順");
  EXPECT_EQ(RowTexts(rig.Frame.ListBox()), QStringList({"*N", "*I", "*A"}));
  EXPECT_EQ(rig.SavedPartNames(1), QStringList({"*N", "*I", "*A"}));
  // Reversing reports the change first and the caption second, and a rename does the opposite, so
  // an OnChange handler runs before the save here and after it there.
  EXPECT_EQ(rig.Events, QStringList({"change", "caption"}));

  rig.Frame.SetItemIndex(0);
  QTest::keyClick(rig.Frame.ListBox(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(rig.SavedPartNames(1), QStringList({"*I", "*N", "*A"}));
  rig.Events.clear();
  RenameRow(rig.Frame.ListBox(), 2, "あ");
  EXPECT_EQ(rig.SavedPartNames(1), QStringList({"*I", "*N", "あ"}));
  EXPECT_EQ(rig.Events,
            QStringList({"click", "caption", "change"}));  // the double click's first click previews
  EXPECT_EQ(rig.Elements.Items(1)->Parts().Items(2)->Name(), "*A");

  // One part: nothing moves, the change is still reported.
  TPSDElementParts single;
  single.AddNew()->SetCaption("only");
  rig.Frame.ShowList(rig.Costume, "Mouth", &single);
  rig.Events.clear();
  rig.Frame.Reverse();
  EXPECT_EQ(RowTexts(rig.Frame.ListBox()), QStringList({"only"}));
  EXPECT_EQ(rig.Events, QStringList({"change", "caption"}));
}

TEST(FramePSDElementPartsList, SlotChangesNeedASelectedPart) {
  TPartsRig rig;
  rig.Show(0);
  // No row is selected after Show, so neither call has a part to put in a slot: the slots stay 0
  // and no event is raised.
  rig.Frame.EyeBlinkChange(3);
  rig.Frame.LipSongChange(1);
  EXPECT_EQ(rig.Costume->EyeSyncBlink().Eye3(), 0);
  EXPECT_EQ(rig.Costume->LipSyncSong().MouthNon(), 0);
  EXPECT_TRUE(rig.Events.isEmpty());

  // SetItemIndex selects without raising a click, which is why the events below hold just the
  // change.
  rig.Frame.SetItemIndex(0);
  rig.Frame.EyeBlinkChange(1);
  rig.Frame.EyeBlinkChange(9);  // no such state
  EXPECT_EQ(rig.Costume->EyeSyncBlink().Eye1(), rig.PartIndex(0, 0));
  EXPECT_EQ(rig.Costume->Base().EyeStyle(), 1);
  // One event for two calls: state 9 was refused without reporting a change or touching the slot
  // that state 1 had filled.
  EXPECT_EQ(rig.Events, QStringList({"change"}));
  rig.Frame.EyeBlinkReset();
  EXPECT_EQ(rig.Costume->EyeSyncBlink().Eye1(), 0);
  EXPECT_EQ(rig.Costume->Base().EyeStyle(), 0);
}

}  // namespace

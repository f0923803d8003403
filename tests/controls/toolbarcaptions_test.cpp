/*
 * Checks a strip of captioned icon buttons: its layout, colours, mouse and keyboard use, and the
 * sub-menus of its items. The strip's height decides the icon size, and from that follow the item
 * widths and the strip's own width. Clicks on an icon, a caption or a focused item all arrive at
 * one callback with the item's tag. Pointer events are sent straight to the widgets, so hover and
 * the hide timers can be driven without a real pointer. Expected sizes are worked out from the
 * current font and not fixed in pixels.
 */
#include "controls/toolbarcaptions.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QLabel>
#include <QPainter>

#include "controls/imagelist.h"
#include "support/showactive.h"
#include "widgettestutil.h"

namespace {

void Enter(QWidget* Widget) {
  QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(Widget->mapToGlobal(QPoint(1, 1))));
  QApplication::sendEvent(Widget, &event);
}

void Leave(QWidget* Widget) {
  QEvent event(QEvent::Leave);
  QApplication::sendEvent(Widget, &event);
}

// The release carries NoButton because Qt's button state describes what is still held after the
// event.
void Click(QWidget* Widget) {
  SendMouse(Widget, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
  SendMouse(Widget, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton);
}

// Waits for the hide timers of the strip's items (made short by the test).
bool WaitUntil(const std::function<bool()>& Condition) {
  QElapsedTimer clock;
  clock.start();
  while (!Condition() && clock.elapsed() < 3000) QTest::qWait(5);
  // Asked once more after the loop, so a condition that became true during the last wait still
  // counts, and a timeout returns false.
  return Condition();
}

// Two icons: a red square with a transparent border, and a blue one.
TImageList MakeImages() {
  TImageList images;
  images.SetSize(16, 16);
  for (const QColor& color : {QColor(Qt::red), QColor(Qt::blue)}) {
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    // The temporary painter is destroyed at the end of this statement, so painting has ended
    // before the icon is added. The square covers pixels 4 to 11 both ways, leaving a border of 4.
    QPainter(&icon).fillRect(4, 4, 8, 8, color);
    images.Add(icon);
  }
  return images;
}

// Images stands before Captions because the strip keeps a pointer to it and must be destroyed
// first.
class Strip : public ::testing::Test {
 protected:
  TImageList Images = MakeImages();
  TToolbarCaptions Captions;
  QList<int> Clicked;
  QStringList Events;

  void SetUp() override {
    Captions.resize(300, 80);
    Captions.SetImages(&Images);
    Captions.OnButtonClick = [this](QObject*, int Tag) {
      Clicked << Tag;
      Events << QStringLiteral("click %1").arg(Tag);
    };
    Captions.OnMenuHide = [this](QObject*) { Events << QStringLiteral("menu hide"); };
  }
  // Depends on the font of the machine, so the tests derive their expected sizes from it.
  int CaptionHeight() const { return Captions.fontMetrics().height() + Captions.CaptionPadding(); }
};

TEST_F(Strip, IconsTakeTheHeightLeftAndSeparatorsTakeNoTag) {
  TToolbarCaptionItem* a = Captions.AddCaption(QStringLiteral("A"), 0, QStringLiteral("hint A"));
  Captions.AddSeparator();
  TToolbarCaptionItem* b = Captions.AddCaption(QStringLiteral("B"), 1, QString());
  TToolbarCaptionItem* c = Captions.AddCaption(QStringLiteral("C"), 0, QString());

  // With a caption height of 18, for example, the icon is 80 - 18 - 2 = 60 and the separator 60 /
  // 8 = 7. The required width is then 3 * 60 + 7 = 187, the strip is 191 wide, and B starts at 67.
  const int icon = 80 - CaptionHeight() - 2;
  EXPECT_EQ(a->width(), icon);
  EXPECT_EQ(a->height(), 80 - 2);
  EXPECT_EQ(a->Icon()->size(), QSize(icon, icon));
  EXPECT_EQ(a->CaptionPanel()->geometry(), QRect(0, icon, icon, CaptionHeight()));
  EXPECT_EQ(Captions.Items(1)->width(), icon / 8);
  EXPECT_EQ(a->toolTip(), QStringLiteral("hint A"));
  EXPECT_EQ(Captions.GetRequiredWidth(), 3 * icon + icon / 8);
  EXPECT_EQ(Captions.width(), Captions.GetRequiredWidth() + 4);
  EXPECT_EQ(b->x(), icon + icon / 8);

  Click(a->Icon());
  Click(b->CaptionPanel());
  Click(c->Icon());
  Click(Captions.Items(1));  // the separator is no button
  // C has tag 2 although it is item 3, since the separator is counted as an item but gets no tag.
  EXPECT_EQ(Clicked, QList<int>({0, 1, 2}));

  Captions.Clear();
  EXPECT_EQ(Captions.Count(), 0);
  // Clear also restarts the tags, so the next button is 0 again.
  EXPECT_EQ(Captions.AddCaption(QStringLiteral("again"), 0, QString())->TagValue(), 0);
}

TEST_F(Strip, ACaptionWiderThanItsIconWidensTheItemInsteadOfBeingClipped) {
  TToolbarCaptionItem* shortOne = Captions.AddCaption(QStringLiteral("A"), 0, QString());
  const QString text = QStringLiteral("Explorer and more");
  TToolbarCaptionItem* wide = Captions.AddCaption(text, 1, QString());
  QLabel* caption = wide->CaptionPanel();
  const int icon = 80 - CaptionHeight() - 2;
  const int textWidth = caption->fontMetrics().horizontalAdvance(text);
  // With a large icon or a narrow font the text would fit, and the checks below would prove
  // nothing.
  ASSERT_GT(textWidth, icon) << "the caption must be wider than the icon to show the fault";

  EXPECT_GE(caption->contentsRect().width(), textWidth) << "the caption is clipped";
  EXPECT_EQ(caption->geometry(), QRect(0, icon, wide->width(), CaptionHeight()));
  EXPECT_TRUE(wide->rect().contains(caption->geometry()));
  EXPECT_EQ(wide->Icon()->size(), QSize(icon, icon));
  // An item 110 wide with an icon of 60 puts the icon at x = 25.
  EXPECT_EQ(wide->Icon()->pos(), QPoint((wide->width() - icon) / 2, 0))
      << "the icon stands over the caption's middle";
  EXPECT_EQ(wide->x(), shortOne->width());
  EXPECT_EQ(Captions.GetRequiredWidth(), shortOne->width() + wide->width());
  EXPECT_EQ(shortOne->width(), icon) << "a caption narrower than the icon keeps the icon's width";
}

TEST_F(Strip, SmallIconsGetFourPixelSeparatorsAndAtLeastEightPixels) {
  // This leaves 24 pixels for the icon. An eighth of that is 3, so the lower limit of 4 applies to
  // the separator.
  Captions.resize(300, CaptionHeight() + 2 + 24);
  Captions.AddSeparator();
  EXPECT_EQ(Captions.Items(0)->width(), 4);
  // A height of 5 leaves less than nothing after the caption, and the icon falls back to its
  // minimum of 8. The new height counts for items added from here on.
  Captions.resize(300, 5);
  EXPECT_EQ(Captions.AddCaption(QStringLiteral("tiny"), 0, QString())->Icon()->width(), 8);
}

TEST_F(Strip, IconLooksDrawTheIconOverEachColour) {
  TToolbarCaptionItem* item = Captions.AddCaption(QStringLiteral("A"), 0, QString());
  TToolbarIconItem* icon = item->Icon();
  const QImage normal = icon->NormalPicture(), hover = icon->HoverPicture();
  ASSERT_EQ(normal.size(), icon->size());
  // Pixel (1, 1) lies in the icon's transparent border and shows the background, while the centre
  // lies in the coloured square.
  EXPECT_EQ(normal.pixelColor(1, 1), icon->NormalColor());
  EXPECT_EQ(hover.pixelColor(1, 1), ToolbarHoverColor());
  EXPECT_EQ(hover.pixelColor(1, 1), QColor(0xC0, 0xC0, 0xFF)) << "hover blue is $FFC0C0";
  const QPoint centre(icon->width() / 2, icon->height() / 2);
  EXPECT_EQ(normal.pixelColor(centre), QColor(Qt::red));
  EXPECT_EQ(hover.pixelColor(centre), QColor(Qt::red));

  icon->AssignIcon(1);
  EXPECT_EQ(icon->NormalPicture().pixelColor(centre), QColor(Qt::blue));
  // An index of -1 means no image: only the background colour remains.
  icon->AssignIcon(-1);
  EXPECT_EQ(icon->NormalPicture().pixelColor(centre), icon->NormalColor());
}

TEST_F(Strip, HoverColoursTheItemAndItsIcon) {
  TToolbarCaptionItem* item = Captions.AddCaption(QStringLiteral("A"), 0, QString());
  Enter(item);
  EXPECT_TRUE(item->IsHover());
  EXPECT_TRUE(item->Icon()->IsHover());
  EXPECT_EQ(item->CaptionPanel()->palette().color(QPalette::Window), ToolbarHoverColor());
  Leave(item);
  EXPECT_FALSE(item->Icon()->IsHover());
  EXPECT_EQ(item->CaptionPanel()->palette().color(QPalette::Window), ToolbarFaceColor(item));
}

// The keyboard alone: Tab goes from button to button past the separator,
// the focused one is lit with a dotted frame, and Space or Enter click it.
TEST_F(Strip, TabReachesTheButtonsAndSpaceOrEnterClickThem) {
  TToolbarCaptionItem* a = Captions.AddCaption(QStringLiteral("A"), 0, QString());
  Captions.AddSeparator();
  TToolbarCaptionItem* b = Captions.AddCaption(QStringLiteral("B"), 1, QString());
  Captions.move(400, 400);  // away from the pointer, which would light an item
  QCursor::setPos(0, 0);
  // Qt gives keyboard focus only within the active window, so the strip has to be active before
  // focusWidget can be checked.
  ASSERT_TRUE(ShowActive(Captions));
  EXPECT_EQ(QApplication::focusWidget(), a) << "the active strip's first button";
  QTest::keyClick(a, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), b) << "the separator takes no focus";
  EXPECT_TRUE(b->Icon()->ShowsFocus());
  EXPECT_FALSE(a->Icon()->ShowsFocus());
  EXPECT_EQ(b->CaptionPanel()->palette().color(QPalette::Window), ToolbarHoverColor());
  const QImage shown = b->Icon()->grab().toImage();
  // Counts text-coloured pixels along row 1, where the frame's top edge runs. The limit of a
  // quarter of the width leaves room for different dot patterns.
  int dots = 0;
  for (int x = 1; x < shown.width() - 1; ++x)
    dots += shown.pixelColor(x, 1) == b->palette().color(QPalette::WindowText);
  EXPECT_GT(dots, shown.width() / 4) << "the dotted frame";
  EXPECT_EQ(a->CaptionPanel()->palette().color(QPalette::Window), ToolbarFaceColor(a));

  // Only the first three keys click. A, Escape and the Ctrl+Space below add nothing, which leaves
  // three entries of tag 1.
  for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_A, Qt::Key_Escape})
    QTest::keyClick(b, key);
  QTest::keyClick(b, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(Clicked, QList<int>({1, 1, 1}));
  QTest::keyClick(b, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), a);
  QTest::keyClick(a, Qt::Key_Return);
  EXPECT_EQ(Clicked, QList<int>({1, 1, 1, 0}));
  EXPECT_FALSE(b->Icon()->ShowsFocus());
  EXPECT_EQ(b->CaptionPanel()->palette().color(QPalette::Window), ToolbarFaceColor(b));

  // A click starts the tool without moving the focus.
  Click(b->Icon());
  EXPECT_EQ(QApplication::focusWidget(), a);
}

TEST_F(Strip, SubMenuStaysWhileThePointerIsOnItAndHidesAfterLeavingBoth) {
  TToolbarCaptionItem* a = Captions.AddCaption(QStringLiteral("A"), 0, QString());
  TToolbarCaptionItem* b = Captions.AddCaption(QStringLiteral("B"), 1, QString());
  a->AddCaption(QStringLiteral("one"), 0, false);
  b->AddCaption(QStringLiteral("two"), 1, true);
  EXPECT_EQ(a->HideTimer().interval(), 1000);
  // Only A's timer is shortened. B keeps its own, so its sub-menu is closed by hand below instead
  // of waiting for it.
  a->HideTimer().setInterval(20);

  Enter(a);
  EXPECT_TRUE(a->SubMenus()->isVisible());
  Enter(b);  // opening another item's sub-menu hides this one
  EXPECT_TRUE(b->SubMenus()->isVisible());
  EXPECT_FALSE(a->SubMenus()->isVisible());
  Leave(b);
  b->HideSubmenu();

  Enter(a);
  Leave(a);
  EXPECT_TRUE(a->HideTimer().isActive());
  // Leaving A has started the timer, but entering the sub-menu before it fires must keep the menu
  // open.
  Enter(a->SubMenus());
  QTest::qWait(100);  // several ticks while the pointer rests on the sub-menu
  EXPECT_TRUE(a->SubMenus()->isVisible());
  Leave(a->SubMenus());
  EXPECT_TRUE(WaitUntil([&] { return !a->SubMenus()->isVisible(); }));
}

TEST_F(Strip, SubRowsShowTheirCheckAndAClickClosesTheMenuFirst) {
  TToolbarCaptionItem* item = Captions.AddCaption(QStringLiteral("A"), 0, QString());
  TToolbarCaptionSubItem* checked = item->AddCaption(QStringLiteral("選択中"), 0, true);
  TToolbarCaptionSubItem* plain = item->AddCaption(QStringLiteral("その他"), 1, false);
  EXPECT_EQ(checked->CaptionPanel()->text(), QStringLiteral("● 選択中"));
  // An unchecked row has a full-width space where the mark would be, so its text starts after a
  // similar gap.
  EXPECT_EQ(plain->CaptionPanel()->text(), QStringLiteral("\u3000 その他"));
  EXPECT_EQ(plain->TagValue(), 1);
  EXPECT_EQ(plain->y(), 2 + checked->height());

  TToolbarCaptionSubs* subs = item->SubMenus();
  // A row needs a square as wide as it is high, its text, and 12 pixels more. The widest row sets
  // the menu's width.
  const int widest =
      std::max(checked->height() + checked->fontMetrics().horizontalAdvance(checked->DisplayText()),
               plain->height() + plain->fontMetrics().horizontalAdvance(plain->DisplayText())) +
      12;
  // Two rows of 24 below a top margin of 2, with 5 more underneath, give a height of 55.
  EXPECT_EQ(subs->size(), QSize(widest + 8, 2 * 24 + 2 + 5));

  // Starts at -1, which is no row's tag, so a callback that never ran can be told from a click.
  int clickedTag = -1;
  subs->OnButtonClick = [&](QObject*, int Tag) {
    EXPECT_FALSE(subs->isVisible()) << "the menu hides before the click is reported";
    Events << QStringLiteral("row %1").arg(Tag);
    clickedTag = Tag;
  };
  Enter(item);
  ASSERT_TRUE(subs->isVisible());
  Click(plain->CaptionPanel());
  EXPECT_EQ(clickedTag, 1);
  // There is no "click 0" entry: a click on a row does not count as a click on its button.
  EXPECT_EQ(Events, QStringList({"menu hide", "row 1"}));
}

}  // namespace

/*
 * Opens the real tool bar on a temporary data folder and works it with synthetic mouse events. A
 * click goes from the caption to the registry, which starts the tool; the bar hides while the tool
 * runs and comes back when the registry reports its end. The bar saves its place to a file and
 * frees itself on closing, so the fixture holds it by a guarded pointer. The module objects must
 * exist before a bar is opened and are freed after it. Two short tests at the end cover the icons
 * and the debug form.
 */
#include "host/ui/formtoolbar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>

#include "controls/rttiformbounds.h"
#include "controls/toolbarcaptions.h"
#include "host/ui/bootmanager.h"
#include "host/ui/formdebug.h"
#include "host/ui/hostmodule.h"
#include "host/ui/toolbaricons.h"
#include "persistence/exception.h"
#include "support/debugcapture.h"
#include "support/testdatafolder.h"
#include "testwindows.h"

namespace {

// Sends only the release, straight to the caption's panel, so the test needs neither a real
// pointer nor a press before it.
void ClickCaption(TToolbarCaptionItem* Item) {
  QWidget* target = Item->CaptionPanel();
  // The second button argument lists the buttons still held, and after the release there are none.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(target->mapToGlobal(QPoint(2, 2))),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

class ToolBar : public ::testing::Test {
 protected:
  TTestDataFolder Folder;
  TCountingFormClass Music;
  QPointer<TFormToolBar> Bar;

  void SetUp() override {
    CreateModuleObjects();
    // Only tools 5 and 6 are registered here, so a click on the button of tool 1 to 4 finds
    // nothing to start.
    GBootManager->RegisterTool(5, QStringLiteral("Music"), Music.FormClass);
    GBootManager->RegisterTool(6, QStringLiteral("Debug"), GFormDebug);
  }
  void TearDown() override {
    // The bar goes first, then the tool window, and the registry last, so neither window outlives
    // it.
    delete Bar.data();
    delete Music.FormClass.Form.data();
    FreeModuleObjects();
  }
  TFormToolBar* Open() {
    Bar = new TFormToolBar;
    Bar->show();
    return Bar;
  }
  // Gives null when no caption matches, so a changed button text shows up as a failed assertion in
  // the table test.
  TToolbarCaptionItem* Button(const QString& Caption) const {
    for (int i = 0; i < Bar->ToolCaptions()->Count(); ++i)
      if (Bar->ToolCaptions()->Items(i)->CaptionText() == Caption) return Bar->ToolCaptions()->Items(i);
    return nullptr;
  }
  QString PositionFile() const { return AppFolderRoot() + QStringLiteral("ToolBar/ToolBarWindow.ini"); }
};

TEST_F(ToolBar, ButtonsInOrderWithTheirNumbersIconsAndHints) {
  Open();
  struct TButton {
    const char* Caption;
    int Tag;
    int Icon;
    const char* Hint;
  };
  // The tag is the number of the tool to start, for example 5 for 音楽, while the icon is an index
  // into the image list. The two run apart from セリフ on, which has tag 3 but icon 4.
  const TButton expected[] = {{"Exit", 0, 0, "Ovelundを終了する"},
                              {"立ち絵", 1, 1, "立ち絵を登録してAviUtl2で使う"},
                              {"表情", 2, 2, "立ち絵の表情を変更する"},
                              {"セリフ", 3, 4, "セリフの受け取りとAviUtl2への流し込み"},
                              {"Explorer", 4, 5, "AviUtl2専用エクスプローラーを起動"},
                              {"音楽", 5, 7, "音楽ツールを起動"}};
  // Separators are noted as "|", so one comparison covers the order of the buttons and the
  // grouping.
  QStringList kinds;
  for (int i = 0; i < Bar->ToolCaptions()->Count(); ++i)
    kinds << (Bar->ToolCaptions()->Items(i)->IsSeparator() ? QStringLiteral("|")
                                                           : Bar->ToolCaptions()->Items(i)->CaptionText());
  EXPECT_EQ(kinds, QStringList({"Exit", "|", "立ち絵", "表情", "|", "セリフ", "|", "Explorer", "音楽"}));
  for (const TButton& b : expected) {
    TToolbarCaptionItem* item = Button(QString::fromUtf8(b.Caption));
    ASSERT_NE(item, nullptr) << b.Caption;
    EXPECT_EQ(item->TagValue(), b.Tag) << b.Caption;
    EXPECT_EQ(item->Icon()->ImageIndex(), b.Icon) << b.Caption;
    EXPECT_EQ(item->toolTip(), QString::fromUtf8(b.Hint)) << b.Caption;
  }
  for (int i = 0; i < Bar->ToolCaptions()->Count(); ++i) {
    const QLabel* caption = Bar->ToolCaptions()->Items(i)->CaptionPanel();
    // Compares the room inside the label with the width of its text in its own font, so a caption
    // cut off by another font is noticed.
    EXPECT_GE(caption->contentsRect().width(), caption->fontMetrics().horizontalAdvance(caption->text()))
        << caption->text().toStdString() << " is clipped";
  }
  EXPECT_TRUE(Bar->testAttribute(Qt::WA_AlwaysShowToolTips)) << "hints show while another window is active";
  EXPECT_EQ(Bar->windowTitle(), QStringLiteral("Ovelund"));
  EXPECT_EQ(Bar->width(), Bar->ToolCaptions()->GetRequiredWidth());
  EXPECT_EQ(Bar->height(), 61);
  EXPECT_TRUE(Bar->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(GFormToolBar.Shown);
}

TEST_F(ToolBar, FirstStartCentredThenReopensWhereItWasClosed) {
  ASSERT_FALSE(QFile::exists(PositionFile()));
  Open();
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  // Centres are whole pixels, and an odd size cannot be halved exactly. A width of 301 is
  // therefore allowed 3 pixels of difference, a width of 300 only 2.
  EXPECT_LE(std::abs(Bar->frameGeometry().center().x() - work.center().x()), 2 + Bar->width() % 2);
  EXPECT_LE(std::abs(Bar->frameGeometry().center().y() - work.center().y()), 2 + Bar->height() % 2);

  // The offset is taken from the corner of the work area, which need not lie at 0,0.
  Bar->move(work.left() + 37, work.top() + 23);
  // The place is read back, so the later comparison uses what the window reports and not what was
  // asked for.
  const QPoint moved = Bar->pos();
  Bar->close();
  FlushDeletes();
  EXPECT_TRUE(Bar.isNull()) << "the tool bar frees itself when closed";
  EXPECT_FALSE(GFormToolBar.Shown);
  ASSERT_TRUE(QFile::exists(PositionFile()));

  // Makes a new bar object, so the place can only have come from what the first one left behind.
  Open();
  EXPECT_EQ(Bar->pos(), moved);
}

TEST_F(ToolBar, AToolButtonHidesTheBarOnlyWhenTheToolStarts) {
  Open();
  TDebugOutputCapture log;
  ClickCaption(Button(QStringLiteral("音楽")));
  ASSERT_NE(Music.FormClass.Form, nullptr) << "音楽 starts tool 5";
  EXPECT_EQ(GBootManager->RunningForm(), Music.FormClass.Form.data());
  // The bar is hidden but not closed; a closed bar would have freed itself and could not be shown
  // again.
  EXPECT_FALSE(Bar->isVisible());
  EXPECT_TRUE(QFile::exists(PositionFile())) << "the place is saved before the tool starts";

  Music.Form()->close();
  // The finish notice follows the window's destruction, so the posted deletion has to run before
  // the bar can return.
  FlushDeletes();
  EXPECT_TRUE(Bar->isVisible()) << "shown again when the tool's window is gone";
  EXPECT_TRUE(log.Texts().contains(QStringLiteral("OnToolFinish")));

  // Tools whose windows are not built leave the bar where it is.
  ClickCaption(Button(QStringLiteral("セリフ")));
  EXPECT_TRUE(Bar->isVisible());
  EXPECT_FALSE(log.Texts().join(u'\n').contains(QStringLiteral("EXCEPTION")));
}

TEST_F(ToolBar, ExitButtonClosesTheBar) {
  Open();
  ClickCaption(Button(QStringLiteral("Exit")));
  FlushDeletes();
  EXPECT_TRUE(Bar.isNull());
  EXPECT_TRUE(QFile::exists(PositionFile()));
}

TEST_F(ToolBar, ClosingTheBarWhileAToolRunsThenTheToolIsSafe) {
  Open();
  ClickCaption(Button(QStringLiteral("音楽")));
  ASSERT_FALSE(Bar->isVisible());
  // Closing works on a hidden bar too, and frees it while the tool's window is still open.
  Bar->close();
  FlushDeletes();
  ASSERT_TRUE(Bar.isNull());
  Music.Form()->close();
  FlushDeletes();  // the finish notice finds no tool bar to show
  EXPECT_TRUE(Music.FormClass.Form.isNull());
}

TEST_F(ToolBar, FailingToolStartIsLoggedAndTheBarStays) {
  // Set before the click, as the factory runs only when the tool starts.
  Music.FormClass.Create = []() -> QWidget* { throw EFileError(QStringLiteral("disk gone")); };
  Open();
  TDebugOutputCapture log;
  ClickCaption(Button(QStringLiteral("音楽")));
  EXPECT_TRUE(Bar->isVisible());
  // The logged line names the handler, the exception class and its message, in that order.
  EXPECT_TRUE(log.Texts().contains(QStringLiteral("OnToolClick EXCEPTION: EFileError disk gone")))
      << log.Texts().join(u'\n').toStdString();
}

// Not compared with anything: a picture of the bar, plain and with the
// pointer on "音楽", for people to look at in the build folder.
TEST_F(ToolBar, ScreenshotsForPeopleToLookAt) {
  Open();
  const QImage plain = Bar->grab().toImage();
  // The picture is measured in device pixels: a bar of 400 by 61 at a ratio of 2 gives 800 by 122.
  EXPECT_EQ(plain.size(), Bar->size() * plain.devicePixelRatio());
  EXPECT_TRUE(plain.save(QStringLiteral(PLENVIK_ARTIFACT_DIR "/toolbar.png")));
  // The event is sent directly to the button, so the hover look does not depend on where the real
  // pointer is.
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(Button(QStringLiteral("音楽")), &enter);
  const QImage hover = Bar->grab().toImage();
  EXPECT_NE(hover, plain);
  EXPECT_TRUE(hover.save(QStringLiteral(PLENVIK_ARTIFACT_DIR "/toolbar-hover.png")));
}

TEST(ToolBarIcons, EightDistinctOpaqueIcons) {
  TImageList images;
  LoadToolbarIcons(images);
  ASSERT_EQ(images.Count(), 8);
  QSet<QByteArray> seen;
  for (int i = 0; i < 8; ++i) {
    const QImage icon = images.Image(i).toImage();
    EXPECT_EQ(icon.size(), QSize(64, 64));
    // This point lies near the top edge in the middle, inside the drawn area, while the corner
    // point below falls outside the rounding.
    EXPECT_EQ(icon.pixelColor(32, 6).alpha(), 255) << "icon " << i << " is drawn";
    EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0) << "icon " << i << " has rounded corners";
    // The byte array copies the pixels, as the image is gone after this round. Two icons with
    // equal pixels would collapse into one entry and leave fewer than 8.
    seen.insert(QByteArray(reinterpret_cast<const char*>(icon.constBits()), icon.sizeInBytes()));
  }
  EXPECT_EQ(seen.size(), 8);
}

TEST(FormDebug, OnlyOpens) {
  TFormDebug form;
  EXPECT_EQ(form.objectName(), QStringLiteral("FormDebug"));
  EXPECT_EQ(form.size(), QSize(624, 441));
  EXPECT_EQ(form.Button1()->text(), QStringLiteral("Button1"));
}

}  // namespace

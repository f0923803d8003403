/*
 * Tests the colour picker from its arithmetic up to the assembled dialog. Colours travel as
 * integers with red in the lowest byte and are turned into QColor for comparison. The parts are
 * first driven alone with synthetic mouse and key events, with OnChange calls counted to pin down
 * when a part reports. The dialog is then driven through one part at a time to check that the
 * others follow, and its screen pick runs on a prepared image.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QToolButton>

#include "controls/colormath.h"
#include "controls/colorpickerparts.h"
#include "controls/colorpickerpick.h"
#include "controls/framecolorpickerdialog.h"
#include "widgettestutil.h"

namespace {

// Packs red into the lowest byte and blue into the highest, so Bgr(0, 0, 255) is 255 * 65536 =
// 16711680. Channels must lie in 0 to 255, or they would carry into the next one.
int Bgr(int R, int G, int B) { return R + G * 256 + B * 65536; }

}  // namespace

TEST(ColorMath, HSVConversionAgreesWithQColor) {
  for (int h = 0; h < 360; h += 7)
    for (const double s : {0.0, 0.25, 0.5, 0.75, 1.0})
      for (const double v : {0.0, 0.3, 0.5, 0.9, 1.0}) {
        const QColor mine = ColorFromBGR(HSVToColor(h, s, v));
        const QColor theirs = QColor::fromHsvF(h / 360.0, s, v);
        EXPECT_NEAR(mine.red(), theirs.red(), 1) << h << " " << s << " " << v;
        EXPECT_NEAR(mine.green(), theirs.green(), 1) << h << " " << s << " " << v;
        EXPECT_NEAR(mine.blue(), theirs.blue(), 1) << h << " " << s << " " << v;
      }
  for (int r = 0; r < 256; r += 51)
    for (int g = 0; g < 256; g += 51)
      for (int b = 0; b < 256; b += 51) {
        const QColor c(r, g, b);
        // ColorHue gives 0 for a grey, the same number as for pure red, so HasHue is needed to
        // recognise a grey.
        if (r == g && g == b) {
          EXPECT_EQ(ColorHue(ColorToBGR(c)), 0);
          EXPECT_FALSE(HasHue(ColorToBGR(c)));
        } else {
          EXPECT_NEAR(ColorHue(ColorToBGR(c)), c.hueF() * 360, 0.01) << r << "," << g << "," << b;
        }
      }
}

TEST(ColorPicker, HueBarPinnedColours) {
  TColorPickerHueBar bar;
  bar.resize(24, 200);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  const QImage image = bar.grab().toImage();
  // Row 50 of a 200 row bar stands for hue 50 * 360 / 199, about 90.5 degrees: dividing by 199
  // puts 360 on the last row.
  EXPECT_EQ(image.pixelColor(12, 100 - 50), ColorFromBGR(HueBarColor(50 * 360.0 / 199, 127)));
  EXPECT_EQ(ColorFromBGR(HueBarColor(0, 127)), QColor(254, 64, 64));  // halves to even
  int changes = 0;
  bar.OnChange = [&](QObject*) { ++changes; };
  // Setting a colour from code counts as a change here, so this call and the press below make the
  // two reports.
  bar.SetColor(Bgr(0, 0, 255));
  SendMouse(&bar, QEvent::MouseButtonPress, QPoint(5, 0), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(bar.Color(), Bgr(255, 64, 64));
  EXPECT_EQ(changes, 2);
  SendMouse(&bar, QEvent::MouseButtonPress, QPoint(5, 0), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(changes, 2);  // the same colour again fires nothing
  SendMouse(&bar, QEvent::MouseButtonPress, QPoint(5, 100), Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(bar.Color(), Bgr(255, 64, 64));

  bar.SetColor(Bgr(128, 128, 128));  // a grey has hue 0: the marker sits at the top
  EXPECT_EQ(bar.MarkerY(), 0);
  bar.SetColor(Bgr(0, 255, 0));
  EXPECT_EQ(bar.MarkerY(), qRound(120.0 / 360 * 199));
}

TEST(ColorPicker, SquareCornersAndRows) {
  TColorPickerSVArea square;
  // With 101 pixels a side, coordinates run from 0 to 100 and read as percentages: x is
  // saturation, y counts down from full value. Row 50 on the left edge is half of 255, rounded up
  // to 128, and (300, -40) is clamped to the top right corner.
  square.resize(101, 101);
  square.SetBaseColor(Bgr(0, 255, 0));
  struct TCase {
    QPoint Click;
    int Color;
  };
  const TCase cases[] = {
      {{100, 0}, Bgr(0, 255, 0)},   {{0, 0}, Bgr(255, 255, 255)},  {{60, 100}, 0},
      {{300, -40}, Bgr(0, 255, 0)}, {{0, 50}, Bgr(128, 128, 128)},
  };
  int changes = 0;
  square.OnChange = [&](QObject*) { ++changes; };
  for (const TCase& c : cases) {
    SendMouse(&square, QEvent::MouseButtonPress, c.Click, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(square.Color(), c.Color) << c.Click.x() << "," << c.Click.y();
  }
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(square.BaseColor(), Bgr(0, 255, 0));
  square.SetColor(Bgr(0, 255, 0));
  EXPECT_EQ(square.MarkerPos(), QPoint(100, 0));
}

TEST(ColorPicker, NumberBoxesClampAndIgnoreLetters) {
  TFrameColorPickerRGBEdit edit;
  int changes = 0;
  edit.OnChange = [&](QObject*) { ++changes; };
  edit.SetColor(Bgr(1, 2, 3));
  EXPECT_EQ(edit.EditR()->text(), "1");
  EXPECT_EQ(changes, 0);  // showing a colour reports nothing
  edit.EditR()->clear();
  // Each keystroke is read at once: 3, then 30, then 300, which is held to 255. The clear() before
  // it reported nothing.
  QTest::keyClicks(edit.EditR(), "300");
  EXPECT_EQ(edit.Color(), Bgr(255, 2, 3));
  edit.EditG()->selectAll();
  // The letter is refused even though the old text is selected, so green stays 2 and no change is
  // reported.
  QTest::keyClicks(edit.EditG(), "x");
  EXPECT_EQ(edit.Color(), Bgr(255, 2, 3));
  EXPECT_EQ(changes, 3);  // "3", "30", "300"
}

TEST(ColorPicker, PartsKeepInStepWithoutLosingTheHue) {
  TFrameColorPickerDialog picker;
  picker.resize(320, 235);
  picker.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
  int changes = 0;
  picker.OnChange = [&](QObject*) { ++changes; };
  picker.SetColor(Bgr(0, 0, 255));
  EXPECT_EQ(picker.SVArea()->BaseColor(), Bgr(0, 0, 255));
  EXPECT_EQ(picker.Edit()->EditB()->text(), "255");
  EXPECT_EQ(changes, 0);

  // Dragging down the square's left edge (no saturation) keeps the blue hue.
  TColorPickerSVArea* square = picker.SVArea();
  // The press picks a grey and the move black, which gives two reports. Neither colour has a hue,
  // so a base colour recomputed from them would lose the blue.
  SendMouse(square, QEvent::MouseButtonPress, QPoint(0, 10), Qt::LeftButton, Qt::LeftButton);
  SendMouse(square, QEvent::MouseMove, QPoint(0, square->height() - 1), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(picker.Color(), 0);
  EXPECT_EQ(square->BaseColor(), Bgr(0, 0, 255));
  EXPECT_EQ(picker.HueBar()->Color(), Bgr(0, 0, 255));
  EXPECT_EQ(picker.Edit()->Color(), 0);
  EXPECT_EQ(changes, 2);

  // Typing a colour moves the hue bar and the square.
  picker.Edit()->EditG()->selectAll();
  // Red and blue are 0 by now, so the three intermediate colours are pure greens of hue 120 and
  // the reports go from 2 to 5.
  QTest::keyClicks(picker.Edit()->EditG(), "200");  // 2, 20, 200
  EXPECT_EQ(picker.Color(), Bgr(0, 200, 0));
  EXPECT_EQ(picker.HueBar()->Color(), Bgr(0, 200, 0));
  EXPECT_EQ(square->Color(), Bgr(0, 200, 0));
  EXPECT_EQ(ColorHue(square->BaseColor()), 120);
  EXPECT_EQ(changes, 5);

  // The hue bar sets the square's hue and colour and the boxes.
  SendMouse(picker.HueBar(), QEvent::MouseButtonPress, QPoint(3, 0), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(picker.Color(), Bgr(255, 64, 64));
  EXPECT_EQ(square->Color(), Bgr(255, 64, 64));
  EXPECT_EQ(square->BaseColor(), Bgr(255, 64, 64));
  EXPECT_EQ(picker.Edit()->EditR()->text(), "255");
  EXPECT_EQ(changes, 6);
}

TEST(ColorPicker, ScreenPickTakesThePixelAndEscPicksNothing) {
  QImage screen(100, 80, QImage::Format_RGB32);
  screen.fill(Qt::white);
  screen.setPixelColor(30, 20, QColor(10, 20, 30));
  TFrameColorPickerDialog picker;
  // Replaces the screen capture with the small image, so the click at (30, 20) must yield its one
  // odd pixel.
  picker.Pick()->GrabScreen = [&] { return screen; };
  picker.SetColor(0);

  picker.PickButton()->click();
  ASSERT_TRUE(picker.Pick()->Active());
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
  SendMouse(picker.Pick()->Window(), QEvent::MouseButtonPress, QPoint(30, 20), Qt::LeftButton,
            Qt::LeftButton);
  EXPECT_FALSE(picker.Pick()->Active());
  EXPECT_EQ(picker.Color(), Bgr(10, 20, 30));
  EXPECT_EQ(picker.Edit()->EditB()->text(), "30");
  EXPECT_FALSE(picker.PickButton()->isChecked());
  // The override cursor is application wide, so a pick that ended without removing it would leave
  // the cross cursor on other windows.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  picker.PickButton()->click();
  ASSERT_TRUE(picker.Pick()->Active());
  QTest::keyClick(picker.Pick()->Window(), Qt::Key_Escape);
  EXPECT_FALSE(picker.Pick()->Active());
  EXPECT_EQ(picker.Color(), Bgr(10, 20, 30));
  EXPECT_FALSE(picker.PickButton()->isChecked());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  picker.PickButton()->click();
  SendMouse(picker.Pick()->Window(), QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton,
            Qt::RightButton);
  EXPECT_FALSE(picker.Pick()->Active());
  EXPECT_EQ(picker.Color(), Bgr(10, 20, 30));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

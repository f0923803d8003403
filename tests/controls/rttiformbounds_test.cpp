/*
 * Checks how a window's place is stored and restored across monitors, and how a helper window is
 * placed beside another. FormToSelf turns a window's position into a monitor number and an offset
 * in that monitor's work area, and SelfToForm turns it back, centring the window when the point is
 * on no monitor. Fake monitor lists make the numbers independent of the real screens, except in
 * the maximising test, which needs real window states. The file tests compare exact bytes, because
 * key order and line ends are part of the format.
 */
#include "controls/rttiformbounds.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "controls/monitorlist.h"
#include "persistence/filebytes.h"

// GoogleTest finds these overloads through the namespace of the argument's type. The Qt types live
// in the global one, so inside the unnamed namespace below they would not be found and failures
// would print raw bytes.
inline void PrintTo(const QPoint& Value, std::ostream* Out) {
  *Out << "(" << Value.x() << ", " << Value.y() << ")";
}
inline void PrintTo(const QSize& Value, std::ostream* Out) { *Out << Value.width() << "x" << Value.height(); }
inline void PrintTo(const QRect& Value, std::ostream* Out) {
  *Out << "(" << Value.x() << ", " << Value.y() << ") " << Value.width() << "x" << Value.height();
}

namespace {

// Monitors given by the test: bounds and work area of each.
class TFakeMonitors : public TMonitorList {
 public:
  struct TMonitor {
    QRect Bounds, Work;
  };
  explicit TFakeMonitors(std::vector<TMonitor> List, int Primary = 0)
      : FList(std::move(List)), FPrimary(Primary) {}
  int Count() const override { return int(FList.size()); }
  int PrimaryIndex() const override { return FPrimary; }
  // at() throws on a bad index, so placement code that used a stored monitor number without
  // checking it would fail the test instead of reading past the list.
  QRect Bounds(int Index) const override { return FList.at(size_t(Index)).Bounds; }
  QRect WorkArea(int Index) const override { return FList.at(size_t(Index)).Work; }

 private:
  std::vector<TMonitor> FList;
  int FPrimary;
};

// A 1920x1080 primary monitor with a 30-pixel panel on top, and a second
// monitor to its right with a task bar at the bottom.
const TFakeMonitors::TMonitor kPrimary = {QRect(0, 0, 1920, 1080), QRect(0, 30, 1920, 1050)};
const TFakeMonitors::TMonitor kSecond = {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 984)};

TEST(FormBounds, FileKeysInOrderByteForByte) {
  QTemporaryDir dir;
  TRTTIFormBounds bounds;
  bounds.SetFilename(dir.filePath(QStringLiteral("SerifWindow.ini")));
  bounds.SetWindowState(2);
  bounds.SetWidth(640);
  bounds.SetHeight(480);
  bounds.SetMonitor(1);
  bounds.SetLeft(-5);
  bounds.SetTop(10);
  bounds.SaveToFile();
  // A byte order mark, then one line per key with CR LF. In such literals a hex escape swallows
  // following hex digits, so a key starting with A to F would need the literal split after \xBF.
  EXPECT_EQ(
      FileBytes(bounds.Filename()),
      QByteArray(
          "\xEF\xBB\xBFWindowState=2\r\nWidth=640\r\nHeight=480\r\nMonitor=1\r\nLeft=-5\r\nTop=10\r\n"));

  TRTTIFormPosition position;
  position.SetFilename(dir.filePath(QStringLiteral("ToolBarWindow.ini")));
  position.SaveToFile();
  // Values that were never set are written too, as zeros.
  EXPECT_EQ(FileBytes(position.Filename()), QByteArray("\xEF\xBB\xBFMonitor=0\r\nLeft=0\r\nTop=0\r\n"));

  TRTTIFormBounds back;
  back.SetFilename(bounds.Filename());
  ASSERT_TRUE(back.LoadFromFile());
  EXPECT_EQ(back.Left(), -5);
  EXPECT_EQ(back.WindowState(), 2);
}

// Bounds are taken from the window at every close: a damaged file is not
// refused as a stored list would be, so closing the window never fails.
TEST(FormBounds, ADamagedFileIsWrittenAnewAtTheNextSave) {
  QTemporaryDir dir;
  TRTTIFormBounds bounds;
  bounds.SetFilename(dir.filePath(QStringLiteral("MusicWindow.ini")));
  // The byte FF cannot occur in UTF-8. Loading still reports success and leaves the width at 800,
  // which the next save then writes.
  WriteFileBytes(bounds.Filename(), "\xEF\xBB\xBFWidth=640\xFF\r\n");
  bounds.SetWidth(800);
  EXPECT_TRUE(bounds.LoadFromFile());
  EXPECT_EQ(bounds.Width(), 800);
  EXPECT_TRUE(bounds.SaveToFile());
  EXPECT_TRUE(FileBytes(bounds.Filename()).contains("\r\nWidth=800\r\n"));
}

TEST(FormBounds, PlacementOnOneAndTwoMonitors) {
  const TFakeMonitors one({kPrimary});
  const TFakeMonitors two({kPrimary, kSecond});
  const QSize size(400, 300);
  // Works out to (760, 30 + 375) = (760, 405), centred in the work area and not in the full
  // screen.
  const QPoint centred(kPrimary.Work.left() + (1920 - 400) / 2, kPrimary.Work.top() + (1050 - 300) / 2);
  struct Case {
    const char* Name;
    const TMonitorList* Monitors;
    int Monitor, Left, Top;
    QPoint Expected;
    int MonitorAfter;
  };
  // Left and Top count from the work area's corner, so 100, 50 on the primary becomes (100, 50 +
  // 30). Whether the point is visible is judged against the monitors' full extent: 1060 + 30 =
  // 1090 lies below the last line, 1079, and x = 1920 is just past the right edge. A point that
  // lands on another monitor is accepted and the stored monitor number stays.
  const Case cases[] = {
      {"from the work area's corner", &one, 0, 100, 50, QPoint(100, 80), 0},
      {"on the second monitor", &two, 1, 10, 20, QPoint(1930, 20), 1},
      {"second monitor gone: primary's work area", &one, 1, 10, 20, QPoint(10, 50), 0},
      {"negative monitor: primary", &two, -1, 0, 0, QPoint(0, 30), 0},
      {"off every monitor: centred", &one, 0, 5000, 0, centred, 0},
      {"second monitor gone and point off the primary: centred", &one, 1, 1900, 1060, centred, 0},
      {"right edge is outside", &one, 0, 1920, 0, centred, 0},
      {"into the second monitor from the primary", &two, 0, 1930, 0, QPoint(1930, 30), 0},
      {"left and top edges are inside", &two, 1, 0, 0, QPoint(1920, 0), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TRTTIFormPosition position;
    position.SetMonitorList(c.Monitors);
    position.SetMonitor(c.Monitor);
    position.SetLeft(c.Left);
    position.SetTop(c.Top);
    QWidget form;
    // The size must be set before SelfToForm, since centring depends on it and a TRTTIFormPosition
    // stores none.
    form.resize(size);
    position.SelfToForm(&form);
    EXPECT_EQ(form.pos(), c.Expected);
    EXPECT_EQ(position.Monitor(), c.MonitorAfter);
  }
}

TEST(FormBounds, RecordsTheNearestMonitorAndPositionInItsWorkArea) {
  const TFakeMonitors two({kPrimary, kSecond});
  TRTTIFormBounds bounds;
  bounds.SetMonitorList(&two);
  QWidget form;
  form.resize(500, 400);
  form.move(2000, 100);
  bounds.FormToSelf(&form);
  EXPECT_EQ(bounds.Monitor(), 1);
  // 2000 - 1920 = 80 across; the second work area starts at the top, so 100 stays.
  EXPECT_EQ(QPoint(bounds.Left(), bounds.Top()), QPoint(80, 100));
  EXPECT_EQ(QSize(bounds.Width(), bounds.Height()), QSize(500, 400));
  EXPECT_EQ(bounds.WindowState(), 0);

  // Mostly on the primary, partly on the second: the primary.
  form.move(1600, 100);
  bounds.FormToSelf(&form);
  EXPECT_EQ(bounds.Monitor(), 0);
  // Off both: the closest one.
  form.move(3500, 2000);
  bounds.FormToSelf(&form);
  EXPECT_EQ(bounds.Monitor(), 1);
}

TEST(FormBounds, SmallSizesBecome320By200) {
  struct Case {
    int Width, Height;
    QSize Expected;
  };
  // Width and height are judged separately, and only values below 100 are replaced: 99 becomes 320
  // while 100 stays.
  const Case cases[] = {{50, 50, {320, 200}},
                        {99, 100, {320, 100}},
                        {100, 99, {100, 200}},
                        {0, -1, {320, 200}},
                        {800, 600, {800, 600}}};
  const TFakeMonitors one({kPrimary});
  for (const Case& c : cases) {
    TRTTIFormBounds bounds;
    bounds.SetMonitorList(&one);
    bounds.SetWidth(c.Width);
    bounds.SetHeight(c.Height);
    QWidget form;
    bounds.SelfToForm(&form);
    EXPECT_EQ(form.size(), c.Expected) << c.Width << "x" << c.Height;
  }
}

TEST(FormBounds, InitializeCentresOnThePrimaryScreenAndKeepsTheMonitor) {
  // The primary is deliberately not the first entry, so code that took index 0 for it would centre
  // on the wrong screen.
  const TFakeMonitors two({kSecond, kPrimary}, 1);
  TRTTIFormBounds bounds;
  bounds.SetMonitorList(&two);
  bounds.SetMonitor(1);
  QWidget form;
  form.resize(401, 301);
  bounds.InitializeFromForm(&form);
  // Half of the full 1920x1080 minus half of the window, with 401 / 2 = 200 and 301 / 2 = 150. The
  // panel's 30 pixels play no part here, unlike in SelfToForm.
  EXPECT_EQ(QPoint(bounds.Left(), bounds.Top()), QPoint(960 - 200, 540 - 150));
  EXPECT_EQ(QSize(bounds.Width(), bounds.Height()), QSize(401, 301));
  EXPECT_EQ(bounds.Monitor(), 1);
}

TEST(FormBounds, MaximisedWindowReopensMaximisedOverItsNormalBounds) {
  // The application's own screens here: the offscreen platform maximises.
  QWidget closing;
  closing.resize(420, 310);
  closing.move(40, 50);
  closing.show();
  const QPoint framePos = closing.pos();
  closing.showMaximized();
  ASSERT_TRUE(closing.isMaximized());
  TRTTIFormBounds bounds;
  bounds.FormToSelf(&closing);
  EXPECT_EQ(bounds.WindowState(), 2);
  // The size to keep is the one from before maximising; storing the maximised size would leave
  // nothing sensible to restore to.
  EXPECT_EQ(QSize(bounds.Width(), bounds.Height()), QSize(420, 310));

  QWidget reopened;
  bounds.SelfToForm(&reopened);
  reopened.show();
  EXPECT_TRUE(reopened.isMaximized());
  EXPECT_EQ(reopened.normalGeometry().size(), QSize(420, 310));
  reopened.showNormal();
  EXPECT_EQ(reopened.size(), QSize(420, 310));
  EXPECT_EQ(reopened.pos(), framePos);
}

}  // namespace

#include "controls/placebeside.h"

namespace {

// A helper window of 280 x 337 with a 4-pixel frame and a 20-pixel title
// (288 x 361 framed) beside a 460 x 500 window on a 1280 x 1024 work area.
TEST(PlaceBeside, TheFirstSideWithRoomOtherwiseTheWidestKeptOnTheScreen) {
  // The result is the area inside the frame, so each expected point is the framed corner plus (4,
  // 20). To the right: 410 + 460 + 4 = 874. Moved up: 1024 - 361 + 20 = 683. In the last case left
  // and above both offer 200 pixels; left wins and is pushed back from -88 to 0.
  const QRect work(0, 0, 1280, 1024);
  const QSize client(280, 337);
  const QMargins frame(4, 20, 4, 4);
  struct TCase {
    const char* Name;
    QRect Anchor;
    QPoint Client;
  } cases[] = {
      {"right, tops level", QRect(410, 262, 460, 500), QPoint(874, 282)},
      {"right, moved up to stay on the screen", QRect(410, 800, 460, 200), QPoint(874, 683)},
      {"left, no room right", QRect(800, 100, 460, 500), QPoint(516, 120)},
      {"below, no room at either side", QRect(100, 10, 1100, 500), QPoint(104, 530)},
      {"above", QRect(100, 600, 1100, 400), QPoint(104, 259)},
      {"nowhere: the widest side, on the screen", QRect(200, 200, 1000, 700), QPoint(4, 220)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QRect placed = PlaceBeside(c.Anchor, client, frame, work);
    EXPECT_EQ(placed, QRect(c.Client, client));
    EXPECT_TRUE(work.contains(placed.marginsAdded(frame)));
  }
}

}  // namespace

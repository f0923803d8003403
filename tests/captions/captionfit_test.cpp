#include "captionfit/captionfit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "controls/listviewrtti.h"
#include "host/ui/hostmodule.h"
#include "pictures/pictures.h"
#include "serif/serifwatcheritem.h"
#include "serif/ui/formserif.h"
#include "serif/ui/frameserifwatcher.h"
#include "support/testdatafolder.h"

namespace {

class CaptionFit : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!UsePictureLook()) GTEST_SKIP() << kPictureFontFamily << " is not installed";
  }
  void TearDown() override { QApplication::setFont(QFont()); }
};

QStringList Faults(QWidget* Window) {
  QStringList faults;
  for (const TCaptionFault& fault : FindClippedCaptions(Window)) faults << DescribeCaptionFault(fault);
  return faults;
}

// The checker itself: a caption of each kind too wide for its widget is
// found, the same caption given room is not, and an ellipsis counts as
// fitting only with the full text as the hint.
TEST_F(CaptionFit, FindsEachKindOfCutCaption) {
  const QString caption = QStringLiteral("出力待ち時間(秒)");
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* label = new QLabel(caption);
  auto* button = new QPushButton(caption);
  auto* check = new QCheckBox(caption);
  auto* tabs = new QTabBar;
  tabs->addTab(caption);
  tabs->setUsesScrollButtons(false);
  auto* box = new QGroupBox(caption);
  auto* tree = new QTreeView;
  QStandardItemModel model(0, 1);
  model.setHorizontalHeaderLabels({caption});
  tree->setModel(&model);
  auto* elided = new QLabel(QStringLiteral("出力待ち…"));
  elided->setToolTip(caption);
  for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(button),
                     static_cast<QWidget*>(check), static_cast<QWidget*>(tabs), static_cast<QWidget*>(box),
                     static_cast<QWidget*>(tree), static_cast<QWidget*>(elided)})
    layout->addWidget(w);
  window.show();
  EXPECT_EQ(Faults(&window), QStringList()) << "every caption has its size hint";

  for (QWidget* w :
       {static_cast<QWidget*>(label), static_cast<QWidget*>(button), static_cast<QWidget*>(check),
        static_cast<QWidget*>(tabs), static_cast<QWidget*>(box), static_cast<QWidget*>(elided)})
    w->setFixedWidth(40);
  tree->header()->setStretchLastSection(false);
  tree->header()->resizeSection(0, 40);
  QApplication::processEvents();
  const QStringList faults = Faults(&window);
  for (const char* kind : {"QLabel", "QPushButton", "QCheckBox", "QTabBar", "QGroupBox", "QHeaderView"})
    EXPECT_EQ(faults.filter(QString::fromLatin1(kind)).size(), 1) << kind << "\n"
                                                                  << faults.join(u'\n').toStdString();
  EXPECT_EQ(faults.size(), 6) << faults.join(u'\n').toStdString();

  // A label cut by its parent rather than by its own width.
  QWidget narrow;
  narrow.resize(60, 30);
  auto* wide = new QLabel(caption, &narrow);
  wide->resize(wide->sizeHint());
  narrow.show();
  EXPECT_EQ(Faults(&narrow).size(), 1);
}

// What its parents cut away is cut, unless the user reaches it another way:
// by scrolling where a scroll bar can show, or through a tool bar's overflow
// menu.
TEST_F(CaptionFit, CountsWhatItsParentsCutAwayUnlessReachedAnotherWay) {
  const QString caption = QStringLiteral("書込");
  struct TCase {
    const char* Name;
    QPoint At;  // the button's corner in a 100 x 60 strip
    Qt::ScrollBarPolicy Scroll;
    int Faults;
  };
  const TCase cases[] = {
      {"inside the strip", QPoint(10, 0), Qt::ScrollBarAlwaysOff, 0},
      {"past the strip's right edge", QPoint(130, 0), Qt::ScrollBarAlwaysOff, 1},
      {"cut in half at the right", QPoint(70, 0), Qt::ScrollBarAlwaysOff, 1},
      {"cut off below", QPoint(10, 40), Qt::ScrollBarAlwaysOff, 1},
      {"past the edge of a strip that scrolls", QPoint(130, 0), Qt::ScrollBarAsNeeded, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QWidget window;
    window.resize(100, 60);
    auto* area = new QScrollArea(&window);
    area->setGeometry(window.rect());
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(c.Scroll);
    area->setVerticalScrollBarPolicy(c.Scroll);
    auto* strip = new QWidget;
    strip->resize(c.Scroll == Qt::ScrollBarAlwaysOff ? 100 : 200, 60);
    auto* button = new QToolButton(strip);
    button->setText(caption);
    button->setGeometry(QRect(c.At, QSize(40, 54)));
    area->setWidget(strip);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(Faults(&window).size(), c.Faults) << Faults(&window).join(u'\n').toStdString();
  }

  QWidget window;
  window.resize(100, 60);
  auto* bar = new QToolBar(&window);
  bar->setGeometry(window.rect());
  for (int i = 0; i < 8; ++i) bar->addAction(caption + QString::number(i));
  window.show();
  QApplication::processEvents();
  EXPECT_FALSE(bar->widgetForAction(bar->actions().last())->isVisible()) << "nothing went to the overflow";
  EXPECT_EQ(Faults(&window), QStringList());
}

// The property grid draws its captions itself.
TEST_F(CaptionFit, FindsCutGridCaption) {
  QObject object;
  object.setObjectName(QStringLiteral("x"));
  TListViewRTTI grid;
  grid.resize(300, 200);
  grid.AddCaption(QStringLiteral("objectName"), QStringLiteral("出力待ち時間(秒)"),
                  QStringLiteral("待ち時間"), Qt::white, 2);
  grid.LoadFromObject(&object);
  grid.show();
  grid.SetFixedWidth(200);
  EXPECT_EQ(Faults(&grid), QStringList());
  grid.SetFixedWidth(60);
  // Too narrow, the caption ends in an ellipsis and the hint tells the rest.
  EXPECT_EQ(Faults(&grid), QStringList());
  EXPECT_TRUE(grid.DrawnCaption(0).endsWith(QChar(0x2026))) << grid.DrawnCaption(0).toStdString();
  EXPECT_EQ(grid.CellHintAt(0, 0), QStringLiteral("出力待ち時間(秒)\n待ち時間"));
  EXPECT_EQ(grid.CellHintAt(1, 0), QStringLiteral("待ち時間"));
}

// Every window and page of every tool as the pictures show them.
TEST_F(CaptionFit, EveryCaptionOfEveryToolWindowFits) {
  QLoggingCategory::setFilterRules(QStringLiteral("plenvik.debugoutput=false"));
  TTestDataFolder data;
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  QStringList errors;
  const QStringList faults = FindClippedCaptionsOfEveryWindow(scratch.path(), errors);
  EXPECT_EQ(errors, QStringList());
  EXPECT_EQ(faults, QStringList()) << faults.join(u'\n').toStdString();
}

// The pictures show one watch status; the status bar has a few, the
// longest of which must fit the window's designed width as well.
TEST_F(CaptionFit, EveryWatchStatusOfTheDialogueWindowFits) {
  TTestDataFolder data;
  CreateModuleObjects();
  {
    TFormSerif form;
    form.show();
    TSerifWatcherList empty;
    TSerifWatcherList noFolder;
    noFolder.AddNew();
    TFrameSerifWatcher* bar = form.StatusBar();
    for (TSerifWatcherList* watchers : {static_cast<TSerifWatcherList*>(nullptr), &empty, &noFolder}) {
      bar->ShowStatus(watchers);
      bar->ShowWatch(QStringLiteral("解析中"));
      QApplication::processEvents();
      const QString status = bar->LabelStatus()->text();
      EXPECT_EQ(Faults(&form), QStringList()) << status.toStdString();
      EXPECT_LE(form.width(), 292) << status.toStdString() << ": the window grew past its designed width";
    }
  }
  FreeModuleObjects();
}

}  // namespace

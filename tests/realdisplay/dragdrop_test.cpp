/*
 * Drags a generated file out of one window with the pointer and checks that the receiving side
 * reports its path. One test drops it on a window of the same process and reads the result from a
 * callback; the other starts this same executable again as the target and reads its standard
 * output. Both show the windows before dragging, because the start and end points are screen
 * coordinates taken from them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "controls/dragshellfile.h"
#include "controls/dropfile.h"
#include "realdisplay/droptargetprogram.h"
#include "realdisplay/xsession.h"

namespace {

// A window with one label filling it, as a tool's list would.
class TPanelWindow : public QWidget {
 public:
  TPanelWindow(const QString& Title, const QRect& Geometry) : Panel(new QLabel(Title, this)) {
    setWindowTitle(Title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel);
    setGeometry(Geometry);
  }
  QLabel* Panel;
};

// A window with a file to drag, as the Explorer's lists offer one.
struct TSourceRig {
  // Stays ahead of File, which is built from its path: members are initialised in this order and
  // destroyed in reverse, so the folder goes last.
  QTemporaryDir Dir;
  QString File = Dir.filePath(QStringLiteral("台詞 001.object"));
  TPanelWindow Window{QStringLiteral("Drag source"), QRect(80, 120, 240, 180)};
  TDragShellFile Drag;
  TSourceRig() {
    QFile touch(File);
    EXPECT_TRUE(touch.open(QIODevice::WriteOnly));
    Drag.OnDragRequest = [this](QObject*, QStringList& Names) { Names << File; };
    Drag.Attach(Window.Panel);
  }
  QPoint Grip() const { return Window.Panel->mapToGlobal(Window.Panel->rect().center()); }
};

class RealDragDrop : public RealDisplay {};

TEST_F(RealDragDrop, AFileDraggedFromOneWindowArrivesOnAnotherAsItsPath) {
  TSourceRig source;
  TPanelWindow target(QStringLiteral("Drop target"), QRect(520, 120, 240, 180));
  TDropFile drop;
  QStringList dropped;
  QWidget* droppedOn = nullptr;
  drop.OnDropReceived = [&](QObject*, QWidget* Control, const QStringList& FileNames) {
    dropped = FileNames;
    droppedOn = Control;
  };
  drop.Attach(target.Panel);

  ASSERT_TRUE(ShowFramed(&source.Window));
  ASSERT_TRUE(ShowFramed(&target));

  DragWithPointer(source.Grip(), target.Panel->mapToGlobal(target.Panel->rect().center()), target.Panel);
  EXPECT_TRUE(WaitUntil([&] { return !dropped.isEmpty(); })) << "nothing was dropped";
  EXPECT_EQ(dropped, QStringList({source.File}));
  EXPECT_EQ(droppedOn, target.Panel);
  EXPECT_FALSE(source.Drag.IsDragging());
}

// The editor and file managers are other programs: there the drop goes
// through the X server's drag protocol and the file list is converted.
TEST_F(RealDragDrop, AFileDraggedToAnotherProgramArrivesAsItsPath) {
  TSourceRig source;
  ASSERT_TRUE(ShowFramed(&source.Window));

  QProcess target;
  target.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  target.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kDropTargetOption)});
  QString output;
  // Adds what has arrived since the last call and returns everything so far, so the waits look at
  // the whole text and not only its newest piece.
  const auto readLines = [&] {
    output += QString::fromUtf8(target.readAllStandardOutput());
    return output;
  };
  ASSERT_TRUE(WaitUntil([&] { return readLines().contains(u'\n'); }, 10000))
      << "the other program did not start";
  // A first line of "ready 639 209" splits into three parts, and the drop point is (639, 209).
  const QStringList ready = output.section(u'\n', 0, 0).split(u' ');
  ASSERT_EQ(ready.size(), 3) << output.toStdString();
  // Takes the ready line off, so that the comparison below sees the drop report alone.
  output = output.section(u'\n', 1);

  DragWithPointer(source.Grip(), QPoint(ready[1].toInt(), ready[2].toInt()));
  EXPECT_TRUE(WaitUntil([&] { return readLines().contains(QStringLiteral("end\n")); }))
      << "nothing was dropped on the other program: " << output.toStdString();
  EXPECT_EQ(output, QStringLiteral("dropped ") + source.File + QStringLiteral("\nend\n"));
  EXPECT_TRUE(target.waitForFinished(5000));
  // Without a drop the target may still be running here; it is ended before the QProcess is
  // destroyed.
  if (target.state() != QProcess::NotRunning) target.kill();
  target.waitForFinished(1000);
}

}  // namespace

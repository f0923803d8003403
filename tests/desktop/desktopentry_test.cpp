#include "desktop/desktopentry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <stdexcept>

#include "controls/listvieweditplugin.h"
#include "host/bootmanager.h"
#include "host/formdebug.h"
#include "host/formtoolbar.h"
#include "host/hostmodule.h"
#include "host/testdatafolder.h"
#include "host/toolformclass.h"
#include "support/debugcapture.h"

namespace {

class DesktopStart : public ::testing::Test {
 protected:
  TTestDataFolder Folder;
  QPointer<QWidget> Main;

  void TearDown() override {
    for (TToolFormClass* form : {&GFormToolBar, &GFormDebug, &GFormMusic}) delete form->Form.data();
    GFormMusic.Create = nullptr;
    FreeModuleObjects();
    QApplication::setQuitOnLastWindowClosed(true);
  }
  const char* ClassOfMain() const { return Main ? Main->metaObject()->className() : "none"; }
};

TEST_F(DesktopStart, FirstArgumentNamesTheMainWindow) {
  struct TCase {
    QStringList Arguments;
    const char* MainClass;
  };
  const TCase cases[] = {
      {{}, "TFormToolBar"},
      {{"Debug"}, "TFormDebug"},
      {{"DEBUG", "music"}, "TFormDebug"},  // only the first argument counts
      {{"music"}, "TFormToolBar"},         // its window is not built yet
      {{"tools"}, "TFormToolBar"},
      {{"music", "Debug"}, "TFormToolBar"},
  };
  for (const TCase& c : cases) {
    Main = StartDesktop(c.Arguments);
    EXPECT_STREQ(ClassOfMain(), c.MainClass) << c.Arguments.join(u' ').toStdString();
    EXPECT_TRUE(Main && Main->isVisible());
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    TearDown();
  }
}

TEST_F(DesktopStart, RegistersTheCellEditorsOfTheDesktopProgram) {
  Main = StartDesktop({});
  EXPECT_TRUE(ListViewEditPluginList().IsValid(EditIdOpenFolderDialog));
  EXPECT_EQ(ListViewEditPluginList().Count(), EditIdFolderTree)
      << "the folder tree belongs to the plug-in only";
}

TEST_F(DesktopStart, LogsItsMilestonesInOrder) {
  TDebugOutputCapture log;
  Main = StartDesktop({QStringLiteral("debug")});
  QStringList milestones = log.Texts();
  milestones.removeIf([](const QString& Text) { return Text.startsWith(QStringLiteral("FormCreate")); });
  EXPECT_EQ(milestones, QStringList({"After Initialize", "RegisterTool 1", "RegisterTool 2", "RegisterTool 3",
                                     "RegisterTool 4", "RegisterTool 5", "RegisterTool 6", "RunByArg TRUE"}));
}

// Runs the application's event loop until it quits, or reports a hang.
bool RunsUntilQuit(int TimeoutMs) {
  bool timedOut = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&timedOut] {
    timedOut = true;
    QCoreApplication::exit(99);
  });
  guard.start(TimeoutMs);
  QCoreApplication::exec();
  return !timedOut;
}

// Runs Then once Condition holds, checking every 10 ms inside the event loop.
void WhenTrue(std::function<bool()> Condition, std::function<void()> Then) {
  if (Condition()) {
    Then();
    return;
  }
  QTimer::singleShot(10, [Condition = std::move(Condition), Then = std::move(Then)]() mutable {
    WhenTrue(std::move(Condition), std::move(Then));
  });
}

TEST_F(DesktopStart, ClosingAToolShowsTheBarAgainAndOnlyTheMainWindowEndsTheProgram) {
  int musicWindows = 0;
  GFormMusic.Create = [&musicWindows]() -> QWidget* {
    ++musicWindows;
    return new QWidget;
  };
  Main = StartDesktop({});
  auto* bar = qobject_cast<TFormToolBar*>(Main.data());
  ASSERT_NE(bar, nullptr);

  // Each step waits for what the previous one started, however slowly the
  // machine runs: the window is freed by a deferred delete, not at once.
  QPointer<QWidget> music;
  QTimer::singleShot(0, [&] {
    bar->OnToolClick(bar, 5);
    music = GFormMusic.Form;
    EXPECT_FALSE(bar->isVisible());
    ASSERT_TRUE(music);
    music->close();
    WhenTrue([&] { return music.isNull(); }, [&] {
      EXPECT_TRUE(bar->isVisible()) << "the tool bar comes back";
      bar->close();
    });
  });
  EXPECT_TRUE(RunsUntilQuit(5000)) << "closing the tool bar, the main window, ends the program";
  EXPECT_EQ(musicWindows, 1);
  EXPECT_TRUE(Main.isNull());
}

TEST_F(DesktopStart, ToolAsMainWindowEndsTheProgramWhenClosed) {
  Main = StartDesktop({QStringLiteral("Debug")});
  QTimer::singleShot(0, [this] { Main->close(); });
  EXPECT_TRUE(RunsUntilQuit(5000));
}

// A widget whose event handler fails, as any handler may.
class TThrowingWidget : public QWidget {
 protected:
  bool event(QEvent* Event) override {
    if (Event->type() == QEvent::User) throw std::runtime_error("handler failed");
    return QWidget::event(Event);
  }
};

TEST(ApplicationLoop, AnExceptionInAHandlerIsShownNotFatal) {
  TThrowingWidget widget;
  QEvent event(QEvent::User);
  QStringList shown;
  TDebugOutputCapture log;
  const bool handled = NotifyCatching([&] { return qApp->notify(&widget, &event); },
                                      [&shown](const QString& Message) { shown << Message; });
  EXPECT_FALSE(handled);
  EXPECT_EQ(shown, QStringList({"Application EXCEPTION: std::exception handler failed"}));
  EXPECT_TRUE(log.Texts().contains(shown.value(0)));

  // A handler that works is passed through.
  QEvent harmless(QEvent::None);
  EXPECT_FALSE(NotifyCatching([&] { return qApp->notify(&widget, &harmless); }, nullptr));
  EXPECT_TRUE(NotifyCatching([] { return true; }, nullptr));
}

// The program itself, as a user starts it: arguments Qt takes for itself do
// not count as the tool's name.
QString StartupLog(const QStringList& Arguments) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(QStringLiteral(PLENVIK_DESKTOP_PATH), Arguments);
  QString output;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 20000 && !output.contains(QStringLiteral("RunByArg TRUE")) &&
         !output.contains(QStringLiteral("After CreateForm ToolBar"))) {
    program.waitForReadyRead(200);
    output += QString::fromLocal8Bit(program.readAll());
    if (program.state() == QProcess::NotRunning) break;
  }
  program.kill();
  program.waitForFinished(5000);
  return output;
}

TEST(DesktopProgram, QtsOwnArgumentsAreNotTheToolName) {
  TTestDataFolder folder;
  const QString plain = StartupLog({QStringLiteral("-platform"), QStringLiteral("offscreen")});
  EXPECT_TRUE(plain.contains(QStringLiteral("After CreateForm ToolBar"))) << plain.toStdString();
  const QString debug = StartupLog({QStringLiteral("-platform"), QStringLiteral("offscreen"),
                                    QStringLiteral("debug"), QStringLiteral("music")});
  EXPECT_TRUE(debug.contains(QStringLiteral("RunByArg TRUE"))) << debug.toStdString();
  EXPECT_FALSE(debug.contains(QStringLiteral("CreateForm ToolBar")));
}

}  // namespace

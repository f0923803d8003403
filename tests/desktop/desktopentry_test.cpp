#include "desktop/desktopentry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "controls/listvieweditplugin.h"
#include "host/ui/bootmanager.h"
#include "host/ui/formdebug.h"
#include "host/ui/formtoolbar.h"
#include "host/ui/hostmodule.h"
#include "host/ui/plenvikapplication.h"
#include "host/ui/programicon.h"
#include "host/ui/toolformclass.h"
#include "persistence/appfolder.h"
#include "persistence/debugoutput.h"
#include "support/debugcapture.h"
#include "support/testdatafolder.h"
#include "support/windowevents.h"

namespace {

class DesktopStart : public ::testing::Test {
 protected:
  TTestDataFolder Folder;
  QPointer<QWidget> Main;

  void TearDown() override {
    for (TToolFormClass* form :
         {&GFormToolBar, &GFormDebug, &GFormExplorer, &GFormMusic, &GFormSerif, &GFormChara, &GFormCharaFace})
      delete form->Form.data();
    GFormMusic.Create = nullptr;
    FreeModuleObjects();
    QApplication::setQuitOnLastWindowClosed(true);
    InstallQtTranslations(QLocale(QLocale::C));
  }
  const char* ClassOfMain() const { return Main ? Main->metaObject()->className() : "none"; }
};

// The program's texts are Japanese whatever the system's language, and so
// are Qt's own: the file dialog and the message-box buttons.
TEST_F(DesktopStart, QtsOwnTextsAreJapaneseWhateverTheSystemLanguage) {
  Main = StartDesktop({QStringLiteral("debug")});
  QMessageBox box;
  EXPECT_EQ(box.addButton(QMessageBox::Cancel)->text().remove(u'&'), QStringLiteral("キャンセル"));
  EXPECT_EQ(box.addButton(QMessageBox::Yes)->text().remove(u'&').section(u'(', 0, 0), QStringLiteral("はい"));
}

TEST_F(DesktopStart, FirstArgumentNamesTheMainWindow) {
  struct TCase {
    QStringList Arguments;
    const char* MainClass;
  };
  const TCase cases[] = {
      {{}, "TFormToolBar"},
      {{"Debug"}, "TFormDebug"},
      {{"DEBUG", "music"}, "TFormDebug"},  // only the first argument counts
      {{"explorer"}, "TFormExplorer"},
      {{"Explorer", "Debug"}, "TFormExplorer"},
      {{"PSD"}, "TFormChara"},
      {{"face"}, "TFormCharaFace"},
      {{"music"}, "TFormMusic"},
      {{"tools"}, "TFormToolBar"},
      {{"Music", "Debug"}, "TFormMusic"},
      {{"serif"}, "TFormSerif"},
      {{"SERIF", "Debug"}, "TFormSerif"},
  };
  for (const TCase& c : cases) {
    Main = StartDesktop(c.Arguments);
    EXPECT_STREQ(ClassOfMain(), c.MainClass) << c.Arguments.join(u' ').toStdString();
    EXPECT_TRUE(Main && Main->isVisible());
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    TearDown();
  }
}

// Every window shows the program icon, the one the installation puts into
// the desktop's menus.
TEST_F(DesktopStart, WindowsCarryTheProgramIcon) {
  QApplication::setWindowIcon(QIcon());
  const QImage expected = RenderProgramIcon(32);
  for (const QStringList& arguments : {QStringList{}, QStringList{"Debug"}, QStringList{"Serif"}}) {
    Main = StartDesktop(arguments);
    ASSERT_TRUE(Main);
    EXPECT_STREQ(ClassOfMain(), arguments.isEmpty()             ? "TFormToolBar"
                                : arguments.first() == u"Serif" ? "TFormSerif"
                                                                : "TFormDebug");
    const QIcon icon = Main->windowIcon();
    ASSERT_FALSE(icon.isNull()) << ClassOfMain();
    EXPECT_EQ(icon.pixmap(32, 32).toImage().convertToFormat(expected.format()), expected) << ClassOfMain();
    EXPECT_FALSE(QApplication::windowIcon().isNull());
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
  std::string musicClass;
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
    musicClass = music->metaObject()->className();
    music->close();
    WhenTrue([&] { return music.isNull(); },
             [&] {
               EXPECT_TRUE(bar->isVisible()) << "the tool bar comes back";
               bar->close();
             });
  });
  EXPECT_TRUE(RunsUntilQuit(5000)) << "closing the tool bar, the main window, ends the program";
  EXPECT_EQ(musicClass, "TFormMusic");
  EXPECT_TRUE(Main.isNull());
}

// The tool bar's "Explorer" button opens the Explorer in place of the bar.
TEST_F(DesktopStart, TheToolBarOpensTheExplorer) {
  Main = StartDesktop({});
  auto* bar = qobject_cast<TFormToolBar*>(Main.data());
  ASSERT_NE(bar, nullptr);
  bar->OnToolClick(bar, 4);
  QPointer<QWidget> explorer = GFormExplorer.Form;
  ASSERT_TRUE(explorer);
  EXPECT_STREQ(explorer->metaObject()->className(), "TFormExplorer");
  EXPECT_TRUE(explorer->isVisible());
  EXPECT_FALSE(bar->isVisible());
  explorer->close();
  EXPECT_TRUE(WaitUntilFreed(explorer));
  EXPECT_TRUE(bar->isVisible()) << "the tool bar comes back";
}

TEST_F(DesktopStart, TheDialogueButtonOpensTheDialogueWindow) {
  Main = StartDesktop({});
  auto* bar = qobject_cast<TFormToolBar*>(Main.data());
  ASSERT_NE(bar, nullptr);
  bar->OnToolClick(bar, 3);
  ASSERT_TRUE(GFormSerif.Form);
  EXPECT_STREQ(GFormSerif.Form->metaObject()->className(), "TFormSerif");
  EXPECT_TRUE(GFormSerif.Form->isVisible());
  EXPECT_TRUE(GFormSerif.Shown);
  EXPECT_FALSE(bar->isVisible());
}

// The bar's "立ち絵" and "表情" buttons open the two character windows in
// place of the bar, which comes back when they close.
TEST_F(DesktopStart, TheToolBarOpensTheCharacterWindows) {
  Main = StartDesktop({});
  auto* bar = qobject_cast<TFormToolBar*>(Main.data());
  ASSERT_NE(bar, nullptr);
  const struct {
    int Tool;
    TToolFormClass* FormClass;
    const char* ClassName;
  } cases[] = {{1, &GFormChara, "TFormChara"}, {2, &GFormCharaFace, "TFormCharaFace"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ClassName);
    bar->OnToolClick(bar, c.Tool);
    QPointer<QWidget> window = c.FormClass->Form;
    ASSERT_TRUE(window);
    EXPECT_STREQ(window->metaObject()->className(), c.ClassName);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(c.FormClass->Shown);
    EXPECT_FALSE(bar->isVisible());
    window->close();
    EXPECT_TRUE(WaitUntilFreed(window));
    EXPECT_FALSE(c.FormClass->Shown);
    EXPECT_TRUE(bar->isVisible()) << "the tool bar comes back";
  }
}

TEST_F(DesktopStart, ToolAsMainWindowEndsTheProgramWhenClosed) {
  Main = StartDesktop({QStringLiteral("Debug")});
  QTimer::singleShot(0, [this] { Main->close(); });
  EXPECT_TRUE(RunsUntilQuit(5000));
}

// The program itself, as a user starts it, with the debug output let through
// to the terminal when TerminalDebug says so. It runs until Started holds for
// what it printed (at most 30 s), half a second more, and is ended; returns
// what it printed and whether it started.
struct TProgramRun {
  QString Output;
  bool Started = false;
  // Why the program did not run at all (a missing or busy executable), or empty.
  QString StartError;
};

TProgramRun RunProgram(const QStringList& Arguments, bool TerminalDebug,
                       const std::function<bool(const QString&)>& Started) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  environment.remove(QString::fromLatin1(kDebugTerminalVariable));
  if (TerminalDebug) environment.insert(QString::fromLatin1(kDebugTerminalVariable), QStringLiteral("1"));
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(QStringLiteral(PLENVIK_DESKTOP_PATH), Arguments);
  TProgramRun run;
  if (!program.waitForStarted(30000)) {
    run.StartError = program.errorString();
    return run;
  }
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 30000 && !run.Started) {
    program.waitForReadyRead(100);
    run.Output += QString::fromLocal8Bit(program.readAll());
    run.Started = Started(run.Output);
    if (program.state() == QProcess::NotRunning) break;
  }
  if (run.Started) {
    QElapsedTimer rest;
    rest.start();
    while (rest.elapsed() < 500 && program.state() != QProcess::NotRunning) program.waitForReadyRead(100);
    run.Output += QString::fromLocal8Bit(program.readAll());
  }
  program.kill();
  program.waitForFinished(5000);
  run.Output += QString::fromLocal8Bit(program.readAll());
  return run;
}

bool ShowsAWindow(const QString& Output) {
  return Output.contains(QStringLiteral("RunByArg TRUE")) ||
         Output.contains(QStringLiteral("After CreateForm ToolBar"));
}

TEST(DesktopProgram, QtsOwnArgumentsAreNotTheToolName) {
  TTestDataFolder folder;
  const QString plain =
      RunProgram({QStringLiteral("-platform"), QStringLiteral("offscreen")}, true, ShowsAWindow).Output;
  EXPECT_TRUE(plain.contains(QStringLiteral("After CreateForm ToolBar"))) << plain.toStdString();
  const QString debug = RunProgram({QStringLiteral("-platform"), QStringLiteral("offscreen"),
                                    QStringLiteral("debug"), QStringLiteral("music")},
                                   true, ShowsAWindow)
                            .Output;
  EXPECT_TRUE(debug.contains(QStringLiteral("RunByArg TRUE"))) << debug.toStdString();
  EXPECT_FALSE(debug.contains(QStringLiteral("CreateForm ToolBar")));
  const QString music =
      RunProgram({QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("music")}, true,
                 ShowsAWindow)
          .Output;
  EXPECT_TRUE(music.contains(QStringLiteral("RunByArg TRUE"))) << music.toStdString();
}

// The debug log is for a developer who asks for it; a user starting the
// program from a terminal sees none of it.
TEST(DesktopProgram, PrintsTheDebugLogOnlyWhenTheVariableAsks) {
  const QStringList lines = {"dpr begin", "After Initialize", "RegisterTool 1", "FormCreate start",
                             "After CreateForm ToolBar"};
  const QStringList arguments = {QStringLiteral("-platform"), QStringLiteral("offscreen")};
  {
    TTestDataFolder folder;
    // The tool bar makes its folder while it is created, after the first
    // lines of the log and just before the last one.
    const QString toolBarFolder = AppFolderRoot() + QStringLiteral("ToolBar");
    const TProgramRun quiet =
        RunProgram(arguments, false, [&](const QString&) { return QFileInfo::exists(toolBarFolder); });
    ASSERT_TRUE(quiet.Started) << quiet.StartError.toStdString() << quiet.Output.toStdString();
    for (const QString& line : lines) EXPECT_FALSE(quiet.Output.contains(line)) << quiet.Output.toStdString();
  }
  TTestDataFolder folder;
  const TProgramRun loud = RunProgram(arguments, true, ShowsAWindow);
  ASSERT_TRUE(loud.Started) << loud.StartError.toStdString() << loud.Output.toStdString();
  for (const QString& line : lines) EXPECT_TRUE(loud.Output.contains(line)) << loud.Output.toStdString();
}

}  // namespace

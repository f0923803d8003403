/*
 * Runs the built plug-in inside a simulated editor and checks what crosses the border between
 * them: exported symbols, registration calls, windows, log lines and files on disk. Most tests use
 * the Extension fixture, which loads and registers the plug-in before the body and uninitialises
 * it afterwards; a test that unloads the plug-in itself therefore registers it again before it
 * ends. Windows are found among Qt's top-level widgets by meta-object class name and methods are
 * invoked by name, so the plug-in's own types are not needed here. Caught exceptions show up only
 * as text in the captured log, which is why many tests end by searching it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "chara/psd/psdtreebuilder.h"
#include "plugin/extensionrig.h"

namespace {

// Reads the library's dynamic symbol table without loading it, so the fixture is not used. The nm
// tool must be on the path; if it cannot start, waitForFinished returns false and the test stops
// there.
TEST(ExtensionExports, ExactlyTheFourEntryPoints) {
  QProcess nm;
  nm.start(QStringLiteral("nm"),
           {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(PLENVIK_EXTENSION_PATH)});
  ASSERT_TRUE(nm.waitForFinished(30000));
  ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
  QStringList names;
  // nm prints address, type and name separated by spaces, so the last field is the name:
  // "0000000000001139 T RegisterPlugin" gives "RegisterPlugin".
  for (const QString& line :
       QString::fromLocal8Bit(nm.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
    names << line.section(u' ', -1);
  names.sort();
  // Comparing whole lists fails on an extra export as well as on a missing one; the sort above
  // makes the result independent of nm's order.
  EXPECT_EQ(names,
            QStringList({"InitializeLogger", "InitializePlugin", "RegisterPlugin", "UninitializePlugin"}));
}

TEST_F(Extension, RegistersInItsOrderWithItsTexts) {
  QStringList sequence;
  // value(0) gives an empty string for a call without arguments, hence the trailing space in the
  // expected "CreateEditHandle ".
  for (const TSimulatedEditor::TCall& call : Editor.Calls) sequence << call.Entry + u' ' + call.Args.value(0);
  EXPECT_EQ(sequence,
            QStringList({"SetPluginInformation Ovelund 拡張エディタ", "RegisterWindowClient Ovelund",
                         "SetPluginInformation Ovelund 拡張プラグイン AviUtl2 Beta29",
                         "RegisterEditMenu Ovelund", "CreateEditHandle "}));
  EXPECT_EQ(Launcher()->windowTitle(), QStringLiteral("Ovelund"));
  // The number is the one the fixture's SetUp passes to InitializePlugin.
  EXPECT_TRUE(Log->Texts().contains(QStringLiteral("Version=2001901")));

  QStringList tools;
  for (const QString& text : Log->Texts())
    if (text.startsWith(QStringLiteral("RegisterTool "))) tools << text;
  EXPECT_EQ(tools, QStringList({"RegisterTool 1", "RegisterTool 2", "RegisterTool 3", "RegisterTool 4",
                                "RegisterTool 5", "RegisterTool 6"}));
  // The search is case-sensitive. This is the spelling RegisterPlugin logs; a failing launcher
  // command writes EXCEPTION in capitals.
  EXPECT_FALSE(Log->Texts().join(u'\n').contains(QStringLiteral("exception")));
}

TEST_F(Extension, LauncherHasItsSixButtonsOnTheDarkBackground) {
  struct TButton {
    const char* Caption;
    int X, ID;
  };
  // Buttons are 80 wide and start every 90 pixels from 10, leaving gaps of 10: the third stands at
  // 10 + 2 * 90 = 190.
  const TButton expected[] = {{"立ち絵", 10, 1001},    {"表情", 100, 1002}, {"セリフ", 190, 1003},
                              {"Explorer", 280, 1004}, {"音楽", 370, 1005}, {"コピー", 460, 1006}};
  for (const TButton& b : expected) {
    QAbstractButton* button = Button(b.ID);
    // Button returns null when no child carries this ControlId, so the test must stop before the
    // pointer is used.
    ASSERT_NE(button, nullptr) << b.ID;
    EXPECT_EQ(button->text(), QString::fromUtf8(b.Caption));
    EXPECT_EQ(button->geometry(), QRect(b.X, 10, 80, 30)) << b.ID;
  }
  EXPECT_EQ(Launcher()->palette().color(QPalette::Window), QColor(0x24, 0x24, 0x24));
}

// The Explorer and the character windows have tests of their own below.
TEST_F(Extension, MusicAndSerifButtonsOpenTheirWindows) {
  // The baseline hides the launcher and anything already open from shown(). Its pointers are only
  // compared, never followed, so it does no harm if one of those windows dies meanwhile.
  const QSet<QWidget*> before = TopLevels();
  const auto shown = [&before] {
    QStringList windows;
    for (QWidget* window : TopLevels() - before)
      if (window->isVisible())
        windows << QString::fromLatin1(window->metaObject()->className()) + " " + window->windowTitle();
    return windows;
  };
  Button(1005)->click();
  const QStringList music = shown();
  ASSERT_EQ(music.size(), 1);
  EXPECT_TRUE(music[0].startsWith("TFormMusic ")) << music[0].toStdString();
  EXPECT_TRUE(music[0].contains("音楽ツール")) << music[0].toStdString();
  for (QWidget* window : TopLevels() - before)
    if (QByteArray(window->metaObject()->className()) == "TFormMusic") {
      // Removes the music window so that shown() reports the dialogue window alone from here on.
      // The set being walked was built before the delete and may hold windows that die with this
      // one, so the loop must end at once.
      delete window;
      break;
    }
  Button(1003)->click();
  EXPECT_EQ(shown(), QStringList({"TFormSerif Ovelund セリフ編集"}));
  Button(1003)->click();  // the same window again, not a second one
  EXPECT_EQ(shown(), QStringList({"TFormSerif Ovelund セリフ編集"}));
  // The unload closes it for good.
  Editor.UninitializePlugin();
  // A window released with deleteLater lives until its DeferredDelete event is delivered. No event
  // loop runs in this test, so those events are delivered by hand before looking.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(shown(), QStringList());
  Editor.RegisterPlugin();  // for TearDown
  EXPECT_FALSE(Log->Texts().join(u'\n').contains(QStringLiteral("EXCEPTION")));
}

// The character and expression buttons open one window each, brought to
// the front by a further click, and gone with the plug-in.
TEST_F(Extension, CharacterButtonsOpenTheirWindows) {
  const auto shown = [](const char* ClassName) {
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (QByteArray(widget->metaObject()->className()) == ClassName && widget->isVisible()) found << widget;
    return found;
  };
  const struct {
    int ID;
    const char* ClassName;
    const char* Title;
    const char* BoundsFile;
  } cases[] = {{1001, "TFormChara", "Ovelund 立ち絵編集", "Dress/DressWindow.ini"},
               {1002, "TFormCharaFace", "Ovelund 表情編集", "Face/FaceWindow.ini"}};
  // QPointer turns null when its widget is destroyed, which lets the check after the unload tell a
  // freed window from a hidden one without touching dead memory.
  QList<QPointer<QWidget>> windows;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ClassName);
    Button(c.ID)->click();
    ASSERT_EQ(shown(c.ClassName).size(), 1);
    QPointer<QWidget> window = shown(c.ClassName).first();
    Button(c.ID)->click();
    // Compares the pointers themselves, so both a second window and a replacement for the first
    // one fail.
    EXPECT_EQ(shown(c.ClassName), QList<QWidget*>({window.data()}));
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.Title));
    window->close();
    EXPECT_TRUE(QFileInfo::exists(AppFolderRoot() + QString::fromUtf8(c.BoundsFile)));
    Button(c.ID)->click();
    ASSERT_EQ(shown(c.ClassName).size(), 1);
    // Looked up afresh, because the window shown after a close need not be the object that was
    // closed.
    windows << shown(c.ClassName).first();
  }
  EXPECT_FALSE(Log->Texts().join(u'\n').contains(QStringLiteral("EXCEPTION")));
  Editor.UninitializePlugin();
  // No deferred deletes are delivered here, unlike in the music and dialogue test: the windows
  // must already be gone when UninitializePlugin returns.
  for (const QPointer<QWidget>& window : windows) EXPECT_TRUE(window.isNull());
  Editor.RegisterPlugin();  // for TearDown
}

// A PSD dropped on the character window becomes a character whose costume,
// dragged out, arrives on the editor's timeline as a character object.
TEST_F(Extension, ACostumeOfTheCharacterWindowArrivesOnTheTimeline) {
  QTemporaryDir dir;
  const QString psd = dir.filePath(QStringLiteral("girl.psd"));
  {
    psdtest::Document d = psdtest::TreeDocument(
        {psdtest::Group("Eyes", {psdtest::Leaf("*Open"), psdtest::Leaf("*Closed", true)}),
         psdtest::Leaf("Body")});
    d.Width = 40;
    d.Height = 60;
    // The file closes at the end of this block, which flushes it before the drop makes the plug-in
    // read it.
    QFile file(psd);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(psdtest::Write(d));
  }
  Editor.SetRateScale(30, 1);
  Button(1001)->click();
  QWidget* window = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (QByteArray(widget->metaObject()->className()) == "TFormChara" && widget->isVisible()) window = widget;
  ASSERT_NE(window, nullptr);
  // invokeMethod returns false when the window has no invokable method of this name and signature,
  // so a renamed slot fails here. True says only that the call was made, not that the PSD was
  // read.
  ASSERT_TRUE(QMetaObject::invokeMethod(window, "DropFiles", Q_ARG(QStringList, QStringList{psd})));
  // The PSD is read on a worker; asking for the drag file before it is in could find no character
  // to write.
  ASSERT_TRUE(WaitForCharacterDrop(window));
  QObject* page = nullptr;
  for (QWidget* child : window->findChildren<QWidget*>())
    if (QByteArray(child->metaObject()->className()) == "TFrameListViewCharaPSD") page = child;
  ASSERT_NE(page, nullptr);
  QString dragged;
  ASSERT_TRUE(
      QMetaObject::invokeMethod(page, "WriteDragFile", Q_RETURN_ARG(QString, dragged), Q_ARG(int, 0)));
  ASSERT_FALSE(dragged.isEmpty());
  QFile file(dragged);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  TSimulatedEditor::TObject* object = Editor.PlaceAlias(file.readAll(), 1, 0);
  ASSERT_NE(object, nullptr);
  // Stays empty when the object has no such section, so the comparison with the path also catches
  // a missing effect.
  QString shown;
  for (const TSimulatedEditor::TSection& section : object->Sections)
    if (section.Effect == QStringLiteral("Ovelund PSD View"))
      shown = section.Value(QStringLiteral("PSDファイル"));
  EXPECT_EQ(shown, psd);
  EXPECT_FALSE(Log->Texts().join(u'\n').contains(QStringLiteral("EXCEPTION")));
}

// One Explorer window, brought to the front by every further click, and
// gone with the plug-in.
TEST_F(Extension, ExplorerButtonOpensOneStayOnTopExplorer) {
  const auto explorers = [] {
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (QByteArray(widget->metaObject()->className()) == "TFormExplorer" && widget->isVisible())
        found << widget;
    return found;
  };
  Button(1004)->click();
  ASSERT_EQ(explorers().size(), 1);
  QPointer<QWidget> explorer = explorers().first();
  Button(1004)->click();
  EXPECT_EQ(explorers(), QList<QWidget*>({explorer.data()}));
  EXPECT_EQ(explorer->windowTitle(), QStringLiteral("Ovelund Explorer"));
  EXPECT_TRUE(explorer->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(explorer->windowIcon().isNull());
  EXPECT_TRUE(QFileInfo::exists(AppFolderRoot() + QStringLiteral("Explorer/ExplorerHist.Ini")));
  Editor.UninitializePlugin();
  EXPECT_TRUE(explorer.isNull()) << "no window of the plug-in may outlive it";
  Editor.RegisterPlugin();  // for TearDown
  EXPECT_FALSE(Log->Texts().join(u'\n').contains(QStringLiteral("xception")));
}

TEST_F(Extension, CopyWithoutFocusedObjectWritesNothing) {
  Button(1006)->click();
  EXPECT_TRUE(AliasFiles().isEmpty());
  // Shows that the click really reached the editor; an empty alias folder alone would also be
  // found if the button did nothing.
  EXPECT_TRUE(Editor.CallNames().contains(QStringLiteral("GetFocusObject")));

  // An object whose alias text is empty writes no file either.
  TSimulatedEditor::TObject* object = Editor.AddObject(1, 0, 10);
  object->AliasText = QByteArray();
  Editor.SetFocus(object);
  Button(1006)->click();
  EXPECT_TRUE(AliasFiles().isEmpty());
}

TEST_F(Extension, CopySavesTheFocusedObjectUnescapedWithCrLf) {
  TSimulatedEditor::TObject* object = Editor.AddObject(1, 0, 10);
  // The C++ literal holds four characters: A, a backslash, n and B. The copy turns the
  // two-character escape into a real line break and ends the last line too, giving A CR LF B CR LF
  // in the file.
  object->AliasText = QByteArray("A\\nB");
  Editor.SetFocus(object);
  Button(1006)->click();
  // Clicked again at once, so the two file names must differ even when the copies are made in
  // quick succession.
  Button(1006)->click();

  const QStringList files = AliasFiles();
  ASSERT_EQ(files.size(), 2) << "a second copy must not replace the first";
  for (const QString& name : files) {
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{17}\\.object$")).match(name).hasMatch())
        << name.toStdString();
    QFile file(AliasFolder() + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("A\r\nB\r\n"));
  }
}

TEST_F(Extension, UnknownCommandDoesNothing) {
  TSimulatedEditor::TObject* object = Editor.AddObject(1, 0, 10);
  Editor.SetFocus(object);
  // Cleared after the object is placed and focused, so that any call found below comes from the
  // command itself. The focused object gives a wrongly accepted id something to copy.
  Editor.ClearCalls();
  Command(9999);
  EXPECT_TRUE(Editor.Calls.isEmpty());
  EXPECT_TRUE(AliasFiles().isEmpty());
  Command(1006);  // the same path with a known id does act
  EXPECT_EQ(AliasFiles().size(), 1);
}

TEST_F(Extension, FailingCommandIsLoggedAndGoesNoFurther) {
  // With a plain file at this path the folder cannot be created, which makes the copy fail on disk
  // after the object has been found.
  QFile blocker(AppFolderRoot() + QStringLiteral("Alias"));  // a file where the folder belongs
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TSimulatedEditor::TObject* object = Editor.AddObject(1, 0, 10);
  Editor.SetFocus(object);
  Button(1006)->click();
  // TearDown removes a folder, not a file, so a leftover blocker would make the copies of later
  // tests in this program fail too.
  blocker.remove();
  const QString log = Log->Texts().join(u'\n');
  // The exception was caught inside the command, since the click returned normally. The text after
  // the class name is left open.
  EXPECT_TRUE(log.contains(QStringLiteral("LauncherCommand 1006 EXCEPTION: EFileError ")))
      << log.toStdString();
}

TEST_F(Extension, WithoutEditInfoOrEditHandleTheEditorIsNotAsked) {
  TSimulatedEditor::TObject* object = Editor.AddObject(1, 0, 10);
  Editor.SetFocus(object);
  Editor.NullEditInfo = true;
  Editor.ClearCalls();
  Command(1006);
  // The edit section is entered, but with no edit info nothing further is asked inside it, not
  // even for the focused object.
  EXPECT_EQ(Editor.CallNames(), QStringList({"CallEditSection"}));
  EXPECT_TRUE(AliasFiles().isEmpty());

  Editor.UninitializePlugin();
  Editor.NullEditInfo = false;
  // The edit handle is requested during registration, so this switch takes effect only through an
  // unload and a new RegisterPlugin; NullEditInfo could be changed while the plug-in was running.
  Editor.NoEditHandle = true;
  Editor.RegisterPlugin();
  Editor.ClearCalls();
  Command(1006);
  // Without a handle the command stops one step earlier than above: not even CallEditSection is
  // reached.
  EXPECT_TRUE(Editor.Calls.isEmpty());
  EXPECT_TRUE(AliasFiles().isEmpty());
}

TEST_F(Extension, EditMenuWithNullSectionOpensNothing) {
  const QSet<QWidget*> before = TopLevels();
  Editor.ClickEditMenu(/*NullSection*/ true);
  // TopLevels includes hidden widgets, so a window that was created but not shown would fail here
  // as well.
  EXPECT_EQ(TopLevels(), before);
  EXPECT_FALSE(Log->Texts().join(u'\n').contains(QStringLiteral("exception")));
}

TEST_F(Extension, EditMenuOpensOneToolBar) {
  auto toolBars = [] {
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (QByteArray(widget->metaObject()->className()) == "TFormToolBar" && widget->isVisible())
        found << widget;
    return found;
  };
  Editor.ClickEditMenu();
  ASSERT_EQ(toolBars().size(), 1);
  QPointer<QWidget> bar = toolBars().first();
  Editor.ClickEditMenu();
  EXPECT_EQ(toolBars(), QList<QWidget*>({bar.data()}));
  EXPECT_EQ(bar->windowTitle(), QStringLiteral("Ovelund"));
  // The editor's application keeps its own icon; the window carries ours.
  EXPECT_FALSE(bar->windowIcon().isNull());
  EXPECT_TRUE(QApplication::windowIcon().isNull());
  Editor.UninitializePlugin();
  EXPECT_TRUE(bar.isNull()) << "no window of the plug-in may outlive it";
  Editor.RegisterPlugin();  // for TearDown
}

TEST_F(Extension, UninitializeFreesTheLauncher) {
  QPointer<QWidget> launcher = Launcher();
  Editor.UninitializePlugin();
  EXPECT_TRUE(launcher.isNull());
  Editor.RegisterPlugin();  // for TearDown
}

TEST(ExtensionFailures, RegisterWithoutTableIsLoggedNotThrown) {
  // Called for its side effect: the data folder must be redirected before the plug-in's first
  // load, and when this test runs alone no fixture has done it.
  DataFolder();
  TSimulatedEditor editor;
  ASSERT_TRUE(editor.Load(QStringLiteral(PLENVIK_EXTENSION_PATH)));
  TDebugOutputCapture log;
  // Reaching the next line is part of the test, as an exception leaving the plug-in would end it
  // here.
  editor.RegisterPlugin(/*Table*/ nullptr);
  EXPECT_TRUE(log.Texts().contains(QStringLiteral("RegisterPlugin exception: no function table")))
      << log.Texts().join(u'\n').toStdString();
}

}  // namespace

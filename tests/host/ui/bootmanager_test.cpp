/*
 * Starts tool windows through a registry, by number or by argument text, and through ShowToolForm,
 * then checks which window exists, which one counts as running and when its end is reported. Both
 * paths work on the same form class object, whose factory makes the window and whose guarded
 * reference and Shown flag tell whether one is open. A closed window is freed only when its posted
 * deletion runs, so the tests call FlushDeletes before they expect an empty reference. The last
 * tests use process-wide objects and must leave them as they found them.
 */
#include "host/ui/bootmanager.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <stdexcept>

#include "host/ui/hostmodule.h"
#include "support/debugcapture.h"
#include "support/testdatafolder.h"
#include "testwindows.h"

namespace {

class Registry : public ::testing::Test {
 protected:
  TBootManager Boot;
  TCountingFormClass Chara, Face, Serif;
  // It has no factory, so tool 4 is registered but cannot be opened.
  TToolFormClass NotBuilt;
  int Finished = 0;

  void SetUp() override {
    Boot.RegisterTool(1, QStringLiteral("PSD"), Chara.FormClass);
    Boot.RegisterTool(2, QStringLiteral("Face"), Face.FormClass);
    Boot.RegisterTool(3, QStringLiteral("Serif"), Serif.FormClass);
    Boot.RegisterTool(4, QStringLiteral("Explorer"), NotBuilt);
    // The notice must carry the registry itself as sender, not the window that ended.
    Boot.OnToolFinish = [this](QObject* Sender) {
      EXPECT_EQ(Sender, &Boot);
      ++Finished;
    };
  }
  void TearDown() override {
    // The reference is empty for a tool that never started or is already freed, and deleting null
    // does nothing.
    for (TCountingFormClass* c : {&Chara, &Face, &Serif}) delete c->FormClass.Form.data();
  }
};

TEST_F(Registry, RunByArgIgnoresLetterCaseButNotBlanks) {
  struct TCase {
    const char* Arg;
    bool Starts;
  };
  for (const TCase& c : {TCase{"psd", true},
                         {"PSD", true},
                         {"Psd", true},
                         {"PSD ", false},
                         {" psd", false},
                         {"chara", false},
                         {"", false}}) {
    // Without this, the window left by "Psd" would still be there for "PSD " and the check for an
    // empty reference would fail.
    delete Chara.FormClass.Form.data();
    EXPECT_EQ(Boot.RunByArg(QString::fromLatin1(c.Arg)), c.Starts) << c.Arg;
    EXPECT_EQ(!Chara.FormClass.Form.isNull(), c.Starts) << c.Arg;
    if (c.Starts) {
      EXPECT_EQ(Boot.MainForm(), Chara.FormClass.Form.data());
      EXPECT_TRUE(Chara.FormClass.Form->isVisible());
    }
  }
}

TEST_F(Registry, UnknownNumberOrUnbuiltToolStartsNothing) {
  EXPECT_FALSE(Boot.RunByID(99));
  EXPECT_FALSE(Boot.RunByID(4));
  // The lower-case text does match the entry "Explorer"; the start fails because that entry has no
  // factory.
  EXPECT_FALSE(Boot.RunByArg(QStringLiteral("explorer")));
  EXPECT_EQ(Boot.RunningForm(), nullptr);
}

TEST_F(Registry, RunByIDReusesTheOpenWindow) {
  ASSERT_TRUE(Boot.RunByID(1));
  QWidget* first = Chara.FormClass.Form;
  // Hiding keeps the window alive, so the second start has to show this one again and Made stays
  // at 1.
  first->hide();
  ASSERT_TRUE(Boot.RunByID(1));
  EXPECT_EQ(Chara.FormClass.Form, first);
  EXPECT_EQ(Chara.Made, 1);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(Boot.RunningForm(), first);
}

TEST_F(Registry, ToolFinishOnceAndOnlyForTheRunningWindow) {
  ASSERT_TRUE(Boot.RunByID(1));
  // The second start takes over as the running window while the first stays open.
  ASSERT_TRUE(Boot.RunByID(2));
  EXPECT_EQ(Boot.RunningForm(), Face.FormClass.Form.data());

  Chara.Form()->close();  // not the running window
  FlushDeletes();
  EXPECT_TRUE(Chara.FormClass.Form.isNull());
  EXPECT_EQ(Finished, 0);

  Face.Form()->close();
  FlushDeletes();
  EXPECT_EQ(Finished, 1);
  EXPECT_EQ(Boot.RunningForm(), nullptr);

  // The next start makes a new window.
  ASSERT_TRUE(Boot.RunByID(1));
  EXPECT_EQ(Chara.Made, 2);
}

TEST_F(Registry, ExceptionOfAWindowsMakingReachesTheCaller) {
  // Replaces the counting factory, so the failure happens before there is any window to register
  // as running.
  Serif.FormClass.Create = []() -> QWidget* { throw std::runtime_error("no window"); };
  EXPECT_THROW(Boot.RunByID(3), std::runtime_error);
  EXPECT_EQ(Boot.RunningForm(), nullptr);
}

TEST_F(Registry, OneWindowSharedWithShowToolForm) {
  ASSERT_TRUE(Boot.RunByID(1));
  QWidget* started = Chara.FormClass.Form;
  // Sharing is checked in both directions: first a window from the registry is found by
  // ShowToolForm, then one from ShowToolForm is found by the registry.
  EXPECT_EQ(ShowToolForm(Chara.FormClass, QStringLiteral("Ovelund 立ち絵編集")), started);
  EXPECT_EQ(Chara.Made, 1);

  QWidget* shown = ShowToolForm(Face.FormClass, QStringLiteral("Ovelund 表情編集"));
  ASSERT_TRUE(Boot.RunByID(2));
  EXPECT_EQ(Face.FormClass.Form, shown);
  EXPECT_EQ(Face.Made, 1);
  // The title given by ShowToolForm survives the later start through the registry.
  EXPECT_EQ(shown->windowTitle(), QStringLiteral("Ovelund 表情編集"));
}

TEST(ShowToolForm, RaisesTheOpenWindowAndMakesANewOneAfterClose) {
  TCountingFormClass tool;
  QWidget* first = ShowToolForm(tool.FormClass, QStringLiteral("Ovelund Explorer"));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(tool.FormClass.Shown);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(ShowToolForm(tool.FormClass, QStringLiteral("Ovelund Explorer")), first);
  EXPECT_EQ(tool.Made, 1);

  first->close();
  EXPECT_FALSE(tool.FormClass.Shown) << "the flag clears as the window closes, before it is freed";
  // No FlushDeletes has run yet, so the closed window still exists in memory. The cleared flag is
  // what tells that it must not be reused.
  QWidget* second = ShowToolForm(tool.FormClass, QStringLiteral("Ovelund Explorer"));
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(tool.Made, 2);
  EXPECT_EQ(tool.FormClass.Form, second);
  // Only now is the first window destroyed, at a time when the reference already points to the
  // second.
  FlushDeletes();
  EXPECT_EQ(tool.FormClass.Form, second) << "the old window's end must not empty the new reference";
  EXPECT_TRUE(tool.FormClass.Shown);
  // Deleting without closing first must clear the flag as well.
  delete second;
  EXPECT_FALSE(tool.FormClass.Shown);
}

TEST(ShowToolForm, RefusedCloseOrHideKeepsTheShownFlag) {
  TCountingFormClass tool;
  QWidget* form = ShowToolForm(tool.FormClass, QStringLiteral("Ovelund セリフ編集"));
  tool.Form()->RefuseClose = true;
  // The refused close hides the window and returns false. The window is alive and still counts as
  // shown, so the next ShowToolForm brings back the same one.
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(tool.FormClass.Shown);
  EXPECT_EQ(ShowToolForm(tool.FormClass, QStringLiteral("Ovelund セリフ編集")), form);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(tool.Made, 1);
  delete form;
}

TEST(ShowToolForm, WithoutFactoryOpensNothing) {
  TToolFormClass unbuilt;
  EXPECT_EQ(ShowToolForm(unbuilt, QStringLiteral("Ovelund 音楽ツール")), nullptr);
}

// A window whose show fails: the window is freed and the error goes on.
class TFailingShowWindow : public QWidget {
 protected:
  void showEvent(QShowEvent*) override { throw std::runtime_error("cannot show"); }
};

TEST(ShowToolForm, FailureWhileShowingFreesTheWindowAndPassesTheError) {
  TToolFormClass tool;
  // Empties itself when the window is destroyed, which lets the test see the freeing without
  // touching a dead pointer.
  QPointer<QWidget> made;
  tool.Create = [&made]() -> QWidget* {
    made = new TFailingShowWindow;
    return made;
  };
  EXPECT_THROW(ShowToolForm(tool, QStringLiteral("x")), std::runtime_error);
  EXPECT_TRUE(made.isNull());
  EXPECT_TRUE(tool.Form.isNull());
  EXPECT_FALSE(tool.Shown);
}

TEST(CloseSerifForm, FindsTheDialogueWindowHoweverItWasStartedAndAsksItToClose) {
  int made = 0;
  // GFormSerif is a global, so the factory set here stays in force until it is taken out at the
  // end of the test.
  GFormSerif.Create = [&made]() -> QWidget* {
    ++made;
    return new TTestToolWindow;
  };
  TBootManager boot;
  boot.RegisterTool(3, QStringLiteral("Serif"), GFormSerif);
  ASSERT_TRUE(boot.RunByID(3));
  auto* form = static_cast<TTestToolWindow*>(GFormSerif.Form.data());
  form->RefuseClose = true;
  form->close();  // hides in the notification area, stays alive and shown
  QPointer<TTestToolWindow> guard = form;
  // An ordinary close would be refused again; RequestClose clears RefuseClose before it closes.
  CloseSerifForm();
  // There is no FlushDeletes before this check: the window must be gone by the time CloseSerifForm
  // returns.
  EXPECT_TRUE(guard.isNull());
  EXPECT_TRUE(GFormSerif.Form.isNull());
  EXPECT_FALSE(GFormSerif.Shown);
  // The factory holds a reference to the local counter and must not outlive this function.
  GFormSerif.Create = nullptr;
}

TEST(StandardTools, SixToolsInTheirOrder) {
  TTestDataFolder folder;
  // Capturing has to begin before the tools are registered, as the registration messages are
  // checked below.
  TDebugOutputCapture log;
  CreateModuleObjects();
  RegisterStandardTools();
  QStringList names;
  for (const TBootManager::TEntry& entry : GBootManager->Entries())
    names << QStringLiteral("%1 %2").arg(entry.ID).arg(entry.Arg);
  EXPECT_EQ(names, QStringList({"1 psd", "2 face", "3 serif", "4 explorer", "5 music", "6 debug"}));
  // The entry points to the global form class itself, so a window opened elsewhere through
  // GFormSerif is the one the registry sees.
  EXPECT_EQ(GBootManager->Entries()[2].FormClass, &GFormSerif);
  EXPECT_TRUE(log.Texts().contains(QStringLiteral("RegisterTool 6")));
  FreeModuleObjects();
  EXPECT_FALSE(GBootManager);
}

}  // namespace

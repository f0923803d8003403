/*
 * Checks that pages and the main window survive losing any of their child pieces before they are
 * destroyed themselves. Each block hands DestroyEveryPieceFirst a function that builds a filled
 * page, so every deletion can start from a fresh one. The data objects live outside these
 * functions and outlast the pages that show them.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "serif/serifcharaitem.h"
#include "serif/serifconfigitem.h"
#include "serif/serifprojectlist.h"
#include "serif/serifscenario.h"
#include "serif/serifsceneitem.h"
#include "serif/ui/formserif.h"
#include "serif/ui/frameserifalias.h"
#include "serif/ui/frameserifcharalist.h"
#include "serif/ui/frameserifconfig.h"
#include "serif/ui/frameserifedit.h"
#include "serif/ui/frameserifproject.h"
#include "serif/ui/frameserifscenario.h"
#include "serifuitest.h"
#include "support/testdatafolder.h"

namespace {

// Each piece of each page deleted first, then the page, with the page
// showing its objects: nothing left may reach the piece that went.
TEST(SerifPages, GoWhicheverPieceGoesFirst) {
  RegisterLibraryEditors();
  TTestDataFolder dataFolder;
  TSerifCharaList cast;
  cast.AddChara(QStringLiteral("太郎"));
  TSerifConfigItem config;
  TSerifScenarioCharaList speakers;
  TSerifScenarioMsgList lines;
  QTemporaryDir dir;
  TSerifProjectList projects(dir.path() + "/");
  projects.ProjectAdd()->SetProjectName(QStringLiteral("一つ目"));

  // The builder captures by reference and returns ownership of the page, so repeated calls share
  // one cast while each gets a page of its own.
  DestroyEveryPieceFirst([&] {
    auto page = std::make_unique<TFrameSerifCharaList>();
    page->ShowList(&cast);
    return page;
  });
  DestroyEveryPieceFirst([&] {
    auto page = std::make_unique<TFrameSerifConfig>();
    page->ShowItem(&config);
    return page;
  });
  DestroyEveryPieceFirst([&] {
    auto page = std::make_unique<TFrameSerifAlias>();
    page->ShowList();
    return page;
  });
  DestroyEveryPieceFirst([&] {
    auto page = std::make_unique<TFrameSerifScenario>();
    page->ShowScenario(&speakers, &lines);
    return page;
  });
  DestroyEveryPieceFirst([&] {
    auto page = std::make_unique<TFrameSerifProject>();
    page->SetProjects(&projects);
    page->ShowList();
    return page;
  });
  TSerifSceneList scenes;
  scenes.AddNew()->Msgs().AddNew()->SetVoice(QStringLiteral("一つ目"));
  DestroyEveryPieceFirst([&] {
    auto page = std::make_unique<TFrameSerifEdit>();
    page->ShowList(&scenes, &cast);
    page->ViewList();
    // Leaves the save timer running, so the page is also torn down with a save pending.
    page->TimerKeySave().start();
    return page;
  });
  // The whole window is shown with a project open, so its pages are tested in place and not just
  // on their own.
  DestroyEveryPieceFirst([&] {
    auto form = std::make_unique<TFormSerif>();
    form->show();
    form->OpenProject(0);
    return form;
  });
}

}  // namespace

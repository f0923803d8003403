// The project page of the music window: its action bar and what each
// action does to the project list and the window's open project.
#include "music/ui/framemusicproject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>

#include "controls/formconfirmdialog.h"
#include "controls/frametoolbaraction.h"
#include "persistence/filebytes.h"

namespace {

// Drives the project page through its action bar, its list and its setters, against a real project
// list kept in a temporary folder. The rig fills and saves that list, hands it to the page,
// answers the confirm dialog in place of a user and turns the page's callbacks into lines of Log.
// A test then presses buttons by position and compares the rows, the selected line, the enabled
// buttons and the exact order of Log. Where saving matters, a second list built on the same folder
// shows what reached the disk.
struct TProjectPage {
  QTemporaryDir Dir;
  // The initializer reads Dir, so Dir has to stay declared above it.
  QString Tool = Dir.filePath(QStringLiteral("Music")) + u'/';
  std::unique_ptr<TMusicProjectList> Projects;
  // Declared after Projects, so it is destroyed first and never outlives the list it was given as
  // a raw pointer.
  TFrameMusicProject Page;
  QStringList Log;

  explicit TProjectPage(const QStringList& Names = {QStringLiteral("A"), QStringLiteral("B"),
                                                    QStringLiteral("C")}) {
    QDir().mkpath(Tool);
    Projects = std::make_unique<TMusicProjectList>(Tool);
    for (const QString& name : Names) {
      TMusicProjectItem* project = Projects->ProjectAdd();
      project->SetProjectName(name);
      project->SetMusicFileName(QStringLiteral("/songs/") + name + QStringLiteral(".mid"));
      // Each project's file holds the project's own name, so a copied file can be traced to its
      // source.
      WriteFileBytes(Projects->ProjectFolderOf(*project) + kMusicLipSyncFile, name.toUtf8());
    }
    Projects->SaveToFile();
    Page.SetProjects(Projects.get());
    Page.ListBox()->Dialog()->CursorPos = [] { return QPoint(10, 10); };
    Page.ListBox()->Dialog()->WorkArea = [](const QPoint&) { return QRect(0, 0, 800, 600); };
    // Confirms at once without a modal loop, which would leave the test waiting; a test of the
    // cancelled case replaces this.
    Page.ListBox()->Dialog()->ShowModal = [](TFormConfirmDialog&) { return TFormConfirmDialog::kResultOk; };
    Page.OnProjectOpen = [this](QObject*, int Index) { Log << QStringLiteral("open %1").arg(Index); };
    Page.OnProjectDeleteIni = [this](QObject*, int Index) { Log << QStringLiteral("refresh %1").arg(Index); };
    Page.OnFileOpenClick = [this](QObject*) { Log << QStringLiteral("file open"); };
    Page.OnFileCopyOpenClick = [this](QObject*) { Log << QStringLiteral("file replace"); };
    Page.OnProjectChange = [this](QObject*) { Log << QStringLiteral("change"); };
    Page.OnProjectClose = [this](QObject*) { Log << QStringLiteral("close"); };
    // Comes last, once the list and the callbacks are in place. It adds nothing to Log, so each
    // test starts from an empty one.
    Page.ShowList();
  }
  // Goes through QToolButton::click, which does nothing on a disabled button, just as a user's
  // press would.
  void Click(int Button) { Page.FrameToolBar()->Buttons().at(Button)->click(); }
  // Reads the texts from the widget, not from Projects, so a page that failed to refresh shows up
  // here.
  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < Page.ListBox()->count(); ++i) rows << Page.ListBox()->item(i)->text();
    return rows;
  }
};

// Positions in the action bar, used by Click. They must follow the order of the kinds array in the
// first test.
enum { kOpen, kMusic, kCopy, kDelete, kRefresh, kUp, kDown };

TEST(FrameMusicProject, ShowListFillsTheRowsAndTheActionBarInItsOrder) {
  TProjectPage rig;
  EXPECT_EQ(rig.Rows(), (QStringList{"A", "B", "C"}));
  EXPECT_EQ(rig.Page.ItemIndex(), 0);
  using K = TToolBarActionKind;
  const K kinds[] = {K::taOpen, K::taMusic, K::taCopy, K::taDelete, K::taRefresh, K::taUp, K::taDown};
  const QList<QToolButton*> buttons = rig.Page.FrameToolBar()->Buttons();
  ASSERT_EQ(buttons.size(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(buttons[i]->text(), ToolBarActionDef(kinds[i]).Caption) << i;
  // Shown again, the bar is rebuilt, not doubled.
  rig.Page.ShowList();
  EXPECT_EQ(rig.Page.FrameToolBar()->Count(), 7);

  rig.Click(kOpen);
  rig.Click(kMusic);
  rig.Click(kRefresh);
  // The signal is emitted directly, so no window has to be shown or hit with the mouse.
  emit rig.Page.ListBox()->itemDoubleClicked(rig.Page.ListBox()->item(0));
  rig.Page.SetItemIndex(-1);
  rig.Click(kRefresh);  // no line: nothing
  emit rig.Page.ListBox()->itemDoubleClicked(nullptr);
  EXPECT_EQ(rig.Log, (QStringList{"file open", "file replace", "refresh 0", "open 0"}));

  TFrameMusicProject empty;
  empty.ShowList();  // no list yet: no rows, the bar all the same
  EXPECT_EQ(empty.ItemIndex(), -1);
  EXPECT_EQ(empty.FrameToolBar()->Count(), 7);
}

// A button is enabled only where a press acts: without a line only "open"
// does, and a move needs a line to move past.
TEST(FrameMusicProject, OnlyButtonsThatActAreEnabled) {
  const auto enabled = [](TFrameMusicProject& Page) {
    // One character per button in bar order, so "1111101" means that only the sixth, up, is off.
    QString flags;
    for (QToolButton* button : Page.FrameToolBar()->Buttons()) flags += button->isEnabled() ? u'1' : u'0';
    return flags;
  };
  TProjectPage rig;  // open, replace, copy, delete, refresh, up, down
  EXPECT_EQ(enabled(rig.Page), "1111101");
  rig.Page.SetItemIndex(1);
  EXPECT_EQ(enabled(rig.Page), "1111111");
  rig.Page.SetItemIndex(2);
  EXPECT_EQ(enabled(rig.Page), "1111110");
  rig.Page.SetItemIndex(-1);
  EXPECT_EQ(enabled(rig.Page), "1000000");
  rig.Page.SetItemIndex(1);
  rig.Click(kDown);  // the moved line is the last now
  EXPECT_EQ(rig.Page.ItemIndex(), 2);
  EXPECT_EQ(enabled(rig.Page), "1111110");

  TProjectPage none(QStringList{});
  EXPECT_EQ(enabled(none.Page), "1000000");
  TProjectPage one(QStringList{QStringLiteral("A")});
  EXPECT_EQ(enabled(one.Page), "1111100");
}

TEST(FrameMusicProject, CopyMakesTheSameSongWithItsFilesBelowTheSource) {
  TProjectPage rig;
  rig.Page.SetItemIndex(1);
  rig.Click(kCopy);
  EXPECT_EQ(rig.Rows(), (QStringList{"A", "B", "B(コピー)", "C"}));
  EXPECT_EQ(rig.Page.ItemIndex(), 2);
  const TMusicProjectItem* copy = rig.Projects->GetProjects(2);
  EXPECT_EQ(FileBytes(rig.Projects->ProjectFolderOf(*copy) + kMusicLipSyncFile), "B");
  TMusicProjectList reread(rig.Tool);
  ASSERT_EQ(reread.Count(), 4);
  EXPECT_EQ(reread.GetProjects(2)->MusicFileName(), QStringLiteral("/songs/B.mid"));
  EXPECT_EQ(rig.Log, QStringList{"change"});
}

TEST(FrameMusicProject, DeletingTheOpenProjectClosesIt) {
  TProjectPage rig;
  TMusicProjectItem* open = rig.Projects->GetProjects(1);
  // Taken before the deletion, because the entry cannot be asked for its folder afterwards.
  const QString folder = rig.Projects->ProjectFolderOf(*open);
  rig.Page.SetOpenProject(open);

  rig.Page.SetItemIndex(2);  // another project: the open one stays open
  rig.Click(kDelete);
  EXPECT_EQ(rig.Page.OpenProject(), open);
  EXPECT_EQ(rig.Log, QStringList{"change"});

  rig.Page.SetItemIndex(1);
  rig.Click(kDelete);
  EXPECT_EQ(rig.Page.OpenProject(), nullptr);
  // The second deletion reports the close before the change; the first "change" is from deleting
  // "C".
  EXPECT_EQ(rig.Log, (QStringList{"change", "close", "change"}));
  EXPECT_FALSE(QFileInfo::exists(folder));
  EXPECT_EQ(rig.Rows(), QStringList{"A"});

  // Cancelled: nothing goes, nothing is reported.
  rig.Page.ListBox()->Dialog()->ShowModal = [](TFormConfirmDialog&) {
    return TFormConfirmDialog::kResultCancel;
  };
  rig.Page.SetItemIndex(0);
  rig.Click(kDelete);
  EXPECT_EQ(rig.Rows(), QStringList{"A"});
  // Still the three entries from the two confirmed deletions.
  EXPECT_EQ(rig.Log.size(), 3);
}

// The list's own Delete key removes a project past the action bar: the
// open project must still be closed, not left pointing at a freed entry.
TEST(FrameMusicProject, DeletingTheOpenProjectByItsKeyClosesIt) {
  TProjectPage rig;
  rig.Page.SetOpenProject(rig.Projects->GetProjects(1));
  rig.Page.SetItemIndex(1);
  QTest::keyClick(rig.Page.ListBox(), Qt::Key_Delete);
  EXPECT_EQ(rig.Rows(), (QStringList{"A", "C"}));
  EXPECT_EQ(rig.Page.OpenProject(), nullptr);
  EXPECT_TRUE(rig.Log.contains(QStringLiteral("close")));
}

TEST(FrameMusicProject, MovesReportOnlyWhatMoved) {
  TProjectPage rig;
  rig.Page.SetItemIndex(0);
  rig.Click(kUp);  // first line: nothing
  rig.Click(kDown);
  EXPECT_EQ(rig.Rows(), (QStringList{"B", "A", "C"}));
  EXPECT_EQ(rig.Page.ItemIndex(), 1);
  EXPECT_EQ(rig.Log, QStringList{"change"});
  TMusicProjectList reread(rig.Tool);
  EXPECT_EQ(reread.GetProjects(0)->ProjectName(), QStringLiteral("B"));
}

}  // namespace

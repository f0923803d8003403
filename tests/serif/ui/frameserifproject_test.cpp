/*
 * Drives the project page by button, key and double click over a project list kept in a temporary
 * folder. The page changes the list, the list keeps one folder per project on disk, and opens and
 * deletes come back through callbacks. The tests compare these sides with each other: the row
 * texts, the files and folders, and the strings the callbacks gather in Events.
 */
#include "serif/ui/frameserifproject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "controls/formconfirmdialog.h"
#include "serifuitest.h"

namespace {

// The page is given a bare pointer to Projects, whose folders lie in Dir. Members are destroyed in
// reverse order, so the page goes first, then the list, then the folder.
class ProjectPage : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  std::unique_ptr<TSerifProjectList> Projects;
  TFrameSerifProject Page;
  QStringList Events;

  void SetUp() override {
    Projects = std::make_unique<TSerifProjectList>(Dir.path() + "/");
    Page.resize(300, 400);
    Page.SetProjects(Projects.get());
    Page.OnProjectOpen = [this](QObject*, int Index) { Events << QStringLiteral("open %1").arg(Index); };
    Page.ListBox()->OnProjectDelete = [this](QObject*, const TProjectInfo*, const QString& Folder) {
      Events << "delete " + Folder;
    };
    // Stands in for the modal question, which would wait for a user; the delete goes on as if OK
    // had been pressed.
    Page.ListBox()->Dialog()->ShowModal = [](TFormConfirmDialog&) { return TFormConfirmDialog::kResultOk; };
    Page.ShowList();
  }
  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < Page.ListBox()->count(); ++i) rows << Page.ListBox()->item(i)->text();
    return rows;
  }
};

TEST_F(ProjectPage, ButtonsChangeTheSavedListAndADoubleClickOpens) {
  Page.tsAddClick();
  Page.tbCopyClick();
  EXPECT_EQ(Rows(), QStringList({"新しいプロジェクト", "新しいプロジェクト(コピー)"}));
  // A second list over the same folder finds both projects although the test saves nothing itself,
  // so the buttons must have written their changes.
  TSerifProjectList reread(Dir.path() + "/");
  EXPECT_EQ(reread.Count(), 2);
  // The copy is the selected row after copying, so it is the one that moves from row 1 to row 0.
  Page.tbUpClick();
  EXPECT_EQ(Rows(), QStringList({"新しいプロジェクト(コピー)", "新しいプロジェクト"}));

  ASSERT_TRUE(ShowActive(Page));
  QListWidget& list = *Page.ListBox();
  // A real double click: a click, then the second press as a double click.
  const QPoint row = list.visualItemRect(list.item(1)).center();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row);
  EXPECT_EQ(Events, QStringList({"open 1"}));
}

// A copy holds the cast, the watchers and the settings but no scene: the
// page says so right after it, by button or by key, until the next button.
TEST_F(ProjectPage, ACopySaysThatItsScenesStayedBehind) {
  Page.tsAddClick();
  const QString source = Projects->GetAbsoluteFolderByIndex(0) + u'/';
  for (const char* name : {"Scene.ini", "Charas.ini"}) {
    QFile file(source + QString::fromUtf8(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const QString said = QStringLiteral(
      "「新しいプロジェクト(コピー)」を作りました。配役・監視・設定を写しました。"
      "シーンとセリフは写していません（元の台本に残っています）");
  Page.tbCopyClick();
  EXPECT_EQ(Page.NoteLabel()->text(), said);
  EXPECT_FALSE(Page.NoteLabel()->isHidden());
  const QString copy = Projects->GetAbsoluteFolderByIndex(1) + u'/';
  EXPECT_TRUE(QFile::exists(copy + "Charas.ini"));
  EXPECT_FALSE(QFile::exists(copy + "Scene.ini"));

  Page.tsAddClick();
  EXPECT_TRUE(Page.NoteLabel()->isHidden());
  // Row 0 has to be a project with the plain name, for the note is expected word for word as
  // before.
  Page.ListBox()->setCurrentRow(0);
  Page.ListBox()->setFocus();
  QTest::keyClick(Page.ListBox(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Page.NoteLabel()->text(), said);
  EXPECT_FALSE(Page.NoteLabel()->isHidden());
}

TEST_F(ProjectPage, ADeleteNamesTheFolderThatWent) {
  Page.tsAddClick();
  Page.tsAddClick();
  // Taken before the delete: afterwards index 0 belongs to the other project.
  const QString folder = Projects->GetAbsoluteFolderByIndex(0);
  ASSERT_TRUE(QDir(folder).exists());
  Page.ListBox()->setCurrentRow(0);
  Page.tbDeleteClick();
  EXPECT_EQ(Events, QStringList({"delete " + folder}));
  EXPECT_FALSE(QDir(folder).exists());
  EXPECT_EQ(Projects->Count(), 1);

  // Declined: nothing goes and nothing is reported.
  Page.ListBox()->Dialog()->ShowModal = [](TFormConfirmDialog&) { return TFormConfirmDialog::kResultCancel; };
  Page.ListBox()->setCurrentRow(0);
  QTest::keyClick(Page.ListBox(), Qt::Key_Delete);
  EXPECT_EQ(Projects->Count(), 1);
  EXPECT_EQ(Events.size(), 1);
}

}  // namespace

/*
 * Presses the list box's shortcut keys over a real temporary tool folder and checks that the
 * projects in memory, the rows, the list file and the project folders still agree. TProjectRig
 * builds the folder, the manager and the window, and replaces the confirmation dialog's modal call
 * with a canned answer. Questions asked and finished edits go into one Log in the order they
 * happen. The tables of cases build a fresh rig for each entry, so no case sees the files or
 * selection left by another.
 */
#include "controls/projectmanagerlistbox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include "controls/formconfirmdialog.h"
#include "rttieditsample.h"
#include "support/debugcapture.h"
#include "widgettestutil.h"

namespace {

const QString kListFile = QStringLiteral("Project.ini");

// A missing or unreadable file gives an empty array, the same as an empty file, so checks on
// existence use QFileInfo instead.
QByteArray BytesOf(const QString& Path) {
  QFile f(Path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed open ends only this helper; the calling test carries on with the failure recorded. The
// bytes are flushed when the file object goes out of scope, so they can be read back as soon as
// this returns.
void WriteText(const QString& Path, const QByteArray& Bytes) {
  QFile f(Path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << Path.toStdString();
  f.write(Bytes);
}

// A tool's project list whose projects keep one file, "Song.txt", and whose
// copy step also notes how many projects the list file held at that moment.
class TSampleProjects : public TProjectManager<TSampleProject> {
 public:
  using TProjectManager::TProjectManager;
  // Stays -1 until a copy has run, which cannot be mistaken for a count.
  int ListedAtCopy = -1;
  void ProjectCopy(TSampleProject* NewItem, TSampleProject* OldItem) override {
    // A second manager over the same list file sees only what has been saved, not what the first
    // one holds in memory.
    TProjectManager<TSampleProject> onDisk(ProjectFolder(), kListFile);
    ListedAtCopy = onDisk.Count();
    // QFile::copy neither creates folders nor overwrites, so the new project's folder must already
    // exist and hold no Song.txt at this point.
    QFile::copy(ProjectFolder() + OldItem->FolderName() + "/Song.txt",
                ProjectFolder() + NewItem->FolderName() + "/Song.txt");
    NewItem->SetSong(OldItem->Song());
  }
};

// A project list box over a tool folder holding the projects named, each
// with its own folder and file, beside a second widget to take the focus.
struct TProjectRig {
  // The order of the members matters. Tool is computed from Dir, and destruction runs backwards:
  // the window with its list box goes first, then the projects the box points to, and the folder
  // on disk last.
  QTemporaryDir Dir;
  QString Tool = Dir.filePath("Serif");
  std::unique_ptr<TSampleProjects> Projects;
  QWidget Window;
  // Owned by Window as a child, like the line edit below, so neither is deleted by hand.
  TProjectManagerListBox<TSampleProject>* Box = new TProjectManagerListBox<TSampleProject>(&Window);
  QLineEdit* Elsewhere = new QLineEdit(&Window);
  QStringList Log;
  int Answer = TFormConfirmDialog::kResultOk;

  explicit TProjectRig(const QStringList& Names = {"A", "B", "C", "D"}) {
    QDir().mkpath(Tool);
    Projects = std::make_unique<TSampleProjects>(Tool, kListFile);
    for (const QString& name : Names) {
      TSampleProject* project = Projects->ProjectAdd();
      project->SetProjectName(name);
      project->SetSong(name + ".mid");
      // Relies on ProjectAdd having created the project's folder, since nothing here makes it. The
      // file holds the project's own name, which lets a copied file be traced to its source.
      WriteText(FileOf(project), name.toUtf8());
    }
    Projects->SaveToFile();
    Box->SetProjects(Projects.get());
    // Rows are added in project order because row i must stand for project i; Rows() checks this
    // pairing.
    for (TSampleProject* project : *Projects) Box->AddRow(project);
    auto* layout = new QVBoxLayout(&Window);
    layout->addWidget(Box);
    layout->addWidget(Elsewhere);
    Window.resize(240, 240);
    Box->OnEdited = [this](QObject*, int Index, const QString& Text) {
      Log.append(QStringLiteral("Edited %1 %2").arg(Index).arg(Text));
    };
    // A fixed cursor and work area keep the dialog's placement independent of the machine running
    // the test.
    Box->Dialog()->CursorPos = [] { return QPoint(10, 10); };
    Box->Dialog()->WorkArea = [](const QPoint&) { return QRect(0, 0, 800, 600); };
    // A real modal dialog would wait for a user. Answer is read only when the question comes, so a
    // test can still change it after the rig is built.
    Box->Dialog()->ShowModal = [this](TFormConfirmDialog& D) {
      Log.append("Asked " + D.PanelCaption()->text());
      return Answer;
    };
  }

  QString FileOf(const TSampleProject* Project) const {
    return Projects->ProjectFolder() + Project->FolderName() + "/Song.txt";
  }
  QString ListPath() const { return Projects->ProjectFolder() + kListFile; }
  // What reopening the tool would show: the names in the list file.
  QStringList NamesOnDisk() const {
    TProjectManager<TSampleProject> reread(Tool, kListFile);
    QStringList names;
    for (TSampleProject* project : reread) names.append(project->ProjectName());
    return names;
  }
  // Besides returning the captions, it checks that each row refers to the project at the same
  // index, so comparing Rows() also catches a row left pointing at the wrong project.
  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < Box->count(); ++i) {
      rows.append(Box->item(i)->text());
      EXPECT_EQ(Box->RowProject(i), i < Projects->Count() ? Projects->Items(i) : nullptr) << i;
    }
    return rows;
  }
  QStringList Names() const {
    QStringList names;
    for (TSampleProject* project : *Projects) names.append(project->ProjectName());
    return names;
  }
  // Sent straight to the list box, so tests that don't depend on focus need not show the window.
  void Key(int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QTest::keyClick(Box, Qt::Key(Key), Modifiers);
  }
};

}  // namespace

TEST(ProjectManagerListBox, CtrlDAddsANewProjectWithItsOwnFolder) {
  struct TCase {
    int Selected;
    QStringList Expected;
    int NewIndex;
  };
  // Without a selection the new project goes to the end, index 2 after A and B. With row 0
  // selected it takes that row's place and pushes A and B down.
  const TCase cases[] = {
      {-1, {"A", "B", "新しいプロジェクト"}, 2},
      {0, {"新しいプロジェクト", "A", "B"}, 0},
  };
  for (const TCase& c : cases) {
    TProjectRig rig({"A", "B"});
    rig.Box->setCurrentRow(c.Selected);
    rig.Key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(rig.Names(), c.Expected) << c.Selected;
    EXPECT_EQ(rig.Rows(), c.Expected) << c.Selected;
    EXPECT_EQ(rig.Box->SelectedIndex(), c.NewIndex) << c.Selected;
    EXPECT_EQ(rig.NamesOnDisk(), c.Expected) << c.Selected;
    const QString folder = rig.Projects->GetAbsoluteFolderByIndex(c.NewIndex);
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_EQ(QDir(rig.Tool).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 3);
  }
}

TEST(ProjectManagerListBox, CtrlCCopiesTheProjectBelowWithItsFilesAfterSaving) {
  TProjectRig rig({"A", "B"});
  rig.Box->setCurrentRow(0);
  rig.Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(rig.Rows(), QStringList({"A", "A(コピー)", "B"}));
  EXPECT_EQ(rig.Box->SelectedIndex(), 1);
  EXPECT_EQ(rig.NamesOnDisk(), QStringList({"A", "A(コピー)", "B"}));
  // A, the copy and B were already in the list file when the files were copied, so the list is
  // saved first.
  EXPECT_EQ(rig.Projects->ListedAtCopy, 3);
  TSampleProject* copy = rig.Projects->Items(1);
  EXPECT_NE(copy->FolderName(), rig.Projects->Items(0)->FolderName());
  EXPECT_EQ(BytesOf(rig.FileOf(copy)), "A");
  EXPECT_EQ(BytesOf(rig.FileOf(rig.Projects->Items(0))), "A");
  EXPECT_EQ(copy->Song(), "A.mid");

  // Current row and selection are separate states in a list widget, so both are cleared to be sure
  // that nothing is selected.
  rig.Box->clearSelection();
  rig.Box->setCurrentRow(-1);
  rig.Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(rig.Projects->Count(), 3);
}

TEST(ProjectManagerListBox, DeleteAsksThenRemovesProjectAndFolder) {
  struct TCase {
    const char* Name;
    int Selected;
    int Answer;
    QStringList Remaining;  // the four names when nothing goes
    int SelectedAfter;
    QString Asked;  // the project the question names; empty: no question
  };
  const int ok = TFormConfirmDialog::kResultOk;
  // After a deletion the selection moves to the row above: 3 goes to 2, 1 goes to 0, and deleting
  // row 0 leaves -1, no selection.
  const TCase cases[] = {
      {"row 0", 0, ok, {"B", "C", "D"}, -1, "A"},
      {"row 3", 3, ok, {"A", "B", "C"}, 2, "D"},
      {"row 1", 1, ok, {"A", "C", "D"}, 0, "B"},
      {"cancelled", 1, TFormConfirmDialog::kResultCancel, {"A", "B", "C", "D"}, 1, "B"},
      {"nothing selected", -1, ok, {"A", "B", "C", "D"}, -1, ""},
  };
  for (const TCase& c : cases) {
    TProjectRig rig;
    rig.Answer = c.Answer;
    rig.Box->setCurrentRow(c.Selected);
    // Taken before the key press, because afterwards the project may be gone and index c.Selected
    // may mean its successor.
    const QString file = c.Selected >= 0 ? rig.FileOf(rig.Projects->Items(c.Selected)) : QString();
    const QByteArray before = BytesOf(rig.ListPath());
    rig.Key(Qt::Key_Delete);
    const QStringList asked =
        c.Asked.isEmpty()
            ? QStringList()
            : QStringList({"Asked 「" + c.Asked +
                           "」を削除しますか？\nプロジェクトのフォルダとその中のファイルも消えます。"});
    EXPECT_EQ(rig.Log, asked) << c.Name;
    EXPECT_EQ(rig.Rows(), c.Remaining) << c.Name;
    EXPECT_EQ(rig.NamesOnDisk(), c.Remaining) << c.Name;
    EXPECT_EQ(rig.Box->SelectedIndex(), c.SelectedAfter) << c.Name;
    const bool deleted = c.Remaining.size() == 3;
    if (!file.isEmpty()) EXPECT_EQ(QFileInfo::exists(file), !deleted) << c.Name;
    if (!deleted) EXPECT_EQ(BytesOf(rig.ListPath()), before) << c.Name;
    EXPECT_EQ(QDir(rig.Tool).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), c.Remaining.size())
        << c.Name;
  }
}

// An entry whose folder name points outside its own folder is forgotten,
// and nothing it points at is deleted.
TEST(ProjectManagerListBox, DeleteOfAForeignFolderNameOnlyLeavesTheList) {
  struct TCase {
    const char* Name;
    QString FolderName;
  };
  // Joined to the tool folder, these names would lead to the tool folder itself, its parent, a
  // folder two levels down and, through the link, a folder outside. The last two targets hold a
  // file that must survive.
  const TCase cases[] = {
      {"empty", ""},
      {"parent", ".."},
      {"two components", "keep/inner"},
      {"symbolic link", "link"},
  };
  for (const TCase& c : cases) {
    TProjectRig rig({"A", "B"});
    QDir().mkpath(rig.Dir.filePath("outside"));
    WriteText(rig.Dir.filePath("outside/precious.txt"), "x");
    QDir().mkpath(rig.Tool + "/keep/inner");
    WriteText(rig.Tool + "/keep/inner/precious.txt", "x");
    ASSERT_TRUE(QFile::link(rig.Dir.filePath("outside"), rig.Tool + "/link"));
    rig.Projects->Items(1)->SetFolderName(c.FolderName);
    rig.Projects->SaveToFile();
    rig.Box->setCurrentRow(1);
    // Created after the setup so that it collects only what the key press reports: exactly one
    // message for the folder that was refused.
    TDebugOutputCapture capture;
    rig.Key(Qt::Key_Delete);
    EXPECT_EQ(rig.Rows(), QStringList({"A"})) << c.Name;
    EXPECT_EQ(rig.NamesOnDisk(), QStringList({"A"})) << c.Name;
    EXPECT_TRUE(QFileInfo::exists(rig.Dir.filePath("outside/precious.txt"))) << c.Name;
    EXPECT_TRUE(QFileInfo::exists(rig.Tool + "/keep/inner/precious.txt")) << c.Name;
    EXPECT_TRUE(QFileInfo(rig.Tool + "/link").isSymLink()) << c.Name;
    EXPECT_TRUE(QFileInfo::exists(rig.FileOf(rig.Projects->Items(0)))) << c.Name;
    ASSERT_EQ(capture.Texts().size(), 1) << c.Name;
    EXPECT_TRUE(capture.Texts()[0].startsWith("ProjectDelete EXCEPTION: EProjectFolderError ")) << c.Name;
  }
}

TEST(ProjectManagerListBox, F2RenameKeepsTheTypedNameHoweverTheEditEnds) {
  struct TCase {
    const char* Name;
    std::function<void(TProjectRig&)> End;
  };
  const TCase cases[] = {
      {"Enter", [](TProjectRig& R) { QTest::keyClick(R.Box->EditBox(), Qt::Key_Return); }},
      {"Esc", [](TProjectRig& R) { QTest::keyClick(R.Box->EditBox(), Qt::Key_Escape); }},
      {"focus elsewhere", [](TProjectRig& R) { R.Elsewhere->setFocus(Qt::MouseFocusReason); }},
  };
  for (const TCase& c : cases) {
    TProjectRig rig;
    // The editor can gain and lose keyboard focus only in an active window, and the third way of
    // ending the edit depends on that.
    ASSERT_TRUE(ShowActive(rig.Window));
    rig.Box->setFocus();
    rig.Box->setCurrentRow(1);
    rig.Key(Qt::Key_F2);
    ASSERT_EQ(rig.Box->EditingIndex(), 1) << c.Name;
    ASSERT_TRUE(rig.Box->EditBox()->hasFocus()) << c.Name;
    rig.Box->EditBox()->setText("第二話");
    c.End(rig);
    EXPECT_FALSE(rig.Box->IsEditing()) << c.Name;
    EXPECT_EQ(rig.Rows(), QStringList({"A", "第二話", "C", "D"})) << c.Name;
    EXPECT_EQ(rig.NamesOnDisk(), QStringList({"A", "第二話", "C", "D"})) << c.Name;
    // Closing the editor with a key can take its focus away as well, which is another way to end
    // an edit. The single log entry shows that the edit is reported once.
    EXPECT_EQ(rig.Log, QStringList({"Edited 1 第二話"})) << c.Name;
  }
}

TEST(ProjectManagerListBox, CtrlUpAndDownMoveAndSaveOrDoNothingAtTheEnds) {
  struct TCase {
    const char* Name;
    int Selected;
    int Key;
    QStringList Expected;  // empty: nothing moves and nothing is saved
    int SelectedAfter;
  };
  const TCase cases[] = {
      {"down from 0", 0, Qt::Key_Down, {"B", "A", "C", "D"}, 1},
      {"up from 2", 2, Qt::Key_Up, {"A", "C", "B", "D"}, 1},
      {"up from 0", 0, Qt::Key_Up, {}, 0},
      {"down from the last", 3, Qt::Key_Down, {}, 3},
      {"without selection", -1, Qt::Key_Down, {}, -1},
  };
  for (const TCase& c : cases) {
    TProjectRig rig;
    rig.Box->setCurrentRow(c.Selected);
    // With the list file removed beforehand, its presence after the key press tells whether the
    // list was saved, even if the contents would have been the same.
    ASSERT_TRUE(QFile::remove(rig.ListPath()));
    rig.Key(c.Key, Qt::ControlModifier);
    const QStringList expected = c.Expected.isEmpty() ? QStringList({"A", "B", "C", "D"}) : c.Expected;
    EXPECT_EQ(rig.Names(), expected) << c.Name;
    EXPECT_EQ(rig.Rows(), expected) << c.Name;
    EXPECT_EQ(rig.Box->SelectedIndex(), c.SelectedAfter) << c.Name;
    EXPECT_EQ(QFileInfo::exists(rig.ListPath()), !c.Expected.isEmpty()) << c.Name;
    if (!c.Expected.isEmpty()) EXPECT_EQ(rig.NamesOnDisk(), c.Expected) << c.Name;
  }
}

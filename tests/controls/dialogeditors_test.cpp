/*
 * Tests the cell editors that open a dialog for a colour, a font, a file or a folder. TDialogRig
 * opens an editor through the shared registry on a real window, hands it TFakeDialogs in place of
 * system dialogs, and collects the edited and cancel reports as text. A test then clicks the dots
 * button or sends keys and checks the reports and whether the bar is still shown. The folder list
 * and folder form are also tested directly, on temporary directory trees.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "controls/colorpickerparts.h"
#include "controls/framecolorpickerdialog.h"
#include "controls/listvieweditfolderdlg2.h"
#include "controls/listvieweditplugindialog.h"
#include "controls/shellicons.h"
#include "widgettestutil.h"

namespace {

// Answers the editors' dialogs and remembers what they were opened with.
struct TFakeDialogs : TCellDialogs {
  // Empty stands for a cancelled dialog. The answer stays in force for later calls until a test
  // changes it.
  std::optional<QString> Answer;
  QStringList Asked;
  TOpenDialogSettings LastOpen;

  std::optional<QString> ChooseFont(QWidget*, const QString& FontName) override {
    Asked << "font " + FontName;
    return Answer;
  }
  std::optional<QString> OpenFile(QWidget*, const TOpenDialogSettings& Settings) override {
    Asked << "file " + Settings.Title;
    LastOpen = Settings;
    return Answer;
  }
  std::optional<QString> OpenFolder(QWidget*, const QString& Title, const QString& Folder) override {
    Asked << "folder " + Title + " " + Folder;
    return Answer;
  }
};

// One dialog editor open on a window with a second widget to move the focus to.
struct TDialogRig {
  QStringList Reports;
  TFakeDialogs Dialogs;
  QWidget Window;
  // Owned by Window, which must therefore be declared before it.
  QLineEdit* Elsewhere = new QLineEdit(&Window);
  TListViewRowItem Row;
  TListViewEditPluginDialog* Editor = nullptr;

  TDialogRig() {
    RegisterFolderTreeEditor();
    Window.resize(400, 300);
    Elsewhere->setGeometry(0, 250, 100, 24);
  }
  // The registry outlives the rig, so its editor instances are cleared while Window, Dialogs and
  // Reports still exist; members are destroyed after this body.
  ~TDialogRig() { ListViewEditPluginList().ClearInstances(); }

  // Shows and activates the window, then begins an edit whose outcome lands in Reports. EditId
  // must name a dialog editor, as the result is cast without a check. Adjust runs from the
  // registry's hook, right after the fake dialogs are set.
  bool Open(int EditId, const QString& Value, std::function<void(TListViewEditPlugin*)> Adjust = nullptr) {
    if (!ShowActive(Window)) return false;
    Row.Value = Value;
    QWidget* component = nullptr;
    TListViewEditPluginList& registry = ListViewEditPluginList();
    registry.OnSettingInstance = [&](TListViewEditPlugin* Instance) {
      static_cast<TListViewEditPluginDialog*>(Instance)->Dialogs = &Dialogs;
      if (Adjust) Adjust(Instance);
    };
    Editor = static_cast<TListViewEditPluginDialog*>(registry.BeginEdit(
        &Window, component, EditId, QRect(10, 10, 300, 23), Row,
        [this](QObject*, const QString& Text) { Reports << "edited " + Text; },
        [this](QObject*) { Reports << "cancel"; }));
    // The hook refers to Adjust, a parameter of this call, so it must not stay in the registry.
    registry.OnSettingInstance = nullptr;
    return Editor && component == Editor->Frame();
  }
  // Can be asked after an edit has ended, since the editor stays alive until ClearInstances; tests
  // use this to see the bar gone.
  bool BarShown() const { return Editor->Frame()->isVisible(); }
  void ClickDots() { Editor->Frame()->BtnDialog()->click(); }
};

// Paints on a white canvas of fixed size, so that two results can be compared pixel for pixel.
QImage Draw(const std::function<void(QPainter&)>& Paint) {
  QImage image(300, 23, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  Paint(painter);
  return image;
}

}  // namespace

TEST(DialogEditors, IdsFollowTheLibraryEditors) {
  RegisterFolderTreeEditor();
  EXPECT_EQ(EditIdColorDialog, 8);
  EXPECT_EQ(EditIdFontDialog, 9);
  EXPECT_EQ(EditIdOpenFileDialog, 10);
  EXPECT_EQ(EditIdOpenFolderDialog, 11);
  EXPECT_EQ(EditIdFolderTree, 12);
  EXPECT_EQ(ListViewEditPluginList().Count(), 13);
  // Registering again must add nothing: each TDialogRig does it anew against the same registry.
  RegisterFolderTreeEditor();
  EXPECT_EQ(ListViewEditPluginList().Count(), 13);
}

TEST(DialogEditors, FileChooserStartsAtTheValueAndWritesTheChoice) {
  TDialogRig rig;
  ASSERT_TRUE(rig.Open(EditIdOpenFileDialog, "/data/曲/song.mid", [](TListViewEditPlugin* Editor) {
    static_cast<TListViewEditOpenFileDialog*>(Editor)->OpenDialog().Filter = "Music (*.mid *.ust)";
  }));
  EXPECT_EQ(rig.Editor->Frame()->geometry(), QRect(10, 10, 300, 23));
  EXPECT_EQ(rig.Editor->Frame()->LBox()->count(), 1);

  rig.ClickDots();  // cancelled: nothing written, the bar stays
  EXPECT_EQ(rig.Dialogs.Asked, QStringList{"file ファイルの選択"});
  // The value is split after its last slash, which stays with the folder.
  EXPECT_EQ(rig.Dialogs.LastOpen.Folder, "/data/曲/");
  EXPECT_EQ(rig.Dialogs.LastOpen.FileName, "song.mid");
  EXPECT_EQ(rig.Dialogs.LastOpen.Filter, "Music (*.mid *.ust)");
  EXPECT_TRUE(rig.Reports.isEmpty());
  EXPECT_TRUE(rig.BarShown());

  rig.Dialogs.Answer = "/other/歌.ust";
  rig.ClickDots();
  EXPECT_EQ(rig.Reports, QStringList{"edited /other/歌.ust"});
  EXPECT_FALSE(rig.BarShown());
}

TEST(DialogEditors, FolderChooserStartsInTheFolderHoldingTheValue) {
  struct TCase {
    QString Value;
    QString Start;
  };
  // The start is the value up to and including its last slash: /data/watch gives /data/, a
  // trailing slash keeps the whole path, and an empty value gives an empty start.
  const TCase cases[] = {{"/data/watch", "/data/"}, {"/data/watch/", "/data/watch/"}, {"", ""}};
  for (const TCase& c : cases) {
    TDialogRig rig;
    ASSERT_TRUE(rig.Open(EditIdOpenFolderDialog, c.Value));
    rig.Dialogs.Answer = "/chosen";
    rig.ClickDots();
    EXPECT_EQ(rig.Dialogs.Asked, QStringList{"folder 監視フォルダの選択 " + c.Start});
    EXPECT_EQ(rig.Reports, QStringList{"edited /chosen"});
  }
}

TEST(DialogEditors, EnterKeepsTheValueEscAndLeavingCancel) {
  struct TCase {
    const char* Name;
    std::function<void(TDialogRig&)> Act;
    QStringList Reports;
  };
  // Enter reports the unchanged value as an edit, while Esc and loss of focus report a cancel; all
  // three hide the bar. A fresh rig per case keeps the reports apart.
  const TCase cases[] = {
      {"Enter",
       [](TDialogRig& R) { QTest::keyClick(R.Editor->Frame()->BtnDialog(), Qt::Key_Return); },
       {"edited IPAMincho"}},
      {"Esc",
       [](TDialogRig& R) { QTest::keyClick(R.Editor->Frame()->BtnDialog(), Qt::Key_Escape); },
       {"cancel"}},
      {"focus elsewhere", [](TDialogRig& R) { R.Elsewhere->setFocus(Qt::MouseFocusReason); }, {"cancel"}},
  };
  for (const TCase& c : cases) {
    TDialogRig rig;
    ASSERT_TRUE(rig.Open(EditIdFontDialog, "IPAMincho"));
    EXPECT_EQ(rig.Editor->Frame()->font().family(), "IPAMincho");
    c.Act(rig);
    EXPECT_EQ(rig.Reports, c.Reports) << c.Name;
    EXPECT_FALSE(rig.BarShown()) << c.Name;
  }
  TDialogRig rig;
  ASSERT_TRUE(rig.Open(EditIdFontDialog, "IPAMincho"));
  rig.Dialogs.Answer = "IPAGothic";
  rig.ClickDots();
  EXPECT_EQ(rig.Dialogs.Asked, QStringList{"font IPAMincho"});
  EXPECT_EQ(rig.Reports, QStringList{"edited IPAGothic"});
}

TEST(DialogEditors, FontCellIsDrawnInTheFontItNames) {
  RegisterDialogEditors();
  for (const QString family : {"IPAGothic", "IPAMincho"}) {
    TListViewRowItem row;
    row.Value = family;
    const QImage drawn =
        Draw([&](QPainter& P) { ListViewEditPluginList().Draw(EditIdFontDialog, P, P.window(), row); });
    const QImage expected = Draw([&](QPainter& P) {
      QFont font = P.font();
      font.setFamily(family);
      P.setFont(font);
      P.drawText(QRect(2, 2, 298, 21), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, family);
    });
    const QImage plain = Draw([&](QPainter& P) {
      P.drawText(QRect(2, 2, 298, 21), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, family);
    });
    EXPECT_EQ(drawn, expected) << family.toStdString();
    // Without the named font installed, Qt falls back to another one and both pictures may agree,
    // so a difference is required just where the family resolves to something other than the
    // default.
    if (QFontInfo(QFont(family)).family() != QFontInfo(QFont()).family())
      EXPECT_NE(drawn, plain) << family.toStdString();
  }
}

TEST(DialogEditors, ColourPickerColourIsWhatEnterWrites) {
  TDialogRig rig;
  // The cell holds a decimal number with red in the low byte: 0x0000FF is pure red, stored as 255.
  // Typing 128 for green puts 0x80 in the middle byte, giving 0x0080FF, written as 33023.
  ASSERT_TRUE(rig.Open(EditIdColorDialog, QString::number(0x0000FF)));
  auto* editor = static_cast<TListViewEditPluginColorDialog*>(rig.Editor);
  rig.ClickDots();
  ASSERT_NE(editor->Picker(), nullptr);
  EXPECT_TRUE(rig.BarShown());
  EXPECT_EQ(editor->Picker()->Color(), 0x0000FF);
  editor->Picker()->Edit()->EditG()->selectAll();
  QTest::keyClicks(editor->Picker()->Edit()->EditG(), "128");
  EXPECT_EQ(editor->Color(), 0x0080FF);
  QTest::keyClick(editor->Picker()->Edit()->EditG(), Qt::Key_Escape);  // puts the picker away only
  EXPECT_TRUE(rig.BarShown());
  EXPECT_TRUE(rig.Reports.isEmpty());
  QTest::keyClick(rig.Editor->Frame()->BtnDialog(), Qt::Key_Return);
  EXPECT_EQ(rig.Reports, QStringList{"edited " + QString::number(0x0080FF)});

  // Enter without ever opening the picker must give back the value the edit began with.
  TDialogRig untouched;
  ASSERT_TRUE(untouched.Open(EditIdColorDialog, "255"));
  QTest::keyClick(untouched.Editor->Frame()->BtnDialog(), Qt::Key_Return);
  EXPECT_EQ(untouched.Reports, QStringList{"edited 255"});
}

// The picker has no OK: closing its window with the close box keeps the
// colour picked in it; closed untouched, it leaves the bar as it was.
TEST(DialogEditors, ClosingThePickerKeepsThePickedColour) {
  TDialogRig rig;
  ASSERT_TRUE(rig.Open(EditIdColorDialog, QString::number(0x0000FF)));
  auto* editor = static_cast<TListViewEditPluginColorDialog*>(rig.Editor);
  rig.ClickDots();
  ASSERT_NE(editor->Picker(), nullptr);
  QWidget* window = editor->Picker()->window();
  ASSERT_TRUE(window->close());
  EXPECT_TRUE(rig.Reports.isEmpty());
  EXPECT_TRUE(rig.BarShown());

  rig.ClickDots();
  editor->Picker()->Edit()->EditB()->selectAll();
  QTest::keyClicks(editor->Picker()->Edit()->EditB(), "200");
  ASSERT_EQ(editor->Color(), 0xC800FF);
  ASSERT_TRUE(editor->Picker()->window()->close());
  // Lets queued events run before the reports are read, so the edit need not be finished inside
  // close().
  QApplication::processEvents();
  EXPECT_EQ(rig.Reports, QStringList{"edited " + QString::number(0xC800FF)});
  EXPECT_FALSE(rig.BarShown());
}

TEST(ShellFolderTree, ListsFoldersWithTheirSubFolderFlag) {
  QTemporaryDir dir;
  for (const char* path : {"a/b/c", "a/.hidden", "x", "B"}) ASSERT_TRUE(QDir(dir.path()).mkpath(path));
  TListViewEditPluginFolderList list;
  // IsChild tells whether a folder has folders inside: a holds b, the other two are empty. The
  // order ignores case, since B would otherwise come before a.
  ASSERT_TRUE(list.GetFolder(dir.path(), kFolderListFolders | kFolderListHidden));
  QStringList names;
  for (int i = 0; i < list.Count(); ++i)
    names << QStringLiteral("%1:%2").arg(list.GetFolders(i)->Name()).arg(list.GetFolders(i)->IsChild());
  EXPECT_EQ(names, (QStringList{"a:1", "B:0", "x:0"}));
  EXPECT_EQ(list.GetFolders(0)->PIDListFull(), dir.path() + "/a");

  ASSERT_TRUE(list.GetFolder(dir.path() + "/a", kFolderListFolders));
  EXPECT_EQ(list.Count(), 1);  // the hidden one only with the hidden flag
  // A failed read leaves the list empty instead of keeping the previous entries.
  EXPECT_FALSE(list.GetFolder(dir.path() + "/missing", kFolderListFolders));
  EXPECT_EQ(list.Count(), 0);

  // An empty path asks for the top level, which consists of the root and the home directory.
  ASSERT_TRUE(list.GetFolder(QString(), kFolderListFolders));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetFolders(0)->PIDListFull(), "/");
  EXPECT_EQ(list.GetFolders(1)->PIDListFull(), QDir::homePath());
}

TEST(ShellFolderTree, ShowingDescendsToTheFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("一/二/三"));
  TFormListViewEditPluginFolder form;
  EXPECT_EQ(form.windowTitle(), "フォルダを選択");
  // Set before the form is shown; showing it opens the levels down to this folder.
  form.SetFolder(dir.path() + "/一/二");
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.Folder(), dir.path() + "/一/二/");
  QTreeWidgetItem* selected = form.Tree()->currentItem();
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->text(0), "二");
  EXPECT_TRUE(selected->parent()->isExpanded());
  // Folders carry the desktop's folder icon.
  EXPECT_EQ(selected->icon(0).cacheKey(), ShellIcons().IconOfType("inode/directory").cacheKey());
  EXPECT_EQ(form.BtnOk()->width(), form.width() / 2);

  // Collapsing and expanding again reads nothing twice.
  QTreeWidgetItem* parent = selected->parent();
  const int children = parent->childCount();
  parent->setExpanded(false);
  parent->setExpanded(true);
  EXPECT_EQ(parent->childCount(), children);

  form.SelectFolder(dir.path() + "/missing/deeper");
  EXPECT_EQ(form.Folder(), dir.path() + "/一/二/");  // a missing level changes nothing
  form.Tree()->clearSelection();
  EXPECT_EQ(form.Folder(), "");
  // The root already ends in a slash, so none is added, unlike the folders above.
  form.SelectFolder("/");
  EXPECT_EQ(form.Folder(), "/");
  form.hide();
}

TEST(ShellFolderTree, EditorWritesTheChosenFolderOrNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("voice/in"));
  for (const bool ok : {false, true}) {
    TDialogRig rig;
    ASSERT_TRUE(rig.Open(EditIdFolderTree, dir.path() + "/voice"));
    auto* editor = static_cast<TListViewEditFolderDlg2*>(rig.Editor);
    ASSERT_NE(editor->Form(), nullptr);
    // Stands in for the modal loop, which would block the test. The subfolder is selected in both
    // rounds, so the returned code alone decides whether it is written.
    editor->Form()->ShowModal = [&](TFormListViewEditPluginFolder& Form) {
      Form.show();
      EXPECT_EQ(Form.Folder(), dir.path() + "/voice/");
      Form.SelectFolder(dir.path() + "/voice/in");
      Form.hide();
      return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    rig.ClickDots();
    // Rejecting reports nothing at all, not even a cancel: the bar stays open for another try.
    EXPECT_EQ(rig.Reports, ok ? QStringList{"edited " + dir.path() + "/voice/in/"} : QStringList{}) << ok;
    EXPECT_EQ(rig.BarShown(), !ok);
  }
}

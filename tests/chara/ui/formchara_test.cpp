// The character windows: first start, the bounds file with the zoom steps,
// drops, the page switch, and characters whose PSD is missing or damaged.
#include "chara/ui/formchara.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QtTest/QTest>
#include <algorithm>

#include "chara/charapsditem.h"
#include "chara/charatest.h"
#include "chara/ui/charaentrylistview.h"
#include "chara/ui/charalistview.h"
#include "chara/ui/charapsdlistview.h"
#include "chara/ui/formpsdpreview.h"
#include "chara/ui/framecharapsdanime.h"
#include "chara/ui/framecharapsdanimepattern.h"
#include "chara/ui/framecharapsdconfig.h"
#include "chara/ui/framecharapsddress.h"
#include "chara/ui/framecharapsdedit.h"
#include "chara/ui/framefaceedit.h"
#include "chara/ui/framelistviewchara.h"
#include "chara/ui/framelistviewcharapsd.h"
#include "chara/ui/framelistviewface.h"
#include "chara/ui/framepsdpreview.h"
#include "chara/ui/listviewface.h"
#include "chara/ui/psdfiletreeview.h"
#include "controls/configpanel.h"
#include "controls/frametoolbaraction.h"
#include "controls/listviewrtti.h"
#include "host/alias/aliasmanager.h"
#include "persistence/appfolder.h"
#include "persistence/filebytes.h"
#include "support/testdatafolder.h"

namespace {

class CharaWindow : public ::testing::Test {
 protected:
  TTestDataFolder Data;
  QTemporaryDir Dir;
  QStringList Errors;
  QPointer<TFormChara> Window;
  QPointer<TFormCharaFace> FaceWindow;

  void SetUp() override { GAliasManager = std::make_unique<TAliasManager>(); }
  void TearDown() override {
    delete Window.data();
    delete FaceWindow.data();
    GAliasManager.reset();
  }
  TFormChara* Open() {
    delete Window.data();
    Window = new TFormChara;
    Window->OnError = [this](const QString& Message) { Errors << Message; };
    Window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Window.data()));
    return Window;
  }
  void Close() {
    Window->close();
    delete Window.data();
  }
  // Every list of the window has drawn its thumbnails.
  void WaitThumbnails() {
    ASSERT_TRUE(Window->FrameList()->ListView()->WaitWorker(10000));
    ASSERT_TRUE(Window->FramePSD()->ListView()->WaitWorker(10000));
    ASSERT_TRUE(Window->FrameFace()->ListView()->WaitWorker(10000));
  }
  // The user clicks character Row.
  void ClickChara(int Row) {
    TCharaPSDListView* list = Window->FrameList()->ListView();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->Items()->index(Row)).center());
    WaitThumbnails();
  }
  // Writes the character list with these PSDs.
  void WriteCharas(const QStringList& Files) {
    TCharaList charas;
    charas.SetFilename(CharaListFileName());
    for (const QString& file : Files) {
      TCharaItem* chara = charas.AddNew();
      chara->SetFileName(file);
      chara->SetName(CharaBaseName(file));
    }
    charas.SaveToFile();
  }
};

TEST_F(CharaWindow, FirstStartIsCentredAtStepTwoAndTheZoomStepsReachTheBoundsFile) {
  WriteCharas({WritePsd(Dir, "girl.psd", ThreeElementDocument())});
  Open();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE((Window->geometry().center() - screen.center()).manhattanLength(), 2);
  EXPECT_EQ(Window->size(), QSize(TFormChara::kClientWidth, TFormChara::kClientHeight));
  EXPECT_EQ(Window->windowTitle(), "服装と表情");
  EXPECT_EQ(Window->FramePSD()->ListView()->ImageSize(), 100);
  EXPECT_EQ(Window->FrameFace()->ListView()->ImageSize(), 100);
  EXPECT_EQ(Window->FrameList()->ItemIndex(), 0);
  EXPECT_EQ(Window->PageIndex(), 0);

  Window->FramePSD()->Button("tbZoomIn")->click();
  EXPECT_EQ(Window->Bound().PSDZoomIndex(), 3);
  Close();
  TFormCharaBound stored;
  stored.SetFilename(AppFolderRoot() + "Dress/DressWindow.ini");
  ASSERT_TRUE(stored.LoadFromFile());
  EXPECT_EQ(FileBytes(stored.Filename()),
            kBom + Lines({"PSDZoomIndex=3", "FaceZoomIndex=2", "WindowState=0",
                          QString("Width=%1").arg(TFormChara::kClientWidth).toUtf8().constData(),
                          QString("Height=%1").arg(TFormChara::kClientHeight).toUtf8().constData(),
                          QString("Monitor=%1").arg(stored.Monitor()).toUtf8().constData(),
                          QString("Left=%1").arg(stored.Left()).toUtf8().constData(),
                          QString("Top=%1").arg(stored.Top()).toUtf8().constData()}));

  Open();
  EXPECT_EQ(Window->FramePSD()->ListView()->ImageSize(), 128);
  EXPECT_EQ(Window->FrameFace()->ListView()->ImageSize(), 100);
}

TEST_F(CharaWindow, WithoutCharactersNothingIsSelected) {
  Open();
  EXPECT_EQ(Window->FrameList()->ItemIndex(), -1);
  EXPECT_EQ(Window->Models().PsdImage.Width(), 0);
  EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(CharaWindow, ADropSelectsTheFirstCharacterOfTheList) {
  const QString first = WritePsd(Dir, "first.psd", ThreeElementDocument());
  WriteCharas({first});
  Open();
  QDir().mkpath(Dir.filePath("more"));
  WritePsd(Dir, "more/b.psd", ThreeElementDocument());
  WritePsd(Dir, "more/c.psd", ThreeElementDocument());
  Window->FrameList()->SetItemIndex(-1);
  Window->DropFiles({Dir.filePath("more")});
  ASSERT_TRUE(Window->FrameList()->WaitDrops(30000));
  EXPECT_EQ(Window->Models().Charas.Count(), 3);
  EXPECT_EQ(Window->FrameList()->ItemIndex(), 0);
  EXPECT_EQ(Window->Models().PsdImage.FileName(), first);
  EXPECT_EQ(Window->FramePSD()->ListView()->PSDFileName(), first);
  EXPECT_EQ(Window->FrameFace()->ListView()->PSDFileName(), first);
  // A drop that adds nothing selects nothing new.
  Window->FrameList()->SetItemIndex(2);
  Window->DropFiles({Dir.filePath("more")});
  ASSERT_TRUE(Window->FrameList()->WaitDrops(30000));
  EXPECT_EQ(Window->FrameList()->ItemIndex(), 2);
}

TEST_F(CharaWindow, APageSwitchClosesTheEditViewsAndRestoresTheCostume) {
  const QString psd = WritePsd(Dir, "girl.psd", ThreeElementDocument());
  WriteCharas({psd});
  Open();
  TPSDImageAviUtl2& picture = Window->Models().PsdImage;
  TCharaListView* costumes = Window->FramePSD()->ListView();
  costumes->SelectRow(0);
  const QString costume = picture.LayerVisibleString();
  Window->FramePSD()->ViewChange(true);
  ASSERT_TRUE(Window->FramePSD()->FormPreview()->isVisible());

  Window->ToolBar()->actions()[1]->trigger();
  EXPECT_EQ(Window->PageIndex(), 1);
  EXPECT_FALSE(Window->FramePSD()->Editing());
  EXPECT_FALSE(Window->FramePSD()->FormPreview()->isVisible());

  // The expression editor shows its expression in the picture.
  TListViewFace* faces = Window->FrameFace()->ListView();
  faces->SelectRow(0);
  Window->Models().Faces[0]->Faces().AddNew()->SetElement("Eyes");
  Window->Models().Faces[0]->Faces()[0]->SetPart("*Closed");
  const QRect square = faces->ThumbnailSquare(0);
  QTest::mouseDClick(faces->viewport(), Qt::LeftButton, {}, square.center() + QPoint(square.width(), 0));
  ASSERT_TRUE(Window->FrameFace()->Editing());
  EXPECT_NE(picture.LayerVisibleString(), costume);

  Window->ToolBar()->actions()[0]->trigger();
  EXPECT_EQ(Window->PageIndex(), 0);
  EXPECT_FALSE(Window->FrameFace()->Editing());
  EXPECT_FALSE(Window->FrameFace()->FormPreview()->isVisible());
  EXPECT_EQ(picture.LayerVisibleString(), costume);
}

// Button lies wholly inside Area and every widget between them, so that
// none of it is cut away.
testing::AssertionResult ShowsWhole(const QWidget* Button, const QWidget* Area) {
  if (!Button || !Button->isVisibleTo(Area)) return testing::AssertionFailure() << "not shown";
  for (const QWidget* w = Button->parentWidget(); w; w = w->parentWidget()) {
    const QRect inside(Button->mapTo(w, QPoint(0, 0)), Button->size());
    if (!w->rect().contains(inside))
      return testing::AssertionFailure()
             << "cut by " << w->metaObject()->className() << " \"" << w->objectName().toStdString()
             << "\" of " << w->width() << " x " << w->height() << " at " << inside.left() << ", "
             << inside.top() << ", " << inside.width() << " x " << inside.height();
    if (w == Area) return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "not inside the area";
}

// At the window's designed size every button of the character column, of
// the costume and expression pages and every page button of the costume
// editor shows whole, and the editor's
// page shows as pressed whichever it is.
TEST_F(CharaWindow, EveryToolButtonShowsWholeAtTheDesignedSize) {
  WriteCharas({WritePsd(Dir, "girl.psd", ThreeElementDocument())});
  Open();
  ASSERT_EQ(Window->size(), QSize(TFormChara::kClientWidth, TFormChara::kClientHeight));
  QCoreApplication::processEvents();
  const QList<QToolButton*> column = Window->FrameList()->ToolBar()->Buttons();
  ASSERT_EQ(column.size(), 6);
  for (QToolButton* button : column) EXPECT_TRUE(ShowsWhole(button, Window)) << button->text().toStdString();
  EXPECT_EQ(Window->FrameList()->width(), 129);
  for (QAction* page : Window->ToolBar()->actions())
    EXPECT_TRUE(ShowsWhole(Window->ToolBar()->widgetForAction(page), Window)) << page->text().toStdString();

  // The costume and expression pages' own bars are wider than the page:
  // every button stays in reach, and the list keeps room below them.
  const struct {
    TFrameListViewEntry* Page;
    QWidget* List;
    int Buttons;
  } entryPages[] = {{Window->FramePSD(), Window->FramePSD()->ListView(), 13},
                    {Window->FrameFace(), Window->FrameFace()->ListView(), 8}};
  for (int i = 0; i < 2; ++i) {
    Window->ToolBar()->actions().value(i)->trigger();
    QCoreApplication::processEvents();
    QWidget* bar = entryPages[i].Page->PanelView()->findChild<QWidget*>(QStringLiteral("ToolBar1"));
    ASSERT_NE(bar, nullptr);
    const QList<QToolButton*> buttons = bar->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), entryPages[i].Buttons);
    for (QToolButton* button : buttons)
      EXPECT_TRUE(ShowsWhole(button, Window)) << button->objectName().toStdString();
    const QRect list(entryPages[i].List->mapTo(Window, QPoint(0, 0)), entryPages[i].List->size());
    EXPECT_GE(list.height(), 200) << "the list is squeezed under its bar";
    EXPECT_GE(list.top(), bar->mapTo(Window, QPoint(0, bar->height())).y()) << "the bar covers the list";
  }
  Window->ToolBar()->actions().value(0)->trigger();

  Window->FramePSD()->ListView()->SelectRow(0);
  Window->FramePSD()->ViewChange(true);
  QCoreApplication::processEvents();
  QToolBar* pages = Window->FramePSD()->FrameEdit()->ToolBar1();
  ASSERT_EQ(pages->actions().size(), 4);
  for (QAction* page : pages->actions()) {
    SCOPED_TRACE(page->text().toStdString());
    page->trigger();
    QCoreApplication::processEvents();
    auto* button = qobject_cast<QToolButton*>(pages->widgetForAction(page));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(ShowsWhole(button, Window));
    EXPECT_TRUE(button->isChecked());
  }
}

// Made as small as the user likes, each window keeps every button of its
// bars whole: it grows as high as its wrapped bars need.
TEST_F(CharaWindow, EveryToolButtonStaysWholeInASmallWindow) {
  WriteCharas({WritePsd(Dir, "girl.psd", ThreeElementDocument())});
  Open();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "costumes" : "expressions");
    Window->ToolBar()->actions().value(i)->trigger();
    Window->resize(250, 250);
    TFrameListViewEntry* page = i == 0 ? static_cast<TFrameListViewEntry*>(Window->FramePSD())
                                       : static_cast<TFrameListViewEntry*>(Window->FrameFace());
    QWidget* bar = page->PanelView()->findChild<QWidget*>(QStringLiteral("ToolBar1"));
    ASSERT_NE(bar, nullptr);
    QList<QToolButton*> buttons = bar->findChildren<QToolButton*>();
    buttons += Window->FrameList()->ToolBar()->Buttons();
    // The bars wrap at the new width first; the window then grows to keep
    // their rows, through layout passes and a geometry change of the window
    // system, all of them events: as many turns of the loop as a busy
    // machine needs.
    QTest::qWaitFor([&] {
      return std::all_of(buttons.begin(), buttons.end(),
                         [&](QToolButton* Button) { return bool(ShowsWhole(Button, Window)); });
    });
    for (QToolButton* button : buttons)
      EXPECT_TRUE(ShowsWhole(button, Window))
          << button->objectName().toStdString() << " " << button->text().toStdString();
  }
}

// The base settings hold more rows than the window's designed height: the
// user scrolls to the last ones instead of losing them below the edge.
TEST_F(CharaWindow, EverySettingRowCanBeReachedAtTheDesignedSize) {
  WriteCharas({WritePsd(Dir, "girl.psd", ThreeElementDocument())});
  Open();
  Window->FramePSD()->ListView()->SelectRow(0);
  Window->FramePSD()->ViewChange(true);
  TFrameCharaPSDEdit* editor = Window->FramePSD()->FrameEdit();
  editor->ToolBar1()->actions()[3]->trigger();
  QCoreApplication::processEvents();
  TListViewRTTI* grid = editor->FrameConfig()->PanelBase()->ListView();
  ASSERT_TRUE(grid->isVisible());
  const int last = grid->Items()->Count() - 1;
  ASSERT_EQ(grid->Items()->Caption(last), "FaceStyle");
  const auto lastRowShows = [&] {
    const QRect row = grid->visualRect(grid->Items()->index(last));
    const QRect inWindow(grid->viewport()->mapTo(Window, row.topLeft()), row.size());
    return Window->rect().contains(inWindow);
  };
  auto* scroll = qobject_cast<QScrollArea*>(editor->FrameConfig()->findChild<QScrollArea*>());
  ASSERT_NE(scroll, nullptr) << "the settings do not scroll";
  scroll->ensureWidgetVisible(grid, 0, 0);
  scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
  QCoreApplication::processEvents();
  EXPECT_TRUE(lastRowShows());
}

TEST_F(CharaWindow, AMissingOrDamagedPsdShowsNothingAndBuildsNoElementFile) {
  const QString good = WritePsd(Dir, "good.psd", ThreeElementDocument());
  psdtest::Document broken = ThreeElementDocument();
  broken.Version = 7;
  const QString bad = WritePsd(Dir, "bad.psd", broken);
  const QString missing = Dir.filePath("gone.psd");
  WriteCharas({good, bad, missing});
  Open();
  ASSERT_GT(Window->Models().Elements.Count(), 0);
  EXPECT_TRUE(QFile::exists(AppFolderRoot() + "Element/good.Ini"));

  for (int row : {1, 2}) {
    SCOPED_TRACE(row);
    Errors.clear();
    Window->FrameList()->SetItemIndex(row);
    Window->ShowChara(Window->Models().Charas.GetPSDs(row));
    EXPECT_EQ(Window->Models().PsdImage.Width(), 0);
    EXPECT_EQ(Window->Models().Elements.Count(), 0);
    EXPECT_EQ(Window->FrameFace()->FrameEdit()->PanelElement()->Elements().Count(), 0);
    EXPECT_FALSE(Errors.isEmpty());
  }
  EXPECT_FALSE(QFile::exists(AppFolderRoot() + "Element/bad.Ini"));
  EXPECT_FALSE(QFile::exists(AppFolderRoot() + "Element/gone.Ini"));
  EXPECT_TRUE(Errors.join('\n').contains("gone.psd")) << Errors.join('\n').toStdString();

  // Back to the good one: everything is there again.
  Window->ShowChara(Window->Models().Charas.GetPSDs(0));
  EXPECT_EQ(Window->Models().PsdImage.Width(), 400);
  EXPECT_GT(Window->Models().Elements.Count(), 0);
}

TEST_F(CharaWindow, ACharacterThatBecameUnreadableReportsOncePerSelectionAndNotAtStart) {
  const QString good = WritePsd(Dir, "good.psd", ThreeElementDocument());
  psdtest::Document deep = ThreeElementDocument();
  deep.Depth = 16;
  const QString bad = WritePsd(Dir, "bad.psd", deep);
  WriteCharas({bad, good});
  Open();
  WaitThumbnails();
  EXPECT_EQ(Window->FrameList()->ItemIndex(), 0);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();

  const QString reason =
      "「bad.psd」を読み込めませんでした：読めない形式の PSD です：1 チャンネル 16 ビットです。8 "
      "ビット/チャンネルで保存し直してください";
  ClickChara(1);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
  ClickChara(0);
  EXPECT_EQ(Errors, QStringList({reason}));
  ClickChara(1);
  ClickChara(0);
  EXPECT_EQ(Errors, QStringList({reason, reason}));

  Close();
  Errors.clear();
  Open();
  WaitThumbnails();
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// The names of the layers under the editor's layer tree's root node.
QStringList TreeNames(TFormChara& Window) {
  TPsdFileTreeView* tree = Window.FramePSD()->FrameEdit()->FrameDress()->TreeView();
  EXPECT_TRUE(tree->WaitThread(10000));
  QStringList names;
  const QTreeWidgetItem* root = tree->topLevelItem(0);
  for (int i = 0; root && i < root->childCount(); ++i) names << root->child(i)->text(0);
  return names;
}

// The user double-clicks beside costume Row's thumbnail: its editor opens.
void EditCostume(TFrameListViewCharaPSD& Page, int Row) {
  TCharaListView* list = Page.ListView();
  const QRect square = list->ThumbnailSquare(Row);
  const QPoint beside = square.center() + QPoint(square.width(), 0);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, beside);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, beside);
}

// The preview window has drawn what the picture is now.
void WaitPreview(TFrameListViewEntry& Page) {
  ASSERT_TRUE(Page.FormPreview());
  QTest::qWait(30);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Page.FormPreview()->FramePreview()->TimerActive(); }, 5000));
}

TEST_F(CharaWindow, APsdSavedOverIsShownAsItIsNowByRefreshAndByReopeningTheEditor) {
  const QString psd = WritePsd(Dir, "girl.psd", ThreeElementDocument());
  WriteCharas({psd});
  Open();
  WaitThumbnails();
  TFrameListViewCharaPSD& page = *Window->FramePSD();
  TPSDImageAviUtl2& picture = Window->Models().PsdImage;
  EditCostume(page, 0);
  ASSERT_TRUE(page.Editing());
  const QStringList before = TreeNames(*Window);
  ASSERT_FALSE(before.isEmpty());

  // Another program saves another picture over the file; the user presses
  // "更新" in the character column with the editor open.
  WritePsd(Dir, "girl.psd", RedBlueDocument());
  Window->FrameList()->ToolBar()->Buttons()[2]->click();
  EXPECT_TRUE(page.Editing());
  EXPECT_TRUE(page.FormPreview()->isVisible());
  EXPECT_EQ(picture.Width(), 200);
  EXPECT_EQ(TreeNames(*Window), QStringList({"*!blue", "*!red"}));
  WaitPreview(page);
  EXPECT_TRUE(picture.Rendered());

  // Saved over once more while the editor is closed: reopening it shows the
  // new file, not an empty preview.
  page.ViewChange(false);
  WritePsd(Dir, "girl.psd", ThreeElementDocument());
  EditCostume(page, 0);
  EXPECT_EQ(picture.Width(), 400);
  EXPECT_EQ(TreeNames(*Window), before);
  WaitPreview(page);
  EXPECT_TRUE(picture.Rendered());
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();

  // Saved over while the user works in the editor: the preview that can no
  // longer draw says why, once, until "更新" reads the file again.
  WritePsd(Dir, "girl.psd", RedBlueDocument());
  for (int i = 0; i < 2; ++i) {
    picture.Invalidate();
    page.FormPreview()->View();
    WaitPreview(page);
  }
  ASSERT_EQ(Errors.size(), 1) << Errors.join('\n').toStdString();
  EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("「girl.psd」を読み込めませんでした：")))
      << Errors[0].toStdString();
  Errors.clear();

  // A file that can no longer be read says so in the window.
  psdtest::Document deep = ThreeElementDocument();
  deep.Depth = 16;
  WritePsd(Dir, "girl.psd", deep);
  Window->FrameList()->ToolBar()->Buttons()[2]->click();
  EXPECT_TRUE(Errors.join('\n').contains("girl.psd")) << Errors.join('\n').toStdString();
  EXPECT_EQ(picture.Width(), 0);
}

// What a click chooses or opens, the keyboard chooses and opens too.
TEST_F(CharaWindow, TheKeyboardChoosesAndOpensAsAClickDoes) {
  const QString girl = WritePsd(Dir, "girl.psd", ThreeElementDocument());
  const QString boy = WritePsd(Dir, "boy.psd", RedBlueDocument());
  WriteCharas({girl, boy});
  Open();
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.data()));
  TCharaWindowModels& models = Window->Models();
  ASSERT_EQ(models.PsdImage.FileName(), girl);

  // Up and Down in the character list show the character they reach.
  TCharaPSDListView* characters = Window->FrameList()->ListView();
  characters->setFocus();
  QTest::keyClick(characters, Qt::Key_Down);
  EXPECT_EQ(models.PsdImage.FileName(), boy);
  EXPECT_EQ(Window->FrameList()->ItemIndex(), 1);
  QTest::keyClick(characters, Qt::Key_Up);
  EXPECT_EQ(models.PsdImage.FileName(), girl);
  WaitThumbnails();

  // Keys choose a costume as a click does, and Enter opens its editor.
  TFrameListViewCharaPSD& costumes = *Window->FramePSD();
  costumes.ListView()->SelectRow(0);
  costumes.ListView()->ItemAdd();
  ASSERT_EQ(models.CharaPSDs.Count(), 2);
  costumes.ListView()->setFocus();
  const int other = costumes.ListView()->ItemIndex() == 0 ? 1 : 0;
  QTest::keyClick(costumes.ListView(), other == 1 ? Qt::Key_Down : Qt::Key_Up);
  ASSERT_EQ(costumes.ListView()->ItemIndex(), other);
  EXPECT_EQ(costumes.FrameEdit()->Config(), models.CharaPSDs[other]);
  QTest::keyClick(costumes.ListView(), Qt::Key_Return);
  EXPECT_TRUE(costumes.Editing());
  EXPECT_EQ(costumes.FrameEdit()->Config(), models.CharaPSDs[other]);
  costumes.ViewChange(false);

  // The page bar's buttons take Space and Enter.
  QToolBar* pages = Window->ToolBar();
  QWidget* faceButton = pages->widgetForAction(pages->actions().value(1));
  QWidget* costumeButton = pages->widgetForAction(pages->actions().value(0));
  ASSERT_TRUE(faceButton->focusPolicy() & Qt::TabFocus);
  faceButton->setFocus(Qt::TabFocusReason);
  QTest::keyClick(faceButton, Qt::Key_Space);
  EXPECT_EQ(Window->PageIndex(), 1);
  costumeButton->setFocus(Qt::TabFocusReason);
  QTest::keyClick(costumeButton, Qt::Key_Return);
  EXPECT_EQ(Window->PageIndex(), 0);
  Window->ShowPage(1);

  // Enter on an expression opens its editor, also when Tab brought the
  // keyboard to the list, which leaves a current row without a selection.
  TListViewFace* faces = Window->FrameFace()->ListView();
  faces->setCurrentIndex(faces->Items()->index(0));
  faces->clearSelection();
  ASSERT_EQ(faces->ItemIndex(), -1);
  faces->setFocus();
  QTest::keyClick(faces, Qt::Key_Enter);
  EXPECT_TRUE(Window->FrameFace()->Editing());
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// At the window's designed size the animation settings show their values
// whole: "ピンポン", not its first letter.
TEST_F(CharaWindow, TheAnimationSettingsShowTheirValuesAtTheDesignedSize) {
  WriteCharas({WritePsd(Dir, "girl.psd", ThreeElementDocument())});
  Open();
  ASSERT_EQ(Window->size(), QSize(TFormChara::kClientWidth, TFormChara::kClientHeight));
  TCharaPSDItem* costume = Window->Models().CharaPSDs[0];
  TCharaPSDAnimeItem* anime = costume->Animes().AddNew();
  anime->SetStyleInt(2);
  anime->SetInterval(0.25);
  anime->SetSpeed(1.5);
  Window->FramePSD()->SelectEntry(0);
  Window->FramePSD()->ViewChange(true);
  TFrameCharaPSDEdit* editor = Window->FramePSD()->FrameEdit();
  editor->ToolBar1()->actions()[2]->trigger();
  editor->FrameAnime()->ToolBar1()->actions()[1]->trigger();
  QCoreApplication::processEvents();
  TListViewRTTI* grid = editor->FrameAnime()->FramePattern()->PanelConfig()->ListView();
  ASSERT_TRUE(grid->isVisible());
  ASSERT_EQ(grid->Items()->Count(), 4);
  const int room = std::min(grid->ColumnRight(1), grid->viewport()->width()) - grid->ColumnLeft(1);
  for (const QString& value : {QStringLiteral("ピンポン"), QStringLiteral("ランダム"), QStringLiteral("0.25"),
                               QStringLiteral("1.5")})
    EXPECT_GE(room, grid->fontMetrics().horizontalAdvance(value) + 10) << value.toStdString();
  for (int row = 0; row < 4; ++row)
    EXPECT_EQ(grid->DrawnCaption(row), grid->RowCaption(row)) << "a caption is cut";
}

// Opening the costume editor, going through its pages and closing it leave
// the window at the size the user gave it, wide or narrow.
TEST_F(CharaWindow, TheEditorOpensAndClosesInTheWindowsOwnSize) {
  WriteCharas({WritePsd(Dir, "girl.psd", ThreeElementDocument())});
  Open();
  TFrameListViewCharaPSD& page = *Window->FramePSD();
  page.SelectEntry(0);
  for (const QSize& asked : {QSize(448, 400), QSize(250, 400)}) {
    SCOPED_TRACE(asked.width());
    Window->resize(asked);
    // A narrow page wraps its bar, which may make the window higher: that
    // is the size the user then has.
    QWidget* bar = page.PanelView()->findChild<QWidget*>(QStringLiteral("ToolBar1"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
      return bar->minimumHeight() == bar->heightForWidth(page.width()) &&
             Window->size() == asked.expandedTo(Window->minimumSize());
    }));
    const QSize given = Window->size();
    page.ViewChange(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(Window->size(), given) << "the editor opened";
    for (QAction* editorPage : page.FrameEdit()->ToolBar1()->actions()) {
      editorPage->trigger();
      QCoreApplication::processEvents();
      EXPECT_EQ(Window->size(), given) << editorPage->text().toStdString();
    }
    page.ViewChange(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(Window->size(), given) << "the editor closed";
  }
}

// F2, a new name and Enter: the name is kept, and that Enter ends the edit
// and does nothing more, in the costume and the expression list alike.
TEST_F(CharaWindow, TheEnterThatEndsARenameOnlyEndsIt) {
  WriteCharas({WritePsd(Dir, "girl.psd", ThreeElementDocument())});
  Open();
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.data()));
  WaitThumbnails();
  TCharaWindowModels& models = Window->Models();
  struct TCase {
    int Page;
    TFrameListViewEntry* Frame;
    TCharaEntryListView* List;
    std::function<QString()> StoredName;
  };
  const TCase cases[] = {
      {0, Window->FramePSD(), Window->FramePSD()->ListView(), [&] { return models.CharaPSDs[0]->Name(); }},
      {1, Window->FrameFace(), Window->FrameFace()->ListView(), [&] { return models.Faces[0]->Name(); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Page);
    Window->ShowPage(c.Page);
    if (c.List->Items()->Count() == 0) c.List->ItemAdd();
    c.Frame->SelectEntry(0);
    c.List->setFocus();
    QTest::keyClick(c.List, Qt::Key_F2);
    ASSERT_TRUE(c.List->CaptionEditing());
    auto* editor = c.List->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->hasFocus());
    editor->setText("夏服");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c.List->CaptionEditing(); }));
    EXPECT_EQ(c.StoredName(), "夏服");
    EXPECT_EQ(c.List->Items()->Caption(0), "夏服");
    EXPECT_FALSE(c.Frame->Editing()) << "the Enter that ended the rename opened the editor";
    // The next Enter, on the list, opens it.
    QTest::keyClick(c.List, Qt::Key_Return);
    EXPECT_TRUE(c.Frame->Editing());
    c.Frame->ViewChange(false);
  }
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// Ctrl+click on the selected character or costume leaves it selected: what
// the window shows, the highlight and the buttons never disagree.
TEST_F(CharaWindow, ACtrlClickLeavesTheShownEntrySelected) {
  const QString girl = WritePsd(Dir, "girl.psd", ThreeElementDocument());
  WriteCharas({girl, WritePsd(Dir, "boy.psd", RedBlueDocument())});
  Open();
  WaitThumbnails();
  TCharaPSDListView* characters = Window->FrameList()->ListView();
  const auto ctrlClick = [](TListViewEx* List, int Row) {
    QTest::mouseClick(List->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      List->visualRect(List->Items()->index(Row)).center());
  };
  ClickChara(0);
  ctrlClick(characters, 0);
  EXPECT_EQ(Window->FrameList()->ItemIndex(), 0);
  EXPECT_TRUE(Window->FrameList()->ToolBar()->Buttons()[1]->isEnabled()) << "削除 greyed";
  EXPECT_EQ(Window->Models().PsdImage.FileName(), girl);
  // With two selected, Ctrl+click still takes one of them away.
  ctrlClick(characters, 1);
  EXPECT_EQ(characters->SelectedRows().size(), 2);
  ctrlClick(characters, 1);
  EXPECT_EQ(characters->SelectedRows(), QList<int>{0});

  TCharaListView* costumes = Window->FramePSD()->ListView();
  Window->FramePSD()->SelectEntry(0);
  ctrlClick(costumes, 0);
  EXPECT_EQ(costumes->ItemIndex(), 0);
  EXPECT_TRUE(Window->FramePSD()->Button("tbDelete")->isEnabled());
}

// The costume bar's buttons that act on the selected costume are enabled
// only where they act; adding and refreshing need a character's list.
TEST_F(CharaWindow, TheCostumeBarEnablesOnlyWhatActs) {
  const auto enabled = [&] {
    QStringList names;
    for (const char* name : {"tsAdd", "tbCopy", "tbDelete", "tbRefresh", "tbUp", "tbDown"})
      if (Window->FramePSD()->Button(name)->isEnabled()) names << name;
    return names;
  };
  Open();
  EXPECT_EQ(enabled(), QStringList()) << "no character, no list to act on";

  WriteCharas({WritePsd(Dir, "girl.psd", ThreeElementDocument())});
  Open();
  WaitThumbnails();
  TFrameListViewCharaPSD& page = *Window->FramePSD();
  ASSERT_EQ(Window->Models().CharaPSDs.Count(), 1);
  page.SelectEntry(0);
  EXPECT_EQ(enabled(), QStringList({"tsAdd", "tbCopy", "tbDelete", "tbRefresh"}));  // one costume: no move
  page.SelectEntry(-1);
  EXPECT_EQ(enabled(), QStringList({"tsAdd", "tbRefresh"}));
  page.SelectEntry(0);
  page.Button("tbCopy")->click();
  ASSERT_EQ(page.EntryIndex(), 1);
  EXPECT_EQ(enabled(), QStringList({"tsAdd", "tbCopy", "tbDelete", "tbRefresh", "tbUp"}));
  page.SelectEntry(0);
  EXPECT_EQ(enabled(), QStringList({"tsAdd", "tbCopy", "tbDelete", "tbRefresh", "tbDown"}));
}

// Every button of the window's bars is reached with Tab, shows that it holds
// the focus, and Enter starts it.
TEST_F(CharaWindow, EveryBarButtonShowsItsFocusAndTakesEnter) {
  WriteCharas({WritePsd(Dir, "girl.psd", ThreeElementDocument())});
  Open();
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.data()));
  QList<QToolButton*> buttons = Window->FrameList()->ToolBar()->Buttons();
  for (QAction* page : Window->ToolBar()->actions())
    buttons << qobject_cast<QToolButton*>(Window->ToolBar()->widgetForAction(page));
  buttons << Window->FramePSD()->PanelView()->findChild<QWidget*>("ToolBar1")->findChildren<QToolButton*>();
  for (QToolButton* button : buttons) {
    ASSERT_NE(button, nullptr);
    SCOPED_TRACE(button->text().toStdString());
    // Reading and writing the editor's object are off outside the editor;
    // of a group of choices Tab reaches the pressed one, and the arrow keys
    // the others.
    if (!button->isEnabled() || (button->group() && !button->isChecked())) continue;
    EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
    Window->FrameList()->ListView()->setFocus();
    const QImage plain = button->grab().toImage();
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());
    EXPECT_NE(button->grab().toImage(), plain) << "the focus does not show";
  }

  // "開く" by Enter.
  int opened = 0;
  Window->FrameList()->DlgOpen = [&opened](QWidget*) {
    ++opened;
    return QStringList();
  };
  QToolButton* open = Window->FrameList()->ToolBar()->Buttons().value(0);
  open->setFocus(Qt::TabFocusReason);
  QTest::keyClick(open, Qt::Key_Return);
  EXPECT_EQ(opened, 1);
}

// "表情" reads the character's expressions and elements again and says so
// beside the button.
TEST_F(CharaWindow, TheFaceButtonSaysWhatItRead) {
  WriteCharas({WritePsd(Dir, "girl.psd", ThreeElementDocument())});
  Open();
  TCharaWindowModels& models = Window->Models();
  // Another window of the tool added an expression meanwhile.
  TCharaFaceList faces;
  models.Charas[0]->LoadCharaFace(faces);
  faces.AddNew()->SetName("笑顔");
  faces.AddNew()->SetName("泣き顔");
  faces.SaveToFile();
  ASSERT_NE(models.Faces.Count(), 2);

  Window->FrameList()->ToolBar()->Buttons().value(3)->click();
  EXPECT_EQ(models.Faces.Count(), 2);
  EXPECT_EQ(Window->FrameFace()->ListView()->Items()->Count(), 2);
  EXPECT_EQ(
      QToolTip::text(),
      QString("「girl」の表情と要素を読み直しました（要素 %1 個、表情 2 個）").arg(models.Elements.Count()));
}

// A PSD that uses what the picture leaves out says which, once, when the
// user chooses it.
TEST_F(CharaWindow, APsdUsingWhatIsNotDrawnSaysSoOnce) {
  psdtest::Document clipped = ThreeElementDocument();
  clipped.Layers[2].Clipping = 1;  // a layer of the "Brows" folder
  const QString psd = WritePsd(Dir, "clip.psd", clipped);
  WriteCharas({WritePsd(Dir, "girl.psd", ThreeElementDocument()), psd});
  Open();
  WaitThumbnails();
  ClickChara(1);
  ClickChara(0);
  ClickChara(1);
  ASSERT_EQ(Errors.size(), 1) << Errors.join('\n').toStdString();
  EXPECT_TRUE(Errors[0].startsWith("clip.psd ")) << Errors[0].toStdString();
  EXPECT_TRUE(Errors[0].endsWith("クリッピングマスク")) << Errors[0].toStdString();
}

TEST_F(CharaWindow, TheExpressionWindowKeepsItsOwnBounds) {
  WriteCharas({WritePsd(Dir, "girl.psd", ThreeElementDocument())});
  FaceWindow = new TFormCharaFace;
  FaceWindow->OnError = [this](const QString& Message) { Errors << Message; };
  FaceWindow->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FaceWindow.data()));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE((FaceWindow->geometry().center() - screen.center()).manhattanLength(), 2);
  EXPECT_EQ(FaceWindow->size(), QSize(TFormCharaFace::kClientWidth, TFormCharaFace::kClientHeight));
  EXPECT_EQ(FaceWindow->windowTitle(), "表情");
  EXPECT_EQ(FaceWindow->FrameList()->ItemIndex(), 0);
  ASSERT_EQ(FaceWindow->Models().Faces.Count(), 1);
  EXPECT_EQ(FaceWindow->Models().Faces[0]->Name(), "新しい表情");
  FaceWindow->FrameFace()->Button("tbZoomOut")->click();
  FaceWindow->close();
  delete FaceWindow.data();
  EXPECT_TRUE(FileBytes(AppFolderRoot() + "Face/FaceWindow.ini")
                  .startsWith(kBom + Lines({"FaceZoomIndex=1", "WindowState=0", "Width=624", "Height=441"})));
  EXPECT_FALSE(QFile::exists(AppFolderRoot() + "Dress/DressWindow.ini"));
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

}  // namespace

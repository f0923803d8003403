#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include "chara/charaitem.h"
#include "chara/charapsditem.h"
#include "chara/charatest.h"
#include "chara/ui/charalistview.h"
#include "chara/ui/charapsdlistview.h"
#include "chara/ui/formchara.h"
#include "chara/ui/formpsdpreview.h"
#include "chara/ui/framecharapsdconfig.h"
#include "chara/ui/framecharapsdedit.h"
#include "chara/ui/framefaceedit.h"
#include "chara/ui/framelistviewchara.h"
#include "chara/ui/framelistviewcharapsd.h"
#include "chara/ui/framelistviewface.h"
#include "chara/ui/framepsdpreview.h"
#include "chara/ui/listviewface.h"
#include "controls/configpanel.h"
#include "controls/frametoolbaraction.h"
#include "controls/listviewrtti.h"
#include "realdisplay/toolwindow.h"

namespace {

class RealCharaWindows : public RealToolWindow {
 protected:
  void SetUp() override {
    RealToolWindow::SetUp();
    Chara.Create = [] { return new TFormChara; };
    Face.Create = [] { return new TFormCharaFace; };
  }
  TToolFormClass Chara, Face;
};

// Clicks the real pointer Count times at Local of Widget, then runs the
// xdotool steps of Then in the same breath, before the program has seen any
// of it: a user who types straight after a click.
void ClickAt(QWidget* Widget, const QPoint& Local, int Count = 1, const QStringList& Then = {}) {
  const QPoint at = Widget->mapToGlobal(Local);
  RunTool(QStringLiteral("xdotool"),
          QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                      QString::number(at.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                      QString::number(Count), QStringLiteral("--delay"), QStringLiteral("80"),
                      QStringLiteral("1")} +
              Then);
}

void Click(QWidget* Widget) { ClickAt(Widget, Widget->rect().center()); }

// A double click right of item Index's thumbnail, where it opens the editor.
void EditEntry(TListViewThumbnailEditScale* List, int Index) {
  const QRect square = List->ThumbnailSquare(Index);
  ClickAt(List->viewport(), QPoint(square.right() + 30, square.center().y()), 2);
}

QWidget* PageButton(QToolBar* Bar, int Index) { return Bar->widgetForAction(Bar->actions().value(Index)); }

// The first time the preview shows it opens beside the character window;
// moved, it comes back where the user left it, for the costume's and the
// expression's editor alike, also after the window was closed.
void ExpectBesideTheWindow(QWidget* Preview, QWidget* Window) {
  EXPECT_FALSE(XFrameRect(Preview).intersects(XFrameRect(Window)))
      << "the preview " << testing::PrintToString(XFrameRect(Preview).topLeft()) << " covers the window "
      << testing::PrintToString(XFrameRect(Window).topLeft());
}

// A user's whole path on a real display: a PSD opened with "開く", a costume
// added, a value typed straight into its settings, an expression chosen, and
// the window reopened. What the user made is shown, named and selected at
// once, and the preview never covers the editor it belongs to.
TEST_F(RealCharaWindows, OpenAPsdMakeACostumeAndAnExpressionAndReopen) {
  QTemporaryDir dir;
  const QString psd = WritePsd(dir, QStringLiteral("girl.psd"), ThreeElementDocument());
  QPointer<TFormChara> window = static_cast<TFormChara*>(Open(Chara));
  ASSERT_NE(window, nullptr);
  // A check that stops the walk early leaves no window behind for the next.
  const auto closeAtEnd = qScopeGuard([&window] { delete window.data(); });
  QStringList errors;
  window->OnError = [&errors](const QString& Message) { errors << Message; };
  TCharaWindowModels& models = window->Models();

  // 1. The PSD chosen with "開く" joins the list; adding leaves the selection
  // as it was, so the user clicks the new character to see it.
  window->FrameList()->DlgOpen = [psd](QWidget*) { return QStringList{psd}; };
  Click(window->FrameList()->ToolBar()->Buttons().value(0));
  ASSERT_TRUE(WaitUntil([&] { return models.Charas.Count() == 1; }));
  TCharaPSDListView* characters = window->FrameList()->ListView();
  ClickAt(characters->viewport(), characters->ThumbnailSquare(0).center());
  ASSERT_TRUE(WaitUntil([&] { return models.PsdImage.FileName() == psd; }));
  EXPECT_EQ(window->FrameList()->ItemIndex(), 0);

  // 2. "追加": the new costume shows its name and is selected.
  TCharaListView* costumes = window->FramePSD()->ListView();
  QList<const TCharaPSDItem*> before;
  for (const TCharaPSDItem* costume : models.CharaPSDs) before << costume;
  Click(window->FramePSD()->Button(QStringLiteral("tsAdd")));
  ASSERT_TRUE(WaitUntil([&] { return models.CharaPSDs.Count() == before.size() + 1; }));
  // Wherever the list puts it.
  int added = 0;
  while (before.contains(models.CharaPSDs[added])) ++added;
  EXPECT_FALSE(costumes->Items()->Caption(added).isEmpty()) << "the new costume shows no name";
  EXPECT_EQ(costumes->ItemIndex(), added) << "the new costume is not selected";

  // 3. Its editor, with the preview beside the window.
  EditEntry(costumes, added);
  ASSERT_TRUE(WaitUntil([&] { return window->FramePSD()->Editing(); }));
  TFormPSDPreview* preview = window->FramePSD()->FormPreview();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(WaitMapped(preview));
  ExpectBesideTheWindow(preview, window);
  // The keyboard stays with the editor the user opened.
  WaitUntil([] { return false; }, 200);
  EXPECT_TRUE(window->isActiveWindow()) << "the preview took the keyboard";
  ASSERT_TRUE(DragTitleBar(preview, QPoint(24, 40)));
  const QPoint kept = XClientTopLeft(preview);

  // A value typed straight after the double click on its cell is kept.
  TFrameCharaPSDEdit* editor = window->FramePSD()->FrameEdit();
  Click(PageButton(editor->ToolBar1(), 3));
  TListViewRTTI* grid = editor->FrameConfig()->PanelBase()->ListView();
  ASSERT_TRUE(WaitUntil([&] { return grid->isVisible(); }));
  const int row = 1;  // "X"
  ASSERT_EQ(grid->Items()->Caption(row), QStringLiteral("X"));
  const QRect cell = grid->CellRect(1, row);
  ClickAt(grid->viewport(), cell.center(), 2,
          {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("3"),
           QStringLiteral("7"), QStringLiteral("Return")});
  EXPECT_TRUE(WaitUntil([&] { return models.CharaPSDs[added]->Base().X() == 37; }))
      << "the typed value was lost: X is " << models.CharaPSDs[added]->Base().X();

  Click(window->FramePSD()->CloseButton());
  ASSERT_TRUE(WaitUntil([&] { return !window->FramePSD()->Editing(); }));
  EXPECT_TRUE(WaitMapped(preview, false));

  // 4. An expression: its preview opens where the costume's was left.
  Click(PageButton(window->ToolBar(), 1));
  ASSERT_TRUE(WaitUntil([&] { return window->PageIndex() == 1; }));
  TListViewFace* faces = window->FrameFace()->ListView();
  ASSERT_TRUE(WaitUntil(
      [&] { return faces->Items()->Count() == models.Faces.Count() && faces->Items()->Count() > 0; }));
  EditEntry(faces, 0);
  ASSERT_TRUE(WaitUntil([&] { return window->FrameFace()->Editing(); }));
  TFormPSDPreview* facePreview = window->FrameFace()->FormPreview();
  ASSERT_NE(facePreview, nullptr);
  ASSERT_TRUE(WaitMapped(facePreview));
  EXPECT_EQ(XClientTopLeft(facePreview), kept);
  ExpectBesideTheWindow(facePreview, window);
  TFaceElementEditPanel* rows = window->FrameFace()->FrameEdit()->PanelElement();
  int eyes = -1;
  for (int i = 0; i < rows->RowCount(); ++i)
    if (rows->RowCaption(i) == QStringLiteral("Eyes")) eyes = i;
  ASSERT_GE(eyes, 0);
  QComboBox* combo = rows->RowCombo(eyes);
  Click(combo);
  ASSERT_TRUE(WaitUntil([&] { return combo->view()->isVisible(); }));
  const int closed = combo->findText(QStringLiteral("*Closed"));
  ASSERT_GT(closed, 0);
  QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")};
  for (int i = combo->currentIndex(); i < closed; ++i) keys << QStringLiteral("Down");
  RunTool(QStringLiteral("xdotool"), keys << QStringLiteral("Return"));
  ASSERT_TRUE(WaitUntil([&] { return models.Faces[0]->Name() == QStringLiteral("Closed"); }))
      << models.Faces[0]->Name().toStdString();
  EXPECT_EQ(faces->Items()->Caption(0), QStringLiteral("Closed"));
  Click(window->FrameFace()->CloseButton());
  ASSERT_TRUE(WaitUntil([&] { return !window->FrameFace()->Editing(); }));
  const QString costumeName = models.CharaPSDs[added]->Name();
  const QString costumeCaption = window->FramePSD()->ListView()->Items()->Caption(added);
  const int costumeCount = models.CharaPSDs.Count();

  // 5. Reopened: the same names, the character selected, the preview where
  // it was left.
  ASSERT_TRUE(CloseAsAUserDoes(window));
  window = static_cast<TFormChara*>(Open(Chara));
  ASSERT_NE(window, nullptr);
  window->OnError = [&errors](const QString& Message) { errors << Message; };
  TCharaWindowModels& again = window->Models();
  ASSERT_EQ(again.Charas.Count(), 1);
  EXPECT_EQ(again.Charas[0]->Name(), QStringLiteral("girl"));
  EXPECT_EQ(window->FrameList()->ItemIndex(), 0);
  ASSERT_EQ(again.CharaPSDs.Count(), costumeCount);
  EXPECT_EQ(again.CharaPSDs[added]->Name(), costumeName);
  EXPECT_EQ(again.CharaPSDs[added]->Base().X(), 37);
  EXPECT_EQ(window->FramePSD()->ListView()->Items()->Caption(added), costumeCaption);
  ASSERT_GE(again.Faces.Count(), 1);
  EXPECT_EQ(again.Faces[0]->Name(), QStringLiteral("Closed"));
  costumes = window->FramePSD()->ListView();
  EditEntry(costumes, added);
  ASSERT_TRUE(WaitUntil([&] { return window->FramePSD()->Editing(); }));
  preview = window->FramePSD()->FormPreview();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(WaitMapped(preview));
  EXPECT_EQ(XClientTopLeft(preview), kept);
  EXPECT_TRUE(CloseAsAUserDoes(window));
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The character window stays above the editor while the user works there;
// the expression window is an ordinary one.
TEST_F(RealCharaWindows, FirstStartCentredUnderTheirCaptionsTheCharacterWindowOnTop) {
  struct TCase {
    TToolFormClass* FormClass;
    const char* Caption;
    bool OnTop;
  };
  for (const TCase& c : {TCase{&Chara, "服装と表情", true}, TCase{&Face, "表情", false}}) {
    SCOPED_TRACE(c.Caption);
    QWidget* window = Open(*c.FormClass);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(XClientTopLeft(window), CentredClientCorner(window));
    EXPECT_EQ(XVisibleName(window), QString::fromUtf8(c.Caption));
    EXPECT_EQ(XNetWmState(window).contains(QStringLiteral("_NET_WM_STATE_ABOVE")), c.OnTop)
        << XNetWmState(window).join(u' ').toStdString();
    EXPECT_EQ(StaysAboveWhenOtherIsActivated(window, &Other), c.OnTop);
    EXPECT_TRUE(CloseAsAUserDoes(window));
  }
}

// The preview is a small helper over the editor: a title to move it by and a
// border to size it by, and no boxes to minimise, maximise or close it, which
// only its page does. The window asks for exactly that; openbox keeps its
// own boxes on every titled window whatever a window asks, so what it
// allows is checked only for moving and sizing.
TEST_F(RealCharaWindows, ThePreviewAsksForNoWindowBoxes) {
  QWidget* window = Open(Chara);
  ASSERT_NE(window, nullptr);
  const auto closeAtEnd = qScopeGuard([window] { delete window; });
  auto* preview = new TFormPSDPreview(window);
  ASSERT_TRUE(ShowFramed(preview));
  const int functions = XMotifFunctions(preview);
  EXPECT_EQ(functions, kMotifMove | kMotifResize) << "functions " << functions;
  const QStringList actions = XAllowedActions(preview);
  for (const char* action : {"MOVE", "RESIZE"})
    EXPECT_TRUE(actions.contains(QLatin1String(action)))
        << action << " not in " << actions.join(u' ').toStdString();
  EXPECT_TRUE(XNetWmState(preview).contains(QStringLiteral("_NET_WM_STATE_ABOVE")));
  EXPECT_EQ(XVisibleName(preview), QStringLiteral("プレビュー"));
}

// Openbox offers a minimise box all the same; a preview minimised with it
// comes back when its editor is opened again.
TEST_F(RealCharaWindows, AMinimisedPreviewComesBackWithItsEditor) {
  QWidget* window = Open(Chara);
  ASSERT_NE(window, nullptr);
  const auto closeAtEnd = qScopeGuard([window] { delete window; });
  TFrameListViewCharaPSD* page = static_cast<TFormChara*>(window)->FramePSD();
  page->ViewChange(true);
  TFormPSDPreview* preview = page->FormPreview();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(WaitMapped(preview));
  RunTool(QStringLiteral("xdotool"),
          {QStringLiteral("windowminimize"), QStringLiteral("--sync"), QString::number(preview->winId())});
  ASSERT_TRUE(WaitUntil([&] { return XWmState(preview) == QStringLiteral("Iconic"); }));
  page->ViewChange(false);
  page->ViewChange(true);
  EXPECT_TRUE(WaitUntil([&] { return XWmState(preview) == QStringLiteral("Normal"); }))
      << XWmState(preview).toStdString();
}

// Real keys, typed at the window the user brought forward.
void Keys(const QStringList& Names) {
  RunTool(QStringLiteral("xdotool"),
          QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + Names);
}

// Lists two characters, "girl" and "boy", with their PSDs in Dir; gives
// their files in that order.
QStringList WriteGirlAndBoy(const QTemporaryDir& Dir) {
  TCharaList charas;
  charas.SetFilename(CharaListFileName());
  QStringList files;
  for (const char* name : {"girl", "boy"}) {
    TCharaItem* chara = charas.AddNew();
    chara->SetFileName(WritePsd(Dir, QString::fromLatin1(name) + QStringLiteral(".psd"),
                                name[0] == 'g' ? ThreeElementDocument() : RedBlueDocument()));
    chara->SetName(QString::fromLatin1(name));
    files << chara->FileName();
  }
  charas.SaveToFile();
  return files;
}

// Keyboard alone: Down and Up in the character list show the character they
// reach, Enter on a costume opens its editor with the preview beside the
// window. Then another program saves another picture over the PSD and the
// user clicks "更新": the open editor's tree and picture are the new file's.
TEST_F(RealCharaWindows, TheKeyboardAloneAndAFileSavedOverWhileItsEditorIsOpen) {
  QTemporaryDir dir;
  const QStringList files = WriteGirlAndBoy(dir);
  const QString girl = files[0];
  const QString boy = files[1];

  QPointer<TFormChara> window = static_cast<TFormChara*>(Open(Chara));
  ASSERT_NE(window, nullptr);
  const auto closeAtEnd = qScopeGuard([&window] { delete window.data(); });
  QStringList errors;
  window->OnError = [&errors](const QString& Message) { errors << Message; };
  TCharaWindowModels& models = window->Models();
  ASSERT_EQ(models.PsdImage.FileName(), girl);
  Activate(window);
  window->FrameList()->ListView()->setFocus();
  Keys({QStringLiteral("Down")});
  EXPECT_TRUE(WaitUntil([&] { return models.PsdImage.FileName() == boy; }))
      << "Down left the shown character";
  Keys({QStringLiteral("Up")});
  EXPECT_TRUE(WaitUntil([&] { return models.PsdImage.FileName() == girl; })) << "Up left the shown character";

  TFrameListViewCharaPSD* page = window->FramePSD();
  page->ListView()->SelectRow(0);
  page->ListView()->setFocus();
  Keys({QStringLiteral("Return")});
  ASSERT_TRUE(WaitUntil([&] { return page->Editing(); })) << "Enter did not open the costume";
  TFormPSDPreview* preview = page->FormPreview();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(WaitMapped(preview));
  ExpectBesideTheWindow(preview, window);

  // The other program saves once the preview is drawn and settled: a save
  // while the window manager still places and sizes the preview is drawn
  // at that sizing and told as a file to load again, rightly, but not here.
  ASSERT_TRUE(
      WaitUntil([&] { return models.PsdImage.Rendered() && !preview->FramePreview()->TimerActive(); }));
  WaitUntil([] { return false; }, 400);
  ASSERT_TRUE(models.PsdImage.Rendered());
  WritePsd(dir, QStringLiteral("girl.psd"), RedBlueDocument());
  Click(window->FrameList()->ToolBar()->Buttons().value(2));
  EXPECT_TRUE(WaitUntil([&] { return models.PsdImage.Width() == 200; })) << "the picture stayed old";
  EXPECT_TRUE(page->Editing());
  EXPECT_TRUE(WaitMapped(preview));
  EXPECT_TRUE(WaitUntil([&] { return models.PsdImage.Rendered(); })) << "the preview is empty";
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Counts the mouse releases its watched widget receives.
class TReleaseCounter : public QObject {
 public:
  int Count = 0;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::MouseButtonRelease) ++Count;
    return QObject::eventFilter(Watched, Event);
  }
};

// Real keys and clicks, and the window's size through it all: Ctrl+click
// on the shown character keeps it selected with its buttons; F2, a name and
// Enter rename the costume and open nothing; the next Enter opens the
// editor, and opening and closing it leave the window at the size the user
// gave it through the window manager.
TEST_F(RealCharaWindows, CtrlClickRenameWithEnterAndTheWindowKeepsItsSize) {
  QTemporaryDir dir;
  const QString girl = WriteGirlAndBoy(dir)[0];

  QPointer<TFormChara> window = static_cast<TFormChara*>(Open(Chara));
  ASSERT_NE(window, nullptr);
  const auto closeAtEnd = qScopeGuard([&window] { delete window.data(); });
  QStringList errors;
  window->OnError = [&errors](const QString& Message) { errors << Message; };
  TCharaWindowModels& models = window->Models();
  ASSERT_EQ(models.PsdImage.FileName(), girl);
  Activate(window);

  // Ctrl+click on the selected character.
  TCharaPSDListView* characters = window->FrameList()->ListView();
  ASSERT_EQ(window->FrameList()->ItemIndex(), 0);
  TReleaseCounter released;
  characters->viewport()->installEventFilter(&released);
  const QPoint at = characters->viewport()->mapToGlobal(characters->ThumbnailSquare(0).center());
  RunTool(QStringLiteral("xdotool"),
          {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
           QString::number(at.y()), QStringLiteral("keydown"), QStringLiteral("ctrl"),
           QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("keyup"), QStringLiteral("ctrl")});
  ASSERT_TRUE(WaitUntil([&] { return released.Count > 0; })) << "the click never came";
  EXPECT_EQ(window->FrameList()->ItemIndex(), 0) << "Ctrl+click took the shown character's selection";
  EXPECT_TRUE(window->FrameList()->ToolBar()->Buttons().value(1)->isEnabled()) << "削除 greyed";
  EXPECT_EQ(models.PsdImage.FileName(), girl);

  // The user's own size, given through the window manager.
  const QSize given(448, 300);
  RunTool(QStringLiteral("xdotool"),
          {QStringLiteral("windowsize"), QStringLiteral("--sync"), QString::number(window->winId()),
           QString::number(given.width()), QString::number(given.height())});
  ASSERT_TRUE(WaitUntil([&] { return window->size() == given; })) << testing::PrintToString(window->size());

  // F2, a name, Enter: renamed, nothing opened.
  TFrameListViewCharaPSD* page = window->FramePSD();
  TCharaListView* costumes = page->ListView();
  page->SelectEntry(0);
  Activate(window);
  costumes->setFocus();
  Keys({QStringLiteral("F2")});
  ASSERT_TRUE(WaitUntil([&] { return costumes->CaptionEditing(); })) << "F2 began no rename";
  Keys({QStringLiteral("ctrl+a"), QStringLiteral("n"), QStringLiteral("a"), QStringLiteral("t"),
        QStringLiteral("s"), QStringLiteral("u"), QStringLiteral("Return")});
  ASSERT_TRUE(WaitUntil([&] { return models.CharaPSDs[0]->Name() == QStringLiteral("natsu"); }))
      << models.CharaPSDs[0]->Name().toStdString();
  // The Enter went through the list before the name was stored.
  EXPECT_FALSE(page->Editing()) << "the Enter that ended the rename opened the editor";
  EXPECT_EQ(costumes->Items()->Caption(0), QStringLiteral("natsu"));

  // The next Enter opens the editor, in the same window size.
  Keys({QStringLiteral("Return")});
  ASSERT_TRUE(WaitUntil([&] { return page->Editing(); })) << "Enter did not open the costume";
  ASSERT_NE(page->FormPreview(), nullptr);
  ASSERT_TRUE(WaitMapped(page->FormPreview()));
  EXPECT_EQ(window->size(), given) << "opening the editor resized the window";
  Click(page->CloseButton());
  ASSERT_TRUE(WaitUntil([&] { return !page->Editing(); }));
  ASSERT_TRUE(WaitMapped(page->FormPreview(), false));
  EXPECT_EQ(window->size(), given) << "closing the editor resized the window";
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The expression window is wider than the character window and stands on
// its own: its preview opens beside it, not over its lists where the
// character window's preview was left, and each keeps its own place.
TEST_F(RealCharaWindows, EachWindowKeepsItsPreviewBesideItself) {
  QTemporaryDir dir;
  TCharaList charas;
  charas.SetFilename(CharaListFileName());
  TCharaItem* girl = charas.AddNew();
  girl->SetFileName(WritePsd(dir, QStringLiteral("girl.psd"), ThreeElementDocument()));
  girl->SetName(QStringLiteral("girl"));
  charas.SaveToFile();

  QPointer<TFormChara> window = static_cast<TFormChara*>(Open(Chara));
  ASSERT_NE(window, nullptr);
  const auto closeAtEnd = qScopeGuard([&window] { delete window.data(); });
  EditEntry(window->FramePSD()->ListView(), 0);
  ASSERT_TRUE(WaitUntil([&] { return window->FramePSD()->Editing(); }));
  TFormPSDPreview* preview = window->FramePSD()->FormPreview();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(WaitMapped(preview));
  ExpectBesideTheWindow(preview, window);
  const QPoint kept = XClientTopLeft(preview);
  ASSERT_TRUE(CloseAsAUserDoes(window));

  QPointer<TFormCharaFace> face = static_cast<TFormCharaFace*>(Open(Face));
  ASSERT_NE(face, nullptr);
  const auto closeFaceAtEnd = qScopeGuard([&face] { delete face.data(); });
  TListViewFace* faces = face->FrameFace()->ListView();
  ASSERT_TRUE(WaitUntil([&] { return faces->Items()->Count() > 0; }));
  EditEntry(faces, 0);
  ASSERT_TRUE(WaitUntil([&] { return face->FrameFace()->Editing(); }));
  TFormPSDPreview* facePreview = face->FrameFace()->FormPreview();
  ASSERT_NE(facePreview, nullptr);
  ASSERT_TRUE(WaitMapped(facePreview));
  ExpectBesideTheWindow(facePreview, face);
  // The combo boxes of the expression editor are not under it.
  QComboBox* combo = face->FrameFace()->FrameEdit()->PanelElement()->RowCombo(0);
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(XFrameRect(facePreview).intersects(QRect(combo->mapToGlobal(QPoint(0, 0)), combo->size())));
  ASSERT_TRUE(CloseAsAUserDoes(face));

  window = static_cast<TFormChara*>(Open(Chara));
  ASSERT_NE(window, nullptr);
  EditEntry(window->FramePSD()->ListView(), 0);
  ASSERT_TRUE(WaitUntil([&] { return window->FramePSD()->Editing(); }));
  preview = window->FramePSD()->FormPreview();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(WaitMapped(preview));
  EXPECT_EQ(XClientTopLeft(preview), kept);
}

TEST_F(RealCharaWindows, EachReopensWhereItWasClosed) {
  {
    SCOPED_TRACE("character window");
    ExpectReopensWhereClosed(Chara, QPoint(-173, -119), QSize(520, 430));
  }
  {
    SCOPED_TRACE("expression window");
    ExpectReopensWhereClosed(Face, QPoint(151, 87), QSize(580, 400));
  }
}

}  // namespace

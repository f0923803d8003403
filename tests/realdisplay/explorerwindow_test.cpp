#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

#include "controls/dropfile.h"
#include "controls/formconfirmdialog.h"
#include "explorer/ui/explorerlistview.h"
#include "explorer/ui/formexplorer.h"
#include "explorer/ui/frameexplorerhist.h"
#include "explorer/ui/frameexplorerlistview.h"
#include "explorer/ui/listboxexplorerhist.h"
#include "host/alias/aliasmanager.h"
#include "realdisplay/xsession.h"
#include "support/scenepicture.h"
#include "support/testdatafolder.h"

namespace {

QByteArray FileBytes(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits until the shown folder's thumbnails are all drawn.
bool ThumbnailsDrawn(TFormExplorer* Window) {
  return WaitUntil([&] {
    TExplorerListViewBase* view = Window->FrameExplorer()->Explorer();
    return view && view->Items()->Count() > 0 && view->DrawComplete();
  });
}

class RealExplorer : public RealDisplay {
 protected:
  void SetUp() override {
    RealDisplay::SetUp();
    GAliasManager = std::make_unique<TAliasManager>();
  }
  void TearDown() override {
    delete Window.data();
    GAliasManager.reset();
  }
  TTestDataFolder Data;
  QTemporaryDir Media;
  QPointer<TFormExplorer> Window;
};

// The editor takes an Explorer picture as the alias file a drag carries;
// here another window stands in for it.
TEST_F(RealExplorer, APictureDraggedFromTheExplorerArrivesOnAnotherWindow) {
  const QString picture = Media.filePath(QStringLiteral("夕焼け.png"));
  WriteScene(picture, QSize(320, 240), QColor(240, 120, 60), QColor(60, 80, 40));
  Window = new TFormExplorer;
  QStringList refusals;
  Window->OnRefuse = [&](const QString& Message, TExplorerNotice) { refusals << Message; };
  ASSERT_TRUE(ShowFramed(Window));
  EXPECT_TRUE(XNetWmState(Window).contains(QStringLiteral("_NET_WM_STATE_ABOVE")));
  Window->OpenOrAddFolder(Media.path());
  ASSERT_TRUE(ThumbnailsDrawn(Window));
  TExplorerListViewBase* view = Window->FrameExplorer()->Explorer();
  ASSERT_EQ(view->Style(), TExplorerStyle::esPicture);
  const QRect row = view->visualRect(view->Items()->index(0));
  const QPoint from = view->viewport()->mapToGlobal(row.center());

  // Beside the Explorer, which stays on top of it.
  QLabel target(QStringLiteral("Drop target"));
  target.setWindowTitle(QStringLiteral("Drop target"));
  // Where the Explorer stands on the screen: Qt's own idea of its frame lags
  // behind the window manager's on a loaded machine, and a target placed by
  // it ended up under the Explorer.
  const QRect frame = XFrameRect(Window);
  target.setGeometry(frame.right() + 40, frame.top() + 40, 240, 180);
  TDropFile drop;
  QStringList dropped;
  drop.OnDropReceived = [&](QObject*, QWidget*, const QStringList& FileNames) { dropped = FileNames; };
  drop.Attach(&target);
  ASSERT_TRUE(ShowFramed(&target));
  ASSERT_FALSE(XFrameRect(&target).intersects(XFrameRect(Window))) << "the target is under the Explorer";

  DragWithPointer(from, target.mapToGlobal(target.rect().center()), &target);
  ASSERT_TRUE(WaitUntil([&] { return !dropped.isEmpty(); })) << "nothing was dropped";
  ASSERT_EQ(dropped, QStringList{GAliasManager->FileName()});
  QFile alias(dropped[0]);
  ASSERT_TRUE(alias.open(QIODevice::ReadOnly));
  const QByteArray text = alias.readAll();
  EXPECT_TRUE(text.contains("effect.name=画像ファイル\r\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("ファイル=" + picture.toUtf8() + "\r\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("frame=0,90\r\n")) << text.toStdString();

  // Let go over the Explorer itself, the picture's alias file opens nothing
  // and is not refused as a dropped ".object" file.
  const QByteArray history = FileBytes(Window->Hists().Filename());
  const QWidget* panel = Window->FrameHist();
  DragWithPointer(from, panel->mapToGlobal(panel->rect().center()));
  WaitUntil([] { return false; }, 300);
  EXPECT_TRUE(refusals.isEmpty()) << refusals.join(u'\n').toStdString();
  EXPECT_EQ(FileBytes(Window->Hists().Filename()), history);
  EXPECT_EQ(Window->FrameExplorer()->Folder(), Media.path() + u'/');
}

// What the screen shows of Widget's Rect, read back from the X server.
QImage ScreenPixels(QWidget* Widget, const QRect& Rect) {
  const QPoint at = Widget->mapToGlobal(Rect.topLeft());
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, at.x(), at.y(), Rect.width(), Rect.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// A user who opens a folder of sub-folders and documents tells them apart by
// the desktop's icons: each row's square on screen is the theme's icon for
// the entry's type over the row's stripe.
TEST_F(RealExplorer, TheGeneralViewShowsTheThemeIconOfEachEntry) {
  ASSERT_TRUE(QDir(Media.path()).mkpath(QStringLiteral("Clips")));
  QFile notes(Media.filePath(QStringLiteral("notes.txt")));
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.close();
  Window = new TFormExplorer;
  ASSERT_TRUE(ShowFramed(Window));
  Window->OpenOrAddFolder(Media.path());
  TExplorerListViewBase* view = Window->FrameExplorer()->Explorer();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->Style(), TExplorerStyle::esNormal);
  ASSERT_TRUE(WaitUntil([&] { return !view->Listing(); }));
  ASSERT_EQ(view->Items()->Count(), 2);
  const char* const themeIcons[] = {"folder", "text-x-generic"};
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(themeIcons[row]);
    const QRect rect = view->visualRect(view->Items()->index(row));
    const QRect square(rect.topLeft(), QSize(rect.height(), rect.height()));
    QImage shown;
    QImage expected(square.size(), QImage::Format_RGB32);
    // Drawn once the window has painted the row.
    ASSERT_TRUE(WaitUntil([&] {
      shown = ScreenPixels(view->viewport(), square);
      expected.fill(
          ScreenPixels(view->viewport(), QRect(rect.right() - 2, rect.top() + 2, 1, 1)).pixel(0, 0));
      QPainter painter(&expected);
      painter.drawPixmap(0, 0, QIcon::fromTheme(QString::fromLatin1(themeIcons[row])).pixmap(square.size()));
      painter.end();
      return shown == expected;
    })) << "the row's square differs from the theme icon";
  }
}

// The question window shown now, if any.
TFormConfirmDialog* ShownQuestion() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<TFormConfirmDialog*>(top); dialog && dialog->isVisible()) return dialog;
  return nullptr;
}

// What a user saw of the question while "削除" waited for it, answered with
// the real keyboard.
struct TSeenQuestion {
  QString Text;
  bool Whole = false;
  bool AboveExplorer = false;
  bool AnsweredByKey = false;
};

// Presses "削除" on the history and answers the question that comes up with
// Key typed on the keyboard, once it stands above the Explorer and the
// window manager has made it the active window (a key typed before that goes
// to the Explorer, as it would for a user that fast). A question that never
// gets the keyboard is closed after a while, so the test ends.
TSeenQuestion DeleteAnswering(TFormExplorer* Window, const QString& Key) {
  TSeenQuestion seen;
  QTimer probe;
  probe.setInterval(50);
  int ticks = 0;
  bool typed = false;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    ++ticks;
    TFormConfirmDialog* dialog = ShownQuestion();
    if (!dialog) return;
    if (!typed) {
      if (!(XAbove(dialog, Window) && dialog->isActiveWindow()) && ticks < 100) return;
      seen.Text = dialog->PanelCaption()->text();
      seen.Whole = dialog->PanelCaption()->width() >= dialog->PanelCaption()->sizeHint().width() &&
                   dialog->PanelCaption()->height() >= dialog->PanelCaption()->sizeHint().height();
      seen.AboveExplorer = XAbove(dialog, Window);
      typed = true;
      ticks = 0;
      RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), Key});
      return;
    }
    if (ticks > 100) dialog->reject();
  });
  probe.start();
  const QPoint button = Window->FrameHist()->ToolBar()->mapToGlobal(
      Window->FrameHist()->ToolBar()->actionGeometry(Window->FrameHist()->DeleteButton()).center());
  MovePointer(button);
  Window->FrameHist()->DeleteButton()->trigger();
  seen.AnsweredByKey = typed && ticks <= 100;
  return seen;
}

// The folder's per-file settings go with its history entry: the question
// names the folder, stands above the stay-on-top Explorer and takes the
// keyboard, so Esc keeps everything and Enter deletes.
TEST_F(RealExplorer, DeletingAHistoryFolderAsksFirstAndTheQuestionTakesTheKeyboard) {
  const QString folder = Media.filePath(QStringLiteral("赤丸"));
  ASSERT_TRUE(QDir().mkpath(folder));
  WriteScene(folder + QStringLiteral("/a.png"), QSize(64, 48), QColor(200, 30, 30), QColor(30, 30, 30));
  Window = new TFormExplorer;
  ASSERT_TRUE(ShowFramed(Window));
  Window->OpenOrAddFolder(folder);
  TExplorerListViewBase* view = Window->FrameExplorer()->Explorer();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return !view->Listing(); }));
  ASSERT_EQ(view->Items()->Count(), 1);
  view->FileList().FileAt(0)->setProperty("X", 42.0);
  view->SaveToFile();
  const QString list = view->FileList().Store().Filename();
  ASSERT_TRUE(FileBytes(list).contains("X=42"));
  const int count = Window->Hists().Count();
  ASSERT_GE(count, 2);
  ASSERT_EQ(Window->FrameHist()->ListBox()->currentRow(), 0);

  const TSeenQuestion cancelled = DeleteAnswering(Window, QStringLiteral("Escape"));
  EXPECT_TRUE(cancelled.Text.startsWith(QStringLiteral("「赤丸」を履歴から削除しますか？")))
      << cancelled.Text.toStdString();
  EXPECT_TRUE(cancelled.Whole) << "the question is cut";
  EXPECT_TRUE(cancelled.AboveExplorer) << "the question is under the Explorer";
  EXPECT_TRUE(cancelled.AnsweredByKey) << "the question did not take the keyboard";
  EXPECT_EQ(Window->Hists().Count(), count);
  EXPECT_TRUE(FileBytes(list).contains("X=42"));

  const TSeenQuestion confirmed = DeleteAnswering(Window, QStringLiteral("Return"));
  EXPECT_TRUE(confirmed.AnsweredByKey);
  EXPECT_EQ(Window->Hists().Count(), count - 1);
  EXPECT_FALSE(QFile::exists(list));
}

}  // namespace

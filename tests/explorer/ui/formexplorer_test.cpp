#include "explorer/ui/formexplorer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "controls/celldialogs.h"
#include "controls/listvieweditplugin.h"
#include "controls/listviewrtti.h"
#include "controls/savefailureview.h"
#include "explorer/explorerpath.h"
#include "explorer/soundlengthcache.h"
#include "explorer/ui/explorerlistviewpicture.h"
#include "explorer/ui/frameexplorerhist.h"
#include "explorer/ui/frameexplorerlistview.h"
#include "explorer/ui/listboxexplorerhist.h"
#include "explorerviewrig.h"
#include "host/editorlink.h"
#include "persistence/savefailures.h"
#include "simeditor/simulatededitor.h"
#include "support/filesizelimit.h"

namespace {

struct TFakeFolderDialog : TCellDialogs {
  std::optional<QString> Answer;
  std::optional<QString> OpenFolder(QWidget*, const QString&, const QString&) override { return Answer; }
};

// Explorer windows over a data folder of their own, with a Pictures folder
// in the test's home and media folders beside it.
class ExplorerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLibraryEditors();
    SoundLengthCache().Clear();
    GAliasManager = std::make_unique<TAliasManager>();
  }
  void TearDown() override {
    delete Window.data();
    TSaveFailures::Instance().Forget({});
    GAliasManager.reset();
    GEditHandle = nullptr;
  }
  // A new window, shown; refusals are recorded instead of shown.
  TFormExplorer* Open() {
    delete Window.data();
    Window = new TFormExplorer;
    Window->OnRefuse = [this](const QString& Message, TExplorerNotice Kind) {
      Refusals << Message;
      Kinds << Kind;
    };
    Window->FrameHist()->Confirm = [](const QString&) { return true; };
    Window->show();
    return Window;
  }
  void Close() {
    Window->close();
    delete Window.data();
  }
  QString Pictures() const { return Data.Home() + QStringLiteral("/Pictures/"); }
  QString Alias() const { return AppFolderRoot() + QStringLiteral("Alias/"); }
  QString Media(const QString& Name) const {
    const QString folder = MediaRoot.path() + u'/' + Name + u'/';
    QDir().mkpath(folder);
    return folder;
  }
  QStringList History() const {
    QStringList folders;
    for (const TExplorerHistItem* item : Window->Hists())
      folders << QStringLiteral("%1:%2").arg(item->FolderName()).arg(item->Style());
    return folders;
  }
  // The shown folder, once its view has read it.
  QString Shown() const {
    EXPECT_TRUE(WaitListed(Window->FrameExplorer()->Explorer()));
    return Window->FrameExplorer()->Folder();
  }
  void Edit(const QString& Property, const QString& Text) {
    ASSERT_TRUE(WaitListed(Window->FrameExplorer()->Explorer()));
    EditSetting(*Window->FrameExplorer()->ListViewConfig(), Property, Text);
  }
  // Drags row 0 of the shown folder; the bytes the drag carried.
  QByteArray DragFirstRow() {
    TExplorerListViewBase* view = Window->FrameExplorer()->Explorer();
    EXPECT_NE(view, nullptr);
    if (!view) return QByteArray();
    EXPECT_TRUE(WaitListed(view));
    view->SetItemIndex(0);
    TViewDragRecorder drags(*view);
    drags.PressOn(0, true);
    EXPECT_EQ(drags.Files, QStringList{GAliasManager->FileName()});
    return drags.Contents.value(0);
  }

  TTestDataFolder Data;
  QTemporaryDir MediaRoot;
  QPointer<TFormExplorer> Window;
  QStringList Refusals;
  QList<TExplorerNotice> Kinds;
};

}  // namespace

TEST_F(ExplorerWindow, FirstShowingSeedsPicturesAndTheAliasFolder) {
  WritePicture(Pictures() + QStringLiteral("a.png"), QSize(8, 8), Qt::blue);
  Open();
  // The Pictures folder keeps the kind detected for it; the empty "Alias"
  // folder is listed as alias files.
  EXPECT_EQ(History(), QStringList({Alias() + ":3", Pictures() + ":1"}));
  EXPECT_EQ(Shown(), Alias());
  EXPECT_EQ(Window->FrameHist()->ListBox()->currentRow(), 0);
  EXPECT_EQ(Window->FrameHist()->PressedStyle(), 3);
  EXPECT_TRUE(Window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(Window->windowTitle(), QStringLiteral("Explorer"));

  // Moved down, the alias folder stays where the user put it.
  Window->FrameHist()->ItemDown();
  Close();
  Open();
  EXPECT_EQ(History(), QStringList({Pictures() + ":1", Alias() + ":3"}));
  EXPECT_EQ(Shown(), Pictures());

  // With no alias-kind entry left, every showing puts it at the top again,
  // as detected (an empty folder is plain).
  Window->FrameHist()->ListBox()->setCurrentRow(1);
  Window->FrameHist()->StyleButton(0)->trigger();
  Close();
  Open();
  EXPECT_EQ(History(), QStringList({Alias() + ":3", Pictures() + ":1"}));
}

TEST_F(ExplorerWindow, WithoutPicturesFolderOnlyTheAliasFolderIsSeeded) {
  Open();
  EXPECT_EQ(History(), QStringList({Alias() + ":3"}));
}

TEST_F(ExplorerWindow, DropsOpenTheFolderOfAFileOrTheFolderItself) {
  const QString d = Media(QStringLiteral("D"));
  WriteBytes(d + QStringLiteral("voice.wav"), WaveBytes(1));
  const QString e = Media(QStringLiteral("E"));
  Open();
  Window->DropFiles({d + QStringLiteral("voice.wav"), e});  // only the first counts
  EXPECT_EQ(History().first(), d + ":2");
  EXPECT_EQ(Shown(), d);
  EXPECT_EQ(Window->FrameExplorer()->Style(), 2);
  EXPECT_EQ(Window->FrameHist()->ListBox()->currentRow(), 0);
  EXPECT_EQ(Window->FrameHist()->PressedStyle(), 2);

  Window->DropFiles({MediaRoot.path() + QStringLiteral("/E")});
  EXPECT_EQ(History().first(), e + ":0");
  EXPECT_EQ(Shown(), e);

  // A folder already listed is selected where it is.
  const int count = Window->Hists().Count();
  Window->DropFiles({d});
  EXPECT_EQ(Window->Hists().Count(), count);
  EXPECT_EQ(History().first(), e + ":0");
  EXPECT_EQ(Window->FrameHist()->ListBox()->currentRow(), 1);
  EXPECT_EQ(Shown(), d);
  EXPECT_TRUE(Refusals.isEmpty());

  // A real drop event reaches the same handler.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(e)});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Window, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Window, &drop);
  EXPECT_EQ(Shown(), e);
}

TEST_F(ExplorerWindow, RefusedDropsChangeNothing) {
  const QString d = Media(QStringLiteral("D"));
  WriteBytes(d + QStringLiteral("clip.object"), "[0]\r\n");
  Open();
  const QStringList before = History();
  const QString shown = Shown();
  const QByteArray stored = FileBytes(Window->Hists().Filename());

  Window->DropFiles({d + QStringLiteral("clip.object")});
  Window->DropFiles({d + QStringLiteral("gone.png")});
  Window->DropFiles({});
  ASSERT_EQ(Refusals.size(), 2);
  EXPECT_TRUE(Refusals[0].contains(QStringLiteral(".object")));
  EXPECT_TRUE(Refusals[1].contains(d + QStringLiteral("gone.png")));

  // Within a second of a click in the history, drops are refused.
  Window->FrameHist()->ListBox()->setCurrentRow(0);
  const QRect row = Window->FrameHist()->ListBox()->visualItemRect(Window->FrameHist()->ListBox()->item(0));
  QTest::mouseClick(Window->FrameHist()->ListBox()->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
  EXPECT_TRUE(Window->DropLocked());
  Window->DropFiles({d});
  EXPECT_EQ(Refusals.size(), 3);
  EXPECT_EQ(History(), before);
  EXPECT_EQ(Shown(), shown);
  EXPECT_EQ(FileBytes(Window->Hists().Filename()), stored);

  // A second later they are taken again.
  EXPECT_TRUE(PumpUntil([&] { return !Window->DropLocked(); }, 3000));
  Window->DropFiles({d});
  EXPECT_EQ(Shown(), d);
  EXPECT_EQ(Refusals.size(), 3);
}

TEST_F(ExplorerWindow, FolderOpenOpensLikeADropAndStyleChangesShowAtOnce) {
  const QString d = Media(QStringLiteral("D"));
  WriteBytes(d + QStringLiteral("a.txt"), "x");
  Open();
  TFakeFolderDialog dialogs;
  dialogs.Answer = MediaRoot.path() + QStringLiteral("/D");
  Window->FrameHist()->SetDialogs(&dialogs);
  Window->FrameHist()->FolderOpenButton()->trigger();
  EXPECT_EQ(History().first(), d + ":0");
  EXPECT_EQ(Shown(), d);

  Window->FrameHist()->StyleButton(2)->trigger();
  EXPECT_TRUE(Window->DropLocked());
  EXPECT_EQ(History().first(), d + ":2");
  EXPECT_EQ(Window->FrameExplorer()->Style(), 2);
  TExplorerHistList stored;
  stored.SetFilename(Window->Hists().Filename());
  ASSERT_TRUE(stored.LoadFromFile());
  EXPECT_EQ(stored.GetHists(0)->Style(), 2);

  // Deleting the entry deletes its list file.
  ASSERT_TRUE(WaitListed(Window->FrameExplorer()->Explorer()));
  const QString list = Window->FrameExplorer()->Explorer()->FileList().Store().Filename();
  ASSERT_TRUE(QFileInfo::exists(list));
  Window->FrameHist()->DeleteButton()->trigger();
  EXPECT_FALSE(QFileInfo::exists(list));
  EXPECT_NE(Shown(), d);
}

// "貼付" with nothing to paste says so in the window instead of doing
// nothing in silence.
TEST_F(ExplorerWindow, APasteWithoutAPictureIsToldInJapanese) {
  const QString pics = Media(QStringLiteral("pics"));
  WritePicture(pics + QStringLiteral("a.png"), QSize(8, 8), Qt::green);
  Open();
  Window->OpenOrAddFolder(pics);
  ASSERT_TRUE(Window->FrameExplorer()->PasteButton()->isEnabled());
  QGuiApplication::clipboard()->setText(QStringLiteral("ただの文字"));
  Window->FrameExplorer()->PasteButton()->trigger();
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(Refusals,
            QStringList({QStringLiteral("クリップボードに画像がないため、貼り付けませんでした。")}));
  EXPECT_EQ(Kinds, QList<TExplorerNotice>({TExplorerNotice::enRefusal}));
  EXPECT_EQ(QDir(pics).entryList(QDir::Files), QStringList({"a.png"}));
}

// A renamed entry whose list cannot be written says so in the window, not
// only in the debug log, until a later save of the list succeeds; the close
// asks before the name is dropped.
TEST_F(ExplorerWindow, ARenameThatCannotBeSavedStaysInViewAndTheCloseAsksFirst) {
  const QString d = Media(QStringLiteral("D"));
  WriteBytes(d + QStringLiteral("song.wav"), "x");
  Open();
  Window->OpenOrAddFolder(d);
  ASSERT_EQ(Shown(), d);
  TExplorerListViewBase* view = Window->FrameExplorer()->Explorer();
  const QString list = view->FileList().Store().Filename();
  ASSERT_FALSE(list.isEmpty());
  QFile::remove(list);
  ASSERT_TRUE(QDir().mkpath(list + "/in-the-way"));
  const auto rename = [&](const QString& Name) {
    view->SetItemIndex(0);
    view->BeginEdit(0);
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(Name);
    TExplorerViewRig::Key(*editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The editor goes, so that the next rename finds its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  rename(QStringLiteral("新しい名前"));
  EXPECT_EQ(view->Items()->Caption(0), QStringLiteral("新しい名前"));
  ASSERT_TRUE(Window->SaveFailures()->isVisible());
  ASSERT_EQ(Window->SaveFailures()->Messages().size(), 1);
  EXPECT_TRUE(Window->SaveFailures()->Messages()[0].startsWith(
      QStringLiteral("「%1」を保存できませんでした：同じ名前のフォルダーがあります。")
          .arg(QFileInfo(list).fileName())))
      << Window->SaveFailures()->Messages()[0].toStdString();

  int asked = 0;
  Window->SaveFailures()->Ask = [&](const QStringList&, const QString& Discard, bool) {
    ++asked;
    EXPECT_EQ(Discard, QStringLiteral("保存せずに閉じる"));
    return TSaveFailureView::TAnswer::Cancel;
  };
  EXPECT_FALSE(Window->close());
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(Window->isVisible());

  // Renamed again once the way is clear: saved, out of view, and the window
  // closes without a question.
  QDir(list).removeRecursively();
  rename(QStringLiteral("もう一度"));
  EXPECT_FALSE(Window->SaveFailures()->isVisible());
  EXPECT_TRUE(FileBytes(list).contains("Name=もう一度\r\n"));
  EXPECT_TRUE(Window->close());
  EXPECT_EQ(asked, 1);
}

// A paste that cannot be written is a failure, not a refusal: the window
// shows it with the error icon, and a refusal with the information icon.
TEST_F(ExplorerWindow, AFailedPasteShowsTheErrorIcon) {
  const QString pics = Media(QStringLiteral("pics"));
  WritePicture(pics + QStringLiteral("a.png"), QSize(8, 8), Qt::green);
  Open();
  Window->OpenOrAddFolder(pics);
  ASSERT_TRUE(WaitListed(Window->FrameExplorer()->Explorer()));
  QImage noise(64, 64, QImage::Format_ARGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) noise.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) % 256));
  QGuiApplication::clipboard()->setImage(noise);
  {
    TFileSizeLimit full(64);
    if (!full.Set()) GTEST_SKIP() << "no file size limit can be set";
    Window->FrameExplorer()->PasteButton()->trigger();
  }
  QGuiApplication::clipboard()->clear();
  ASSERT_EQ(Refusals.size(), 1);
  EXPECT_TRUE(Refusals[0].startsWith(QStringLiteral("「Screenshot_"))) << Refusals[0].toStdString();
  EXPECT_EQ(Kinds, QList<TExplorerNotice>({TExplorerNotice::enFailure}));

  // The window's own handler: a message box whose icon is the notice's.
  TFormExplorer window;
  for (const auto& [kind, icon] : {std::pair{TExplorerNotice::enFailure, QMessageBox::Critical},
                                   std::pair{TExplorerNotice::enRefusal, QMessageBox::Information}}) {
    QMessageBox::Icon shown = QMessageBox::NoIcon;
    QString text;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown = box->icon();
        text = box->text();
        box->close();
      }
    });
    poll.start(10);
    window.OnRefuse(QStringLiteral("理由"), kind);
    EXPECT_EQ(shown, icon);
    EXPECT_EQ(text, QStringLiteral("理由"));
  }
}

TEST_F(ExplorerWindow, CentredWithoutBoundsAndZoomIndexFourComesBackAt192Pixels) {
  const QString pics = Media(QStringLiteral("pics"));
  WritePicture(pics + QStringLiteral("a.png"), QSize(30, 20), Qt::green);
  Open();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE((Window->geometry().center() - screen.center()).manhattanLength(), 2);
  EXPECT_EQ(Window->size(), QSize(TFormExplorer::kClientWidth, TFormExplorer::kClientHeight));

  Window->OpenOrAddFolder(pics);
  Window->FrameExplorer()->ZoomInButton()->trigger();
  Window->FrameExplorer()->ZoomInButton()->trigger();
  EXPECT_EQ(Window->Bound().PictureZoomIndex(), 4);
  Window->move(Window->pos() + QPoint(30, 20));
  const QPoint moved = Window->pos();
  Close();
  EXPECT_TRUE(FileBytes(AppFolderRoot() + QStringLiteral("Explorer/ExplorerWindow.ini"))
                  .startsWith("\xEF\xBB\xBFPictureZoomIndex=4\r\n"));

  Open();
  EXPECT_EQ(Shown(), pics);
  auto* view = qobject_cast<TExplorerListViewPicture*>(Window->FrameExplorer()->Explorer());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->ZoomIndex(), 4);
  EXPECT_EQ(view->BitmapSize(), QSize(192, 192));
  EXPECT_EQ(Window->pos(), moved);
}

// At the window's designed size the panes get their designed heights: tool
// bars of 54-pixel buttons, the history pane 129 pixels (three history rows
// under its tool bar), the settings 92 pixels and the thumbnails the rest.
TEST_F(ExplorerWindow, AtItsDesignedSizeThePanesGetTheirDesignedHeights) {
  const QString pics = Media(QStringLiteral("pics"));
  for (int i = 0; i < 8; ++i) WritePicture(pics + QStringLiteral("%1.png").arg(i), QSize(40, 30), Qt::green);
  Open();
  Window->OpenOrAddFolder(pics);
  ASSERT_TRUE(WaitListed(Window->FrameExplorer()->Explorer()));
  Pump(50);
  ASSERT_EQ(Window->size(), QSize(399, 441));
  for (QWidget* page :
       {static_cast<QWidget*>(Window->FrameHist()), static_cast<QWidget*>(Window->FrameExplorer())}) {
    auto* bar = page->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    ASSERT_NE(bar, nullptr);
    for (QToolButton* button : bar->findChildren<QToolButton*>()) {
      if (button->isVisible()) EXPECT_EQ(button->height(), 54) << button->text().toStdString();
    }
    EXPECT_EQ(bar->height(), 54) << page->objectName().toStdString();
  }
  EXPECT_EQ(Window->findChild<QWidget*>(QStringLiteral("PanelHist"))->height(), 129);
  EXPECT_GE(Window->FrameHist()->ListBox()->viewport()->height(), 3 * 24);
  EXPECT_EQ(Window->findChild<QWidget*>(QStringLiteral("PanelConfig"))->height(), 92);
  // 441 - 129 - 4 (bevel) - 54 (tool bar) - 5 (splitter) - 92
  EXPECT_EQ(Window->findChild<QWidget*>(QStringLiteral("PanelExplorer"))->height(), 157);
}

// The editor takes a dragged entry as the alias file the drag carries: the
// settings made in the panel arrive with it, timed by the editor's frame
// rate; the desktop program hands over the same file at 30 frames a second.
TEST_F(ExplorerWindow, DraggedSoundsAndPicturesArriveWithTheirSettings) {
  const QString sounds = Media(QStringLiteral("sounds"));
  WriteBytes(sounds + QStringLiteral("voice.wav"), WaveBytes(10));
  const QString pics = Media(QStringLiteral("pics"));
  WritePicture(pics + QStringLiteral("a.png"), QSize(30, 20), Qt::green);
  Open();

  Window->OpenOrAddFolder(sounds);
  Edit(QStringLiteral("Volume"), QStringLiteral("50"));
  Edit(QStringLiteral("Pan"), QStringLiteral("-20"));
  const QByteArray desktopSound = DragFirstRow();
  EXPECT_TRUE(desktopSound.contains("frame=0,300\r\n")) << desktopSound.toStdString();
  EXPECT_TRUE(desktopSound.contains("音量=50.000\r\n左右=-20.00\r\n"));

  Window->OpenOrAddFolder(pics);
  Edit(QStringLiteral("X"), QStringLiteral("12.5"));
  Edit(QStringLiteral("BlendMode"), QStringLiteral("加算"));
  const QByteArray desktopPicture = DragFirstRow();
  EXPECT_TRUE(desktopPicture.contains("frame=0,90\r\n")) << desktopPicture.toStdString();
  EXPECT_TRUE(desktopPicture.contains("X=12.50\r\n"));

  TSimulatedEditor editor;
  editor.SetRateScale(60, 1);
  GEditHandle = editor.EditHandle();
  TSimulatedEditor::TObject* picture = editor.PlaceAlias(DragFirstRow(), 2, 100);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Layer, 2);
  EXPECT_EQ(picture->FrameEnd - picture->FrameStart, 180);
  ASSERT_EQ(picture->Sections.size(), 2);
  EXPECT_EQ(picture->Sections[0].Value(QStringLiteral("ファイル")), pics + QStringLiteral("a.png"));
  EXPECT_EQ(picture->Sections[1].Value(QStringLiteral("X")), QStringLiteral("12.50"));
  EXPECT_EQ(picture->Sections[1].Value(QStringLiteral("合成モード")), QStringLiteral("加算"));

  Window->OpenOrAddFolder(sounds);
  TSimulatedEditor::TObject* sound = editor.PlaceAlias(DragFirstRow(), 1, 0);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->FrameEnd, 600);
  ASSERT_EQ(sound->Sections.size(), 2);
  EXPECT_EQ(sound->Sections[0].Value(QStringLiteral("ファイル")), sounds + QStringLiteral("voice.wav"));
  EXPECT_EQ(sound->Sections[1].Value(QStringLiteral("音量")), QStringLiteral("50.000"));
  EXPECT_EQ(sound->Sections[1].Value(QStringLiteral("左右")), QStringLiteral("-20.00"));
}

TEST_F(ExplorerWindow, PagesGoInAnyOrderWithoutReachingFreedOnes) {
  const QString d = Media(QStringLiteral("D"));
  WriteBytes(d + QStringLiteral("a.wav"), WaveBytes(1));
  for (const bool folderPageFirst : {true, false}) {
    Open();
    Window->OpenOrAddFolder(d);
    Window->FrameHist()->ListBox()->setCurrentRow(0);
    if (folderPageFirst) {
      delete Window->FrameExplorer();
      Window->FrameHist()->StyleButton(1)->trigger();
      Window->FrameHist()->DeleteButton()->trigger();
      delete Window->FrameHist();
    } else {
      delete Window->FrameHist();
      Window->DropFiles({MediaRoot.path()});
      delete Window->FrameExplorer();
    }
    Window->DropFiles({d});
    Close();
    EXPECT_TRUE(Window.isNull());
  }
}

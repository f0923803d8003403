#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cstdio>
#include <memory>

#include "controls/dropfile.h"
#include "explorer/explorerlistview.h"
#include "explorer/formexplorer.h"
#include "explorer/frameexplorerhist.h"
#include "explorer/frameexplorerlistview.h"
#include "host/alias/aliasmanager.h"
#include "host/hostmodule.h"
#include "host/testdatafolder.h"
#include "realdisplay/explorergrab.h"
#include "realdisplay/xsession.h"

namespace {

QByteArray FileBytes(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A picture of Size with a sky-to-ground gradient and a sun, so thumbnails
// look like photographs.
void WriteScene(const QString& Path, QSize Size, QColor Sky, QColor Ground) {
  QImage image(Size, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient gradient(0, 0, 0, Size.height());
  gradient.setColorAt(0, Sky);
  gradient.setColorAt(0.6, Sky.lighter(140));
  gradient.setColorAt(0.61, Ground);
  gradient.setColorAt(1, Ground.darker(150));
  p.fillRect(image.rect(), gradient);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 230, 120));
  p.drawEllipse(QPointF(Size.width() * 0.7, Size.height() * 0.3), Size.height() * 0.12, Size.height() * 0.12);
  p.end();
  image.save(Path);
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
  Window->OnRefuse = [&](const QString& Message) { refusals << Message; };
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
  const QRect frame = Window->frameGeometry();
  target.setGeometry(frame.right() + 40, frame.top() + 40, 240, 180);
  TDropFile drop;
  QStringList dropped;
  drop.OnDropReceived = [&](QObject*, QWidget*, const QStringList& FileNames) { dropped = FileNames; };
  drop.Attach(&target);
  ASSERT_TRUE(ShowFramed(&target));

  DragWithPointer(from, target.mapToGlobal(target.rect().center()));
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

}  // namespace

int RunExplorerGrab(int argc, char** argv) {
  const QString out = QString::fromLocal8Bit(argv[2]);
  QApplication app(argc, argv);
  TTestDataFolder data;
  CreateModuleObjects();
  int result = 1;
  {
    // The user's Pictures folder and a folder of scenes to show.
    const QString pictures = data.Home() + QStringLiteral("/Pictures/");
    QDir().mkpath(pictures);
    WriteScene(pictures + QStringLiteral("camera.png"), QSize(160, 120), QColor(90, 150, 230),
               QColor(90, 120, 60));
    QTemporaryDir media;
    const QString scenes = media.filePath(QStringLiteral("背景素材"));
    QDir().mkpath(scenes);
    struct TScene {
      const char* Name;
      QColor Sky, Ground;
    };
    const TScene table[] = {{"夕焼け", QColor(240, 120, 60), QColor(70, 60, 50)},
                            {"海", QColor(80, 160, 240), QColor(30, 90, 170)},
                            {"森", QColor(150, 200, 240), QColor(40, 120, 50)},
                            {"夜空", QColor(20, 30, 80), QColor(20, 20, 30)},
                            {"雪山", QColor(170, 200, 240), QColor(235, 240, 250)},
                            {"草原", QColor(120, 190, 250), QColor(110, 170, 60)}};
    for (const TScene& scene : table)
      WriteScene(scenes + u'/' + QString::fromUtf8(scene.Name) + QStringLiteral(".png"), QSize(320, 240),
                 scene.Sky, scene.Ground);

    auto* window = new TFormExplorer;
    window->setWindowTitle(QStringLiteral("Ovelund Explorer"));
    window->resize(TFormExplorer::kClientWidth, 560);
    window->OnRefuse = [](const QString& Message) { std::fprintf(stderr, "%s\n", qPrintable(Message)); };
    if (ShowFramed(window)) {
      window->OpenOrAddFolder(scenes);
      if (ThumbnailsDrawn(window)) {
        WaitUntil([] { return false; }, 300);
        const QRect frame = XFrameRect(window);
        const QPixmap shot =
            window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        result = shot.save(out, "PNG") ? 0 : 1;
      }
    }
    delete window;
  }
  FreeModuleObjects();
  if (result != 0) std::fprintf(stderr, "the Explorer window could not be grabbed\n");
  return result;
}

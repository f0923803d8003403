#include "explorer/ui/frameexplorerlistview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include "controls/listvieweditplugin.h"
#include "controls/listviewrtti.h"
#include "explorer/explorerhistlist.h"
#include "explorer/explorerpath.h"
#include "explorer/ui/explorerlistviewpicture.h"
#include "explorerviewrig.h"
#include "support/showactive.h"

namespace {

// A folder page over a data folder of its own; Hist is the history entry
// it is given.
class ExplorerFolderPage : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLibraryEditors();
    Page = std::make_unique<TFrameExplorerListView>();
    Page->resize(399, 312);
    Page->show();
  }
  void Show(const QString& Folder, int Style) {
    Hist.SetFolderName(Folder);
    Hist.SetStyle(Style);
    Page->ShowList(Hist);
    ASSERT_TRUE(WaitListed(Page->Explorer()));
  }
  QStringList TableFolders() const {
    TExplorerFolderList read;
    read.SetFilename(TExplorerViewRig::ExplorerFolder() + QStringLiteral("Folders.ini"));
    read.LoadFromFile();
    QStringList names;
    for (const TExplorerFolderItem* item : read) names << item->FolderName() + u'=' + item->FileName();
    return names;
  }
  // The settings grid's rows: property, caption.
  QStringList ConfigRows() {
    QStringList rows;
    TListViewRTTI* grid = Page->ListViewConfig();
    for (int i = 0; i < grid->Items()->Count(); ++i) {
      const TListViewRowItem* setting = grid->RowSettings().Rows(grid->VisibleIndexes()[i]);
      rows << setting->PName + u'=' + setting->Caption;
    }
    return rows;
  }
  void Edit(const QString& Property, const QString& Text) {
    EditSetting(*Page->ListViewConfig(), Property, Text);
  }

  TExplorerViewRig Rig;
  std::unique_ptr<TFrameExplorerListView> Page;
  TExplorerHistItem Hist;
};

}  // namespace

TEST_F(ExplorerFolderPage, AFolderGetsOneListFileWhateverItIsShownAs) {
  WriteBytes(Rig.Path(QStringLiteral("a.wav")), WaveBytes(1));
  Show(Rig.Media.path(), 2);
  TExplorerListViewBase* first = Page->Explorer();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Style(), TExplorerStyle::esSound);
  EXPECT_EQ(Page->Folder(), Rig.MediaFolder());
  const QStringList table = TableFolders();
  ASSERT_EQ(table.size(), 1);
  EXPECT_TRUE(table[0].startsWith(Rig.MediaFolder() + u'='));
  const QString list = TExplorerViewRig::ExplorerFolder() + table[0].section(u'=', 1);
  ASSERT_TRUE(QFileInfo::exists(list));

  // The same folder in the same style again: nothing happens.
  Show(Rig.MediaFolder(), 2);
  EXPECT_EQ(Page->Explorer(), first);

  // Another style: a new view over the same list file, no new table entry.
  Show(Rig.MediaFolder(), 0);
  ASSERT_NE(Page->Explorer(), nullptr);
  EXPECT_EQ(Page->Explorer()->Style(), TExplorerStyle::esNormal);
  EXPECT_EQ(Page->Explorer()->FileList().Store().Filename(), list);
  EXPECT_EQ(TableFolders(), table);
  EXPECT_FALSE(Page->PanelConfig()->isVisible()) << "plain entries have no settings";
}

TEST_F(ExplorerFolderPage, AnEmptyFolderShowsNoSettingsAndPicturesTakeTheWindowsZoom) {
  Show(Rig.Media.path(), 2);
  EXPECT_EQ(Page->Explorer()->Items()->Count(), 0);
  EXPECT_FALSE(Page->PanelConfig()->isVisible());
  EXPECT_FALSE(Page->ZoomInButton()->isEnabled());

  QDir().mkpath(Rig.Path(QStringLiteral("pics")));
  WritePicture(Rig.Path(QStringLiteral("pics/a.png")), QSize(20, 20), Qt::red);
  struct TCase {
    int ZoomIndex;
    int Size;
  };
  for (const TCase c : {TCase{4, 192}, TCase{9, 100}, TCase{1, 64}}) {
    Page->SetPictureZoomIndex(c.ZoomIndex);
    QList<int> reported;
    Page->OnZoomChange = [&](QObject* Sender, int Index) {
      EXPECT_EQ(Sender, Page.get());
      reported << Index;
    };
    Show(Rig.Path(QStringLiteral("pics")), 1);
    auto* view = qobject_cast<TExplorerListViewPicture*>(Page->Explorer());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->BitmapSize(), QSize(c.Size, c.Size)) << c.ZoomIndex;
    EXPECT_TRUE(Page->ZoomInButton()->isEnabled());
    EXPECT_TRUE(Page->PanelConfig()->isVisible());
    Page->ZoomOutButton()->trigger();
    if (c.ZoomIndex > 0) EXPECT_EQ(reported.last(), view->ZoomIndex());
    Show(Rig.MediaFolder(), 2);  // so that the next case shows the pictures anew
  }
}

TEST_F(ExplorerFolderPage, EachStyleDeclaresItsSettingsRows) {
  WriteBytes(Rig.Path(QStringLiteral("a.object")), "[0]\r\n");
  Show(Rig.Media.path(), 2);
  EXPECT_EQ(ConfigRows(),
            QStringList({"Volume=音量", "Pan=位置", "PlaySpeed=早さ", "PlayLoop=ループ", "Track=トラック",
                         "FadeMode=フェード種類", "FadeIn=フェードイン(秒)", "FadeOut=フェードアウト(秒)"}));
  TListViewRTTI* grid = Page->ListViewConfig();
  EXPECT_EQ(grid->RTTINames("FadeMode")->EditType, EditIdComboBox);
  EXPECT_EQ(grid->RTTINames("FadeMode")->Texts(),
            QStringList({"しない", "フェードイン", "フェードアウト", "フェードインアウト"}));
  EXPECT_EQ(grid->RTTINames("PlayLoop")->EditType, EditIdBool);
  EXPECT_EQ(grid->RTTINames("PlayLoop")->Texts(), QStringList({"しない", "する"}));
  EXPECT_EQ(grid->RTTINames("Volume")->Hint, QStringLiteral("音声ファイルの音量を設定"));
  // The caption column grows from its designed 100 pixels to show the fade
  // lengths' captions whole.
  EXPECT_GT(grid->FixedWidth(), 100);
  EXPECT_EQ(grid->ColumnWidth(0), grid->FixedWidth());
  const QFontMetrics metrics = grid->fontMetrics();
  for (const char* caption : {"フェードイン(秒)", "フェードアウト(秒)", "フェード種類"})
    EXPECT_EQ(metrics.elidedText(QString::fromUtf8(caption), Qt::ElideRight, grid->ColumnWidth(0) - 13),
              QString::fromUtf8(caption));

  Show(Rig.Media.path(), 1);
  EXPECT_EQ(ConfigRows(),
            QStringList({"X=X", "Y=Y", "Z=Z", "CenterX=中心X", "CenterY=中心Y", "CenterZ=中心Z",
                         "RotateX=X軸回転", "RotateY=Y軸回転", "RotateZ=Z軸回転", "Scale=拡大率",
                         "AspectRatio=縦横比", "Transparent=透明度", "BlendMode=合成モード"}));
  EXPECT_EQ(grid->Items()->SubItem(12, 0), QStringLiteral("通常"));
  EXPECT_EQ(grid->FixedWidth(), 100) << "every picture caption fits the designed width";

  // The alias entry has no text: the row shows nothing and an edit in it
  // leaves the list file as it was.
  Show(Rig.Media.path(), 3);
  EXPECT_EQ(ConfigRows(), QStringList({"Text=テキスト"}));
  EXPECT_EQ(grid->Items()->SubItem(0, 0), QString());
  const QString list = Page->Explorer()->FileList().Store().Filename();
  const QByteArray before = FileBytes(list);
  Edit(QStringLiteral("Text"), QStringLiteral("こんにちは"));
  EXPECT_EQ(FileBytes(list), before);
  EXPECT_EQ(grid->Items()->SubItem(0, 0), QString());
}

TEST_F(ExplorerFolderPage, EditingASettingRewritesTheListFileAtOnce) {
  WriteBytes(Rig.Path(QStringLiteral("a.wav")), WaveBytes(1));
  WriteBytes(Rig.Path(QStringLiteral("b.wav")), WaveBytes(1));
  Show(Rig.Media.path(), 2);
  int changes = 0;
  Page->OnDataChange = [&](QObject*) { ++changes; };
  QList<QString> clicked;
  Page->OnListClick = [&](QObject*, TExplorerFileItem* Item) { clicked << Item->Name(); };
  const QString list = Page->Explorer()->FileList().Store().Filename();

  Edit(QStringLiteral("Volume"), QStringLiteral("55.5"));
  EXPECT_TRUE(FileBytes(list).contains("Volume=55.5\r\nPan=0\r\n")) << FileBytes(list).toStdString();
  EXPECT_EQ(changes, 1);

  // A click on the second entry shows its settings; an edit there is its own.
  TExplorerListViewBase* view = Page->Explorer();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    view->visualRect(view->Items()->index(1)).center());
  EXPECT_EQ(clicked, QList<QString>({"b"}));
  EXPECT_EQ(Page->ListViewConfig()->Items()->SubItem(0, 0), QStringLiteral("100"));
  Edit(QStringLiteral("FadeIn"), QStringLiteral("0.25"));
  TExplorerFileSoundList read;
  read.SetFilename(list);
  ASSERT_TRUE(read.LoadFromFile());
  EXPECT_EQ(read.Files(0)->Volume(), 55.5);
  EXPECT_EQ(read.Files(1)->FadeIn(), 0.25);
  EXPECT_EQ(read.Files(1)->Volume(), 100);
}

// The folder's watch adds a file above the entry whose setting is being
// typed: the selection and the value stay with that entry.
TEST_F(ExplorerFolderPage, AValueTypedWhileTheWatchChangesTheListGoesToItsEntry) {
  WriteBytes(Rig.Path(QStringLiteral("b.wav")), WaveBytes(1));
  Show(Rig.Media.path(), 2);
  ASSERT_TRUE(ShowActive(*Page));
  TExplorerListViewBase* view = Page->Explorer();
  ASSERT_EQ(view->Items()->Count(), 1);
  TListViewRTTI* grid = Page->ListViewConfig();
  grid->CursorPos = [grid] { return grid->viewport()->mapToGlobal(QPoint(grid->ColumnLeft(1) + 10, 5)); };
  grid->SetItemIndex(0);  // Volume
  QTest::keyClick(grid, Qt::Key_Return);
  auto* edit = qobject_cast<QLineEdit*>(grid->ComponentEdit());
  ASSERT_NE(edit, nullptr);
  edit->setText(QStringLiteral("70"));

  WriteBytes(Rig.Path(QStringLiteral("a.wav")), WaveBytes(1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->Items()->Count() == 2; }, 5000));
  const int row = view->ItemIndex();
  ASSERT_GE(row, 0);
  EXPECT_TRUE(view->FileList().FileAt(row)->FileName().endsWith(QStringLiteral("b.wav")));
  ASSERT_TRUE(edit->isVisible());
  QTest::keyClick(edit, Qt::Key_Return);
  for (int i = 0; i < view->FileList().FileCount(); ++i) {
    const auto* entry = qobject_cast<const TExplorerFileSoundItem*>(view->FileList().FileAt(i));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Volume(), entry->FileName().endsWith(QStringLiteral("b.wav")) ? 70 : 100)
        << entry->FileName().toStdString();
  }
}

TEST_F(ExplorerFolderPage, ButtonsReachTheViewAndDoNothingWithoutOne) {
  for (QAction* button : {Page->UpButton(), Page->DownButton(), Page->PasteButton()}) button->trigger();
  EXPECT_EQ(Page->Explorer(), nullptr);
  WriteBytes(Rig.Path(QStringLiteral("a.txt")), "x");
  WriteBytes(Rig.Path(QStringLiteral("b.txt")), "x");
  Show(Rig.Media.path(), 0);
  Page->DownButton()->trigger();
  EXPECT_EQ(TExplorerViewRig::Captions(*Page->Explorer()), QStringList({"b", "a"}));
  Page->UpButton()->trigger();
  EXPECT_EQ(TExplorerViewRig::Captions(*Page->Explorer()), QStringList({"a", "b"}));
}

// "上へ" and "下へ" are enabled only where they move the selected entry:
// never on an empty list or without a selection, not past either end, and
// again as files come and go.
TEST_F(ExplorerFolderPage, MovesAreOfferedOnlyWhereTheyMoveTheSelectedEntry) {
  auto offered = [&] { return std::pair{Page->UpButton()->isEnabled(), Page->DownButton()->isEnabled()}; };
  EXPECT_EQ(offered(), std::pair(false, false)) << "no folder shown";
  QTemporaryDir empty;
  Show(empty.path(), 0);
  EXPECT_EQ(Page->Explorer()->Items()->Count(), 0);
  EXPECT_EQ(offered(), std::pair(false, false)) << "an empty file list";

  WriteBytes(Rig.Path(QStringLiteral("a.txt")), "x");
  WriteBytes(Rig.Path(QStringLiteral("b.txt")), "x");
  Show(Rig.Media.path(), 0);
  EXPECT_EQ(Page->Explorer()->SelectedEntry(), 0);
  EXPECT_EQ(offered(), std::pair(false, true)) << "the first row";
  Page->DownButton()->trigger();
  EXPECT_EQ(Page->Explorer()->SelectedEntry(), 1);
  EXPECT_EQ(offered(), std::pair(true, false)) << "the last row";

  Page->UpButton()->trigger();
  EXPECT_EQ(offered(), std::pair(false, true));
  // The watch puts a new file at the top, above the selected entry.
  WriteBytes(Rig.Path(QStringLiteral("c.txt")), "x");
  ASSERT_TRUE(PumpUntil([&] { return Page->Explorer()->Items()->Count() == 3; }, 8000));
  EXPECT_EQ(Page->Explorer()->SelectedEntry(), 1);
  EXPECT_EQ(offered(), std::pair(true, true)) << "a file the watch added above";
  Page->Explorer()->clearSelection();
  EXPECT_EQ(offered(), std::pair(false, false)) << "nothing selected";
}

// "貼付" acts only in the picture view, so it is enabled only there; a
// pasted picture is selected, scrolled into view and its settings shown.
TEST_F(ExplorerFolderPage, PasteIsOfferedOnlyForPicturesAndThePastedOneIsSelected) {
  EXPECT_FALSE(Page->PasteButton()->isEnabled());
  for (int i = 0; i < 30; ++i)
    WritePicture(Rig.Path(QStringLiteral("p%1.png").arg(i, 2, 10, QChar(u'0'))), QSize(8, 8), Qt::blue);
  const struct {
    int Style;
    bool Enabled;
  } cases[] = {{0, false}, {2, false}, {3, false}, {1, true}};
  for (const auto& c : cases) {
    Show(Rig.Media.path(), c.Style);
    EXPECT_EQ(Page->PasteButton()->isEnabled(), c.Enabled) << c.Style;
  }
  TExplorerListViewBase* view = Page->Explorer();
  view->SetItemIndex(29);
  view->scrollToBottom();
  ASSERT_FALSE(view->viewport()->rect().intersects(view->visualRect(view->Items()->index(0))));
  QImage shot(6, 4, QImage::Format_ARGB32);
  shot.fill(Qt::red);
  QGuiApplication::clipboard()->setImage(shot);
  Page->PasteButton()->trigger();
  QGuiApplication::clipboard()->clear();
  int row = -1;
  ASSERT_TRUE(PumpUntil(
      [&] {
        row = view->ItemIndex();
        return row >= 0 && view->GetFileNames(row).contains(QStringLiteral("Screenshot_"));
      },
      6000));
  EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->Items()->index(row))));
  EXPECT_EQ(Page->ListViewConfig()->Propertys().Object(), view->FileList().FileAt(row));

  Page->DeleteHistItem(Rig.Media.path());
  EXPECT_FALSE(Page->PasteButton()->isEnabled());
}

TEST_F(ExplorerFolderPage, DeletingAHistoryEntryDeletesItsListFile) {
  WriteBytes(Rig.Path(QStringLiteral("other/a.txt")), "x");
  Show(Rig.Path(QStringLiteral("other")), 0);
  Show(Rig.Media.path(), 0);
  const QStringList table = TableFolders();
  ASSERT_EQ(table.size(), 2);
  const QString list = TExplorerViewRig::ExplorerFolder() + table[0].section(u'=', 1);
  ASSERT_TRUE(QFileInfo::exists(list));

  Page->DeleteHistItem(Rig.Path(QStringLiteral("other")));
  EXPECT_FALSE(QFileInfo::exists(list));
  EXPECT_EQ(TableFolders(), table.mid(1));
  EXPECT_NE(Page->Explorer(), nullptr) << "another folder's view stays";
  Page->DeleteHistItem(Rig.Path(QStringLiteral("never shown")));
  EXPECT_EQ(TableFolders(), table.mid(1));

  // The shown folder's view goes with it and writes its list no more.
  const QString shown = TExplorerViewRig::ExplorerFolder() + table[1].section(u'=', 1);
  Page->DeleteHistItem(Rig.MediaFolder());
  EXPECT_EQ(Page->Explorer(), nullptr);
  EXPECT_TRUE(TableFolders().isEmpty());
  WriteBytes(Rig.Path(QStringLiteral("new.txt")), "x");
  Pump(300);
  EXPECT_FALSE(QFileInfo::exists(shown));
}

// A folder shown again and again while it is still being read, and a file
// made meanwhile: the value the user set stays in the list file and with
// its entry, and the new file gets an entry beside it.
// A folder long enough for its list to be saved aside.
TEST_F(ExplorerFolderPage, ASettingSurvivesTheFolderShownAgainWhileItIsRead) {
  for (int i = 0; i < 600; ++i)
    WriteBytes(Rig.Path(QStringLiteral("f%1.wav").arg(i, 3, 10, QLatin1Char('0'))), "x");
  Show(Rig.Media.path(), 2);
  ASSERT_EQ(Page->Explorer()->Items()->Count(), 600);
  Edit(QStringLiteral("Volume"), QStringLiteral("42"));
  const QString list = Page->Explorer()->FileList().Store().Filename();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Page->Explorer()->Saving(); }, 20000));
  ASSERT_TRUE(FileBytes(list).contains("Volume=42\r\n"));

  // Set again and shown again at once: the listing reads what the save
  // still on its way writes.
  Edit(QStringLiteral("Volume"), QStringLiteral("43"));
  WriteBytes(Rig.Path(QStringLiteral("new.wav")), "x");
  for (const int style : {1, 2, 0, 2}) {
    Hist.SetStyle(style);
    Page->ShowList(Hist);  // no wait: each view goes while it still reads
  }
  ASSERT_TRUE(WaitListed(Page->Explorer()));
  TExplorerListViewBase* view = Page->Explorer();
  ASSERT_EQ(view->Items()->Count(), 601);
  const int first = view->FileList().IndexOfFileName(Rig.Path(QStringLiteral("f000.wav")));
  ASSERT_GE(first, 0);
  EXPECT_EQ(qobject_cast<TExplorerFileSoundItem*>(view->FileList().FileAt(first))->Volume(), 43.0);
  EXPECT_GE(view->FileList().IndexOfFileName(Rig.Path(QStringLiteral("new.wav"))), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view->Saving(); }, 20000));
  const QByteArray stored = FileBytes(list);
  EXPECT_EQ(stored.count("Volume=43\r\n"), 1);
  EXPECT_FALSE(stored.contains("Volume=42\r\n"));
  EXPECT_TRUE(stored.contains("Name=new\r\n"));
  EXPECT_EQ(stored.count("["), 601);
}

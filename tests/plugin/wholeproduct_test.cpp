// The whole plug-in inside the simulated editor: the launcher opens the
// character, expression, dialogue, Explorer and music tools by their own
// buttons, one real job is done in each the way a user does it (drops,
// clicks, drags, typed text, a folder dialog), and what each hands over
// arrives on the editor's timeline. The plug-in's code is reached only
// through its windows, as the editor's user reaches it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <iostream>
#include <thread>

#include "chara/psd/psdtreebuilder.h"
#include "plugin/extensionrig.h"
#include "support/silentwave.h"
#include "support/windowevents.h"

namespace {

bool IsA(const QObject* Object, const char* ClassName) {
  return QByteArray(Object->metaObject()->className()) == ClassName;
}

// The visible top-level window of class ClassName, or null.
QWidget* ShownWindow(const char* ClassName) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (IsA(widget, ClassName) && widget->isVisible()) return widget;
  return nullptr;
}

// The first descendant of Root of class ClassName, as T.
template <class T = QWidget>
T* Part(const QObject* Root, const char* ClassName) {
  for (T* child : Root->findChildren<T*>())
    if (IsA(child, ClassName)) return child;
  return nullptr;
}

// The action captioned Text on the tool bar Bar.
QAction* ActionOf(const QWidget* Bar, const QString& Text) {
  for (QAction* action : Bar->actions())
    if (action->text() == Text) return action;
  return nullptr;
}

// The tool bar under Root with an action captioned Text, or null.
QToolBar* BarWith(const QWidget* Root, const QString& Text) {
  for (QToolBar* bar : Root->findChildren<QToolBar*>())
    if (ActionOf(bar, Text)) return bar;
  return nullptr;
}

void SendMouse(QWidget* Target, QEvent::Type Type, QPoint At, Qt::MouseButtons Buttons) {
  QMouseEvent event(Type, QPointF(At), QPointF(Target->mapToGlobal(At)),
                    Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Buttons, Qt::NoModifier);
  QApplication::sendEvent(Target, &event);
}

// A double click at At, as the window system reports one.
void DoubleClick(QWidget* Target, QPoint At) {
  SendMouse(Target, QEvent::MouseButtonPress, At, Qt::LeftButton);
  SendMouse(Target, QEvent::MouseButtonRelease, At, Qt::NoButton);
  SendMouse(Target, QEvent::MouseButtonDblClick, At, Qt::LeftButton);
  SendMouse(Target, QEvent::MouseButtonRelease, At, Qt::NoButton);
}

// A press on row Row of View and a move away, as a user starts a drag onto
// the editor; what the drag carried: the bytes of each file.
QList<QByteArray> DragOut(QAbstractItemView* View, int Row) {
  const QPoint at = View->visualRect(View->model()->index(Row, 0)).center();
  SendMouse(View->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton);
  SendMouse(View->viewport(), QEvent::MouseMove, at + QPoint(0, 40), Qt::LeftButton);
  // Qt frees the drag object after the drop; until events run it is there.
  QList<QByteArray> carried;
  const QList<QDrag*> drags = View->findChildren<QDrag*>();
  if (!drags.isEmpty() && drags.last()->mimeData())
    for (const QUrl& url : drags.last()->mimeData()->urls()) {
      QFile file(url.toLocalFile());
      carried << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
  SendMouse(View->viewport(), QEvent::MouseButtonRelease, at + QPoint(0, 40), Qt::NoButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return carried;
}

// Characters of earlier work stay listed; the newest, appended last, is
// chosen by a click in Window's character list.
void ChooseNewestCharacter(QWidget* Window) {
  auto* characters = Part<QAbstractItemView>(Window, "TCharaPSDListView");
  ASSERT_NE(characters, nullptr);
  ASSERT_GT(characters->model()->rowCount(), 0);
  const QModelIndex newest = characters->model()->index(characters->model()->rowCount() - 1, 0);
  const QPoint at = characters->visualRect(newest).center();
  SendMouse(characters->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton);
  SendMouse(characters->viewport(), QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// Clicks the shown "閉じる" button of an editing view under Window.
void ClickClose(QWidget* Window) {
  for (QPushButton* button : Window->findChildren<QPushButton*>())
    if (button->objectName() == QStringLiteral("btnClose") && button->isVisible()) button->click();
}

// The settings the editor holds for Effect on Object; empty when it has none.
const TSimulatedEditor::TSection* SectionOf(const TSimulatedEditor::TObject* Object, const QString& Effect) {
  for (const TSimulatedEditor::TSection& section : Object->Sections)
    if (section.Effect == Effect) return &section;
  return nullptr;
}

QString FileText(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The value of Key in a stored file's text; null when the key is missing.
QString StoredValue(const QString& Text, const QString& Key) {
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("(?:^|\\n)%1=([^\\r\\n]*)").arg(QRegularExpression::escape(Key)))
          .match(Text);
  return match.hasMatch() ? match.captured(1) : QString();
}

class WholeProduct : public Extension {
 protected:
  QTemporaryDir Work;

  // Clicks the launcher's button ControlId and returns the tool window of
  // class ClassName it shows.
  QWidget* Open(int ControlId, const char* ClassName) {
    Button(ControlId)->click();
    QWidget* window = ShownWindow(ClassName);
    // Laid out, as a window is by the time a user reaches it.
    if (window && !QTest::qWaitForWindowExposed(window)) return nullptr;
    QCoreApplication::processEvents();
    return window;
  }
  // Closes Window as its close box does; true when it is gone from the screen.
  static bool Close(QWidget* Window) {
    QPointer<QWidget> window = Window;
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.isNull() || !window->isVisible();
  }
  QList<TSimulatedEditor::TObject*> ObjectsFrom(size_t First) const {
    const std::vector<TSimulatedEditor::TObject*> all = Editor.Objects();
    return QList<TSimulatedEditor::TObject*>(all.begin() + std::min(First, all.size()), all.end());
  }

  void CostumeAndExpression();
  void VoiceLines();
  void SongCaptions();
  void ExplorerPicture();
};

// A character PSD dropped on the character window; its costume dragged onto
// layer 2, then an expression with closed eyes made in the expression window
// and dragged onto layer 3.
void WholeProduct::CostumeAndExpression() {
  const QString psd = Work.filePath(QStringLiteral("heroine.psd"));
  {
    psdtest::Document d = psdtest::TreeDocument(
        {psdtest::Group("Eyes", {psdtest::Leaf("*Open"), psdtest::Leaf("*Closed", true)}),
         psdtest::Group("Mouth", {psdtest::Leaf("*A"), psdtest::Leaf("*I", true)}), psdtest::Leaf("Body")});
    d.Width = 40;
    d.Height = 60;
    QFile file(psd);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(psdtest::Write(d));
  }
  QWidget* chara = Open(1001, "TFormChara");
  ASSERT_NE(chara, nullptr);
  DropFilesOn(chara, {psd});
  ASSERT_TRUE(WaitForCharacterDrop(chara));
  ChooseNewestCharacter(chara);
  auto* costumes = Part<QAbstractItemView>(chara, "TCharaListView");
  ASSERT_NE(costumes, nullptr);
  ASSERT_EQ(costumes->model()->rowCount(), 1);
  // A double click beside the thumbnail opens the costume editor, where
  // the eyes are closed.
  {
    const QRect row = costumes->visualRect(costumes->model()->index(0, 0));
    DoubleClick(costumes->viewport(), QPoint(row.left() + row.height() + 10, row.center().y()));
    QWidget* editor = Part(chara, "TFrameCharaPSDEdit");
    ASSERT_TRUE(editor && editor->isVisible());
    auto* layers = Part<QTreeWidget>(editor, "TPsdFileTreeView");
    ASSERT_NE(layers, nullptr);
    // The folder's layers come from the view's worker.
    const auto body = [layers] {
      return layers->findItems(QStringLiteral("Body"), Qt::MatchExactly | Qt::MatchRecursive);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !body().isEmpty(); }, 5000));
    ASSERT_EQ(body().size(), 1);
    QTest::mouseClick(layers->viewport(), Qt::LeftButton, {}, layers->visualItemRect(body()[0]).center());
    ClickClose(chara);
    EXPECT_FALSE(editor->isVisible());
  }
  const QList<QByteArray> costumeDrag = DragOut(costumes, 0);
  ASSERT_EQ(costumeDrag.size(), 1);
  TSimulatedEditor::TObject* character = Editor.PlaceAlias(costumeDrag[0], 2, 0);
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(character->Layer, 2);
  const TSimulatedEditor::TSection* view = SectionOf(character, QStringLiteral("Ovelund PSD View"));
  ASSERT_NE(view, nullptr) << costumeDrag[0].toStdString();
  EXPECT_EQ(view->Value(QStringLiteral("PSDファイル")), psd);
  // The costume as the tool stored it is the costume the object shows.
  const QString stored = FileText(AppFolderRoot() + QStringLiteral("Chara/heroine.Ini"));
  ASSERT_FALSE(StoredValue(stored, QStringLiteral("LayerStr")).isEmpty()) << stored.toStdString();
  EXPECT_EQ(view->Value(QStringLiteral("服装データ")), StoredValue(stored, QStringLiteral("LayerStr")));
  EXPECT_TRUE(Close(chara));

  QWidget* face = Open(1002, "TFormCharaFace");
  ASSERT_NE(face, nullptr);
  ChooseNewestCharacter(face);
  auto* faces = Part<QAbstractItemView>(face, "TListViewFace");
  ASSERT_NE(faces, nullptr);
  ASSERT_EQ(faces->model()->rowCount(), 1);
  // A double click beside the thumbnail opens the expression editor.
  const QRect row = faces->visualRect(faces->model()->index(0, 0));
  DoubleClick(faces->viewport(), QPoint(row.left() + row.height() + 10, row.center().y()));
  QWidget* editor = Part(face, "TFrameFaceEdit");
  ASSERT_TRUE(editor && editor->isVisible());
  bool chosen = false;
  for (QComboBox* parts : editor->findChildren<QComboBox*>())
    if (parts->findText(QStringLiteral("*Closed")) >= 0) {
      parts->setCurrentIndex(parts->findText(QStringLiteral("*Closed")));
      chosen = true;
    }
  ASSERT_TRUE(chosen);
  ClickClose(face);
  EXPECT_FALSE(editor->isVisible());
  const QList<QByteArray> faceDrag = DragOut(faces, 0);
  ASSERT_EQ(faceDrag.size(), 1);
  TSimulatedEditor::TObject* expression = Editor.PlaceAlias(faceDrag[0], 3, 0);
  ASSERT_NE(expression, nullptr);
  EXPECT_EQ(expression->Layer, 3);
  const TSimulatedEditor::TSection* setting =
      SectionOf(expression, QStringLiteral("表情設定@Plenvik_Script"));
  ASSERT_NE(setting, nullptr) << faceDrag[0].toStdString();
  EXPECT_EQ(setting->Value(QStringLiteral("表情")), QStringLiteral("[0]\\nElement=Eyes\\nPart=*Closed\\n"));
  EXPECT_TRUE(Close(face));
}

// Ten voice lines a voice program writes into the watched folder, imported
// while the dialogue window watches, then sent to the editor in one go.
void WholeProduct::VoiceLines() {
  const QString voices = Work.filePath(QStringLiteral("voices"));
  ASSERT_TRUE(QDir().mkpath(voices));
  QPointer<QWidget> serif = Open(1003, "TFormSerif");
  ASSERT_NE(serif, nullptr);
  QWidget* projectPage = Part(serif, "TFrameSerifProject");
  ASSERT_NE(projectPage, nullptr);
  auto* projects = projectPage->findChild<QListWidget*>();
  ASSERT_NE(projects, nullptr);
  ASSERT_GE(projects->count(), 1);
  DoubleClick(projects->viewport(), projects->visualItemRect(projects->item(0)).center());
  QToolBar* pages = BarWith(serif, QStringLiteral("監視"));
  ASSERT_NE(pages, nullptr);

  // The watched folder chosen in the watcher page's folder dialog.
  ActionOf(pages, QStringLiteral("監視"))->trigger();
  QCoreApplication::processEvents();  // the grid sizes its columns
  auto* grid = Part<QAbstractItemView>(Part(serif, "TFrameSerifWatcherList"), "TListViewRTTI");
  ASSERT_NE(grid, nullptr);
  int folderRow = -1;
  for (int i = 0; i < grid->model()->rowCount(); ++i)
    if (grid->model()->index(i, 0).data().toString() == QStringLiteral("Folder")) folderRow = i;
  ASSERT_GE(folderRow, 0);
  // The grid asks the pointer which column a double click is in.
  auto* header = grid->findChild<QHeaderView*>();
  ASSERT_NE(header, nullptr);
  const QRect row = grid->visualRect(grid->model()->index(folderRow, 0));
  const QPoint cell(header->sectionViewportPosition(1) + 10, row.center().y());
  QCursor::setPos(grid->viewport()->mapToGlobal(cell));
  DoubleClick(grid->viewport(), cell);
  QPushButton* browse = nullptr;
  for (QPushButton* button : grid->viewport()->findChildren<QPushButton*>())
    if (button->isVisible() && button->text() == QStringLiteral("..")) browse = button;
  ASSERT_NE(browse, nullptr);
  bool answered = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialog->setDirectory(voices);
    dialog->selectFile(voices);
    answered = true;
    static_cast<QDialog*>(dialog)->accept();
  });
  browse->click();
  ASSERT_TRUE(answered);

  // Watching, while the voice program writes its pairs.
  QWidget* status = Part(serif, "TFrameSerifWatcher");
  ASSERT_NE(status, nullptr);
  QPushButton* startStop = status->findChild<QPushButton*>();
  startStop->click();
  const auto statusText = [status] {
    QStringList texts;
    for (QLabel* label : status->findChildren<QLabel*>()) texts << label->text();
    return texts.join(u' ');
  };
  ASSERT_TRUE(statusText().contains(QStringLiteral("監視中"))) << statusText().toStdString();
  ActionOf(pages, QStringLiteral("セリフ"))->trigger();
  QStringList said;
  for (int i = 1; i <= 10; ++i) said << QStringLiteral("%1番目のセリフです").arg(i);
  QTest::qWait(300);
  std::thread writer([&] {
    for (int i = 0; i < 10; ++i) {
      const QString base = voices + QStringLiteral("/voice-%1").arg(i);
      const QString speaker = i % 2 ? QStringLiteral("花子") : QStringLiteral("太郎");
      QFile text(base + QStringLiteral(".txt"));
      if (text.open(QIODevice::WriteOnly)) text.write((speaker + QStringLiteral("＞") + said[i]).toUtf8());
      text.close();
      QFile wave(base + QStringLiteral(".wav"));
      if (wave.open(QIODevice::WriteOnly)) wave.write(SilentWave(0.2));
      wave.close();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  auto* lines = Part<QListWidget>(Part(serif, "TFrameSerifSceneMsg"), "TSerifSceneMsgListBoxEditor");
  ASSERT_NE(lines, nullptr);
  const bool arrived = QTest::qWaitFor([&] { return lines->count() == 10; }, 20000);
  writer.join();
  ASSERT_TRUE(arrived) << lines->count();
  // Inside the editor the button goes on to the inflow state, then stops.
  startStop->click();
  startStop->click();
  EXPECT_FALSE(statusText().contains(QStringLiteral("監視中")));

  // All ten sent: each line a voice and its text, one after the other.
  Editor.SetCursor(0, 100);
  const size_t before = Editor.Objects().size();
  QToolBar* lineTools = BarWith(Part(serif, "TFrameSerifSceneMsg"), QStringLiteral("全送"));
  ASSERT_NE(lineTools, nullptr);
  Editor.ClearCalls();
  ActionOf(lineTools, QStringLiteral("全送"))->trigger();
  EXPECT_EQ(Editor.CallNames().count(QStringLiteral("CreateObjectFromAlias")), 1);
  QStringList texts;
  QList<int> textLayers, voiceLayers, starts;
  for (const TSimulatedEditor::TObject* object : ObjectsFrom(before)) {
    if (const auto* input = SectionOf(object, QStringLiteral("セリフ入力@Plenvik_Script"))) {
      texts << input->Value(QStringLiteral("セリフ"));
      textLayers << object->Layer;
      starts << object->FrameStart;
    } else {
      voiceLayers << object->Layer;
    }
  }
  EXPECT_EQ(texts, said);
  ASSERT_EQ(starts.size(), 10);
  EXPECT_GT(starts[0], 100);
  for (int i = 1; i < starts.size(); ++i) EXPECT_GT(starts[i], starts[i - 1]) << i;
  // The cast the import made: both speakers on the default text and voice layers.
  EXPECT_EQ(textLayers, QList<int>(10, 0));
  EXPECT_EQ(voiceLayers, QList<int>(10, 1));
  EXPECT_TRUE(Close(serif));
}

// A real song dropped on the music window; its lyric typed, synced to the
// notes and sent as captions onto layer 3 at the editor's cursor.
void WholeProduct::SongCaptions() {
  const QString fixture =
      QStringLiteral(PLENVIK_FIXTURES_DIR) + QStringLiteral("/songs/ust/utaformatix-utau.ust");
  if (!QFileInfo::exists(fixture)) {
    std::cout << "[  SKIPPED ] music part: no song fixtures at " << fixture.toStdString() << "\n";
    return;
  }
  // The tool keeps its files beside the song, so the song is read from a copy.
  const QString song = Work.filePath(QStringLiteral("doremi.ust"));
  ASSERT_TRUE(QFile::copy(fixture, song));
  QFile::setPermissions(song, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QWidget* music = Open(1005, "TFormMusic");
  ASSERT_NE(music, nullptr);
  DropFilesOn(music, {song});
  QWidget* projectPage = Part(music, "TFrameMusicProject");
  ASSERT_NE(projectPage, nullptr);
  auto* projects = projectPage->findChild<QListWidget*>();
  ASSERT_NE(projects, nullptr);
  ASSERT_EQ(projects->count(), 1);
  DoubleClick(projects->viewport(), projects->visualItemRect(projects->item(0)).center());
  QToolBar* pages = BarWith(music, QStringLiteral("ピアノ"));
  ASSERT_NE(pages, nullptr);
  ActionOf(pages, QStringLiteral("歌詞"))->trigger();
  QWidget* captions = Part(music, "TFrameMusicLyricTelop");
  ASSERT_NE(captions, nullptr);
  auto* lyric = Part<QPlainTextEdit>(captions, "TMusicLyricTelopMemo");
  ASSERT_NE(lyric, nullptr);
  QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
  QCoreApplication::sendEvent(lyric, &focus);
  // Japanese arrives through the input method, committed in one piece.
  QInputMethodEvent typed;
  typed.setCommitString(QStringLiteral("どれみふぁそらしど"));
  QCoreApplication::sendEvent(lyric, &typed);
  QToolBar* steps = BarWith(captions, QStringLiteral("送信"));
  ASSERT_NE(steps, nullptr);
  ActionOf(steps, QStringLiteral("同期"))->trigger();
  ActionOf(steps, QStringLiteral("送信"))->trigger();
  QWidget* send = Part(captions, "TFrameMusicLyricTelopSend");
  auto* layers = send->findChild<QListWidget*>();
  layers->setCurrentRow(2);
  Editor.SetCursor(0, 40);
  const size_t before = Editor.Objects().size();
  Editor.ClearCalls();
  for (QPushButton* button : send->findChildren<QPushButton*>())
    if (button->text() == QStringLiteral("指定レイヤーに送信")) button->click();

  // One object, one frame after the cursor, on the chosen layer.
  ASSERT_EQ(Editor.CallNames().count(QStringLiteral("CreateObjectFromAlias")), 1);
  for (const TSimulatedEditor::TCall& call : Editor.Calls)
    if (call.Entry == QStringLiteral("CreateObjectFromAlias"))
      EXPECT_EQ(call.Args.mid(1), QStringList({"2", "41", "41"}));
  const QList<TSimulatedEditor::TObject*> placed = ObjectsFrom(before);
  ASSERT_EQ(placed.size(), 1);
  EXPECT_EQ(placed[0]->Layer, 2);
  EXPECT_EQ(placed[0]->FrameStart, 41);
  const TSimulatedEditor::TSection* filter = SectionOf(placed[0], QStringLiteral("Ovelund LyricTelop"));
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->Value(QStringLiteral("音楽ファイル")), song);
  // The captions' document the object names: the typed lyric, each
  // character timed by its note of the song (480 ticks at 120 BPM).
  const QString document = FileText(filter->Value(QStringLiteral("歌詞テロップファイル")));
  EXPECT_EQ(StoredValue(document, QStringLiteral("Lyric")), QStringLiteral("どれみふぁそらしど"));
  QStringList timed;
  QRegularExpressionMatchIterator words =
      QRegularExpression(
          QStringLiteral("\\(Lyric_\\d+\\)\r?\n<0>\r?\nText=([^\r\n]*)\r?\nStartSec=([^\r\n]*)"))
          .globalMatch(document);
  while (words.hasNext()) {
    const QRegularExpressionMatch word = words.next();
    timed << word.captured(1) + u'@' + word.captured(2);
  }
  ASSERT_GE(timed.size(), 3) << document.toStdString();
  EXPECT_EQ(timed.mid(0, 3), QStringList({"ど@0", "れ@0.5", "み@1"}));
  EXPECT_TRUE(Close(music));
}

// A folder of pictures dropped on the Explorer; its picture dragged onto
// layer 4 at the editor's frame rate.
void WholeProduct::ExplorerPicture() {
  const QString pictures = Work.filePath(QStringLiteral("pictures"));
  ASSERT_TRUE(QDir().mkpath(pictures));
  QImage image(30, 20, QImage::Format_ARGB32);
  image.fill(Qt::green);
  ASSERT_TRUE(image.save(pictures + QStringLiteral("/sky.png")));
  Editor.SetRateScale(60, 1);
  QWidget* explorer = Open(1004, "TFormExplorer");
  ASSERT_NE(explorer, nullptr);
  DropFilesOn(explorer, {pictures});
  auto* files = Part<QAbstractItemView>(explorer, "TExplorerListViewPicture");
  ASSERT_NE(files, nullptr);
  // The folder is read on a worker: its row comes through the event loop.
  ASSERT_TRUE(QTest::qWaitFor([&] { return files->model()->rowCount() == 1; }, 15000));
  const QList<QByteArray> dragged = DragOut(files, 0);
  ASSERT_EQ(dragged.size(), 1);
  TSimulatedEditor::TObject* picture = Editor.PlaceAlias(dragged[0], 4, 200);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Layer, 4);
  EXPECT_EQ(picture->FrameStart, 200);
  EXPECT_EQ(picture->FrameEnd - picture->FrameStart, 180) << "three seconds at the editor's 60 frames";
  ASSERT_FALSE(picture->Sections.isEmpty());
  EXPECT_EQ(picture->Sections[0].Value(QStringLiteral("ファイル")), pictures + QStringLiteral("/sky.png"));
  Editor.SetRateScale(30, 1);
  EXPECT_TRUE(Close(explorer));
}

TEST_F(WholeProduct, EveryToolHandsItsWorkToTheEditor) {
  ASSERT_TRUE(Work.isValid());

  CostumeAndExpression();
  if (HasFatalFailure()) return;
  ExplorerPicture();
  if (HasFatalFailure()) return;
  SongCaptions();
  if (HasFatalFailure()) return;
  VoiceLines();
  if (HasFatalFailure()) return;
  const QString log = Log->Texts().join(u'\n');
  EXPECT_FALSE(log.contains(QStringLiteral("xception"))) << log.toStdString();
}

}  // namespace

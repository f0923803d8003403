/*
 * Manages the costumes of one character: a list with a tool bar, and an editor panel that takes
 * its place while a costume is edited, with a floating preview beside it. List, editor and preview
 * share one picture, so choosing a costume means writing its layer string into that picture.
 * Editor changes flow back through CostumeUpdate, which stores, renames and saves the costume.
 * Rows can also be dragged out as files, in a form set by the three mode buttons. SetPsdImage
 * supplies the picture that most of these steps need.
 */
#include "chara/framelistviewcharapsd.h"

#include <QButtonGroup>
#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "chara/aviutl2psd.h"
#include "chara/charalistview.h"
#include "chara/charamessage.h"
#include "chara/charapsditem.h"
#include "chara/costumename.h"
#include "chara/formpsdpreview.h"
#include "chara/framecharapsdedit.h"
#include "chara/psd/psdimageaviutl2.h"
#include "controls/actionicons.h"
#include "controls/dragshellfile.h"
#include "controls/guardedcall.h"
#include "controls/shortcutaction.h"
#include "host/alias/aliasmanager.h"
#include "host/alias/aliasmanagerscripts.h"
#include "host/editorlink.h"
#include "persistence/appfolder.h"
#include "persistence/bitmapex.h"

namespace {

constexpr int kButtonWidth = 39;
constexpr int kButtonHeight = 54;
constexpr int kSeparatorWidth = 8;

// The buttons that share one click handler, by their tag.
enum TToolTag { ttAdd, ttCopy, ttDelete, ttUp, ttDown };

// A picture for the buttons the standard action bar has none for: the
// glyph drawn in the middle of a 32 x 32 square.
QImage GlyphIcon(const QString& Glyph) {
  QImage image(kActionIconSize, kActionIconSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font = painter.font();
  font.setPixelSize(20);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(0x30, 0x50, 0x90));
  painter.drawText(image.rect(), Qt::AlignCenter, Glyph);
  return image;
}

// Builds the path without creating the folder. An empty root gives an empty path, which callers
// take as "no file possible" instead of writing to a relative "Temp/".
QString TempFolderPath() {
  const QString root = AppFolderRoot();
  return root.isEmpty() ? QString() : root + QStringLiteral("Temp/");
}

}  // namespace

TFrameListViewCharaPSD::TFrameListViewCharaPSD(QWidget* AOwner)
    : QWidget(AOwner), FShortcuts(std::make_unique<TShortcutAction>()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  FPanelView = new QWidget(this);
  auto* viewLayout = new QVBoxLayout(FPanelView);
  viewLayout->setContentsMargins(0, 0, 0, 0);
  viewLayout->setSpacing(0);
  viewLayout->addWidget(MakeToolBar());
  FListView = new TCharaListView(FPanelView);
  viewLayout->addWidget(FListView);
  layout->addWidget(FPanelView);

  FPanelEdit = new QWidget(this);
  auto* editLayout = new QVBoxLayout(FPanelEdit);
  editLayout->setContentsMargins(0, 0, 0, 0);
  editLayout->setSpacing(0);
  FPanelMenu = new QWidget(FPanelEdit);
  FPanelMenu->setFixedHeight(24);
  auto* menuLayout = new QHBoxLayout(FPanelMenu);
  menuLayout->setContentsMargins(0, 0, 0, 0);
  FBtnClose = new QPushButton(QStringLiteral("閉じる"), FPanelMenu);
  FBtnClose->setObjectName(QStringLiteral("btnClose"));
  menuLayout->addWidget(FBtnClose);
  editLayout->addWidget(FPanelMenu);
  FFrameEdit = new TFrameCharaPSDEdit(FPanelEdit);
  editLayout->addWidget(FFrameEdit, 1);
  // One of the two panels is visible at a time; the list comes first.
  FPanelEdit->hide();
  layout->addWidget(FPanelEdit);

  FFrameEdit->OnChange = [this](QObject*) {
    RunGuarded(QStringLiteral("Costume editor change"), [this] { CostumeUpdate(); });
  };
  FFrameEdit->OnPreview = [this](QObject*) { PreviewView(); };
  FListView->OnError = [this](const QString& Message) { ShowError(Message); };
  // The first click of a double click has already run ListClick, which gave the costume to the
  // editor, so switching the panels is enough here.
  FListView->OnDblClick = [this](QObject*) { ViewChange(true); };
  FListView->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers Shift) {
    FShortcuts->KeyDown(Key, Shift);
  };
  connect(FListView, &QAbstractItemView::clicked, this,
          [this] { RunGuarded(QStringLiteral("Costume list click"), [this] { ListClick(); }); });
  connect(FBtnClose, &QPushButton::clicked, this,
          [this] { RunGuarded(QStringLiteral("btnClose"), [this] { ViewChange(false); }); });
  // Keys reach the table only through the list view, which exists then.
  FShortcuts->Add(Qt::Key_Up, Qt::ControlModifier, [this] { FListView->ItemUp(); });
  FShortcuts->Add(Qt::Key_Down, Qt::ControlModifier, [this] { FListView->ItemDown(); });
  FShortcuts->Add(Qt::Key_F2, Qt::NoModifier, [this] { FListView->ItemEditName(); });

  FDrag = new TDragShellFile(this);
  FDrag->Attach(FListView);
  // The file is only named at the press; it is written when the pointer
  // has moved far enough to start a drag, for the costume pressed on.
  FDrag->OnDragRequest = [this](QObject*, QStringList& FileNames) {
    // Forgets the previous press. OnDragTarget must come after this, as it sets the row and the
    // pending flag that this step clears.
    FDragPending = false;
    FDragRow = -1;
    const QString path = DragFileName();
    if (FListView && FListView->SelectedCostume() && !path.isEmpty()) FileNames.append(path);
  };
  FDrag->OnDragTarget = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    // A press beside the rows gives row -1, for which no costume is expected.
    FDragRow = FListView ? FListView->indexAt(QPoint(X, Y)).row() : -1;
    FDragPending = true;
  };
  FDrag->OnDragging = [this](QObject*) {
    // The flag lets one press write one file, however many times the pointer moves during the
    // drag.
    if (!FDragPending) return;
    FDragPending = false;
    // A press beside the rows hands nothing over, not even a file an
    // earlier drag left.
    if (WriteDragFile(FDragRow).isEmpty()) QFile::remove(DragFileName());
  };
}

TFrameListViewCharaPSD::~TFrameListViewCharaPSD() {
  // The editor puts a previewed picture back as it goes; the costume needs
  // no news of that, and the list is gone by then.
  if (FFrameEdit) {
    FFrameEdit->OnChange = nullptr;
    FFrameEdit->OnPreview = nullptr;
  }
  // Parts are taken down by hand, in order: the drag helper is attached to the list view and
  // therefore goes before it.
  FShortcuts.reset();
  delete FDrag.data();
  delete FListView.data();
  if (FFormPreview) {
    // Closing stores the window's bounds (and frees it); a hidden one is
    // freed without.
    if (FFormPreview->isVisible())
      FFormPreview->close();
    else
      delete FFormPreview.data();
  }
}

QToolButton* TFrameListViewCharaPSD::AddButton(QWidget* Bar, const QString& Name, const QString& Caption,
                                               const QString& Hint, const QImage& Icon) {
  auto* button = new QToolButton(Bar);
  button->setObjectName(Name);
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setAutoRaise(true);
  button->setIconSize(QSize(kActionIconSize, kActionIconSize));
  button->setIcon(QIcon(QPixmap::fromImage(Icon)));
  button->setText(Caption);
  if (!Hint.isEmpty()) button->setToolTip(Hint);
  // The width grows with the caption but never falls below 39: a size hint of 30 gives 39, one of
  // 52 gives 52.
  button->setFixedSize(std::max(kButtonWidth, button->sizeHint().width()), kButtonHeight);
  // The bar needs its layout before the first button is added.
  Bar->layout()->addWidget(button);
  return button;
}

QWidget* TFrameListViewCharaPSD::MakeToolBar() {
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("ToolBar1"));
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto separator = [&] { layout->addSpacing(kSeparatorWidth); };
  // The outer lambdas capture by reference because they run only while the bar is built. The click
  // handlers outlive this method, so they hold their own copy of the tag.
  auto tagged = [&](const QString& Name, const QString& Caption, const QString& Hint, int Image, int Tag) {
    QToolButton* button = AddButton(bar, Name, Caption, Hint, DrawActionIcon(Image));
    connect(button, &QToolButton::clicked, this,
            [this, Tag] { RunGuarded(QStringLiteral("tsClick"), [this, Tag] { ToolClick(Tag); }); });
    return button;
  };
  // Here the action is given directly instead of through a tag. The object name is copied into the
  // handler as well and labels the guarded call.
  auto plain = [&](const QString& Name, const QString& Caption, const QString& Hint, const QImage& Icon,
                   std::function<void()> Proc) {
    QToolButton* button = AddButton(bar, Name, Caption, Hint, Icon);
    connect(button, &QToolButton::clicked, this, [Name, Proc = std::move(Proc)] { RunGuarded(Name, Proc); });
    return button;
  };
  tagged(QStringLiteral("tsAdd"), QStringLiteral("追加"), QStringLiteral("データを新規作成"), 3, ttAdd);
  tagged(QStringLiteral("tbCopy"), QStringLiteral("複製"), QStringLiteral("データをコピー"), 4, ttCopy);
  tagged(QStringLiteral("tbDelete"), QStringLiteral("削除"), QStringLiteral("データを削除する"), 5, ttDelete);
  plain(QStringLiteral("tbRefresh"), QStringLiteral("更新"), QString(), DrawActionIcon(8), [this] {
    if (FListView) FListView->Refresh();
  });
  tagged(QStringLiteral("tbUp"), QStringLiteral("上へ"), QStringLiteral("上へ移動"), 0, ttUp);
  separator();
  tagged(QStringLiteral("tbDown"), QStringLiteral("下へ"), QStringLiteral("下へ移動"), 1, ttDown);
  // Reading and writing reach the editor's focused object: only the
  // editor's copy of the tool has one.
  plain(QStringLiteral("tbRead"), QStringLiteral("読込"), QString(), DrawActionIcon(10), [this] {
    ReadFromEditor();
  })->setEnabled(GAviUtl2Plugin);
  plain(QStringLiteral("tbWrite"), QStringLiteral("書込"), QStringLiteral("立ち絵の設定を反映"),
        DrawActionIcon(11), [this] { WriteToEditor(); })
      ->setEnabled(GAviUtl2Plugin);
  separator();
  // The group keeps exactly one mode checked once the default is set. The buttons have no click
  // handler: DragMode reads their state when a drag needs it.
  auto* modes = new QButtonGroup(bar);
  modes->setExclusive(true);
  const struct {
    const char* Name;
    QString Caption, Hint, Glyph;
  } modeButtons[] = {
      {"tbPSD", QStringLiteral("立絵"), QStringLiteral("立ち絵をD&D"), QStringLiteral("人")},
      {"tbWear", QStringLiteral("服装"), QStringLiteral("服装設定をD&D"), QStringLiteral("服")},
      {"tbPicture", QStringLiteral("画像"), QStringLiteral("画像をD&D"), QStringLiteral("画")},
  };
  for (const auto& mode : modeButtons) {
    QToolButton* button =
        AddButton(bar, QString::fromLatin1(mode.Name), mode.Caption, mode.Hint, GlyphIcon(mode.Glyph));
    button->setCheckable(true);
    modes->addButton(button);
  }
  // The lookup works at this point because the bar is already a child of this widget and findChild
  // searches through all levels.
  Button(QStringLiteral("tbPSD"))->setChecked(true);
  separator();
  plain(QStringLiteral("tbZoomIn"), QStringLiteral("拡大"), QStringLiteral("サムネイル表示を拡大"),
        GlyphIcon(QStringLiteral("＋")), [this] {
          if (FListView) FListView->ZoomIn();
        });
  plain(QStringLiteral("tbZoomOut"), QStringLiteral("縮小"), QStringLiteral("サムネイル表示を縮小"),
        GlyphIcon(QStringLiteral("－")), [this] {
          if (FListView) FListView->ZoomOut();
        });
  layout->addStretch(1);
  return bar;
}

// The object names serve as keys: DragMode and SetDragMode find their buttons by them, so a
// renamed button has to be renamed there too. An unknown name gives null.
QToolButton* TFrameListViewCharaPSD::Button(const QString& Name) const {
  return findChild<QToolButton*>(Name);
}

TCharaListView* TFrameListViewCharaPSD::ListView() const { return FListView; }
TFrameCharaPSDEdit* TFrameListViewCharaPSD::FrameEdit() const { return FFrameEdit; }
TDragShellFile* TFrameListViewCharaPSD::Drag() const { return FDrag; }

void TFrameListViewCharaPSD::ToolClick(int Tag) {
  if (!FListView) return;
  switch (Tag) {
    case ttAdd:
      FListView->ItemAdd();
      break;
    case ttCopy:
      FListView->ItemCopy();
      break;
    case ttDelete:
      FListView->ItemDelete();
      break;
    case ttUp:
      FListView->ItemUp();
      break;
    case ttDown:
      FListView->ItemDown();
      break;
    default:
      break;
  }
}

void TFrameListViewCharaPSD::ShowError(const QString& Message) {
  if (OnError)
    OnError(Message);
  else
    ShowCharaMessage(this, Message);
}

void TFrameListViewCharaPSD::ShowList(const QString& PSDFileName, TCharaPSDList* CharaPSDs,
                                      TPSDElementList* Elements) {
  FPSDFileName = PSDFileName;
  FCharaPSDs = CharaPSDs;
  FElements = Elements;
  // An empty list gets one costume before the list view sees it, so the user has a row to start
  // from. A null list is left alone.
  if (FCharaPSDs && FCharaPSDs->Count() == 0) FCharaPSDs->AddNew()->SetName(QStringLiteral("新しい立ち絵"));
  if (FFrameEdit)
    FFrameEdit->ShowPSD(FCharaPSDs && FCharaPSDs->Count() > 0 ? FCharaPSDs->GetPSDs(0) : nullptr, Elements);
  if (FListView) FListView->ShowList(PSDFileName, CharaPSDs);
  // A new list closes any open editing and hides the preview that went with it.
  ViewChange(false);
  PreviewView();
  FrameResize();
}

// Passes the shared picture on to those who draw or change it. A preview that does not exist yet
// receives it later, in Preview.
void TFrameListViewCharaPSD::SetPsdImage(TPSDImageAviUtl2* Value) {
  FPsdImage = Value;
  if (FFrameEdit) FFrameEdit->SetPsdImage(Value);
  if (FFormPreview) FFormPreview->ShowImage(Value);
}

TFormPSDPreview* TFrameListViewCharaPSD::FormPreview() const { return FFormPreview.data(); }

// Creates the window on first use, and again after a close has freed it. FormPreview, by contrast,
// creates nothing and may return null.
TFormPSDPreview* TFrameListViewCharaPSD::Preview() {
  if (!FFormPreview) {
    FFormPreview = new TFormPSDPreview(this);
    FFormPreview->ShowImage(FPsdImage);
  }
  return FFormPreview;
}

void TFrameListViewCharaPSD::PreviewView() {
  // A hidden preview is not redrawn; ViewChange calls View itself when it brings the window back.
  if (FFormPreview && FFormPreview->isVisible()) FFormPreview->View();
}

// isHidden asks about the panel's own state. isVisible would also be false while a parent is
// hidden, for instance on another tab, and editing would seem to have ended.
bool TFrameListViewCharaPSD::Editing() const { return !FPanelEdit->isHidden(); }

void TFrameListViewCharaPSD::ViewChange(bool Edited) {
  if (Edited) {
    FPanelEdit->show();
    FPanelView->hide();
    Preview()->show();
    Preview()->View();
  } else {
    // Hidden, not closed: a close would delete the window, and the next edit would have to build a
    // new one.
    if (FFormPreview) FFormPreview->hide();
    FPanelView->show();
    FPanelEdit->hide();
  }
}

void TFrameListViewCharaPSD::SetZoomIndex(int Value) {
  if (FListView) FListView->SetZoomIndex(Value);
}

// The handler is kept by the list view and not here, so without a list view it is dropped.
void TFrameListViewCharaPSD::SetOnZoomChange(std::function<void(QObject* Sender, int ZoomIndex)> Value) {
  if (FListView) FListView->OnZoomChange = std::move(Value);
}

void TFrameListViewCharaPSD::ListClick() {
  TCharaPSDItem* costume = FListView ? FListView->SelectedCostume() : nullptr;
  if (!costume || !FPsdImage) return;
  // The shared picture takes on the costume's layers and is rendered before the editor is given
  // the costume, so both speak of the same selection.
  FPsdImage->SetLayerVisibleString(costume->Dress().LayerStr());
  FPsdImage->Render();
  if (FFrameEdit) FFrameEdit->ShowPSD(costume, FElements);
}

// Runs on each change in the costume editor. The layer string and the name must be in the costume
// before SaveList writes it and the row is refreshed.
void TFrameListViewCharaPSD::CostumeUpdate() {
  if (!FListView) return;
  const int index = FListView->ItemIndex();
  TCharaPSDItem* costume = FListView->Costume(index);
  if (!costume || !FPsdImage) return;
  // While the editor previews a part the picture is not the costume: the
  // costume keeps its own selection and is named from it.
  const QString shown = FPsdImage->LayerVisibleString();
  const QString own = FFrameEdit ? FFrameEdit->CostumeLayerStr() : shown;
  // CostumeAutoName reads the picture, so the picture must hold the costume's own layers for that
  // moment. If it shows A for a part preview and the costume owns B, it is set to B, the costume
  // is stored and named from B, and the picture returns to A. With A equal to B both switches are
  // skipped.
  if (own != shown) FPsdImage->SetLayerVisibleString(own);
  costume->Dress().SetLayerStr(own);
  costume->SetName(CostumeAutoName(*FPsdImage));
  if (own != shown) FPsdImage->SetLayerVisibleString(shown);
  FListView->UpdateCaption(index);
  // By now the picture is back at what the user was looking at, so the preview does not jump.
  PreviewView();
  FListView->SaveList();
  FListView->ReLoadThumbnail(index);
}

void TFrameListViewCharaPSD::ReadFromEditor() {
  TCharaPSDItem* costume = FListView ? FListView->SelectedCostume() : nullptr;
  if (!GAviUtl2Plugin || !costume) return;
  // When nothing could be loaded, the editor is not refreshed and the list is not saved.
  if (!costume->Base().LoadFromAviUtl2Object()) return;
  if (FFrameEdit) FFrameEdit->View();
  FListView->SaveList();
}

// Sends the costume's base settings the other way. The costume itself does not change, so there is
// nothing to save.
void TFrameListViewCharaPSD::WriteToEditor() {
  TCharaPSDItem* costume = FListView ? FListView->SelectedCostume() : nullptr;
  if (GAviUtl2Plugin && costume) costume->Base().SaveToAviUtl2Object();
}

TCostumeDragMode TFrameListViewCharaPSD::DragMode() const {
  if (Button(QStringLiteral("tbPSD"))->isChecked()) return TCostumeDragMode::dmCharacter;
  if (Button(QStringLiteral("tbWear"))->isChecked()) return TCostumeDragMode::dmCostume;
  // Picture is what remains when neither of the other two is checked.
  return TCostumeDragMode::dmPicture;
}

void TFrameListViewCharaPSD::SetDragMode(TCostumeDragMode Mode) {
  const char* name = Mode == TCostumeDragMode::dmCharacter ? "tbPSD"
                     : Mode == TCostumeDragMode::dmCostume ? "tbWear"
                                                           : "tbPicture";
  // Checking one button unchecks the others through the exclusive group.
  Button(QString::fromLatin1(name))->setChecked(true);
}

// Names the file for the current mode without writing it. Character and costume share the alias
// manager's file, while a picture has its own PNG in the temporary folder. Empty means that
// nothing can be dragged.
QString TFrameListViewCharaPSD::DragFileName() const {
  if (DragMode() == TCostumeDragMode::dmPicture) {
    const QString folder = TempFolderPath();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("Temp.png");
  }
  return GAliasManager ? GAliasManager->FileName() : QString();
}

// Writes the file for the costume in the given row and returns its name, or an empty string when
// there is nothing to hand over. OnDragging reacts to an empty result by removing the file it had
// named.
QString TFrameListViewCharaPSD::WriteDragFile(int Index) {
  const TCharaPSDItem* costume = FListView ? FListView->Costume(Index) : nullptr;
  const QString path = DragFileName();
  if (!costume || path.isEmpty()) return QString();
  const TCostumeDragMode mode = DragMode();
  // A character whose PSD could not be read has no picture to hand over.
  const bool pictureShown = FPsdImage && FPsdImage->Width() > 0 && FPsdImage->Height() > 0;
  // A costume drag needs only the layer string, so it works even without a readable picture.
  if (mode != TCostumeDragMode::dmCostume && !pictureShown) return QString();
  try {
    switch (mode) {
      case TCostumeDragMode::dmCharacter:
        return SendCharaPSD(FPSDFileName, *FPsdImage, costume);
      case TCostumeDragMode::dmCostume: {
        // GAliasManager cannot be null here: in this mode the path checked above came from it. It
        // is shared, so the object name and contents of earlier use are cleared before the one
        // dress is added.
        GAliasManager->SetObjectName(QString());
        GAliasManager->Clear();
        GAliasManager->AddDress()->SetDressStr(costume->Dress().LayerStr());
        GAliasManager->SaveToAlias();
        return GAliasManager->FileName();
      }
      case TCostumeDragMode::dmPicture: {
        // The picture may be showing another costume, so the dragged one is set and rendered
        // before the bitmap is taken.
        FPsdImage->SetLayerVisibleString(costume->Dress().LayerStr());
        FPsdImage->Render();
        TBitmapEx bitmap;
        bitmap.SetImage(FPsdImage->Bitmap());
        GetAppSubFolder(QStringLiteral("Temp"));
        bitmap.SaveToFile(path);
        return path;
      }
    }
  } catch (const std::exception& e) {
    // A file left by an earlier drag must not go out in this one's place.
    QFile::remove(path);
    // The program's own Exception carries its text as a QString; other exceptions give bytes,
    // which are read in the local encoding.
    const auto* own = dynamic_cast<const Exception*>(&e);
    ShowError(own ? own->Message() : QString::fromLocal8Bit(e.what()));
  }
  return QString();
}

void TFrameListViewCharaPSD::FrameResize() {
  if (!FListView) return;
  // Column indexes start at 0, so column 1 exists from a count of 2 on.
  if (FListView->ColumnCount() > 1) FListView->ColumnAlign(1);
  FListView->SetHorzScrollBarVisible(false);
}

// The base class handles the event first; the columns are then fitted to the new size.
void TFrameListViewCharaPSD::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  RunGuarded(QStringLiteral("FrameResize"), [this] { FrameResize(); });
}

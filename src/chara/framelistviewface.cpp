/*
 * Manages the facial expressions of one character: a list with a tool bar, swapped for an editor
 * panel while an expression is edited, with a floating preview beside it. SetPsdImage has to come
 * before ShowList, because the editor's elements are taken from the picture. A double click
 * applies the expression to that shared picture and opens the editor; FaceChange then names and
 * saves the expression after each change. A row can be dragged out as an alias file.
 */
#include "chara/framelistviewface.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "chara/charafaceitem.h"
#include "chara/charamessage.h"
#include "chara/costumename.h"
#include "chara/formpsdpreview.h"
#include "chara/framefaceedit.h"
#include "chara/listviewface.h"
#include "chara/psd/psdimageaviutl2.h"
#include "controls/actionicons.h"
#include "controls/dragshellfile.h"
#include "controls/guardedcall.h"
#include "host/alias/aliasmanager.h"
#include "host/alias/aliasmanagerscripts.h"

namespace {

constexpr int kButtonWidth = 39;
constexpr int kButtonHeight = 54;
constexpr int kSeparatorWidth = 8;

enum TToolTag { ttAdd, ttCopy, ttDelete, ttUp, ttDown };

// Draws a character as a button picture. The image has the same size as the buttons' icon size, so
// it is shown unscaled.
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

}  // namespace

TFrameListViewFace::TFrameListViewFace(QWidget* AOwner) : QWidget(AOwner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  FPanelView = new QWidget(this);
  auto* viewLayout = new QVBoxLayout(FPanelView);
  viewLayout->setContentsMargins(0, 0, 0, 0);
  viewLayout->setSpacing(0);
  viewLayout->addWidget(MakeToolBar());
  FListView = new TListViewFace(FPanelView);
  viewLayout->addWidget(FListView);
  layout->addWidget(FPanelView);

  FPanelEdit = new QWidget(this);
  auto* editLayout = new QVBoxLayout(FPanelEdit);
  editLayout->setContentsMargins(0, 0, 0, 0);
  editLayout->setSpacing(0);
  auto* menu = new QWidget(FPanelEdit);
  menu->setFixedHeight(24);
  auto* menuLayout = new QHBoxLayout(menu);
  menuLayout->setContentsMargins(0, 0, 0, 0);
  FBtnClose = new QPushButton(QStringLiteral("閉じる"), menu);
  FBtnClose->setObjectName(QStringLiteral("btnClose"));
  menuLayout->addWidget(FBtnClose);
  editLayout->addWidget(menu);
  FFrameEdit = new TFrameFaceEdit(FPanelEdit);
  editLayout->addWidget(FFrameEdit, 1);
  FPanelEdit->hide();
  layout->addWidget(FPanelEdit);

  FFrameEdit->OnChange = [this](QObject*) {
    RunGuarded(QStringLiteral("Expression editor change"), [this] { FaceChange(); });
  };
  FListView->OnError = [this](const QString& Message) { ShowError(Message); };
  FListView->OnDblClick = [this](QObject*) { ListDblClick(); };
  connect(FBtnClose, &QPushButton::clicked, this, [this] {
    RunGuarded(QStringLiteral("btnClose"), [this] {
      // The list panel is brought back first, then the list view is told that thumbnail editing
      // has ended.
      ViewChange(false);
      if (FListView) FListView->EndEditThumbnail();
    });
  });

  FDrag = new TDragShellFile(this);
  FDrag->Attach(FListView);
  FDrag->OnDragRequest = [this](QObject*, QStringList& FileNames) {
    // The file is written as soon as the names are asked for. With no expression selected the list
    // stays empty and there is nothing to drag.
    const QString path = WriteDragFile();
    if (!path.isEmpty()) FileNames.append(path);
  };
}

TFrameListViewFace::~TFrameListViewFace() {
  // Cleared before the editor is deleted, so nothing it does on its way out can rename or save an
  // expression.
  if (FFrameEdit) FFrameEdit->OnChange = nullptr;
  // The drag helper is attached to the list view and so goes before it.
  delete FDrag.data();
  delete FFrameEdit.data();
  delete FListView.data();
  if (FFormPreview) {
    // Closing stores the window's bounds (and frees it).
    if (FFormPreview->isVisible())
      FFormPreview->close();
    else
      delete FFormPreview.data();
  }
}

QWidget* TFrameListViewFace::MakeToolBar() {
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("ToolBar1"));
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Builds a button and wires its click. The object name doubles as the label of the guarded call,
  // and the action is moved into the handler because it must outlive this method.
  auto add = [&](const QString& Name, const QString& Caption, const QString& Hint, const QImage& Icon,
                 std::function<void()> Proc) {
    auto* button = new QToolButton(bar);
    button->setObjectName(Name);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setIconSize(QSize(kActionIconSize, kActionIconSize));
    button->setIcon(QIcon(QPixmap::fromImage(Icon)));
    button->setText(Caption);
    if (!Hint.isEmpty()) button->setToolTip(Hint);
    // At least 39 wide, more if the caption needs it: a size hint of 45 gives 45, one of 20 gives
    // 39.
    button->setFixedSize(std::max(kButtonWidth, button->sizeHint().width()), kButtonHeight);
    layout->addWidget(button);
    connect(button, &QToolButton::clicked, this, [Name, Proc = std::move(Proc)] { RunGuarded(Name, Proc); });
  };
  // Puts the five list operations through ToolClick; the handler keeps its own copy of the tag.
  auto tagged = [&](const QString& Name, const QString& Caption, const QString& Hint, int Image, int Tag) {
    add(Name, Caption, Hint, DrawActionIcon(Image), [this, Tag] { ToolClick(Tag); });
  };
  tagged(QStringLiteral("tsAdd"), QStringLiteral("追加"), QString(), 3, ttAdd);
  tagged(QStringLiteral("tbCopy"), QStringLiteral("複製"), QStringLiteral("表情データをコピー"), 4, ttCopy);
  tagged(QStringLiteral("tbDelete"), QStringLiteral("削除"), QStringLiteral("表情データを削除"), 5, ttDelete);
  add(QStringLiteral("tbRefresh"), QStringLiteral("更新"), QStringLiteral("サムネイル表示更新"),
      DrawActionIcon(8), [this] {
        if (FListView) FListView->Refresh();
      });
  layout->addSpacing(kSeparatorWidth);
  layout->addSpacing(kSeparatorWidth);
  tagged(QStringLiteral("tbUp"), QStringLiteral("上へ"), QStringLiteral("上へ移動"), 0, ttUp);
  tagged(QStringLiteral("tbDown"), QStringLiteral("下へ"), QStringLiteral("下へ移動"), 1, ttDown);
  add(QStringLiteral("tbZoomIn"), QStringLiteral("拡大"), QStringLiteral("サムネイル拡大"),
      GlyphIcon(QStringLiteral("＋")), [this] {
        if (FListView) FListView->ZoomIn();
      });
  add(QStringLiteral("tbZoomOut"), QStringLiteral("縮小"), QStringLiteral("サムネイル縮小"),
      GlyphIcon(QStringLiteral("－")), [this] {
        if (FListView) FListView->ZoomOut();
      });
  layout->addStretch(1);
  return bar;
}

QToolButton* TFrameListViewFace::Button(const QString& Name) const { return findChild<QToolButton*>(Name); }
TListViewFace* TFrameListViewFace::ListView() const { return FListView; }
TFrameFaceEdit* TFrameListViewFace::FrameEdit() const { return FFrameEdit; }
TDragShellFile* TFrameListViewFace::Drag() const { return FDrag; }
TFormPSDPreview* TFrameListViewFace::FormPreview() const { return FFormPreview.data(); }

void TFrameListViewFace::ToolClick(int Tag) {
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

void TFrameListViewFace::ShowError(const QString& Message) {
  if (OnError)
    OnError(Message);
  else
    ShowCharaMessage(this, Message);
}

void TFrameListViewFace::ShowList(const QString& PSDFileName, TCharaFaceList* Faces) {
  FFaces = Faces;
  // Without a picture the editor gets null instead of elements that belonged to a former one.
  if (FFrameEdit) FFrameEdit->SetElements(FPsdImage ? &FPsdImage->Elements() : nullptr);
  // An empty list receives one expression before it is shown, so there is a row to open. A null
  // list is passed on as it is.
  if (FFaces && FFaces->Count() == 0) FFaces->AddNew()->SetName(QStringLiteral("新しい表情"));
  // Editing ends before the rows are replaced, so the editor panel does not stay open over another
  // character's list.
  ViewChange(false);
  if (FListView) FListView->ShowList(PSDFileName, Faces);
  PreviewView();
  FrameResize();
}

// The picture is shared by editor and preview. A preview created later takes it from FPsdImage in
// Preview.
void TFrameListViewFace::SetPsdImage(TPSDImageAviUtl2* Value) {
  FPsdImage = Value;
  if (FFrameEdit) FFrameEdit->SetPsdImage(Value);
  if (FFormPreview) FFormPreview->ShowImage(Value);
}

TFormPSDPreview* TFrameListViewFace::Preview() {
  // Also true after the window was closed, since closing frees it; a new one is then made and
  // given the picture.
  if (!FFormPreview) {
    FFormPreview = new TFormPSDPreview(this);
    FFormPreview->ShowImage(FPsdImage);
  }
  return FFormPreview;
}

void TFrameListViewFace::PreviewView() {
  // A hidden window is skipped here, as ViewChange redraws it when it is shown again.
  if (FFormPreview && FFormPreview->isVisible()) FFormPreview->View();
}

// Asks for the panel's own state, which stays true to the mode even while a parent widget is
// hidden.
bool TFrameListViewFace::Editing() const { return !FPanelEdit->isHidden(); }

void TFrameListViewFace::ViewChange(bool Edited) {
  if (Edited) {
    FPanelEdit->show();
    FPanelView->hide();
    Preview()->show();
    // Drawn after the show, so the window does not appear with the picture of an earlier edit.
    Preview()->View();
  } else {
    // Hiding keeps the window for the next edit; closing would free it.
    if (FFormPreview) FFormPreview->hide();
    FPanelView->show();
    FPanelEdit->hide();
  }
}

void TFrameListViewFace::SetZoomIndex(int Value) {
  if (FListView) FListView->SetZoomIndex(Value);
}

void TFrameListViewFace::SetOnZoomChange(std::function<void(QObject* Sender, int ZoomIndex)> Value) {
  if (FListView) FListView->OnZoomChange = std::move(Value);
}

// Unlike a plain click, this loads the expression into the picture. Without a selected row or a
// picture the editor does not open.
void TFrameListViewFace::ListDblClick() {
  TCharaFaceItem* face = FListView ? FListView->SelectedFace() : nullptr;
  if (!face || !FPsdImage) return;
  // The order matters: ElementToPSD puts the expression's parts on top of the state VisibleInit
  // leaves, and Invalidate follows once the layers are final.
  FPsdImage->VisibleInit();
  face->Faces().ElementToPSD(*FPsdImage);
  FPsdImage->Invalidate();
  if (FFrameEdit) FFrameEdit->ShowImage(&face->Faces());
  // Last, because it draws the preview and the picture must already hold this expression.
  ViewChange(true);
}

void TFrameListViewFace::FaceChange() {
  if (!FListView) return;
  const int index = FListView->ItemIndex();
  TCharaFaceItem* face = FListView->Face(index);
  if (!face || !FPsdImage) return;
  // The name is worked out from the picture, which the editor shares. It has to be set before the
  // caption is updated and the list is saved.
  face->SetName(CostumeAutoName(*FPsdImage));
  PreviewView();
  FListView->UpdateCaption(index);
  FListView->SaveList();
  // The thumbnail is reloaded for this one row; the others have not changed.
  FListView->ReLoadThumbnail(index);
}

// Returns the name of the written alias file, or an empty string when no expression is selected or
// there is no alias manager.
QString TFrameListViewFace::WriteDragFile() {
  const TCharaFaceItem* face = FListView ? FListView->SelectedFace() : nullptr;
  if (!face || !GAliasManager) return QString();
  GAliasManager->SetObjectName(QString());
  // The alias manager is shared with other drags, so its earlier contents are cleared and the file
  // holds this expression alone.
  GAliasManager->Clear();
  GAliasManager->AddFace()->Faces().Assign(face->Faces());
  GAliasManager->SaveToAlias();
  return GAliasManager->FileName();
}

void TFrameListViewFace::FrameResize() {
  if (!FListView) return;
  // Column 1 is the second column, hence the check for more than one.
  if (FListView->ColumnCount() > 1) FListView->ColumnAlign(1);
  FListView->SetHorzScrollBarVisible(false);
}

void TFrameListViewFace::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // ShowList fits the columns as well, since filling the list does not have to cause a resize.
  RunGuarded(QStringLiteral("FrameResize"), [this] { FrameResize(); });
}

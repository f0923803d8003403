/*
 * Connects a character's expressions to the shared list, editor and preview. ShowList fills the
 * page, and a double click makes EditSelected apply the selected expression to the picture and
 * give the editor that same expression's data. Each change in the editor then comes back through
 * FaceChange, which renames the entry, saves the list and redraws. A drag takes another path:
 * WriteDragFile sends the selected expression through the global alias manager to a file. The
 * picture has to be set with SetPsdImage before ShowList, which takes the editor's elements from
 * it.
 */
#include "chara/ui/framelistviewface.h"

#include <QPushButton>
#include <QToolButton>

#include "chara/charafaceitem.h"
#include "chara/costumename.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/ui/framefaceedit.h"
#include "chara/ui/listviewface.h"
#include "controls/actionicons.h"
#include "controls/dragshellfile.h"
#include "controls/guardedcall.h"
#include "host/alias/aliasmanager.h"
#include "host/alias/aliasmanagerscripts.h"

TFrameListViewFace::TFrameListViewFace(QWidget* AOwner) : TFrameListViewEntry(AOwner) {
  QWidget* toolBar = MakeToolBar();
  FListView = new TListViewFace(PanelView());
  FFrameEdit = new TFrameFaceEdit(PanelEdit());
  SetPieces(toolBar, FListView, FFrameEdit);

  FFrameEdit->OnChange = [this](QObject*) {
    RunGuarded(QStringLiteral("Expression editor change"), [this] { FaceChange(); });
  };
  FListView->OnError = [this](const QString& Message) { ShowError(Message); };
  FListView->OnDblClick = [this](QObject*) { OpenEditor(); };
  connect(CloseButton(), &QPushButton::clicked, this, [this] {
    RunGuarded(QStringLiteral("btnClose"), [this] {
      ViewChange(false);
      // The list may have been deleted before the page, so it is tested even in this handler.
      if (FListView) FListView->EndEditThumbnail();
    });
  });

  FDrag = new TDragShellFile(this);
  FDrag->Attach(FListView);
  // The file is written only when a drag asks for it, so it holds the expression as it is then. An
  // empty path adds nothing to the drag.
  FDrag->OnDragRequest = [this](QObject*, QStringList& FileNames) {
    const QString path = WriteDragFile();
    if (!path.isEmpty()) FileNames.append(path);
  };
}

// The editor's handler is cut first, so its destruction cannot start FaceChange. The drag helper
// goes before the list it is attached to. With the list deleted here, the base destructor finds
// its own pointer to it already null.
TFrameListViewFace::~TFrameListViewFace() {
  if (FFrameEdit) FFrameEdit->OnChange = nullptr;
  delete FDrag.data();
  delete FFrameEdit.data();
  delete FListView.data();
}

QWidget* TFrameListViewFace::MakeToolBar() {
  QWidget* bar = NewToolBar();
  const auto tagged = [&](const QString& Name, const QString& Caption, const QString& Hint, int Image,
                          int Tag) { AddTagButton(bar, Name, Caption, Hint, Image, Tag); };
  tagged(QStringLiteral("tsAdd"), QStringLiteral("追加"), QString(), 3, ttAdd);
  tagged(QStringLiteral("tbCopy"), QStringLiteral("複製"), QStringLiteral("表情データをコピー"), 4, ttCopy);
  tagged(QStringLiteral("tbDelete"), QStringLiteral("削除"), QStringLiteral("表情データを削除"), 5, ttDelete);
  tagged(QStringLiteral("tbRefresh"), QStringLiteral("更新"), QStringLiteral("サムネイル表示更新"), 8,
         ttRefresh);
  AddSeparator(bar);
  AddSeparator(bar);
  tagged(QStringLiteral("tbUp"), QStringLiteral("上へ"), QStringLiteral("上へ移動"), 0, ttUp);
  tagged(QStringLiteral("tbDown"), QStringLiteral("下へ"), QStringLiteral("下へ移動"), 1, ttDown);
  // The zoom buttons carry no tag, so UpdateTagButtons leaves them enabled whatever is selected.
  AddButton(bar, QStringLiteral("tbZoomIn"), QStringLiteral("拡大"), QStringLiteral("サムネイル拡大"),
            GlyphIcon(QStringLiteral("＋")), [this] {
              if (FListView) FListView->ZoomIn();
            });
  AddButton(bar, QStringLiteral("tbZoomOut"), QStringLiteral("縮小"), QStringLiteral("サムネイル縮小"),
            GlyphIcon(QStringLiteral("－")), [this] {
              if (FListView) FListView->ZoomOut();
            });
  return bar;
}

TListViewFace* TFrameListViewFace::ListView() const { return FListView; }
TFrameFaceEdit* TFrameListViewFace::FrameEdit() const { return FFrameEdit; }
TDragShellFile* TFrameListViewFace::Drag() const { return FDrag; }

void TFrameListViewFace::ShowList(const QString& PSDFileName, TCharaFaceList* Faces) {
  FFaces = Faces;
  if (FFrameEdit) FFrameEdit->SetElements(PsdImage() ? &PsdImage()->Elements() : nullptr);
  // Added before the list view is filled, so the new entry appears at once. Nothing is saved here;
  // the first edit writes it through FaceChange.
  if (FFaces && FFaces->Count() == 0) FFaces->AddNew()->SetName(QStringLiteral("新しい表情"));
  ViewChange(false);
  if (FListView) FListView->ShowList(PSDFileName, Faces);
  // Add and refresh depend on whether there is a list at all, not on rows or selection, so the
  // buttons are brought up to date here as well.
  UpdateTagButtons();
  PreviewView();
  FrameResize();
}

void TFrameListViewFace::EditorShowImage(TPSDImageAviUtl2* Value) {
  if (FFrameEdit) FFrameEdit->SetPsdImage(Value);
}

void TFrameListViewFace::EditSelected() {
  TCharaFaceItem* face = FListView ? FListView->SelectedFace() : nullptr;
  TPSDImageAviUtl2* image = PsdImage();
  // Without a selected expression or a picture the page stays in the list view.
  if (!face || !image) return;
  // The picture is shared by all expressions. It is set back to its initial visibility before this
  // expression is applied, and invalidated before ViewChange has the preview draw it.
  image->VisibleInit();
  face->Faces().ElementToPSD(*image);
  image->Invalidate();
  if (FFrameEdit) FFrameEdit->ShowImage(&face->Faces());
  ViewChange(true);
}

void TFrameListViewFace::FaceChange() {
  if (!FListView) return;
  // Read once, so that the caption, the name and the thumbnail all belong to the same row.
  const int index = FListView->ItemIndex();
  TCharaFaceItem* face = FListView->Face(index);
  if (!face || !PsdImage()) return;
  // Replaces whatever name the expression had. It comes before UpdateCaption and SaveList so that
  // both use the new name.
  face->SetName(CostumeAutoName(*PsdImage()));
  PreviewView();
  FListView->UpdateCaption(index);
  FListView->SaveList();
  FListView->ReLoadThumbnail(index);
}

QString TFrameListViewFace::WriteDragFile() {
  const TCharaFaceItem* face = FListView ? FListView->SelectedFace() : nullptr;
  if (!face || !GAliasManager) return QString();
  GAliasManager->SetObjectName(QString());
  // The alias manager is shared and keeps its contents between calls; without clearing,
  // expressions from earlier drags would be written along with this one.
  GAliasManager->Clear();
  GAliasManager->AddFace()->Faces().Assign(face->Faces());
  GAliasManager->SaveToAlias();
  return GAliasManager->FileName();
}

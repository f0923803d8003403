/*
 * Joins the costume list of one character with its editor and tool bar, and hands costumes to
 * other programs as dragged files. Choosing a costume puts its layer string into the shared
 * picture and opens it in the editor's fields; a change in the editor comes back through
 * CostumeUpdate, which stores, names and saves the costume. The checked mode button decides what a
 * drag carries. A drag runs in steps that share FDragRow and FDragPending: the file is named, the
 * pressed row is noted, and WriteDragFile makes the file once the pointer moves.
 */
#include "chara/ui/framelistviewcharapsd.h"

#include <QButtonGroup>
#include <QFile>
#include <QPushButton>
#include <QToolButton>

#include "chara/aviutl2psd.h"
#include "chara/charapsditem.h"
#include "chara/costumename.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/ui/charalistview.h"
#include "chara/ui/framecharapsdedit.h"
#include "controls/actionicons.h"
#include "controls/dragshellfile.h"
#include "controls/guardedcall.h"
#include "controls/shortcutaction.h"
#include "host/alias/aliasmanager.h"
#include "host/alias/aliasmanagerscripts.h"
#include "host/editorlink.h"
#include "persistence/appfolder.h"
#include "persistence/bitmapex.h"
#include "persistence/usermessage.h"

namespace {

// Gives an empty string when there is no application folder, which callers take as "no file".
// "Temp/" is appended directly, so the root has to end in a slash.
QString TempFolderPath() {
  const QString root = AppFolderRoot();
  return root.isEmpty() ? QString() : root + QStringLiteral("Temp/");
}

}  // namespace

TFrameListViewCharaPSD::TFrameListViewCharaPSD(QWidget* AOwner)
    : TFrameListViewEntry(AOwner), FShortcuts(std::make_unique<TShortcutAction>()) {
  QWidget* toolBar = MakeToolBar();
  FListView = new TCharaListView(PanelView());
  FFrameEdit = new TFrameCharaPSDEdit(PanelEdit());
  SetPieces(toolBar, FListView, FFrameEdit);

  FFrameEdit->OnChange = [this](QObject*) {
    RunGuarded(QStringLiteral("Costume editor change"), [this] { CostumeUpdate(); });
  };
  FFrameEdit->OnPreview = [this](QObject*) { PreviewView(); };
  FListView->OnError = [this](const QString& Message) { ShowError(Message); };
  FListView->OnDblClick = [this](QObject*) { OpenEditor(); };
  // What the user just made is what the picture and the editor show.
  FListView->OnEntryMade = [this](QObject*) {
    RunGuarded(QStringLiteral("Costume made"), [this] { ListClick(); });
  };
  FListView->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers Shift) {
    FShortcuts->KeyDown(Key, Shift);
  };
  connect(FListView, &QAbstractItemView::clicked, this,
          [this] { RunGuarded(QStringLiteral("Costume list click"), [this] { ListClick(); }); });
  connect(CloseButton(), &QPushButton::clicked, this,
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
    // Clears what an earlier press left. OnDragTarget has to run after this and before OnDragging,
    // or no file is written for the drag.
    FDragPending = false;
    FDragRow = -1;
    const QString path = DragFileName();
    // Without a selected costume no name is added. The selection only decides whether there is a
    // file to offer; its content comes from the row in FDragRow.
    if (FListView && FListView->SelectedCostume() && !path.isEmpty()) FileNames.append(path);
  };
  FDrag->OnDragTarget = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    // indexAt gives an invalid index beside the rows, whose row is -1, so WriteDragFile finds no
    // costume for it.
    FDragRow = FListView ? FListView->indexAt(QPoint(X, Y)).row() : -1;
    FDragPending = true;
  };
  FDrag->OnDragging = [this](QObject*) {
    // The mark is cleared at the first call, so the file is written once per press even when
    // further moves are reported.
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
  // The shortcuts and the drag helper both work on the list view, so they go before it. Deleting
  // these children here, not in the base class, also means their handlers cannot run on a
  // half-destroyed frame.
  FShortcuts.reset();
  delete FDrag.data();
  delete FListView.data();
}

QWidget* TFrameListViewCharaPSD::MakeToolBar() {
  QWidget* bar = NewToolBar();
  // The list's own buttons share one click handler.
  const auto tagged = [&](const QString& Name, const QString& Caption, const QString& Hint, int Image,
                          int Tag) { AddTagButton(bar, Name, Caption, Hint, Image, Tag); };
  tagged(QStringLiteral("tsAdd"), QStringLiteral("追加"), QStringLiteral("データを新規作成"), 3, ttAdd);
  tagged(QStringLiteral("tbCopy"), QStringLiteral("複製"), QStringLiteral("データをコピー"), 4, ttCopy);
  tagged(QStringLiteral("tbDelete"), QStringLiteral("削除"), QStringLiteral("データを削除する"), 5, ttDelete);
  tagged(QStringLiteral("tbRefresh"), QStringLiteral("更新"), QString(), 8, ttRefresh);
  tagged(QStringLiteral("tbUp"), QStringLiteral("上へ"), QStringLiteral("上へ移動"), 0, ttUp);
  AddSeparator(bar);
  tagged(QStringLiteral("tbDown"), QStringLiteral("下へ"), QStringLiteral("下へ移動"), 1, ttDown);
  // Reading and writing reach the editor's focused object: only the
  // editor's copy of the tool has one.
  AddButton(bar, QStringLiteral("tbRead"), QStringLiteral("読込"), QString(), DrawActionIcon(10), [this] {
    ReadFromEditor();
  })->setEnabled(GAviUtl2Plugin);
  AddButton(bar, QStringLiteral("tbWrite"), QStringLiteral("書込"), QStringLiteral("立ち絵の設定を反映"),
            DrawActionIcon(11), [this] { WriteToEditor(); })
      ->setEnabled(GAviUtl2Plugin);
  AddSeparator(bar);
  auto* modes = new QButtonGroup(bar);
  // Exclusive, so that checking one mode unchecks the others; DragMode and SetDragMode rely on
  // this. The mode is kept nowhere but in the buttons, which are found again by these names.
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
  // An exclusive group starts with nothing checked, and DragMode would then fall through to the
  // picture mode.
  Button(QStringLiteral("tbPSD"))->setChecked(true);
  AddSeparator(bar);
  AddButton(bar, QStringLiteral("tbZoomIn"), QStringLiteral("拡大"), QStringLiteral("サムネイル表示を拡大"),
            GlyphIcon(QStringLiteral("＋")), [this] {
              if (FListView) FListView->ZoomIn();
            });
  AddButton(bar, QStringLiteral("tbZoomOut"), QStringLiteral("縮小"), QStringLiteral("サムネイル表示を縮小"),
            GlyphIcon(QStringLiteral("－")), [this] {
              if (FListView) FListView->ZoomOut();
            });
  return bar;
}

TCharaListView* TFrameListViewCharaPSD::ListView() const { return FListView; }
TFrameCharaPSDEdit* TFrameListViewCharaPSD::FrameEdit() const { return FFrameEdit; }
TDragShellFile* TFrameListViewCharaPSD::Drag() const { return FDrag; }

void TFrameListViewCharaPSD::ShowList(const QString& PSDFileName, TCharaPSDList* CharaPSDs,
                                      TPSDElementList* Elements) {
  FPSDFileName = PSDFileName;
  FCharaPSDs = CharaPSDs;
  FElements = Elements;
  // The first costume is made before the editor and the list are filled, so both show it. A null
  // list is left alone, and the editor then gets no costume.
  if (FCharaPSDs && FCharaPSDs->Count() == 0) FCharaPSDs->AddNew()->SetName(QStringLiteral("新しい立ち絵"));
  if (FFrameEdit)
    FFrameEdit->ShowPSD(FCharaPSDs && FCharaPSDs->Count() > 0 ? FCharaPSDs->GetPSDs(0) : nullptr, Elements);
  if (FListView) FListView->ShowList(PSDFileName, CharaPSDs);
  UpdateTagButtons();
  ViewChange(false);
  PreviewView();
  FrameResize();
}

void TFrameListViewCharaPSD::EditorShowImage(TPSDImageAviUtl2* Value) {
  if (FFrameEdit) FFrameEdit->SetPsdImage(Value);
}

void TFrameListViewCharaPSD::EditSelected() { ViewChange(true); }

void TFrameListViewCharaPSD::EntryChosen() { ListClick(); }

void TFrameListViewCharaPSD::ListClick() {
  TCharaPSDItem* costume = FListView ? FListView->SelectedCostume() : nullptr;
  TPSDImageAviUtl2* image = PsdImage();
  // Without a picture the editor is not switched either, so it keeps the costume it had.
  if (!costume || !image) return;
  image->SetLayerVisibleString(costume->Dress().LayerStr());
  // The picture is shared, so the layer string and the drawing are set before the editor shows the
  // costume.
  image->Render();
  if (FFrameEdit) FFrameEdit->ShowPSD(costume, FElements);
}

// Takes the editor's choice into the selected costume. The steps build on each other: the layer
// string gives the name, the name gives the caption, and the finished costume is saved before its
// thumbnail is loaded again.
void TFrameListViewCharaPSD::CostumeUpdate() {
  if (!FListView) return;
  const int index = FListView->ItemIndex();
  TCharaPSDItem* costume = FListView->Costume(index);
  TPSDImageAviUtl2* image = PsdImage();
  if (!costume || !image) return;
  // While the editor previews a part the picture is not the costume: the
  // costume keeps its own selection and is named from it.
  const QString shown = image->LayerVisibleString();
  const QString own = FFrameEdit ? FFrameEdit->CostumeLayerStr() : shown;
  // CostumeAutoName reads the picture, so the picture takes the costume's own layers for a moment.
  // If the preview shows B while the costume is A, A is set, stored and named, and then B is put
  // back. Render is not called in between.
  if (own != shown) image->SetLayerVisibleString(own);
  costume->Dress().SetLayerStr(own);
  costume->SetName(CostumeAutoName(*image));
  if (own != shown) image->SetLayerVisibleString(shown);
  FListView->UpdateCaption(index);
  PreviewView();
  FListView->SaveList();
  FListView->ReLoadThumbnail(index);
}

void TFrameListViewCharaPSD::ReadFromEditor() {
  TCharaPSDItem* costume = FListView ? FListView->SelectedCostume() : nullptr;
  if (!GAviUtl2Plugin || !costume) return;
  // When nothing could be loaded, the editor is not refreshed and the list is not saved.
  if (!costume->Base().LoadFromAviUtl2Object()) return;
  // The values were changed behind the editor's back, so it has to show them anew.
  if (FFrameEdit) FFrameEdit->View();
  FListView->SaveList();
}

void TFrameListViewCharaPSD::WriteToEditor() {
  TCharaPSDItem* costume = FListView ? FListView->SelectedCostume() : nullptr;
  // Only the costume's Base part is written out, and nothing in the list changes, so no save
  // follows.
  if (GAviUtl2Plugin && costume) costume->Base().SaveToAviUtl2Object();
}

TCostumeDragMode TFrameListViewCharaPSD::DragMode() const {
  if (Button(QStringLiteral("tbPSD"))->isChecked()) return TCostumeDragMode::dmCharacter;
  if (Button(QStringLiteral("tbWear"))->isChecked()) return TCostumeDragMode::dmCostume;
  return TCostumeDragMode::dmPicture;
}

void TFrameListViewCharaPSD::SetDragMode(TCostumeDragMode Mode) {
  const char* name = Mode == TCostumeDragMode::dmCharacter ? "tbPSD"
                     : Mode == TCostumeDragMode::dmCostume ? "tbWear"
                                                           : "tbPicture";
  // Checking the button is enough, as the group unchecks the one before.
  Button(QString::fromLatin1(name))->setChecked(true);
}

// OnDragRequest names the file with this and WriteDragFile asks again, so both have to see the
// same mode. The character and costume modes share the alias file; only the picture mode uses
// Temp.png. An empty result means that nothing can be dragged.
QString TFrameListViewCharaPSD::DragFileName() const {
  if (DragMode() == TCostumeDragMode::dmPicture) {
    const QString folder = TempFolderPath();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("Temp.png");
  }
  return GAliasManager ? GAliasManager->FileName() : QString();
}

// Makes the file for the costume in row Index and returns its path, or an empty string when there
// is no such row, no path, no picture where one is needed, or the writing failed. OnDragging
// answers an empty result by removing the old file.
QString TFrameListViewCharaPSD::WriteDragFile(int Index) {
  const TCharaPSDItem* costume = FListView ? FListView->Costume(Index) : nullptr;
  const QString path = DragFileName();
  if (!costume || path.isEmpty()) return QString();
  const TCostumeDragMode mode = DragMode();
  TPSDImageAviUtl2* image = PsdImage();
  // A character whose PSD could not be read has no picture to hand over.
  const bool pictureShown = image && image->Width() > 0 && image->Height() > 0;
  // A costume drag carries only the layer string, so it works without a picture; the other two
  // modes use the picture.
  if (mode != TCostumeDragMode::dmCostume && !pictureShown) return QString();
  try {
    switch (mode) {
      case TCostumeDragMode::dmCharacter:
        return SendCharaPSD(FPSDFileName, *image, costume);
      case TCostumeDragMode::dmCostume: {
        // GAliasManager is not null here: in this mode a null one gives an empty path, which has
        // already returned above. Clear comes first, so the alias holds this one dress and nothing
        // from an earlier drag.
        GAliasManager->SetObjectName(QString());
        GAliasManager->Clear();
        GAliasManager->AddDress()->SetDressStr(costume->Dress().LayerStr());
        GAliasManager->SaveToAlias();
        return GAliasManager->FileName();
      }
      case TCostumeDragMode::dmPicture: {
        image->SetLayerVisibleString(costume->Dress().LayerStr());
        // The bitmap is copied out below, so it has to be drawn with this costume's layers first;
        // the pressed row need not be the costume shown.
        image->Render();
        TBitmapEx bitmap;
        bitmap.SetImage(image->Bitmap());
        GetAppSubFolder(QStringLiteral("Temp"));
        bitmap.SaveToFile(path);
        return path;
      }
    }
  } catch (const std::exception& e) {
    // A file left by an earlier drag must not go out in this one's place.
    QFile::remove(path);
    // The program's own Exception carries its text as a QString; other exceptions only have bytes,
    // which are read in the local encoding.
    const auto* own = dynamic_cast<const Exception*>(&e);
    ShowError(CannotSaveFileMessage(path, own ? own->Message() : QString::fromLocal8Bit(e.what())));
  }
  return QString();
}

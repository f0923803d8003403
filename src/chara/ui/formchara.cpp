#include "chara/ui/formchara.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

#include "chara/psd/psdfeatures.h"
#include "chara/ui/charalistview.h"
#include "chara/ui/charamessage.h"
#include "chara/ui/charapsdlistview.h"
#include "chara/ui/framelistviewchara.h"
#include "chara/ui/framelistviewcharapsd.h"
#include "chara/ui/framelistviewface.h"
#include "chara/ui/listviewface.h"
#include "controls/guardedcall.h"
#include "controls/savefailureview.h"
#include "controls/toolbarpanelmanager.h"
#include "persistence/appfolder.h"

namespace {

constexpr int kSelectWidth = 129;
constexpr int kThumbnailSide = 64;

QWidget* FillingPanel(QWidget* Parent, QWidget*& Content) {
  auto* panel = new QWidget(Parent);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // A page clips what does not fit in width, as a panel does: its tool bar
  // must not widen the window past its own size. Its height is what its
  // wrapped bar needs, so that no row of buttons is ever cut off.
  panel->setMinimumWidth(1);
  Content->setParent(panel);
  layout->addWidget(Content);
  return panel;
}

// The character column on the left of both windows: the character list
// with small thumbnails, drawn from the window's picture.
TFrameListViewChara* AddCharacterColumn(QWidget& Form, QHBoxLayout& Layout, TPSDImageAviUtl2& Picture) {
  auto* panelSelect = new QWidget(&Form);
  panelSelect->setObjectName(QStringLiteral("PanelSelect"));
  panelSelect->setFixedWidth(kSelectWidth);
  auto* selectLayout = new QVBoxLayout(panelSelect);
  selectLayout->setContentsMargins(0, 0, 0, 0);
  auto* frameList = new TFrameListViewChara(panelSelect);
  selectLayout->addWidget(frameList);
  Layout.addWidget(panelSelect);
  frameList->SetThumbnailSize(kThumbnailSide, kThumbnailSide);
  frameList->SetPSDImage(&Picture);
  return frameList;
}

// Loads the bounds, or centres the window at its own size when there are
// none, and puts the window there.
void ApplyBounds(TRTTIFormBounds& Bound, QWidget* Form) {
  if (!Bound.LoadFromFile()) Bound.InitializeFromForm(Form);
  Bound.SelfToForm(Form);
}

}  // namespace

TFormCharaWindow::TFormCharaWindow(QWidget* AOwner, Qt::WindowFlags Flags, const QString& Kind)
    : QWidget(AOwner, Flags), FKind(Kind) {
  SetAppFolderRoot(QStringLiteral("Plenvik"));
  FModels = std::make_unique<TCharaWindowModels>();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  FLayout = new QHBoxLayout;
  FLayout->setContentsMargins(0, 0, 0, 0);
  FLayout->setSpacing(0);
  column->addLayout(FLayout, 1);
  // The lists of characters, costumes, expressions and elements save after
  // every change; the thumbnail caches beside them hold nothing of the user's.
  QStringList folders, caches;
  for (const char* sub : {"PSD", "Chara", "Dress", "Face", "Element"}) {
    folders << GetAppSubFolder(QString::fromLatin1(sub));
    caches << folders.back() + QStringLiteral("Cache");
  }
  FSaveFailures = new TSaveFailureView(FilesInFolders(folders, caches), this);
  column->addWidget(FSaveFailures);
  FFrameList = AddCharacterColumn(*this, *FLayout, FModels->PsdImage);
  FFrameList->OnListClick = [this](QObject*, TCharaItem* Chara) {
    RunGuarded(QStringLiteral("Character list click"), [this, Chara] { ShowChara(Chara); });
  };
  FFrameList->OnError = [this](const QString& Message) { ShowError(Message); };
  FFrameList->OnRefresh = [this](QObject*) {
    RunGuarded(QStringLiteral("Character refresh"), [this] { ReloadChara(); });
  };
  FFrameList->OnElementReLoad = [this](QObject*) {
    RunGuarded(QStringLiteral("Character faces"), [this] { ReloadFaces(); });
  };
}

// The windows have freed their pages by now (they hold the picture and the
// lists); the window's own handlers are gone too, so none may run.
TFormCharaWindow::~TFormCharaWindow() {
  if (!FFrameList) return;
  FFrameList->OnListClick = nullptr;
  FFrameList->OnError = nullptr;
  FFrameList->OnRefresh = nullptr;
  FFrameList->OnElementReLoad = nullptr;
  delete FFrameList.data();
}

TFrameListViewChara* TFormCharaWindow::FrameList() const { return FFrameList; }

void TFormCharaWindow::ShowNotice(const QString& Message) {
  if (OnError)
    OnError(Message);
  else
    ShowCharaMessage(this, Message, true);
}

void TFormCharaWindow::ShowError(const QString& Message) {
  if (OnError)
    OnError(Message);
  else
    ShowCharaMessage(this, Message);
}

void TFormCharaWindow::ShowPictureError(const QString& Message) {
  if (!FReportPicture || FPictureReported.contains(Message)) return;
  FPictureReported.insert(Message);
  ShowError(Message);
}

void TFormCharaWindow::WatchPictureErrors(TCharaThumbnailListView* List) {
  if (List) List->OnError = [this](const QString& Message) { ShowPictureError(Message); };
}

void TFormCharaWindow::ShowCharaList() {
  if (!FFrameList) return;
  FFrameList->ShowList(&FModels->Charas);
  ShowFirstChara(false);
}

void TFormCharaWindow::ShowFirstChara(bool Report) {
  if (!FFrameList || FModels->Charas.Count() == 0) return;
  FFrameList->SetItemIndex(0);
  FQuietSelection = !Report;
  ShowChara(FModels->Charas.GetPSDs(0));
  FQuietSelection = false;
}

bool TFormCharaWindow::LoadChara(TCharaItem* Chara) {
  if (!Chara) return false;
  FPictureReported.clear();
  FReportPicture = !FQuietSelection;
  for (const QString& error : FModels->Load(*Chara)) ShowError(error);
  if (!FModels->PictureError().isEmpty()) ShowPictureError(FModels->PictureError());
  // Once for each file while the window lives: the user knows then why the
  // picture differs from the painting program's, and need not hear it at
  // every choice.
  if (FReportPicture && FModels->PictureFeatures() != 0 && !FFeaturesTold.contains(Chara->FileName())) {
    FFeaturesTold.insert(Chara->FileName());
    ShowNotice(PsdFeatureNotice(Chara->FileName(), FModels->PictureFeatures()));
  }
  return true;
}

void TFormCharaWindow::WatchEditOpening(TFrameListViewEntry* Page) {
  if (!Page) return;
  // A preview that cannot draw says why, once while the character is shown;
  // the user is at work in its editor, so even a quietly shown one says it.
  Page->OnPictureError = [this](const QString& Message) {
    if (FPictureReported.contains(Message)) return;
    FPictureReported.insert(Message);
    ShowError(Message);
  };
  Page->OnEditOpening = [this](QObject*) {
    if (!FModels->PictureChanged()) return;
    // The character's own thumbnail shows the file as it is now too, as
    // "更新" would draw it.
    if (FFrameList && FFrameList->ListView()) FFrameList->ListView()->Refresh();
    ReloadChara();
  };
}

void TFormCharaWindow::ReloadChara() {
  TCharaItem* chara =
      FFrameList && FFrameList->ListView() ? FFrameList->ListView()->SelectedChara() : nullptr;
  if (FReloading || !chara) return;
  // Showing a character puts every page back to its first entry and its
  // list: what the user had open comes back once the files are read.
  struct TKept {
    QPointer<TFrameListViewEntry> Page;
    int Row;
    bool Editing;
  };
  std::vector<TKept> kept;
  for (TFrameListViewEntry* page : Pages()) kept.push_back({page, page->EntryIndex(), page->Editing()});
  FReloading = true;
  const auto done = qScopeGuard([this] { FReloading = false; });
  ShowChara(chara);
  for (const TKept& page : kept) {
    if (!page.Page) continue;
    // The costume and expression thumbnails are kept by their choices, not
    // by the file's state: they are drawn again.
    page.Page->RefreshThumbnails();
    if (page.Row >= 0) page.Page->SelectEntry(page.Row);
    if (page.Editing) page.Page->OpenEditor();
  }
}

void TFormCharaWindow::ReloadFaces() {
  TCharaItem* chara =
      FFrameList && FFrameList->ListView() ? FFrameList->ListView()->SelectedChara() : nullptr;
  if (!chara) {
    if (FFrameList) FFrameList->ShowFaceNote(QStringLiteral("キャラクターを選んでください"));
    return;
  }
  ReloadChara();
  // A PSD that cannot be read has said so already; the note says what the
  // window holds now either way.
  FFrameList->ShowFaceNote(QStringLiteral("「%1」の表情と要素を読み直しました（要素 %2 個、表情 %3 個）")
                               .arg(chara->Name())
                               .arg(FModels->Elements.Count())
                               .arg(FModels->Faces.Count()));
}

void TFormCharaWindow::closeEvent(QCloseEvent* Event) {
  bool kept = false;
  RunGuarded(FKind + QStringLiteral(" FormClose"), [this, &kept] {
    kept = !FSaveFailures->ConfirmDiscard(QStringLiteral("保存せずに閉じる"));
    if (kept) return;
    FormBound().FormToSelf(this);
    FormBound().SaveToFile();
  });
  if (kept)
    Event->ignore();
  else
    Event->accept();
}

TFormChara::TFormChara(QWidget* AOwner)
    : TFormCharaWindow(AOwner, Qt::Window | Qt::Tool | Qt::WindowStaysOnTopHint,
                       QStringLiteral("Character")) {
  setObjectName(QStringLiteral("FormChara"));
  setWindowTitle(QStringLiteral("服装と表情"));
  resize(kClientWidth, kClientHeight);
  FBound = std::make_unique<TFormCharaBound>();
  FBound->SetFilename(GetAppSubFolder(QStringLiteral("Dress")) + QStringLiteral("DressWindow.ini"));

  auto* panelPage = new QWidget(this);
  panelPage->setObjectName(QStringLiteral("PanelPage"));
  auto* pageLayout = new QVBoxLayout(panelPage);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  pageLayout->setSpacing(0);
  FToolBar = new QToolBar(panelPage);
  FToolBar->setObjectName(QStringLiteral("ToolBar1"));
  FToolBar->setFixedHeight(23);
  FToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FToolBar->addAction(QStringLiteral("立ち絵"))->setObjectName(QStringLiteral("ToolButton1"));
  FToolBar->addAction(QStringLiteral("表情"))->setObjectName(QStringLiteral("ToolButton2"));
  pageLayout->addWidget(FToolBar);
  QWidget* psd = FFramePSD = new TFrameListViewCharaPSD();
  FPanelPSD = FillingPanel(panelPage, psd);
  FPanelPSD->setObjectName(QStringLiteral("PanelPSD"));
  QWidget* face = FFrameFace = new TFrameListViewFace();
  FPanelFace = FillingPanel(panelPage, face);
  FPanelFace->setObjectName(QStringLiteral("PanelFace"));
  pageLayout->addWidget(FPanelPSD, 1);
  pageLayout->addWidget(FPanelFace, 1);
  Layout().addWidget(panelPage, 1);

  FTBarManager = new TToolBarPanelManager(this);
  FTBarManager->AddPanel(FPanelPSD);
  FTBarManager->AddPanel(FPanelFace);
  FTBarManager->OnChange = [this](QObject*, int) {
    RunGuarded(QStringLiteral("Character page change"), [this] { PageChange(); });
  };

  FFramePSD->SetPsdImage(&Models().PsdImage);
  FFramePSD->SetOnZoomChange([this](QObject*, int ZoomIndex) { FBound->SetPSDZoomIndex(ZoomIndex); });
  FFrameFace->SetPsdImage(&Models().PsdImage);
  FFrameFace->SetOnZoomChange([this](QObject*, int ZoomIndex) { FBound->SetFaceZoomIndex(ZoomIndex); });
  FFrameFace->OnChange = [](QObject*) {};
  const auto error = [this](const QString& Message) { ShowError(Message); };
  FFramePSD->OnError = error;
  FFrameFace->OnError = error;
  WatchPictureErrors(FFramePSD->ListView());
  WatchPictureErrors(FFrameFace->ListView());
  WatchEditOpening(FFramePSD);
  WatchEditOpening(FFrameFace);

  FDrop.OnDropReceived = [this](QObject*, QWidget*, const QStringList& FileNames) { DropFiles(FileNames); };
  FDrop.Attach(this);
}

TFormChara::~TFormChara() {
  FDrop.Detach(this);
  FTBarManager->OnChange = nullptr;
  for (TFrameListViewEntry* page : Pages()) {
    page->OnEditOpening = nullptr;
    page->OnPictureError = nullptr;
  }
  // The pages hold the picture and the lists: they go before the models.
  delete FFrameFace.data();
  delete FFramePSD.data();
}

TFrameListViewCharaPSD* TFormChara::FramePSD() const { return FFramePSD; }

QList<TFrameListViewEntry*> TFormChara::Pages() const {
  QList<TFrameListViewEntry*> pages;
  if (FFramePSD) pages << FFramePSD.data();
  if (FFrameFace) pages << FFrameFace.data();
  return pages;
}
TFrameListViewFace* TFormChara::FrameFace() const { return FFrameFace; }

void TFormChara::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  if (Event->spontaneous() || FShownOnce) return;
  FShownOnce = true;
  RunGuarded(QStringLiteral("Character FormShow"), [this] { FormShow(); });
}

void TFormChara::FormShow() {
  ApplyBounds(*FBound, this);
  FTBarManager->Attach(FToolBar);
  FTBarManager->Activate(0);
  ShowCharaList();
}

void TFormChara::ShowChara(TCharaItem* Chara) {
  if (!LoadChara(Chara)) return;
  if (FFramePSD) {
    FFramePSD->SetZoomIndex(FBound->PSDZoomIndex());
    FFramePSD->ShowList(Chara->FileName(), &Models().CharaPSDs, &Models().Elements);
  }
  if (FFrameFace) {
    FFrameFace->SetZoomIndex(FBound->FaceZoomIndex());
    FFrameFace->ShowList(Chara->FileName(), &Models().Faces);
  }
}

void TFormChara::DropFiles(const QStringList& FileNames) {
  // Reached from the drop target and by name: nothing may escape.
  RunGuarded(QStringLiteral("Character drop"), [this, &FileNames] {
    if (FrameList())
      FrameList()->DropANMFiles(FileNames, [this](bool Added) {
        if (Added) ShowFirstChara(true);
      });
  });
}

void TFormChara::ShowPage(int Index) { FTBarManager->Activate(Index); }

int TFormChara::PageIndex() const { return FTBarManager->ActiveIndex(); }

void TFormChara::PageChange() {
  if (FFramePSD) FFramePSD->ViewChange(false);
  if (FFrameFace) FFrameFace->ViewChange(false);
  // The expression editor leaves its expression in the picture: the picture
  // goes back to the selected costume, or to the file's own state.
  TPSDImageAviUtl2& picture = Models().PsdImage;
  const TCharaPSDItem* costume =
      FFramePSD && FFramePSD->ListView() ? FFramePSD->ListView()->SelectedCostume() : nullptr;
  if (costume)
    picture.SetLayerVisibleString(costume->Dress().LayerStr());
  else
    picture.VisibleInit();
  picture.Invalidate();
}

TFormCharaFace::TFormCharaFace(QWidget* AOwner)
    : TFormCharaWindow(AOwner, Qt::Window, QStringLiteral("Expression")) {
  setObjectName(QStringLiteral("FormCharaFace"));
  setWindowTitle(QStringLiteral("表情"));
  resize(kClientWidth, kClientHeight);
  FBound = std::make_unique<TFormCharaFaceBound>();
  FBound->SetFilename(GetAppSubFolder(QStringLiteral("Face")) + QStringLiteral("FaceWindow.ini"));

  QWidget* face = FFrameFace = new TFrameListViewFace();
  QWidget* panelFace = FillingPanel(this, face);
  panelFace->setObjectName(QStringLiteral("PanelFace"));
  Layout().addWidget(panelFace, 1);

  FFrameFace->SetPsdImage(&Models().PsdImage);
  FFrameFace->SetOnZoomChange([this](QObject*, int ZoomIndex) { FBound->SetFaceZoomIndex(ZoomIndex); });
  FFrameFace->OnChange = [](QObject*) {};
  FFrameFace->OnError = [this](const QString& Message) { ShowError(Message); };
  // This window is wider than the character window and stands elsewhere: a
  // place kept beside that one would cover this one's lists.
  FFrameFace->SetPreviewFolder(QStringLiteral("Face"));
  WatchPictureErrors(FFrameFace->ListView());
  WatchEditOpening(FFrameFace);
}

TFormCharaFace::~TFormCharaFace() {
  if (FFrameFace) {
    FFrameFace->OnEditOpening = nullptr;
    FFrameFace->OnPictureError = nullptr;
  }
  delete FFrameFace.data();
}

QList<TFrameListViewEntry*> TFormCharaFace::Pages() const {
  QList<TFrameListViewEntry*> pages;
  if (FFrameFace) pages << FFrameFace.data();
  return pages;
}

TFrameListViewFace* TFormCharaFace::FrameFace() const { return FFrameFace; }

void TFormCharaFace::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  if (Event->spontaneous()) return;
  RunGuarded(QStringLiteral("Expression FormShow"), [this] {
    ApplyBounds(*FBound, this);
    ShowCharaList();
  });
}

void TFormCharaFace::ShowChara(TCharaItem* Chara) {
  if (!LoadChara(Chara)) return;
  if (FFrameFace) {
    FFrameFace->SetZoomIndex(FBound->FaceZoomIndex());
    FFrameFace->ShowList(Chara->FileName(), &Models().Faces);
  }
}

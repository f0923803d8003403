#include "chara/ui/charapsdlistview.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QSet>
#include <algorithm>
#include <memory>
#include <vector>

#include "chara/charaitem.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/psdfilecheck.h"
#include "controls/guardedcall.h"
#include "persistence/collectfilesbyext.h"

namespace {

// The tile of a character whose PSD is gone: grey, framed by a dashed line,
// "PSD" over "なし" in dark red, sized to the tile.
void DrawMissingTile(QImage& Bitmap) {
  if (Bitmap.isNull()) return;
  QPainter painter(&Bitmap);
  const QRect tile = Bitmap.rect();
  painter.fillRect(tile, QColor(232, 232, 232));
  QPen frame(QColor(150, 150, 150), std::max(1, tile.width() / 32), Qt::DashLine);
  painter.setPen(frame);
  painter.drawRect(tile.adjusted(frame.width(), frame.width(), -frame.width(), -frame.width()));
  QFont font = painter.font();
  font.setPixelSize(std::max(6, tile.height() / 5));
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(170, 20, 20));
  painter.drawText(tile, Qt::AlignCenter, QStringLiteral("PSD\nなし"));
}

}  // namespace

TCharaPSDListView::TCharaPSDListView(QWidget* AOwner)
    : TCharaThumbnailListView(QStringLiteral("PSD/Cache"), AOwner) {
  SetThumbnailSize(TViewStyle::vsReport, 128, 128, true);
  FShortcuts.Add(Qt::Key_Up, Qt::ControlModifier, [this] { ItemUp(); });
  FShortcuts.Add(Qt::Key_Down, Qt::ControlModifier, [this] { ItemDown(); });
  FShortcuts.Add(Qt::Key_Delete, Qt::NoModifier, [this] { ItemDelete(); });
}

TCharaPSDListView::~TCharaPSDListView() = default;

TCharaItem* TCharaPSDListView::Chara(int Index) const {
  return FCharas && Index >= 0 && Index < FCharas->Count() ? FCharas->GetPSDs(Index) : nullptr;
}

void TCharaPSDListView::ShowList(TCharaList* Charas) {
  FCharas = Charas;
  FPresent.clear();
  Clear();
  BeginThumbnailUpdate(-1);
  if (FCharas)
    for (const TCharaItem* chara : *FCharas) AddThumbnailItem(chara->Name());
  EndThumbnailUpdate();
}

void TCharaPSDListView::SelectRow(int Index) {
  // Rows may be selected together: the one row given replaces them.
  SelectClear();
  SetItemIndex(Index);
  if (Index >= 0) SetTopIndex(Index);
}

void TCharaPSDListView::SaveCharas() {
  if (FCharas) FCharas->SaveToFile();
}

bool TCharaPSDListView::DropANMFiles(const QStringList& FileNames, QStringList* Refused) {
  if (!FCharas) return false;
  return AddCheckedPsds(CheckDroppedPsds(FileNames, ListedFileNames()), Refused);
}

QSet<QString> TCharaPSDListView::ListedFileNames() const {
  QSet<QString> listed;
  if (FCharas)
    for (const TCharaItem* chara : *FCharas) listed.insert(chara->FileName());
  return listed;
}

std::vector<TCharaPSDListView::TCheckedPsd> TCharaPSDListView::CheckDroppedPsds(
    const QStringList& FileNames, const QSet<QString>& Listed, const std::function<bool()>& Cancelled,
    const std::function<void(int Done, int Count)>& Progress) {
  QStringList paths;
  CollectFilesByExt(FileNames, {QStringLiteral(".psd")}, &paths);
  std::vector<TCheckedPsd> checked;
  checked.reserve(size_t(paths.size()));
  // One file reached twice in one drop (a folder given with one of its
  // sub-folders, a link beside its target) is read once.
  QHash<QString, QString> errors;
  for (int i = 0; i < paths.size(); ++i) {
    if (Cancelled && Cancelled()) break;
    TCheckedPsd& item = checked.emplace_back();
    item.Path = paths[i];
    if (Listed.contains(item.Path)) continue;
    item.Canonical = QFileInfo(item.Path).canonicalFilePath();
    const auto known = item.Canonical.isEmpty() ? errors.cend() : errors.constFind(item.Canonical);
    // Only the header and the layer records are read: a file the character
    // windows could never show is not listed at all.
    item.Error = known != errors.cend() ? *known : CheckPsdFile(item.Path);
    if (!item.Canonical.isEmpty()) errors.insert(item.Canonical, item.Error);
    if (Progress) Progress(i + 1, int(paths.size()));
  }
  return checked;
}

bool TCharaPSDListView::AddCheckedPsds(const std::vector<TCheckedPsd>& Checked, QStringList* Refused) {
  if (!FCharas) return false;
  // Names from earlier drops are compared as they stand, a file reached
  // twice in this one is added once.
  QSet<QString> added;
  BeginThumbnailUpdate(0);
  for (const TCheckedPsd& item : Checked) {
    if (FCharas->IndexOfFileName(item.Path) >= 0 || added.contains(item.Canonical)) continue;
    if (!item.Error.isEmpty()) {
      if (Refused) Refused->append(item.Error);
      continue;
    }
    // Listed when it was read, gone since: it was never read, and is
    // not taken unread.
    if (item.Canonical.isEmpty()) continue;
    added.insert(item.Canonical);
    TCharaItem* chara = FCharas->AddNew();
    chara->SetFileName(item.Path);
    chara->SetName(CharaBaseName(item.Path));
    AddThumbnailItem(chara->Name());
  }
  EndThumbnailUpdate();
  SaveCharas();
  return !added.isEmpty();
}

void TCharaPSDListView::MoveItem(int From, int To) {
  BeginThumbnailUpdate(0);
  SelectClear();
  FCharas->Exchange(From, To);
  Exchange(From, To);
  EndThumbnailUpdate();
  SelectRow(To);
  SaveCharas();
}

void TCharaPSDListView::ItemUp() {
  const int index = ItemIndex();
  if (FCharas && index > 0 && index < FCharas->Count()) MoveItem(index, index - 1);
}

void TCharaPSDListView::ItemDown() {
  const int index = ItemIndex();
  if (FCharas && index >= 0 && index + 1 < FCharas->Count()) MoveItem(index, index + 1);
}

void TCharaPSDListView::ItemDelete() {
  const int index = ItemIndex();
  if (!Chara(index) || FCharas->Count() < 2) return;
  BeginThumbnailUpdate(0);
  FCharas->Delete(index);
  Items()->Delete(index);
  EndThumbnailUpdate();
  SelectRow(index - 1);
  SaveCharas();
}

int TCharaPSDListView::DeleteSelected() {
  if (!FCharas) return -1;
  QList<int> rows = SelectedRows();
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  while (!rows.isEmpty() && !Chara(rows.back())) rows.removeLast();
  if (rows.isEmpty() || rows.size() >= FCharas->Count()) return -1;
  const int first = rows.front();
  // Taken out of the list first, so that files shared only among the
  // removed characters go with them, while files a remaining character
  // shares stay.
  std::vector<std::unique_ptr<TCharaItem>> removed;
  BeginThumbnailUpdate(0);
  for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
    removed.push_back(FCharas->Extract(FCharas->GetPSDs(*row)));
    Items()->Delete(*row);
  }
  EndThumbnailUpdate();
  SaveCharas();
  for (const auto& chara : removed) chara->DeleteFileData(*FCharas);
  const int selected = std::min(first, FCharas->Count() - 1);
  SelectRow(selected);
  return selected;
}

void TCharaPSDListView::Refresh() {
  const TCharaItem* chara = SelectedChara();
  if (!chara) return;
  FPresent.clear();
  BeginThumbnailUpdate(0);
  ForgetThumbnails(chara->FileName() + u'|');
  ForgetPictures();
  TListViewThumbnail::Refresh();
}

QString TCharaPSDListView::ThumbnailKey(int Index) const {
  const TCharaItem* chara = Chara(Index);
  return chara ? chara->FileName() + CutoutKeyText(*chara) : QString();
}

QString TCharaPSDListView::ThumbnailSource(int Index) const {
  const TCharaItem* chara = Chara(Index);
  return chara ? chara->FileName() : QString();
}

std::function<void(TPSDImageAviUtl2&)> TCharaPSDListView::PictureState(int Index) const {
  if (!Chara(Index)) return {};
  // The character as its file shows it, whatever another thumbnail showed.
  return [](TPSDImageAviUtl2& Image) { Image.VisibleInit(); };
}

ThumbnailScaleItem* TCharaPSDListView::ScaleItem(int Index) const { return Chara(Index); }

void TCharaPSDListView::DoGetDisplayText(int, int, QString& Text) { Text.clear(); }

void TCharaPSDListView::DoGetHint(int Index, QString& AHint) {
  const TCharaItem* chara = Chara(Index);
  AHint = chara ? CharaBaseName(chara->FileName()) : QString();
  if (chara && PsdMissing(Index))
    AHint +=
        QStringLiteral("\nPSD ファイルが見つかりません: %1").arg(QDir::toNativeSeparators(chara->FileName()));
}

bool TCharaPSDListView::PsdMissing(int Index) const {
  const TCharaItem* chara = Chara(Index);
  if (!chara) return false;
  auto present = FPresent.constFind(chara->FileName());
  if (present == FPresent.cend())
    present = FPresent.insert(chara->FileName(), QFileInfo(chara->FileName()).isFile());
  return !*present;
}

void TCharaPSDListView::DoGetDisplayBitmap(int Index, QImage& Bitmap) {
  if (!PsdMissing(Index)) {
    TCharaThumbnailListView::DoGetDisplayBitmap(Index, Bitmap);
    return;
  }
  // A blank tile would look like a picture still being drawn.
  RunGuarded(QStringLiteral("Missing PSD tile"), [&] { DrawMissingTile(Bitmap); });
}

void TCharaPSDListView::keyPressEvent(QKeyEvent* Event) {
  FShortcuts.SetEnabled(FEnableShorcut);
  if (FShortcuts.HandleKeyEvent(Event)) return;
  TCharaThumbnailListView::keyPressEvent(Event);
}

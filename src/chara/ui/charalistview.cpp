/*
 * Fills the shared entry list with costumes and tells the thumbnail code how to picture each one.
 * ShowList sets the PSD name and the list before it builds the rows, because the key, caption and
 * picture state of a row are looked up from them by index. Moves exchange entry and row together
 * to keep those indices matched.
 */
#include "chara/ui/charalistview.h"

#include <QKeyEvent>

#include "chara/charapsditem.h"
#include "chara/psd/psdimageaviutl2.h"
#include "host/editorlink.h"
#include "persistence/bitmapcache.h"

namespace {

const QString kNewCostumeName = QStringLiteral("新しい立ち絵");

}  // namespace

TCharaListView::TCharaListView(QWidget* AOwner)
    : TCharaEntryListOf(QStringLiteral("CharaPSD/Cache"), QStringLiteral("Costume list"), AOwner) {
  ApplyZoom();
}

TCharaListView::~TCharaListView() = default;

void TCharaListView::ShowList(const QString& PSDFileName, TCharaPSDList* CharaPSDs) {
  SetPSDFileName(PSDFileName);
  SetList(CharaPSDs);
  // A missing or damaged PSD is reported by the thumbnail worker, once, and
  // leaves every thumbnail empty.
  Clear();
  BeginThumbnailUpdate(-1);
  // A null list leaves the view empty, yet the update is still closed below.
  if (List())
    for (const TCharaPSDItem* costume : *List())
      AddThumbnailItem(costume->Name().isEmpty() ? kNewCostumeName : costume->Name());
  EndThumbnailUpdate();
}

void TCharaListView::MoveItem(int From, int To) {
  BeginThumbnailUpdate(0);
  SelectClear();
  List()->Exchange(From, To);
  Exchange(From, To);
  EndThumbnailUpdate();
  SelectRow(To);
  SaveList();
}

QString TCharaListView::ThumbnailKey(int Index) const {
  const TCharaPSDItem* costume = Costume(Index);
  // Joins what determines the image, so that a change of PSD path, layers or cut-out gives another
  // key.
  return costume ? PSDFileName() + costume->Dress().LayerStr() + CutoutKeyText(*costume) : QString();
}

QString TCharaListView::EntryCaption(int Index) const {
  const QString name = EntryName(Index);
  return name.isEmpty() ? kNewCostumeName : name;
}

std::function<void(TPSDImageAviUtl2&)> TCharaListView::PictureState(int Index) const {
  const TCharaPSDItem* costume = Costume(Index);
  if (!costume) return {};
  // The layer string is captured by value, so the function stays usable if the costume is changed
  // or deleted before it runs.
  return [layers = costume->Dress().LayerStr()](TPSDImageAviUtl2& Image) {
    Image.SetLayerVisibleString(layers);
  };
}

void TCharaListView::keyPressEvent(QKeyEvent* Event) {
  int key = Event->key();
  if (OnKeyDown) OnKeyDown(this, key, Event->modifiers());
  // Only 0 has an effect: any other key the handler writes is dropped, as the unchanged Event is
  // passed on.
  if (key == 0) {
    Event->accept();
    return;
  }
  // The list's own shortcuts change costumes, which only the editor's
  // copy of the tool offers from the keyboard.
  Shortcuts().SetEnabled(GAviUtl2Plugin);
  TCharaEntryListView::keyPressEvent(Event);
}

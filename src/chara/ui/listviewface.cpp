/*
 * Fills the expression list and tells its base class how each thumbnail is made. ShowList puts in
 * one row per expression, in list order, so a row number is also the index of its expression. For
 * a row, ThumbnailKey gives the text that identifies its picture and PictureState the function
 * that sets up the image for it.
 */
#include "chara/ui/listviewface.h"

#include <QFileInfo>

#include "chara/charafaceitem.h"
#include "chara/psd/psdimageaviutl2.h"
#include "persistence/bitmapcache.h"

// An element "eye" with part "a" gives "|3:eye1:a;", and no entries give just "|". The order of
// the entries counts.
QString FaceKeyText(const TListViewFaceParts& Faces) {
  QString text = QStringLiteral("|");
  for (const TListViewFacePart* part : Faces)
    text += QStringLiteral("%1:%2%3:%4;")
                .arg(part->Element().size())
                .arg(part->Element())
                .arg(part->Part().size())
                .arg(part->Part());
  return text;
}

TListViewFace::TListViewFace(QWidget* AOwner)
    : TCharaEntryListOf(QStringLiteral("Face/Cache"), QStringLiteral("Expression list"), AOwner) {
  ApplyZoom();
  Shortcuts().Add(Qt::Key_F2, Qt::NoModifier, [this] { ItemEditName(); });
}

TListViewFace::~TListViewFace() = default;

void TListViewFace::ShowList(const QString& PSDFileName, TCharaFaceList* Faces) {
  SetPSDFileName(PSDFileName);
  // The edit ends before the list is replaced, while its item still belongs to the current one.
  EndEditThumbnail();
  SetList(Faces);
  Clear();
  BeginThumbnailUpdate(-1);
  if (List())
    for (const TCharaFaceItem* face : *List()) AddThumbnailItem(face->Name());
  EndThumbnailUpdate();
}

// Both the stored list and the rows get the same exchange, otherwise a row would show another
// expression than its index gives. A list must be set.
void TListViewFace::MoveItem(int From, int To) {
  BeginThumbnailUpdate(0);
  List()->Exchange(From, To);
  Exchange(From, To);
  EndThumbnailUpdate();
  SelectRow(To);
  SaveList();
}

QString TListViewFace::ThumbnailKey(int Index) const {
  // The expression's own choices, not what the picture shows now: two
  // expressions that come out alike still keep their own thumbnails.
  const TCharaFaceItem* face = Face(Index);
  return face ? PSDFileName() + FaceKeyText(face->Faces()) + CutoutKeyText(*face) : QString();
}

std::function<void(TPSDImageAviUtl2&)> TListViewFace::PictureState(int Index) const {
  const TCharaFaceItem* face = Face(Index);
  if (!face) return {};
  // The names are copied, so the returned function does not depend on the expression still being
  // there or unchanged when it runs.
  QList<std::pair<QString, QString>> parts;
  for (const TListViewFacePart* part : face->Faces()) parts.append({part->Element(), part->Part()});
  return [parts](TPSDImageAviUtl2& Image) {
    // The starting visibility comes first; set afterwards, it could undo the chosen parts.
    Image.VisibleInit();
    for (const auto& [element, part] : parts) Image.SetElementPart(element, part);
  };
}

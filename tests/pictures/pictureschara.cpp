/*
 * Builds one sample character through the real character window and takes its pictures along the
 * way. The generated PSD is dropped on the window, the first costume is named and animated, and
 * two copies get other parts. The costume editor is then walked page by page, two expressions are
 * made, and the expression window is opened by itself at the end. The steps share the window's
 * models and the selected row, so most of them depend on the ones before and cannot be reordered
 * freely.
 */
#include <QAction>
#include <QComboBox>
#include <QToolBar>
#include <initializer_list>
#include <utility>

#include "chara/charapsdanimeitem.h"
#include "chara/charapsditem.h"
#include "chara/psd/psdelementlist.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/ui/charalistview.h"
#include "chara/ui/formchara.h"
#include "chara/ui/formpsdpreview.h"
#include "chara/ui/framecharapsdanime.h"
#include "chara/ui/framecharapsdconfig.h"
#include "chara/ui/framecharapsdedit.h"
#include "chara/ui/framefaceedit.h"
#include "chara/ui/framelistviewchara.h"
#include "chara/ui/framelistviewcharapsd.h"
#include "chara/ui/framelistviewface.h"
#include "chara/ui/listviewface.h"
#include "controls/toolbarpanelmanager.h"
#include "pictures/pictures.h"
#include "pictures/picturesamples.h"
#include "pictures/pictureshooter.h"

namespace {

using TChoice = std::pair<const char16_t*, const char16_t*>;

// The selected costume becomes what the window's picture shows with these
// parts chosen, named after them as the editor's button does.
void ChooseCostume(TFormChara& Window, std::initializer_list<TChoice> Parts) {
  // Only the elements listed are set; the others stay as the window's image has them. The second
  // costume below names no eyes for that reason and keeps the open ones.
  TCharaWindowModels& models = Window.Models();
  for (const auto& [element, part] : Parts)
    models.PsdImage.SetElementPart(QString::fromUtf16(element), QString::fromUtf16(part));
  Window.FramePSD()->CostumeUpdate();
}

// The selected expression takes these parts through the expression editor's
// drop-down lists, as a user picks them.
void ChooseFace(TFrameFaceEdit& Editor, std::initializer_list<TChoice> Parts) {
  // Rows are found by caption, so an element the editor does not list is passed over without a
  // message. A part missing from its list makes findText return -1, which leaves that box with
  // nothing selected.
  TFaceElementEditPanel* rows = Editor.PanelElement();
  for (const auto& [element, part] : Parts)
    for (int i = 0; i < rows->RowCount(); ++i)
      if (rows->RowCaption(i) == QString::fromUtf16(element))
        rows->RowCombo(i)->setCurrentIndex(rows->RowCombo(i)->findText(QString::fromUtf16(part)));
}

// The ElementPartIndex of Part of Element, 0 when there is none.
int PartIndex(const TPSDElementList& Elements, const char16_t* Element, const char16_t* Part) {
  // Looked up by name so that the numbers follow the PSD as it was read, not an order assumed
  // here.
  for (const TPSDElementItem* element : Elements)
    if (element->Name() == QString::fromUtf16(Element))
      for (const TPSDElementPart* part : element->Parts())
        if (part->Name() == QString::fromUtf16(Part)) return part->ElementPartIndex();
  return 0;
}

// The first costume blinks, talks and has an animation of its mouths.
void Animate(TCharaPSDItem& Costume, const TPSDElementList& Elements) {
  Costume.Base().SetEyeStyle(1);
  Costume.Base().SetLipStyle(1);
  Costume.EyeSyncBlink().SetEye0(PartIndex(Elements, u"目", u"*開き"));
  Costume.EyeSyncBlink().SetEye1(PartIndex(Elements, u"目", u"*閉じ"));
  Costume.LipSyncTalk().SetMouth0(PartIndex(Elements, u"口", u"*ん"));
  Costume.LipSyncTalk().SetMouth1(PartIndex(Elements, u"口", u"*あ"));
  // The patterns are element part numbers in playing order: "*ん", "*あ", then "*い".
  TCharaPSDAnimeItem* anime = Costume.Animes().AddNew();
  anime->SetCaption(QStringLiteral("口の動き"));
  anime->Patterns() = {PartIndex(Elements, u"口", u"*ん"), PartIndex(Elements, u"口", u"*あ"),
                       PartIndex(Elements, u"口", u"*い")};
}

// Shoot settles only for a short fixed time, which drawing thumbnails can outlast, so this comes
// before a picture of a list. A timeout of 20 seconds is recorded and the run goes on; a null List
// is passed over.
void WaitThumbnails(TPictureShooter& Shooter, TListViewThumbnail* List, const QString& Name) {
  if (List && !List->WaitWorker(20000)) Shooter.Fail(Name + QStringLiteral(": thumbnails not drawn in time"));
}

}  // namespace

void GrabCharaWindows(TPictureShooter& Shooter, const QString& Scratch) {
  const QString psd = WriteCharacterPsd(Scratch, QStringLiteral("さくら.psd"));
  {
    TFormChara window;
    // Whatever the window reports as an error becomes a failure of the run, instead of going
    // unnoticed.
    window.OnError = [&Shooter](const QString& Message) {
      Shooter.Fail(QStringLiteral("chara: ") + Message);
    };
    window.show();
    window.DropFiles({psd});
    // The dropped PSD has to be taken in before its costume row can be selected and its models
    // used.
    window.FrameList()->WaitDrops(30000);

    // Three costumes: the first as the PSD opens, two copies changed.
    TFrameListViewCharaPSD* page = window.FramePSD();
    TCharaListView* costumes = page->ListView();
    costumes->SelectRow(0);
    ChooseCostume(window, {{u"眉", u"*普通"}, {u"目", u"*開き"}, {u"口", u"*ん"}});
    // Every part its first: the automatic name is empty, so it gets one.
    window.Models().CharaPSDs[0]->SetName(QStringLiteral("制服"));
    // SetName changes the costume's data; the row's caption is brought up to date separately.
    costumes->UpdateCaption(0);
    Animate(*window.Models().CharaPSDs[0], window.Models().Elements);
    costumes->SaveList();
    // ChooseCostume changes the selected costume, so these steps count on each new copy being the
    // selected row. The copies are made after the first costume is named and animated.
    costumes->ItemCopy();
    ChooseCostume(window, {{u"眉", u"*困り"}, {u"口", u"*あ"}});
    costumes->ItemCopy();
    ChooseCostume(window, {{u"眉", u"*普通"}, {u"目", u"*閉じ"}, {u"口", u"*い"}});
    // Back to the first costume, the one the editor pages below are shown for.
    costumes->SelectRow(0);
    costumes->Refresh();
    WaitThumbnails(Shooter, costumes, QStringLiteral("chara-costumes"));
    Shooter.Shoot(&window, QStringLiteral("chara-costumes"));

    // The costume editor over the first costume, page by page, as a click
    // on its row and a double click beside it open it.
    TCharaPSDItem* first = window.Models().CharaPSDs[0];
    // The image still shows the parts chosen last, for the third costume, so the first costume's
    // layers are put back and rendered before the editor opens on it.
    window.Models().PsdImage.SetLayerVisibleString(first->Dress().LayerStr());
    window.Models().PsdImage.Render();
    TFrameCharaPSDEdit* editor = page->FrameEdit();
    editor->ShowPSD(first, &window.Models().Elements);
    costumes->OnDblClick(costumes);
    const QList<QAction*> pages = editor->ToolBar1()->actions();
    // The pages are reached by their place on the tool bar: dress, eyes and mouths, animation,
    // settings. Reordering its actions would save pictures under the wrong names.
    pages[0]->trigger();
    Shooter.Shoot(&window, QStringLiteral("chara-costume-dress"));
    Shooter.Shoot(page->FormPreview(), QStringLiteral("chara-costume-preview"));
    pages[1]->trigger();
    Shooter.Shoot(&window, QStringLiteral("chara-costume-eyes-mouths"));
    pages[2]->trigger();
    Shooter.Shoot(&window, QStringLiteral("chara-costume-animation"));
    editor->FrameAnime()->TBarManager()->Activate(1);
    Shooter.Shoot(&window, QStringLiteral("chara-costume-animation-pattern"));
    pages[3]->trigger();
    const char* settings[] = {"base", "blink", "talk", "song"};
    // The names stand in the order of the settings tabs, so the index serves both.
    for (int i = 0; i < 4; ++i) {
      editor->FrameConfig()->TBarManager()->Activate(i);
      Shooter.Shoot(&window, QStringLiteral("chara-costume-settings-") + QString::fromLatin1(settings[i]));
    }
    pages[0]->trigger();
    // Leaves the editor for the list again, as the same call does on the expression page.
    page->ViewChange(false);

    // Expressions: two, each made in the expression editor.
    window.ToolBar()->actions()[1]->trigger();
    TFrameListViewFace* facePage = window.FrameFace();
    TListViewFace* faces = facePage->ListView();
    faces->SelectRow(0);
    faces->OnDblClick(faces);
    // The first expression changes only the eyes; the second, added below, sets brows, eyes and
    // mouth.
    ChooseFace(*facePage->FrameEdit(), {{u"目", u"*閉じ"}});
    facePage->ViewChange(false);
    faces->ItemAdd();
    faces->OnDblClick(faces);
    ChooseFace(*facePage->FrameEdit(), {{u"眉", u"*困り"}, {u"目", u"*開き"}, {u"口", u"*あ"}});
    Shooter.Shoot(&window, QStringLiteral("chara-expression-editor"));
    facePage->ViewChange(false);
    faces->SelectRow(0);
    WaitThumbnails(Shooter, faces, QStringLiteral("chara-expressions"));
    Shooter.Shoot(&window, QStringLiteral("chara-expressions"));
    // Shooting runs the event loop, which can start more drawing. Both lists are waited for again
    // so that none is pending when the block ends and destroys the window.
    WaitThumbnails(Shooter, faces, QStringLiteral("chara-expressions"));
    WaitThumbnails(Shooter, costumes, QStringLiteral("chara-costumes"));
  }
  {
    // The expression window alone reads the same character's files.
    TFormCharaFace window;
    window.OnError = [&Shooter](const QString& Message) { Shooter.Fail(QStringLiteral("face: ") + Message); };
    window.show();
    WaitThumbnails(Shooter, window.FrameFace()->ListView(), QStringLiteral("face"));
    Shooter.Shoot(&window, QStringLiteral("face"));
    WaitThumbnails(Shooter, window.FrameFace()->ListView(), QStringLiteral("face"));
  }
}

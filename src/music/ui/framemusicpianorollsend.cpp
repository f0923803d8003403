/*
 * Sends the piano roll out in two ways that share SendPianoRoll: the button passes the selected
 * row with the Editor target, a drag passes -1 with the File target and hands over the resulting
 * file name. Both act on the document last given to ShowSend and do nothing while it is null.
 */
#include "music/ui/framemusicpianorollsend.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/dragshellfile.h"
#include "controls/guardedcall.h"
#include "music/sendpianoroll.h"
#include "music/ui/musiclayerlist.h"
#include "music/ui/musicmessagelabel.h"

TFrameMusicPianoRollSend::TFrameMusicPianoRollSend(QWidget* AOwner) : QWidget(AOwner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* panel1 = new QLabel(QStringLiteral("出力先レイヤー"), this);
  panel1->setFixedHeight(17);
  layout->addWidget(panel1);
  FLBoxLayer = new QListWidget(this);
  FLBoxLayer->setFixedHeight(97);
  layout->addWidget(FLBoxLayer);
  FButton1 = new QPushButton(QStringLiteral("指定レイヤーに送信"), this);
  FButton1->setFixedHeight(25);
  layout->addWidget(FButton1);
  FLabelMessage = NewMusicMessageLabel(this);
  layout->addWidget(FLabelMessage);
  layout->addStretch(1);

  connect(FButton1, &QPushButton::clicked, this,
          [this] { RunGuarded(QStringLiteral("PianoRoll Button1Click"), [this] { Button1Click(); }); });
  FDrag = new TDragShellFile(this);
  FDrag->Attach(FLBoxLayer);
  // Every press asks for the file, so the temporary alias file is written
  // whatever line is selected; the layer does not matter for a file.
  FDrag->OnDragRequest = [this](QObject*, QStringList& FileNames) {
    if (!FPianoRoll) return;
    const QString file = SendPianoRoll(*FPianoRoll, -1, TPianoRollSendTarget::File);
    // The names are replaced, not added to, so the drag carries just this one file.
    FileNames.clear();
    FileNames.append(file);
  };
}

// The drag handler captures this object, so it is removed and the helper detached while the list,
// a child widget, still exists.
TFrameMusicPianoRollSend::~TFrameMusicPianoRollSend() {
  if (!FDrag) return;
  FDrag->OnDragRequest = nullptr;
  FDrag->Detach();
}

void TFrameMusicPianoRollSend::ShowSend(TMusicPianoRoll* PianoRoll) {
  FPianoRoll = PianoRoll;
  if (!FLBoxLayer) return;
  // Refilling clears the list, so an earlier layer selection does not carry over.
  FillMusicLayerList(*FLBoxLayer, kLayerCount);
  if (FButton1 && FLabelMessage) ShowMusicSendState(*FButton1, *FLabelMessage);
}

void TFrameMusicPianoRollSend::Button1Click() {
  if (!FPianoRoll || !FLBoxLayer) return;
  // Rows count from 0 and layers from 1: row 4 yields a message naming layer 5, and -1 yields the
  // request to choose a layer first.
  const int row = FLBoxLayer->currentRow();
  SendPianoRoll(*FPianoRoll, row, TPianoRollSendTarget::Editor);
  if (FLabelMessage) FLabelMessage->setText(MusicSendResultText(row));
}

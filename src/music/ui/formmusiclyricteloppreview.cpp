/*
 * Builds a preview window that draws a song's notes above its lyric timing, with both strips
 * reading one shared layout so that their time axes match. Scroll bars and zoom buttons never
 * draw: they change the layout and then ask both strips to repaint. The window's setters hand each
 * borrowed pointer on to the strips that need it. A resize of the upper strip comes back through
 * OnResize to give the layout its size. Moving the time bar also moves the key bar, so the visible
 * notes stay in view.
 */
#include "music/ui/formmusiclyricteloppreview.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "controls/guardedcall.h"
#include "controls/rttiformbounds.h"
#include "music/musiclyrictelop.h"
#include "music/musiclyricteloplayout.h"
#include "music/musiclyricteloppreviewpaint.h"
#include "music/songdata.h"
#include "music/ui/musicpreviewwindow.h"

namespace {

constexpr int kLyricHeight = 64;
// The 21-pixel-high zoom buttons plus the bar's 1-pixel margins above and below: 21 + 1 + 1 = 23.
constexpr int kTimeBarHeight = 23;
// The 22-pixel-wide zoom buttons plus the column's 1-pixel margins left and right: 22 + 1 + 1 =
// 24.
constexpr int kKeyColumnWidth = 24;

// The strip's picture kept at the widget's size.
QImage& SizedBuffer(QImage& Buffer, const QSize& Size) {
  // At least 1 x 1, because a QImage with no area is null and cannot be painted on.
  if (Buffer.size() != Size) Buffer = QImage(Size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  return Buffer;
}

}  // namespace

TMusicLyricTelopPianoRollPreviewPaintBox::TMusicLyricTelopPianoRollPreviewPaintBox(QWidget* AOwner)
    : QWidget(AOwner) {
  // Qt skips erasing the background, so paintEvent has to cover the whole widget; the buffer of
  // the widget's size does that.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TMusicLyricTelopPianoRollPreviewPaintBox::SetTrackIndex(int Value) {
  if (Value == FTrackIndex) return;
  FTrackIndex = Value;
  update();
}

void TMusicLyricTelopPianoRollPreviewPaintBox::paintEvent(QPaintEvent*) {
  QImage& buffer = SizedBuffer(FBuffer, size());
  PaintLyricTelopPianoRollStrip(buffer, FSongData, FLayout, FTrackIndex, font().family());
  QPainter(this).drawImage(0, 0, buffer);
}

void TMusicLyricTelopPianoRollPreviewPaintBox::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  RunGuarded(QStringLiteral("PianoRollPreview Resize"), [this] {
    if (OnResize) OnResize(this);
  });
}

TMusicLyricTelopLyricPreviewPaintBox::TMusicLyricTelopLyricPreviewPaintBox(QWidget* AOwner)
    : QWidget(AOwner) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TMusicLyricTelopLyricPreviewPaintBox::paintEvent(QPaintEvent*) {
  QImage& buffer = SizedBuffer(FBuffer, size());
  PaintLyricTelopLyricStrip(buffer, FLayout, FSongData, FLyricTelop, FSyncs, FSelectGroup, font().family());
  QPainter(this).drawImage(0, 0, buffer);
}

// The hints leave a title bar without the usual close button. The scroll and zoom handlers can run
// before a layout is set, so each of them checks FLayout.
TFormMusicLyricTelopPreview::TFormMusicLyricTelopPreview(QWidget* AOwner)
    : QWidget(AOwner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FBound(std::make_unique<TRTTIFormBounds>()) {
  SetUpMusicPreviewWindow(*this, *FBound, QStringLiteral("LyricTelopPreviewWindow.ini"), kClientWidth,
                          kClientHeight);

  QBoxLayout* columns = MakeMusicPreviewBox(this, QBoxLayout::LeftToRight);
  auto* panel3 = new QWidget(this);
  panel3->setFixedWidth(kKeyColumnWidth);
  QBoxLayout* keyColumn = MakeMusicPreviewBox(panel3, QBoxLayout::TopToBottom, QMargins(1, 0, 1, 0));
  FScrKey = new QScrollBar(Qt::Vertical, panel3);
  keyColumn->addWidget(FScrKey, 1);
  FBtnKeyZoomIn = MakeMusicPreviewButton(panel3, QStringLiteral("+"), 22, 25);
  FBtnKeyZoomOut = MakeMusicPreviewButton(panel3, QStringLiteral("-"), 22, 25);
  keyColumn->addWidget(FBtnKeyZoomIn);
  keyColumn->addWidget(FBtnKeyZoomOut);
  columns->addWidget(panel3);

  auto* panel4 = new QWidget(this);
  QBoxLayout* rows = MakeMusicPreviewBox(panel4, QBoxLayout::TopToBottom);
  FPianoRoll = new TMusicLyricTelopPianoRollPreviewPaintBox(panel4);
  rows->addWidget(FPianoRoll, 1);
  auto* panel8 = new QWidget(panel4);
  panel8->setFixedHeight(kTimeBarHeight);
  QBoxLayout* timeBar = MakeMusicPreviewBox(panel8, QBoxLayout::LeftToRight, QMargins(0, 1, 0, 1));
  FScrTime = new QScrollBar(Qt::Horizontal, panel8);
  timeBar->addWidget(FScrTime, 1);
  FBtnTimeZoomOut = MakeMusicPreviewButton(panel8, QStringLiteral("-"), 25, 21);
  FBtnTimeZoomIn = MakeMusicPreviewButton(panel8, QStringLiteral("+"), 25, 21);
  timeBar->addWidget(FBtnTimeZoomOut);
  timeBar->addWidget(FBtnTimeZoomIn);
  rows->addWidget(panel8);
  FLyric = new TMusicLyricTelopLyricPreviewPaintBox(panel4);
  FLyric->setFixedHeight(kLyricHeight);
  rows->addWidget(FLyric);
  columns->addWidget(panel4, 1);

  FScrKey->setRange(0, 127);
  // The time bar cannot move until SetTrackIndex finds a track with notes and raises the maximum.
  FScrTime->setRange(0, 0);
  FPianoRoll->OnResize = [this](QObject*) { FormResize(); };
  connect(FScrKey, &QScrollBar::valueChanged, this, [this](int Position) {
    RunGuarded(QStringLiteral("LyricTelopPreview scrKeyChange"),
               [this, Position] { ScrKeyChange(Position); });
  });
  connect(FScrTime, &QScrollBar::valueChanged, this, [this](int Position) {
    RunGuarded(QStringLiteral("LyricTelopPreview ScrTimeChange"),
               [this, Position] { ScrTimeChange(Position); });
  });
  const std::pair<QPushButton*, void (TFormMusicLyricTelopPreview::*)()> zooms[] = {
      {FBtnKeyZoomIn, &TFormMusicLyricTelopPreview::KeyZoomIn},
      {FBtnKeyZoomOut, &TFormMusicLyricTelopPreview::KeyZoomOut},
      {FBtnTimeZoomIn, &TFormMusicLyricTelopPreview::TimeZoomIn},
      {FBtnTimeZoomOut, &TFormMusicLyricTelopPreview::TimeZoomOut}};
  // The init capture copies the method pointer out of the structured binding, which a plain
  // capture may not name before C++20.
  for (const auto& [button, zoom] : zooms)
    connect(button, &QPushButton::clicked, this, [this, zoom = zoom] {
      RunGuarded(QStringLiteral("LyricTelopPreview Zoom"), [this, zoom] { (this->*zoom)(); });
    });
}

TFormMusicLyricTelopPreview::~TFormMusicLyricTelopPreview() {
  // The strip is a child and is deleted by the QWidget base, after this class's members are gone,
  // so its callback into this window is cut first. The QPointer is null if the strip went earlier.
  if (FPianoRoll) FPianoRoll->OnResize = nullptr;
}

void TFormMusicLyricTelopPreview::SetLayout(TMusicLyricTelopLayout* Value) {
  FLayout = Value;
  FPianoRoll->SetLayout(Value);
  FLyric->SetLayout(Value);
  FormResize();
}

void TFormMusicLyricTelopPreview::SetLyricTelop(TMusicLyricTelop* Value) {
  FLyricTelop = Value;
  FLyric->SetLyricTelop(Value);
  // The sync list lies inside the document, so clearing the document with null must clear this
  // pointer too.
  FLyric->SetSyncs(Value ? &Value->Syncs() : nullptr);
  FLyric->update();
}

// The layout gets the song only here; SetLayout does not pass on a song set before it.
void TFormMusicLyricTelopPreview::SetSongData(const TSongData* Value) {
  FSongData = Value;
  if (FLayout) FLayout->SetSongData(Value);
  FPianoRoll->SetSongData(Value);
  FLyric->SetSongData(Value);
  RepaintStrips();
}

void TFormMusicLyricTelopPreview::SetSelectGroup(const TMusicLyricTelopGroupItem* Value) {
  FSelectGroup = Value;
  FLyric->SetSelectGroup(Value);
  FLyric->update();
}

// The bar clamps Value to its range, and an unchanged position emits no signal, so nothing scrolls
// or repaints then.
void TFormMusicLyricTelopPreview::SetTickPosition(int Value) { FScrTime->setValue(Value); }

void TFormMusicLyricTelopPreview::SetTrackIndex(int Value) {
  FTrackIndex = Value;
  if (FLayout) FLayout->SetTrackIndex(Value);
  FPianoRoll->SetTrackIndex(Value);
  // Without a song, layout or valid track, or with a track that has no notes, the time bar keeps
  // its earlier range.
  if (!FSongData || !FLayout || Value < 0 || Value >= FSongData->Tracks().Count()) return;
  const TSongNoteListEx& notes = FSongData->Tracks().GetTracks(Value)->Notes();
  if (notes.Count() == 0) return;
  // Lowering the maximum below the current position makes the bar move back and so runs
  // ScrTimeChange.
  FScrTime->setMaximum(std::max(FLayout->SecToTick(notes.GetTracks(notes.Count() - 1)->EndSec()), 0));
}

// Calls the handler directly, since setting the bar to the value it already has would emit
// nothing.
void TFormMusicLyricTelopPreview::View() { ScrTimeChange(FScrTime->value()); }

void TFormMusicLyricTelopPreview::PositionSave() { SaveMusicPreviewBounds(*this, *FBound); }

void TFormMusicLyricTelopPreview::UpdateKeyRange() {
  // The last top key that still fills the view: with 24 visible keys the maximum is 127 - 24 =
  // 103. With 127 or more it is 0 and the bar stands still.
  if (FLayout) FScrKey->setMaximum(std::max(127 - FLayout->KeyCount(), 0));
}

void TFormMusicLyricTelopPreview::RepaintStrips() {
  FPianoRoll->update();
  FLyric->update();
}

void TFormMusicLyricTelopPreview::KeyZoomIn() {
  if (!FLayout) return;
  FLayout->KeyZoomIn();
  UpdateKeyRange();
  RepaintStrips();
}

void TFormMusicLyricTelopPreview::KeyZoomOut() {
  if (!FLayout) return;
  FLayout->KeyZoomOut();
  UpdateKeyRange();
  RepaintStrips();
}

// The time bar counts ticks, not pixels, so its range holds at each zoom and needs no update,
// unlike the key range.
void TFormMusicLyricTelopPreview::TimeZoomIn() {
  if (!FLayout) return;
  FLayout->TickZoomIn();
  RepaintStrips();
}

void TFormMusicLyricTelopPreview::TimeZoomOut() {
  if (!FLayout) return;
  FLayout->TickZoomOut();
  RepaintStrips();
}

void TFormMusicLyricTelopPreview::FormResize() {
  if (!FLayout) return;
  // The piano-roll strip sets the size for both strips; the lyric strip shares its column and so
  // its width.
  FLayout->SetWidth(FPianoRoll->width());
  FLayout->SetHeight(FPianoRoll->height());
}

void TFormMusicLyricTelopPreview::ScrKeyChange(int Position) {
  if (FLayout) FLayout->SetKeyPosition(Position);
  RepaintStrips();
}

void TFormMusicLyricTelopPreview::ScrTimeChange(int Position) {
  if (FLayout) {
    // The position goes first, because the automatic top key is worked out from the notes visible
    // there.
    FLayout->SetTickPosition(Position);
    FScrKey->setValue(FLayout->GetAutoKeyTopFromVisibleNotes());
  }
  // Needed even though ScrKeyChange repaints, as that runs only when the key bar's value really
  // changes. Qt merges repeated update calls into one paint.
  RepaintStrips();
}

void TFormMusicLyricTelopPreview::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  RunGuarded(QStringLiteral("LyricTelopPreview FormShow"), [this] {
    RestoreMusicPreviewBounds(*this, *FBound, QSize(kMinimumWidth, kMinimumHeight));
    // Each showing starts again at track 0, whatever track was set before.
    SetTrackIndex(0);
    if (!FLayout) return;
    // The layout takes the restored size before the key range and the automatic top key are read
    // from it. The range also precedes setValue, which would otherwise clamp to the old maximum.
    FormResize();
    UpdateKeyRange();
    FScrKey->setValue(FLayout->GetAutoKeyTopFromVisibleNotes());
    RepaintStrips();
  });
}

void TFormMusicLyricTelopPreview::closeEvent(QCloseEvent* Event) {
  RunGuarded(QStringLiteral("LyricTelopPreview FormClose"), [this] { PositionSave(); });
  // Not freed: the sync page keeps the window and shows it again.
  Event->accept();
}

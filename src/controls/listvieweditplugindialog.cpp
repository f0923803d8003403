/*
 * Edits a list cell through a bar laid over it, whose ".." button runs a dialog for a colour, a
 * font, a file or a folder. BeginEdit copies the row into the bar and focuses the button; a choice
 * or Enter then ends in DoEdited, and Esc or the focus leaving the bar ends in DoEditCancel, with
 * the bar hidden first. The font, file and folder choosers return their value from DoDialog, while
 * the colour picker stays open and reports through FColor.
 */
#include "controls/listvieweditplugindialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/editboxkeys.h"
#include "controls/framecolorpickerdialog.h"
#include "controls/guardedcall.h"
#include "controls/listvieweditplugincolor.h"
#include "controls/listvieweditplugins.h"

namespace {

// Climbs the parent chain from Widget, which counts as inside itself. parentWidget also leads from
// a window to its owner, so a tool window created on the bar is within the bar. A null Widget
// gives false.
bool Within(const QWidget* Root, const QWidget* Widget) {
  for (const QWidget* w = Widget; w; w = w->parentWidget())
    if (w == Root) return true;
  return false;
}

}  // namespace

void RegisterDialogEditors() {
  RegisterLibraryEditors();
  TListViewEditPluginList& list = ListViewEditPluginList();
  // The folder editor is registered last, so finding its id means the whole group is in place.
  if (list.IsValid(EditIdOpenFolderDialog)) return;
  list.RegisterPluginAs<TListViewEditPluginColorDialog>(EditIdColorDialog, "EditIdColorDialog");
  list.RegisterPluginAs<TListViewEditPluginFontDialog>(EditIdFontDialog, "EditIdFontDialog");
  list.RegisterPluginAs<TListViewEditOpenFileDialog>(EditIdOpenFileDialog, "EditIdOpenFileDialog");
  list.RegisterPluginAs<TListViewEditOpenFolderDialog>(EditIdOpenFolderDialog, "EditIdOpenFolderDialog");
}

// Without a "/" lastIndexOf gives -1, so left(0) returns an empty folder; "/a/b/" comes back
// whole.
QString PathFolderPart(const QString& Path) { return Path.left(Path.lastIndexOf(u'/') + 1); }

// ---- the bar

TFrameListViewEditPluginDialog::TFrameListViewEditPluginDialog(TListViewEditPluginDialog* AOwner,
                                                               QWidget* Parent)
    : QWidget(Parent),
      FOwner(AOwner),
      FBtnDialog(new QPushButton(QStringLiteral(".."), this)),
      FLBox(new QListWidget(this)) {
  resize(309, 23);
  FBtnDialog->setFixedWidth(29);
  FLBox->setItemDelegate(new TListBoxDelegate(this, FLBox));
  FLBox->setFrameShape(QFrame::NoFrame);
  FLBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FLBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FLBox->setSelectionMode(QAbstractItemView::NoSelection);
  FLBox->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FBtnDialog);
  layout->addWidget(FLBox, 1);
  setAutoFillBackground(true);
}

void TFrameListViewEditPluginDialog::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // ListItemHeight follows the bar's height, so the entry has to be laid out again when that
  // changes.
  FLBox->doItemsLayout();
}

void TFrameListViewEditPluginDialog::DrawListItem(QPainter& Painter, int, const QRect& Rect,
                                                  TOwnerDrawState) {
  Painter.fillRect(Rect, palette().base());
  Painter.setPen(palette().color(QPalette::Text));
  RunGuarded(QStringLiteral("Cell bar draw"), [&] { FOwner->DoDraw(Painter, Rect, FRows); });
}

// ---- common behaviour

TFrameListViewEditPluginDialog* TListViewEditPluginDialog::Frame() const {
  return qobject_cast<TFrameListViewEditPluginDialog*>(Control());
}

void TListViewEditPluginDialog::BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect,
                                          TListViewRowItem& Row) {
  // Read before MakeControl, after which a control exists. The click is connected on a new bar
  // only; connecting again on a reused one would run the dialog twice per click.
  const bool made = !Control();
  auto* frame = MakeControl<TFrameListViewEditPluginDialog>(Parent, this);
  if (made) {
    for (QWidget* w : {static_cast<QWidget*>(frame), static_cast<QWidget*>(frame->BtnDialog()),
                       static_cast<QWidget*>(frame->LBox())})
      w->installEventFilter(this);
    connect(frame->BtnDialog(), &QPushButton::clicked, this,
            [this] { RunGuarded(QStringLiteral("Cell dialog"), [this] { RunDialog(); }); });
  }
  // The focus watch hangs on the application and this editor, not on the bar, so it has its own
  // flag and is not doubled when the bar is remade.
  if (!FWatching) {
    FWatching = true;
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* Old, QWidget* Now) {
      RunGuarded(QStringLiteral("Cell dialog"), [&] { FocusChanged(Old, Now); });
    });
  }
  frame->hide();
  frame->setGeometry(Rect);
  frame->Rows() = Row;
  if (frame->LBox()->count() == 0) frame->LBox()->addItem(QString());
  frame->LBox()->item(0)->setText(QString());
  frame->show();
  frame->raise();
  frame->BtnDialog()->setFocus(Qt::OtherFocusReason);
  Component = frame;
}

bool TListViewEditPluginDialog::Owns(const QWidget* Widget) const {
  return Frame() && Within(Frame(), Widget);
}

void TListViewEditPluginDialog::Close() {
  if (Frame()) Frame()->hide();
}

QString TListViewEditPluginDialog::AcceptedValue() { return Frame() ? Frame()->Rows().Value : QString(); }

void TListViewEditPluginDialog::FocusChanged(QWidget* Old, QWidget* Now) {
  // A modal dialog of ours taking the focus, or the whole program losing it,
  // is not the user leaving the bar.
  if (FDialogRunning || !Now || !Frame() || !Frame()->isVisible()) return;
  if (Owns(Old) && !Owns(Now)) {
    // Hidden before the cancel, so a focus change set off by DoEditCancel fails the visibility
    // test above and stops there.
    Close();
    DoEditCancel();
  }
}

void TListViewEditPluginDialog::RunDialog() {
  // Keeps FocusChanged quiet while the dialog has the focus. An exception clears the flag too;
  // left set, it would stop the bar from closing when the focus leaves.
  FDialogRunning = true;
  std::optional<QString> chosen;
  try {
    chosen = DoDialog();
  } catch (...) {
    FDialogRunning = false;
    throw;
  }
  FDialogRunning = false;
  if (chosen) {
    Close();
    DoEdited(*chosen);
  } else if (Frame() && Frame()->isVisible() && !Owns(QApplication::focusWidget())) {
    Frame()->BtnDialog()->setFocus(Qt::OtherFocusReason);
  }
}

bool TListViewEditPluginDialog::eventFilter(QObject* Watched, QEvent* Event) {
  bool pressed = false;
  const TEditBoxKey key = EditBoxKey(Event, &pressed);
  if (key == TEditBoxKey::None) return false;
  // Acts on the press alone, but the key's other events are swallowed too, so the watched widget
  // does not see half a keystroke.
  if (pressed)
    RunGuarded(QStringLiteral("Cell dialog"), [&] {
      if (key == TEditBoxKey::Enter) {
        const QString value = AcceptedValue();
        Close();
        DoEdited(value);
      } else {
        Close();
        DoEditCancel();
      }
    });
  return true;
}

// ---- colour

TListViewEditPluginColorDialog::~TListViewEditPluginColorDialog() {
  // The window is a child of the bar and normally goes with it, which clears the QPointer.
  // Otherwise it is deleted only while an application object exists, as widgets need one.
  if (FPickerWindow && QCoreApplication::instance()) delete FPickerWindow.data();
}

void TListViewEditPluginColorDialog::DoDraw(QPainter& Canvas, const QRect& Rect,
                                            const TListViewRowItem& Row) {
  DrawColorSwatch(Canvas, Rect, CellInteger(Row.Value, 0));
}

void TListViewEditPluginColorDialog::BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect,
                                               TListViewRowItem& Row) {
  // Both start at the cell's colour, so closing an untouched picker counts as no change.
  FColor = CellInteger(Row.Value, 0);
  FStartColor = FColor;
  TListViewEditPluginDialog::BeginEdit(Parent, Component, Rect, Row);
}

bool TListViewEditPluginColorDialog::Owns(const QWidget* Widget) const {
  return TListViewEditPluginDialog::Owns(Widget) || (FPickerWindow && Within(FPickerWindow, Widget));
}

std::optional<QString> TListViewEditPluginColorDialog::DoDialog() {
  TFrameListViewEditPluginDialog* frame = Frame();
  if (FPickerWindow) FPickerWindow->deleteLater();
  // A window of its own: the cell is far smaller than the picker.
  auto* window = new QWidget(frame, Qt::Tool);
  window->setWindowTitle(QStringLiteral("色"));
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  FPicker = new TFrameColorPickerDialog(window);
  layout->addWidget(FPicker);
  // Set before OnChange is attached, so loading the colour cannot run the handler below.
  FPicker->SetColor(FColor);
  FPicker->OnChange = [this, frame](QObject*) {
    FColor = FPicker->Color();
    frame->Rows().Value = QString::number(FColor);
    frame->LBox()->viewport()->update();
  };
  // A Qt event filter sees only the object it is installed on, so the picker's inner widgets need
  // it too, once they have been built.
  for (QWidget* w : window->findChildren<QWidget*>()) w->installEventFilter(this);
  window->installEventFilter(this);
  FPickerWindow = window;
  window->resize(320, 235);
  window->move(frame->mapToGlobal(QPoint(0, frame->height())));
  window->show();
  // Returns while the picker is still open, so RunDialog sees no choice and keeps the bar. The
  // colour is written later, by Enter or by closing the window.
  return std::nullopt;
}

bool TListViewEditPluginColorDialog::eventFilter(QObject* Watched, QEvent* Event) {
  const auto* widget = qobject_cast<const QWidget*>(Watched);
  if (FPickerWindow && Watched == FPickerWindow && Event->type() == QEvent::Close) {
    // The picker has no OK: its window's close box is how a user ends it,
    // and the colour picked there is the one kept, as Enter on the bar
    // would keep it. Closed with the colour unchanged, the bar stays open.
    if (FColor != FStartColor && Frame() && Frame()->isVisible())
      RunGuarded(QStringLiteral("Cell colour"), [this] {
        // Started at 255 and moved to 65280, the colour is written as "65280". Returning false
        // below lets the window close.
        const QString value = AcceptedValue();
        Close();
        DoEdited(value);
      });
    return false;
  }
  if (FPickerWindow && widget && Within(FPickerWindow, widget)) {
    bool pressed = false;
    if (EditBoxKey(Event, &pressed) == TEditBoxKey::Escape) {
      // Esc in the picker only puts the picker away; the bar stays open.
      if (pressed) {
        // hide sends no close event, so the branch above does not write anything. The picked
        // colour stays in FColor, and Enter on the bar can still write it.
        FPickerWindow->hide();
        if (Frame()) Frame()->BtnDialog()->setFocus(Qt::OtherFocusReason);
      }
      return true;
    }
  }
  return TListViewEditPluginDialog::eventFilter(Watched, Event);
}

// ---- font

void TListViewEditPluginFontDialog::DoDraw(QPainter& Canvas, const QRect& Rect, const TListViewRowItem& Row) {
  QFont font = Canvas.font();
  font.setFamily(Row.Value);
  Canvas.setFont(font);
  DrawTextAt(Canvas, Rect, Rect.left() + 2, Rect.top() + 2, Row.Value);
}

void TListViewEditPluginFontDialog::BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect,
                                              TListViewRowItem& Row) {
  TListViewEditPluginDialog::BeginEdit(Parent, Component, Rect, Row);
  // Needs the frame, so the shared BeginEdit runs first. A family left from an earlier edit is
  // overwritten.
  QFont font = Frame()->font();
  font.setFamily(Row.Value);
  Frame()->setFont(font);
}

std::optional<QString> TListViewEditPluginFontDialog::DoDialog() {
  return Dialogs->ChooseFont(Frame(), Frame()->Rows().Value);
}

// ---- file

TListViewEditOpenFileDialog::TListViewEditOpenFileDialog() {
  FOpenDialog.Title = QStringLiteral("ファイルの選択");
}

void TListViewEditOpenFileDialog::BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect,
                                            TListViewRowItem& Row) {
  // Splits the value without loss: "/a/b.txt" gives folder "/a/" and name "b.txt", and a bare
  // "b.txt" gives an empty folder and the whole name.
  FOpenDialog.Folder = PathFolderPart(Row.Value);
  FOpenDialog.FileName = Row.Value.mid(FOpenDialog.Folder.size());
  TListViewEditPluginDialog::BeginEdit(Parent, Component, Rect, Row);
}

std::optional<QString> TListViewEditOpenFileDialog::DoDialog() {
  return Dialogs->OpenFile(Frame(), FOpenDialog);
}

// ---- folder

void TListViewEditOpenFolderDialog::BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect,
                                              TListViewRowItem& Row) {
  // The last part is dropped: "/a/b" gives "/a/", while "/a/b/" stays as it is.
  FFolder = PathFolderPart(Row.Value);
  TListViewEditPluginDialog::BeginEdit(Parent, Component, Rect, Row);
}

std::optional<QString> TListViewEditOpenFolderDialog::DoDialog() {
  return Dialogs->OpenFolder(Frame(), QStringLiteral("監視フォルダの選択"), FFolder);
}

#include "controls/keyboardbuttons.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QToolButton>

namespace {

// One per button, its child: it goes with the button.
class TKeyboardButtonFilter : public QObject {
 public:
  explicit TKeyboardButtonFilter(QAbstractButton* Button) : QObject(Button), FButton(Button) {}

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched != FButton) return false;
    switch (Event->type()) {
      case QEvent::FocusIn:
        ShowFocus(true);
        break;
      case QEvent::FocusOut:
        ShowFocus(false);
        break;
      case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(Event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && FButton->isEnabled()) {
          FButton->click();
          return true;
        }
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  // Most styles draw no focus on a flat tool button, and none that shows on
  // a pressed one: the caption is underlined while the button holds the
  // focus, and a flat one is drawn raised as under the pointer.
  void ShowFocus(bool Focused) {
    if (Focused == FShown) return;
    FShown = Focused;
    QFont font = FButton->font();
    font.setUnderline(Focused);
    FButton->setFont(font);
    auto* tool = qobject_cast<QToolButton*>(FButton);
    if (!tool) return;
    if (Focused && tool->autoRaise()) {
      FFlat = true;
      tool->setAutoRaise(false);
    } else if (!Focused && FFlat) {
      FFlat = false;
      tool->setAutoRaise(true);
    }
  }

  QAbstractButton* FButton;
  bool FFlat = false;
  bool FShown = false;
};

}  // namespace

void MakeKeyboardButton(QAbstractButton* Button) {
  if (!Button || Button->property("PlenvikKeyboard").toBool()) return;
  Button->setProperty("PlenvikKeyboard", true);
  // Tab only: a click must not take the focus away from the list it acts on.
  Button->setFocusPolicy(Qt::TabFocus);
  Button->installEventFilter(new TKeyboardButtonFilter(Button));
}

void MakeKeyboardButtons(QWidget* Bar) {
  if (!Bar) return;
  for (QAbstractButton* button : Bar->findChildren<QAbstractButton*>()) MakeKeyboardButton(button);
}

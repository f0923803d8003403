#include "host/ui/toolformclass.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>

TToolFormClass GFormToolBar, GFormChara, GFormCharaFace, GFormSerif, GFormExplorer, GFormMusic, GFormDebug;

namespace {

// Keeps a class's shown flag in step with its window. A close is seen
// through to its end, so a close the window refuses (the dialogue window
// hiding in the notification area) leaves the flag set.
class TShownFlagWatcher : public QObject {
 public:
  TShownFlagWatcher(TToolFormClass& FormClass, QWidget* Form)
      : QObject(Form), FClass(FormClass), FForm(Form) {
    Form->installEventFilter(this);
  }
  ~TShownFlagWatcher() override {
    if (FClass.Form == FForm || FClass.Form.isNull()) FClass.Shown = false;
  }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched != FForm || FClass.Form != FForm) return false;
    if (Event->type() == QEvent::Show) {
      FClass.Shown = true;
    } else if (Event->type() == QEvent::Close && !FInClose) {
      FInClose = true;
      QCoreApplication::sendEvent(Watched, Event);  // the window decides
      FInClose = false;
      if (Event->isAccepted()) FClass.Shown = false;
      return true;
    }
    return false;
  }

 private:
  TToolFormClass& FClass;
  QWidget* FForm;
  bool FInClose = false;
};

}  // namespace

QWidget* CreateToolForm(TToolFormClass& FormClass) {
  if (!FormClass.Create) return nullptr;
  QWidget* form = FormClass.Create();
  if (!form) return nullptr;
  form->setAttribute(Qt::WA_DeleteOnClose);
  FormClass.Form = form;
  FormClass.Shown = false;
  new TShownFlagWatcher(FormClass, form);
  return form;
}

QWidget* ShowToolForm(TToolFormClass& FormClass, const QString& Title) {
  if (FormClass.Shown && FormClass.Form) {
    // A minimised window (the dialogue window minimises itself where the
    // desktop has no notification area) comes back as it was before: raising
    // and activating alone leave it off the screen.
    QWidget* form = FormClass.Form;
    if (form->isMinimized()) form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
    form->show();
    form->raise();
    form->activateWindow();
    return form;
  }
  if (!FormClass.Create) return nullptr;
  QWidget* form = CreateToolForm(FormClass);
  if (!form) return nullptr;
  try {
    form->setWindowTitle(Title);
    form->show();
    QCoreApplication::processEvents();
  } catch (...) {
    FormClass.Shown = false;
    delete form;
    FormClass.Form = nullptr;
    throw;
  }
  return form;
}

void CloseToolForm(TToolFormClass& FormClass) {
  QWidget* form = FormClass.Form;
  if (!form) return;
  if (form->metaObject()->indexOfMethod("RequestClose()") >= 0)
    QMetaObject::invokeMethod(form, "RequestClose", Qt::DirectConnection);
  else
    form->close();
  delete FormClass.Form.data();
  FormClass.Shown = false;
}

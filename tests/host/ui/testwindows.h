#pragma once

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>

#include "host/ui/toolformclass.h"

// A tool window for tests: counts its RequestClose calls and may refuse an
// ordinary close, as the dialogue window does while its watchers run.
class TTestToolWindow : public QWidget {
  Q_OBJECT
 public:
  bool RefuseClose = false;
  int RequestCloseCalls = 0;

  Q_INVOKABLE void RequestClose() {
    ++RequestCloseCalls;
    RefuseClose = false;
    close();
  }

 protected:
  void closeEvent(QCloseEvent* Event) override {
    if (RefuseClose) {
      Event->ignore();
      hide();
    } else {
      Event->accept();
    }
  }
};

// A tool window class whose factory counts the windows it made.
struct TCountingFormClass {
  TToolFormClass FormClass;
  int Made = 0;
  TCountingFormClass() {
    FormClass.Create = [this]() -> QWidget* {
      ++Made;
      return new TTestToolWindow;
    };
  }
  TTestToolWindow* Form() const { return static_cast<TTestToolWindow*>(FormClass.Form.data()); }
};

// Runs the deletions that closed windows asked for.
inline void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

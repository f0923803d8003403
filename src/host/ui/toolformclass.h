#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// Makes a new top-level window of one tool; may throw when it fails.
using TToolFormFactory = std::function<QWidget*()>;

// One tool window class: how its window is made, the one window of it that
// lives, and its shown flag. Process-wide and shared by the tool registry and
// ShowToolForm, so a tool never has two windows. User-interface thread only.
struct TToolFormClass {
  // Empty while the tool's window is not built; starting it then fails.
  TToolFormFactory Create;
  // The live window; empties when the window is destroyed.
  QPointer<QWidget> Form;
  // True from the window's show until it closes for good (a close it
  // refuses, or a hide, leaves it set).
  bool Shown = false;
};

// The windows the system knows, each with its process-wide reference.
extern TToolFormClass GFormToolBar, GFormChara, GFormCharaFace, GFormSerif, GFormExplorer, GFormMusic,
    GFormDebug;

// Makes FormClass's window with its factory (null without one) and ties it
// to the class: the window frees itself when closed, the reference follows
// it and its shown flag follows its show and close. Exceptions of the
// factory reach the caller.
QWidget* CreateToolForm(TToolFormClass& FormClass);

// Shows the class's window and brings it to the front (back from minimised)
// when it is shown; otherwise makes a new one titled Title and shows it. Null
// when the class has no factory. When showing fails, the new window is freed,
// the reference and flag cleared, and the exception goes on to the caller.
QWidget* ShowToolForm(TToolFormClass& FormClass, const QString& Title);

// Asks the class's window, when one lives, to close for good and frees it:
// its RequestClose slot when it has one (the dialogue window stops its
// watchers there), otherwise an ordinary close.
void CloseToolForm(TToolFormClass& FormClass);

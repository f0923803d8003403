#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "controls/shortcutaction.h"
#include "serif/serifcorrection.h"
#include "serif/ui/serifscenemsglistbox.h"

class QLabel;
class QMenu;
class TAviUtl2Serif;
class TSerifCharaList;
class TSerifSceneList;

// The correction page ("修正"): the project's lines that are placed in the
// editor and still show their text there; moving a break, toggling "！" or
// "？" or editing a line in place writes it into the placed object at once.
// A click brings the editor's cursor to the line. In the desktop program no
// line is placed, so the page stays empty. User-interface thread only.
class TFrameSerifEdit : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameSerifEdit(QWidget* AOwner = nullptr);
  ~TFrameSerifEdit() override;

  // Keeps the project's scenes and cast (not owned; null for none).
  void ShowList(TSerifSceneList* Scenes, TSerifCharaList* Charas);
  // The sender that reads and writes the placed objects (not owned).
  void SetSerif(TAviUtl2Serif* Serif) { FSerif = Serif; }
  // Lists the lines again, asking the editor; the window calls it whenever
  // the page is shown. An empty list says what the page is for and why
  // nothing is in it.
  void ViewList();
  // Inside the editor the page lists the placed lines; in the desktop
  // program its note says that it works inside the editor.
  void SetInEditor(bool Value);
  QLabel* EmptyNote() const { return FEmptyNote; }
  QMenu* MenuPop() const { return FMenuPop; }
  // The selected lines' text (the focused line's when none is selected),
  // one line each, onto the clipboard.
  void CopySelected();
  // Raises the change a burst of key edits still owes ("Scene.ini").
  void FlushChanges();
  void TimerKeySaveTimer();

  TSerifSceneMsgListBoxEditor* Lbox() const { return FLbox; }
  const TSerifCorrection& Lines() const { return FLines; }
  QTimer& TimerKeySave() { return FTimerKeySave; }

  // The lines changed (the window writes "Scene.ini").
  std::function<void(QObject* Sender)> OnChange;

  static constexpr int kKeySaveMs = 1000;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void BuildMenu();
  void KeyEdit(void (TSerifSceneMsgListBoxEditor::*Edit)());
  void WriteBack();
  void Change();
  void ItemClick(int Index);

  QPointer<TSerifSceneMsgListBoxEditor> FLbox;
  void ShowEmptyNote();
  void FitEmptyNote();

  QMenu* FMenuPop;
  QLabel* FEmptyNote;
  bool FInEditor = false;
  TShortcutAction FShortcuts;
  QTimer FTimerKeySave;
  TSerifCorrection FLines;
  TSerifSceneList* FScenes = nullptr;
  TSerifCharaList* FCharas = nullptr;
  TAviUtl2Serif* FSerif = nullptr;
};

#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

#include "persistence/savefailures.h"

class QLabel;

// The line of a tool window that keeps its failed saves in view: each file
// whose last save failed, with the reason, in the error colour beside the
// error icon, until a later save of that file succeeds; hidden while there
// is none. The window also asks it before letting values go (closing,
// switching projects). User-interface thread only.
class TSaveFailureView : public QWidget {
  Q_OBJECT
 public:
  enum class TAnswer { Retry, Discard, Cancel };

  // Owner tells which stored files the window answers for.
  explicit TSaveFailureView(TSaveFailureOwner Owner, QWidget* Parent = nullptr);

  // The messages shown, one per failed file.
  QStringList Messages() const;
  // The owner the view was made with.
  const TSaveFailureOwner& Owner() const { return FOwner; }

  // Before the window's values go: true when nothing of Owner's failed, a
  // retry wrote every file, or the user chose to let them go (they are then
  // forgotten); false when the user cancels. DiscardCaption names what
  // letting them go does ("保存せずに閉じる"); without CanCancel (a close
  // that cannot be refused) there is no cancel. Only, when given, narrows
  // the question to the files it answers for (one project of several).
  bool ConfirmDiscard(const QString& DiscardCaption, bool CanCancel = true,
                      const TSaveFailureOwner& Only = {});

  // Seam for the question (a message box by default): the messages of the
  // failed files, the discard caption and whether cancel is offered.
  std::function<TAnswer(const QStringList& Messages, const QString& DiscardCaption, bool CanCancel)> Ask;

 private:
  void Refresh();
  TAnswer AskBox(const QStringList& Messages, const QString& DiscardCaption, bool CanCancel);

  TSaveFailureOwner FOwner;
  QLabel* FIcon = nullptr;
  QLabel* FText = nullptr;
};

// An owner for every file inside Folders (each given with or without its
// trailing "/"), however deep, except those inside Except (a tool's caches,
// which hold nothing of the user's).
TSaveFailureOwner FilesInFolders(const QStringList& Folders, const QStringList& Except = {});
inline TSaveFailureOwner FilesInFolder(const QString& Folder) { return FilesInFolders({Folder}); }

#pragma once

#include <QString>
#include <memory>

class QLockFile;

// The mark ("Watch.lock" in a project folder) that one program watches the
// project and imports into it: the editor's plug-in and the desktop program
// (or two desktop programs) would otherwise both import the same burst. A
// mark left by a program that was killed is taken over. One per tool
// window; user-interface thread only.
class TSerifProjectLock {
 public:
  enum class TTake { Taken, HeldElsewhere, Unavailable };

  TSerifProjectLock();
  ~TSerifProjectLock();
  TSerifProjectLock(const TSerifProjectLock&) = delete;
  TSerifProjectLock& operator=(const TSerifProjectLock&) = delete;

  // Takes the mark of ProjectFolder (kept when it is held here already; a
  // mark of another folder held here is given up first). HeldElsewhere when
  // a running program holds it; Unavailable when the mark cannot be made
  // at all (a folder that cannot be written), which says nothing about
  // other programs.
  TTake Take(const QString& ProjectFolder);
  void Release();
  bool Held() const;

 private:
  std::unique_ptr<QLockFile> FLock;
  QString FFolder;
};

// The mark's file name inside a project folder.
extern const QString kSerifWatchLockFile;

#pragma once

#include <QString>
#include <memory>

// Kept by a stored object or list beside its file name: the file it could not
// read, and why. Its next save over that file is refused, because the file
// still holds what the user made while the object holds only its defaults.
// A later successful read, or another file name, lifts the refusal.
class TUnreadFile {
 public:
  TUnreadFile();
  ~TUnreadFile();
  TUnreadFile(const TUnreadFile&) = delete;
  TUnreadFile& operator=(const TUnreadFile&) = delete;

  void Failed(const QString& FileName, const QString& Reason);
  void Read() { FFailure.reset(); }
  // EFileError when FileName is the file that could not be read.
  void CheckSave(const QString& FileName) const;

 private:
  struct TFailure {
    QString FileName;
    QString Reason;
  };
  // Held apart: every stored list item carries one, and nearly all are empty.
  std::unique_ptr<TFailure> FFailure;
};

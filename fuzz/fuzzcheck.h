#pragma once

// A property a fuzz target asserts: a broken one stops the run at once, so
// libFuzzer keeps the input that broke it (assert would vanish in release).
#include <cstdlib>

inline void Check(bool Condition) {
  if (!Condition) std::abort();
}

#include <QByteArray>
#include <QString>

#include "persistence/exception.h"
#include "persistence/textfile.h"

// A stored file its reader refused (damaged text): Save must refuse it as
// well, with EFileError, and the file must still hold Bytes, byte for byte.
template <typename TSave>
void CheckSaveRefusedAndFileKept(const TSave& Save, const QString& File, const QByteArray& Bytes) {
  bool refused = false;
  try {
    Save();
  } catch (const EFileError&) {
    refused = true;
  }
  Check(refused && ReadWholeFile(File) == Bytes);
}

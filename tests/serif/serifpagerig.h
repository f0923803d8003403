#pragma once

#include <QDir>
#include <QTemporaryDir>

#include "host/alias/aliasmanager.h"
#include "host/editorlink.h"
#include "host/simeditor/simulatededitor.h"
#include "host/testdatafolder.h"
#include "persistence/filebytes.h"
#include "serif/aviutl2serif.h"
#include "serif/serifhosteditor.h"

// The editor side of a page test: a private data folder for the alias file,
// the simulated editor behind the editor link, and the send over both.
struct TSerifEditorRig {
  TTestDataFolder DataFolder;
  TSimulatedEditor Editor;
  TAliasManager Alias;
  THostSerifEditor HostEditor;
  TAviUtl2Serif Serif{Alias, HostEditor};

  TSerifEditorRig() { GEditHandle = Editor.EditHandle(); }
  ~TSerifEditorRig() { GEditHandle = nullptr; }
  TSerifEditorRig(const TSerifEditorRig&) = delete;
  TSerifEditorRig& operator=(const TSerifEditorRig&) = delete;

  // The serif texts the editor holds, in creation order.
  QStringList PlacedSerifs() const {
    QStringList serifs;
    for (const TSimulatedEditor::TObject* object : Editor.Objects())
      for (const TSimulatedEditor::TSection& section : object->Sections)
        if (section.Effect == QStringLiteral("セリフ入力@Plenvik_Script"))
          serifs << section.Value(QStringLiteral("セリフ"));
    return serifs;
  }
};

// A PCM wave (8 kHz, mono, 16-bit) of Seconds of silence.
inline QByteArray SilentWave(double Seconds) {
  const quint32 samples = quint32(Seconds * 8000);
  const quint32 bytes = samples * 2;
  QByteArray wave;
  auto le32 = [&](quint32 V) {
    for (int i = 0; i < 4; ++i) wave.append(char((V >> (8 * i)) & 0xFF));
  };
  auto le16 = [&](quint16 V) {
    wave.append(char(V & 0xFF));
    wave.append(char(V >> 8));
  };
  wave.append("RIFF");
  le32(36 + bytes);
  wave.append("WAVEfmt ");
  le32(16);
  le16(1);
  le16(1);
  le32(8000);
  le32(16000);
  le16(2);
  le16(16);
  wave.append("data");
  le32(bytes);
  wave.append(QByteArray(int(bytes), '\0'));
  return wave;
}

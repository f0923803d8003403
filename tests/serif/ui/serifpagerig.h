#pragma once

#include <QDir>
#include <QTemporaryDir>

#include "host/alias/aliasmanager.h"
#include "host/editorlink.h"
#include "persistence/filebytes.h"
#include "serif/aviutl2serif.h"
#include "serif/serifhosteditor.h"
#include "simeditor/simulatededitor.h"
#include "support/silentwave.h"
#include "support/testdatafolder.h"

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

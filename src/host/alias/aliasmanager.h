#pragma once

#include <memory>
#include <vector>

#include "host/alias/aliasmanagerinputbase.h"
#include "host/alias/aliasmanagernormalaudio.h"
#include "host/alias/aliasmanagerobjectitem.h"
#include "host/alias/aliasmanagerscripts.h"
#include "host/alias/aliasstringlist.h"
#include "persistence/rttipersistent.h"

// The alias writer: a tool clears it, adds one object writer per editor
// object, fills their fields, then takes the alias text or writes the
// temporary alias file. It keeps its writers until the next Clear. Use on the
// user-interface thread only.
class TAliasManager : public TRTTIPersistentIni {
  Q_OBJECT
 public:
  // Names the temporary alias file "Temp/Temp.object" in the data folder,
  // which module start-up has chosen by then.
  explicit TAliasManager(QObject* Parent = nullptr);
  ~TAliasManager() override;

  // Forgets every writer and the text; ObjectName keeps its value.
  void Clear();

  // Appends a new object writer of class T (a TAliasManagerObjectItem) and
  // returns it; the manager owns it until Clear.
  template <class T>
  T* Add() {
    auto object = std::make_unique<T>();
    T* raw = object.get();
    FObjects.push_back(std::move(object));
    return raw;
  }
  TAliasManagerInputBase* AddBase() { return Add<TAliasManagerInputBase>(); }
  TAliasManagerScriptDress* AddDress() { return Add<TAliasManagerScriptDress>(); }
  TAliasManagerScriptFace* AddFace() { return Add<TAliasManagerScriptFace>(); }
  TAliasManagerNormalAudio* AddAudio() { return Add<TAliasManagerNormalAudio>(); }
  TAliasManagerScriptSerifInput* AddSerifIn() { return Add<TAliasManagerScriptSerifInput>(); }
  TAliasManagerScriptSerifOutput* AddSerifOut() { return Add<TAliasManagerScriptSerifOutput>(); }

  const std::vector<std::unique_ptr<TAliasManagerObjectItem>>& Objects() const { return FObjects; }

  // The alias text of every writer in order, CR LF after every line. Each
  // call writes the text afresh, so calling it twice gives the same text.
  // EAliasError naming the key when a value would break a line.
  QString SaveToText();
  // The same text written to FileName as UTF-8 without byte-order mark;
  // EAliasError (no file written) or EFileError (the old file stays).
  void SaveToAlias();

  QString FileName() const { return FFileName; }
  QString ObjectName() const { return FStrings.ObjectName(); }
  void SetObjectName(const QString& Value) { FStrings.SetObjectName(Value); }

 private:
  void WriteObjects();

  std::vector<std::unique_ptr<TAliasManagerObjectItem>> FObjects;
  TAliasStringList FStrings;
  QString FFileName;
};

// The process's one alias writer, made at module start-up (CreateModuleObjects)
// and freed when the module goes (FreeModuleObjects); null before and after.
extern std::unique_ptr<TAliasManager> GAliasManager;

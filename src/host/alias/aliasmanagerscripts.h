#pragma once

#include "host/alias/aliasmanagerobjectitem.h"
#include "host/alias/listviewfaceparts.h"

// The script objects of the editor-side "Plenvik_Script" scripts: costume,
// expression, dialogue input and dialogue display.

// Costume script object: carries a layer-visibility string.
class TAliasManagerScriptDress : public TAliasManagerObjectItem {
  Q_OBJECT
  Q_PROPERTY(QString DressStr READ DressStr WRITE SetDressStr)
  RTTI_FIELD(QString, DressStr, QString())
 public:
  using TAliasManagerObjectItem::TAliasManagerObjectItem;

 protected:
  void SaveSectionsToAlias(TAliasStringList& Strings) const override;
};

// Expression script object: carries the expression's parts (Faces, which
// the caller fills) as "[n]" list text, escaped for the script item.
class TAliasManagerScriptFace : public TAliasManagerObjectItem {
  Q_OBJECT
  Q_PROPERTY(QString FaceStr READ FaceStr WRITE SetFaceStr)
 public:
  using TAliasManagerObjectItem::TAliasManagerObjectItem;

  TListViewFaceParts& Faces() { return FFaces; }
  const TListViewFaceParts& Faces() const { return FFaces; }
  // The parts as "[n]" list text; writing it reloads them.
  QString FaceStr() const { return FFaces.SerializeToText(); }
  void SetFaceStr(const QString& Value) { FFaces.DeserializeFromText(Value); }

 protected:
  void SaveSectionsToAlias(TAliasStringList& Strings) const override;

 private:
  TListViewFaceParts FFaces;
};

// Dialogue input object: the spoken text for the serif display to show.
// Line breaks of any kind become backslash-"n"; nothing else is escaped.
class TAliasManagerScriptSerifInput : public TAliasManagerObjectItem {
  Q_OBJECT
  Q_PROPERTY(QString Serif READ Serif WRITE SetSerif)
  RTTI_FIELD(QString, Serif, QString())
 public:
  using TAliasManagerObjectItem::TAliasManagerObjectItem;

 protected:
  void SaveSectionsToAlias(TAliasStringList& Strings) const override;
};

// Dialogue display object: a text object whose text asks the script module
// for the dialogue on layer LayerView.
class TAliasManagerScriptSerifOutput : public TAliasManagerObjectItem {
  Q_OBJECT
  Q_PROPERTY(int LayerView READ LayerView WRITE SetLayerView)
  RTTI_FIELD(int, LayerView, 0)
 public:
  using TAliasManagerObjectItem::TAliasManagerObjectItem;
  // The one-line module call (every "\n" in it is backslash and "n").
  QString ModuleCall() const;

 protected:
  void SaveSectionsToAlias(TAliasStringList& Strings) const override;
};

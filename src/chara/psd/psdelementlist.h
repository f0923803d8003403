#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "persistence/listboxrttiitem.h"

class TPSDImage;
class TPsdFileLayer;

// One switchable part of an element: a layer or folder found by its path.
class TPSDElementPart : public TListBoxRTTIItem {
  Q_OBJECT
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(QString LayerName READ LayerName WRITE SetLayerName)
  Q_PROPERTY(int LayerIndex READ LayerIndex WRITE SetLayerIndex)
  Q_PROPERTY(int ElementPartIndex READ ElementPartIndex WRITE SetElementPartIndex)
  RTTI_FIELD(QString, Name, QString())
  // The part layer's whole path text.
  RTTI_FIELD(QString, LayerName, QString())
  // The part layer's record position in the file.
  RTTI_FIELD(int, LayerIndex, 0)
  // Position of the part's layer in the pre-order walk of the tree (root 0):
  // what costumes and alias filters store. 0 means no part.
  RTTI_FIELD(int, ElementPartIndex, 0)
 public:
  using TListBoxRTTIItem::TListBoxRTTIItem;
};

class TPSDElementParts : public TListBoxRTTIList<TPSDElementPart> {
 public:
  // First part whose Name equals AName without regard to case, -1 when none.
  int IndexOfName(const QString& AName) const;
  bool ExistsName(const QString& AName) const { return IndexOfName(AName) >= 0; }
};

// The text a list row shows for part Index of Parts: its caption, and where
// another part has the same caption (every layer inside a part folder is a
// part of the folder's name), the layer's own path below the part in
// brackets, "*Open (Line)", so that the rows can be told apart. The part of
// the folder itself keeps the bare caption.
QString PartRowCaption(const TListBoxRTTIList<TPSDElementPart>& Parts, int Index);

// One element of a character (eyes, mouth, hair...) with its parts.
class TPSDElementItem : public TListBoxRTTIItem {
  Q_OBJECT
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(QString PartsStr READ PartsStr WRITE SetPartsStr)
  RTTI_FIELD(QString, Name, QString())
 public:
  using TListBoxRTTIItem::TListBoxRTTIItem;
  // The parts as one list text.
  QString PartsStr() const { return FParts.SerializeToText(); }
  void SetPartsStr(const QString& Value) { FParts.DeserializeFromText(Value); }
  TPSDElementParts& Parts() { return FParts; }
  const TPSDElementParts& Parts() const { return FParts; }
  // Every part names a layer of the tree (ElementPartIndex not 0).
  bool IsElementPartEnable() const;

 private:
  TPSDElementParts FParts;
};

// The elements of one character, derived from the layer paths of its PSD:
// the last path component holding "*" is a part, the nearest earlier one
// holding "!" (else the one just before the part) its element.
class TPSDElementList : public TListBoxRTTIList<TPSDElementItem> {
 public:
  // Appends the elements of Image (the list is normally emptied first);
  // false for no image, else true when at least one part was found.
  bool ParseFromPSD(const TPSDImage* Image);
  // Names of the element and part whose ElementPartIndex is Index; false
  // when no part has it.
  bool IndexToElementPartName(int Index, QString& Element, QString& Part) const;
  bool IsEnableData() const { return Count() > 0; }
  bool IsElementPartEnable() const;
  QString FileName() const { return FFilename; }
  void SetFileName(const QString& Value) { FFilename = Value; }

  // The element file at FileName (psdelementfile.cpp): one section "[i]" per
  // element, each a section text of "{root}" (the element's plain "Name=" and
  // "Caption=" lines) and "{0}", "{1}", … (one part's stored lines each).
  // Loading empties the list, then reads when the file exists: false when it
  // does not; EEncodingError (list left empty) when it is not UTF-8.
  bool LoadFromFile() override;
  // Replaces the file; nothing when FileName is empty. EFileError on failure.
  void SaveToFile() override;
  // The file's text, and its reading (appends to the list).
  QStringList SaveToSectionStrings() const;
  void LoadFromSectionStrings(const QStringList& Lines);

  // Path text and layer of each node in pre-order (the root first).
  std::vector<std::pair<QString, const TPsdFileLayer*>> FStrings;

 private:
  QString FFilename;
};

#pragma once

#include <QList>
#include <memory>
#include <vector>

#include "host/alias/aliasmanagerfilteritem.h"
#include "persistence/rttipersistent.h"
#include "persistence/rttipersistentinilist.h"

class TAliasStringList;

// One mid position of an editor object (a point of its frame line).
class TAliasManagerPositionItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(int Frame READ Frame WRITE SetFrame)
  RTTI_FIELD(int, Frame, 0)
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
};

// The mid positions of an object, in frame-line order.
class TAliasManagerPositionList : public TRTTIPersistentIniList<TAliasManagerPositionItem> {
 public:
  // Appends a position at Frame and returns it.
  TAliasManagerPositionItem* Add(int Frame);
  // EListError when Index is outside 0..Count-1.
  TAliasManagerPositionItem* GetPositions(int Index) const { return Items(Index); }
  QList<int> Frames() const;
};

// One editor object of alias text: its header lines, then the sections its
// class writes, then its filters. Subclasses add the object's fields and
// write its sections; a new kind of object is one such subclass.
class TAliasManagerObjectItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(int Layer READ Layer WRITE SetLayer)
  Q_PROPERTY(int FrameStart READ FrameStart WRITE SetFrameStart)
  Q_PROPERTY(int FrameEnd READ FrameEnd WRITE SetFrameEnd)
  Q_PROPERTY(int FrameLength READ FrameLength WRITE SetFrameLength)
  Q_PROPERTY(int Group READ Group WRITE SetGroup)
  Q_PROPERTY(QString PositionStr READ PositionStr WRITE SetPositionStr)
  RTTI_FIELD(int, Layer, 2)
  RTTI_FIELD(int, FrameStart, 30)
  RTTI_FIELD(int, FrameEnd, 110)
  RTTI_FIELD(int, Group, 0)

 public:
  explicit TAliasManagerObjectItem(QObject* Parent = nullptr);
  ~TAliasManagerObjectItem() override;

  // FrameEnd - FrameStart; setting it moves FrameEnd, FrameStart stays.
  // Worked out in 64 bits and kept within the editor's 32-bit frames, so
  // extreme values saturate instead of wrapping.
  int FrameLength() const { return SaturateFrame(qint64(FFrameEnd) - FFrameStart); }
  void SetFrameLength(int Value) { FFrameEnd = SaturateFrame(qint64(FFrameStart) + Value); }
  static int SaturateFrame(qint64 Frame);

  // The mid positions as "[n]" list text; writing it reloads them.
  QString PositionStr() const { return FPositions.SerializeToText(); }
  void SetPositionStr(const QString& Value) { FPositions.DeserializeFromText(Value); }

  TAliasManagerPositionList& Positions() { return FPositions; }
  const TAliasManagerPositionList& Positions() const { return FPositions; }
  const std::vector<std::unique_ptr<TAliasManagerFilterItem>>& Filters() const { return FFilters; }

  // Appends a new filter writer of class T; the object owns it.
  template <class T>
  T* AddFilter() {
    auto filter = std::make_unique<T>();
    T* raw = filter.get();
    FFilters.push_back(std::move(filter));
    return raw;
  }
  TAliasManagerFilterFace* AddFace() { return AddFilter<TAliasManagerFilterFace>(); }

  // Header lines, then SaveSectionsToAlias, then every filter in order.
  // EAliasError (nothing more is added) when a value cannot be written.
  void SaveToAlias(TAliasStringList& Strings) const;

 protected:
  // The object's own sections, each opened with TAliasStringList::AddEffect.
  virtual void SaveSectionsToAlias(TAliasStringList& Strings) const = 0;
  // "X" … "Z軸回転" all 0 with two decimals: the placement items that
  // "映像再生" and "標準描画" start with.
  static void AddZeroPlacement(TAliasStringList& Strings);

 private:
  TAliasManagerPositionList FPositions;
  std::vector<std::unique_ptr<TAliasManagerFilterItem>> FFilters;
};

// The lines every object writer starts with: the object's header, then its
// layer, frame and group lines. It sits here rather than in the string list,
// which knows lines and not objects.
void AddObject(TAliasStringList& Strings, const TAliasManagerObjectItem& Object);

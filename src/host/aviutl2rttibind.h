#pragma once

#include <QStringList>
#include <memory>
#include <vector>

#include "host/aviutl2rttibinditem.h"

// A settings object whose published properties mirror items of one effect of
// the object that has the focus in the editor. A subclass declares its
// properties, sets AviEffect and binds each property that has an editor
// counterpart with AddFloat or AddStr in its constructor. Values move between
// items and properties as they are, never through the stored-file escapes.
// User-interface thread only.
class TAviUtl2RTTIBind : public TRTTIPersistentIni {
  Q_OBJECT
 public:
  explicit TAviUtl2RTTIBind(QObject* Parent = nullptr);
  ~TAviUtl2RTTIBind() override;

  // The effect that items added from now on belong to.
  QString AviEffect() const { return FAviEffect; }
  void SetAviEffect(const QString& Value) { FAviEffect = Value; }

  // Binds the real item AviName to the property BindName; the bind owns it.
  TAviUtl2RTTIBindItemFloat* AddFloat(const QString& AviName, const QString& BindName, double Min,
                                      double Max);
  // Binds the text item AviName to the property BindName; the bind owns it.
  TAviUtl2RTTIBindItemStr* AddStr(const QString& AviName, const QString& BindName);

  // The bound items in the order they were added.
  int Count() const { return int(FItems.size()); }
  TAviUtl2RTTIBindItem* Items(int Index) const { return FItems.at(size_t(Index)).get(); }
  // The working lines "BindName=value" of the last transfer.
  const QStringList& Strings() const { return FStrings; }

  // Whether the focused object is one to read from and write to; any is.
  virtual bool CanBindObject(TEditObjectHandle Object);
  // Replaces the working lines by one line per item with its value.
  virtual void ItemsToStrings();
  // Gives each item the value of its property's line (empty when none).
  virtual void StringsToItems();
  // Reads the bound items of the focused object into the bound properties;
  // other properties stay. False, with nothing changed, when the editor has
  // no focused object or CanBindObject refuses it.
  virtual bool LoadFromAviUtl2Object();
  // Writes every bound property into its item of the focused object, changed
  // or not. False in the same cases as LoadFromAviUtl2Object.
  virtual bool SaveToAviUtl2Object();

 private:
  // The focused object when it may be bound, else null.
  TEditObjectHandle BindableObject();
  void StringsToProperties();
  void PropertiesToStrings();

  std::vector<std::unique_ptr<TAviUtl2RTTIBindItem>> FItems;
  QStringList FStrings;
  QString FAviEffect;
};

#pragma once

#include <QString>
#include <optional>

#include "host/editorinterface.h"
#include "persistence/rttipersistent.h"

// Reals as the editor's item texts carry them: the process's number format
// (the user's locale), general form with up to 15 significant digits.
QString FormatProcessReal(double Value);
// Reads a real in the process's number format, blanks around it ignored and
// no group separators; the "." form is accepted too. Nothing for other text.
std::optional<double> ParseProcessReal(const QString& Text);

// One item of an effect of the focused editor object, bound by name to a
// published property of a settings object. The editor sees Value as text.
class TAviUtl2RTTIBindItem : public TRTTIPersistentIni {
  Q_OBJECT
 public:
  TAviUtl2RTTIBindItem(const QString& AviEffect, const QString& AviName, QObject* Parent = nullptr);

  // The effect and the item of the editor object.
  QString AviEffect() const { return FAviEffect; }
  QString AviName() const { return FAviName; }
  // The property of the settings object the item stands for.
  QString BindName() const { return FBindName; }
  void SetBindName(const QString& Value) { FBindName = Value; }

  virtual QString GetValue() const = 0;
  virtual void SetValue(const QString& Value) = 0;

  // Takes the object's item value when the editor gives one; otherwise the
  // value stays.
  virtual void LoadFromObject(TEditObjectHandle Object);
  // Hands the value to the object's item; whether the editor took it is not
  // reported.
  virtual void SaveToObject(TEditObjectHandle Object);

 private:
  QString FAviEffect;
  QString FAviName;
  QString FBindName;
};

// A real item kept within Min..Max.
class TAviUtl2RTTIBindItemFloat : public TAviUtl2RTTIBindItem {
  Q_OBJECT
  Q_PROPERTY(double Value READ Value WRITE SetValue)
  Q_PROPERTY(double Min READ Min WRITE SetMin)
  Q_PROPERTY(double Max READ Max WRITE SetMax)
 public:
  // Value starts at AMin.
  TAviUtl2RTTIBindItemFloat(const QString& AviEffect, const QString& AviName, double AMin, double AMax,
                            QObject* Parent = nullptr);

  double Value() const { return FValue; }
  void SetValue(double Value) { FValue = Value; }
  double Min() const { return FMin; }
  void SetMin(double Value) { FMin = Value; }
  double Max() const { return FMax; }
  void SetMax(double Value) { FMax = Value; }

  QString GetValue() const override;
  // Text that is not a finite number gives Min; the number is raised to Min
  // first, then lowered to Max.
  void SetValue(const QString& Value) override;

 private:
  double FValue;
  double FMin;
  double FMax;
};

// A text item, passed as it is.
class TAviUtl2RTTIBindItemStr : public TAviUtl2RTTIBindItem {
  Q_OBJECT
  Q_PROPERTY(QString Value READ GetValue WRITE SetValue)
 public:
  using TAviUtl2RTTIBindItem::TAviUtl2RTTIBindItem;

  QString GetValue() const override { return FValue; }
  void SetValue(const QString& Value) override { FValue = Value; }

 private:
  QString FValue;
};

#pragma once

#include <QString>
#include <stdexcept>

// Base of every error the system raises on purpose: a short English message a
// user can act on. Readers of outside data raise these; callers at an event
// handler or export boundary catch them and log them (see DescribeException).
class Exception : public std::runtime_error {
 public:
  explicit Exception(const QString& Message);
  QString Message() const { return FMessage; }
  // Name of the error class, as the debug log prints it.
  virtual QString ClassName() const { return QStringLiteral("Exception"); }

 private:
  QString FMessage;
};

#define PLENVIK_DECLARE_EXCEPTION(Name, Base)                            \
  class Name : public Base {                                             \
   public:                                                               \
    using Base::Base;                                                    \
    QString ClassName() const override { return QStringLiteral(#Name); } \
  };

// A file could not be opened, read, written or replaced.
PLENVIK_DECLARE_EXCEPTION(EFileError, Exception)
// Bytes that are not valid in the encoding a reader requires.
PLENVIK_DECLARE_EXCEPTION(EEncodingError, Exception)
// An object cannot take the value or object it was given.
PLENVIK_DECLARE_EXCEPTION(EConvertError, Exception)
// An index outside a list.
PLENVIK_DECLARE_EXCEPTION(EListError, Exception)

// The debug-log text of an exception caught at a boundary:
// Step + " EXCEPTION: " + class name + " " + message.
QString DescribeException(const QString& Step, const std::exception& E);

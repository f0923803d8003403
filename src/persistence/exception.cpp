/*
 * Keeps an error's text both as UTF-8 for what() and as a QString for Message(), and formats
 * caught exceptions for the log.
 */
#include "persistence/exception.h"

Exception::Exception(const QString& Message) : std::runtime_error(Message.toStdString()), FMessage(Message) {}

QString DescribeException(const QString& Step, const std::exception& E) {
  // The cast picks out the program's own errors, whose virtual ClassName names the derived class.
  if (const auto* own = dynamic_cast<const Exception*>(&E))
    return Step + QStringLiteral(" EXCEPTION: ") + own->ClassName() + QLatin1Char(' ') + own->Message();
  return Step + QStringLiteral(" EXCEPTION: std::exception ") + QString::fromLocal8Bit(E.what());
}

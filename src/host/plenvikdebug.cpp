/*
 * Writes debug text and turns caught exceptions into log lines. RunLogged catches whatever Body
 * throws, has DescribeStepException word it and passes the text to DebugLog.
 */
#include "host/plenvikdebug.h"

#include "persistence/debugoutput.h"
#include "persistence/exception.h"

void DebugLog(const QString& Text) { OutputDebugText(Text); }

void DebugLogDetail(const QString& Text) { OutputDebugText(Text); }

QString DescribeStepException(const QString& Step, std::exception_ptr Error, TExceptionLog Style) {
  try {
    // Throwing again recovers the type for the handlers below, so Error must not be null. Step
    // "FormShow" with message "x" gives "FormShow exception: x" in the Message style.
    std::rethrow_exception(Error);
  } catch (const Exception& e) {
    if (Style == TExceptionLog::ClassAndMessage) return DescribeException(Step, e);
    return Step + QStringLiteral(" exception: ") + e.Message();
  } catch (const std::exception& e) {
    if (Style == TExceptionLog::ClassAndMessage) return DescribeException(Step, e);
    return Step + QStringLiteral(" exception: ") + QString::fromLocal8Bit(e.what());
  } catch (...) {
    return Step +
           (Style == TExceptionLog::ClassAndMessage ? QStringLiteral(" EXCEPTION: ")
                                                    : QStringLiteral(" exception: ")) +
           QStringLiteral("unknown exception");
  }
}

bool RunLogged(const QString& Step, TExceptionLog Style, const std::function<void()>& Body) noexcept {
  try {
    Body();
    return true;
  } catch (...) {
    // Building the text can throw too, and an exception leaving this noexcept function would end
    // the process.
    try {
      DebugLog(DescribeStepException(Step, std::current_exception(), Style));
    } catch (...) {
      // Logging itself failed (out of memory): there is nowhere left to report it.
    }
    return false;
  }
}

#pragma once

#include <QString>
#include <exception>
#include <functional>

// The debug log of start-up and of the handlers at the editor boundary. Both
// go to the debug output (OutputDebugText), never to the user.
void DebugLog(const QString& Text);        // a milestone ("FormCreate start")
void DebugLogDetail(const QString& Text);  // a value ("Version=2001901")

// How a caught exception is written: Step " exception: " message, or
// Step " EXCEPTION: " class name, a blank and the message.
enum class TExceptionLog { Message, ClassAndMessage };

// The log text of an exception caught at Step; anything that is not a
// std::exception reads "unknown exception".
QString DescribeStepException(const QString& Step, std::exception_ptr Error, TExceptionLog Style);

// Runs Body and logs any exception it raises instead of letting it go on:
// for exports, slots and event handlers, which nothing may leave by throwing.
// True when Body finished without one.
bool RunLogged(const QString& Step, TExceptionLog Style, const std::function<void()>& Body) noexcept;

#pragma once

#include <QString>
#include <exception>
#include <functional>

class Interaction;

// The text a user is shown for an exception: an AppError's own text, the
// message of any other standard exception, a fixed text otherwise.
QString ExceptionText(std::exception_ptr error);

// Shows the exception's text in an error box captioned with the program's
// title; never throws.
void ReportException(Interaction& ui, std::exception_ptr error);

// Runs a command handler; an exception that escapes it is shown in an error
// box captioned with the program's title and goes no further. True when the
// handler returned normally.
bool RunGuarded(Interaction& ui, const std::function<void()>& handler);

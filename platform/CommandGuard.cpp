/*
 * Turns an exception that escapes a command into an error box. ExceptionText rethrows the
 * exception to choose the text by its type, ReportException shows that text and swallows any
 * failure in doing so, and RunGuarded catches everything its handler throws.
 */
#include "platform/CommandGuard.h"

#include "platform/AppError.h"
#include "platform/Interaction.h"

#include <new>

QString ExceptionText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppError& e) {
        return e.Text();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Not enough memory for this command.");
    } catch (const std::exception& e) {
        const QString text = QString::fromLocal8Bit(e.what());
        return text.isEmpty() ? QStringLiteral("The command failed.") : text;
    } catch (...) {
        return QStringLiteral("The command failed.");
    }
}

void ReportException(Interaction& ui, std::exception_ptr error)
{
    // Showing the text must not throw in turn: the guard is the last stop.
    try {
        ui.Message({ExceptionText(error), ProgramTitle(), MessageIcon::Error, MessageButtons::Ok, 0});
    } catch (...) {
    }
}

bool RunGuarded(Interaction& ui, const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        ReportException(ui, std::current_exception());
        return false;
    }
}

/*
 * Starts the converter: builds the main form with the command-line arguments after the program
 * name, runs the event loop, and reports any exception that escapes.
 */
#include "converter/forms/TMainFrm.h"
#include "platform/CommandGuard.h"
#include "platform/forms/GuardedCommand.h"
#include "platform/forms/QtInteraction.h"

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Ledgrin"));
    try {
        QtInteraction ui;
        ConverterFormSetup setup;
        setup.arguments = QCoreApplication::arguments().mid(1);
        setup.interaction = &ui;
        TMainFrm form(std::move(setup));
        ui.SetParent(&form);
        app.SetInteraction(&ui);
        form.show();
        app.exec();
        // Cleared before ui goes out of scope at the end of the block.
        app.SetInteraction(nullptr);
    } catch (...) {
        QtInteraction ui;
        ReportException(ui, std::current_exception());
    }
    return 0;
}

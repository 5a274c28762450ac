/*
 * Starts the program. It registers the instrument families, creates the forms with the main window
 * first and routes guarded-command interaction through that window. It then runs the event loop
 * until the main window's close ends it. Any exception escaping setup or the loop is reported in a
 * separate message box, and the process still returns 0.
 */
#include "common/DataFileKinds.h"
#include "download/InstrumentFamilies.h"
#include "mainwindow/forms/ApplicationForms.h"
#include "mainwindow/forms/TMainFrm.h"
#include "platform/CommandGuard.h"
#include "platform/TerminationRequests.h"
#include "platform/forms/GuardedCommand.h"
#include "platform/forms/QtInteraction.h"

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vorlex II"));
    try {
        RegisterInstrumentFamilies(RawFileReaders(), DataSetClasses());
        TMainFrmSetup setup;
        setup.arguments = QCoreApplication::arguments().mid(1);
        std::vector<std::unique_ptr<QWidget>> forms = CreateApplicationForms(setup);
        // The main window is always the front element that CreateApplicationForms returns.
        auto* main = static_cast<TMainFrm*>(forms.front().get());
        app.SetInteraction(&main->UserInteraction());
        EndProgramWithMainWindow(*main);
        // Logout and shutdown end the program with SIGTERM: the unsaved data
        // go to the autosave copy rather than being lost.
        TerminationRequests termination([main] { main->CloseWithoutAsking(); });
        main->show();
        app.exec();
        // Detached before the forms are destroyed, so nothing asks through a deleted window.
        app.SetInteraction(nullptr);
        // Popped last-created first, so the later forms go before the main window.
        while (!forms.empty())
            forms.pop_back();
    } catch (...) {
        QtInteraction ui;
        ReportException(ui, std::current_exception());
    }
    return 0;
}

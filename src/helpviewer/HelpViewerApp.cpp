#include "helpviewer/HelpViewerApp.h"
#include "helpviewer/AdoHilfe.h"
#include "platform/Broadcast.h"
#include "platform/SingleInstance.h"
#include <QtWidgets/QApplication>

int RunHelpViewer(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName("ZeltoHelpViewer");

    // A second start hands over to the running viewer, which comes to the front, and ends.
    SingleInstance guard(QString::fromLatin1(HelpViewer::Guard));
    if (!guard.tryBecomePrimary()) return 0;

    // The message is listened for from the start; the window acts on it once it has been active.
    Broadcast message(QString::fromLatin1(HelpViewer::Message));
    message.listen();

    THelpForm form;
    QObject::connect(&message, &Broadcast::received, &form, &THelpForm::handleRequest);
    QObject::connect(&guard, &SingleInstance::activationRequested, &form, &THelpForm::bringToFront);
    form.show();
    return app.exec();
}

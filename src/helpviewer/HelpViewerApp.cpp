#include "helpviewer/HelpViewerApp.h"
#include "helpviewer/AdoHilfe.h"
#include "platform/Broadcast.h"
#include "platform/SingleInstance.h"
#include <QtWidgets/QApplication>
#include <cstdio>

int RunHelpViewer(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName("ZeltoHelpViewer");

    // A second start hands over to the running viewer, which comes to the front, and ends.
    SingleInstance guard(QString::fromLatin1(HelpViewer::Guard));
    switch (guard.claim()) {
    case SingleInstance::Role::Primary:
        break;
    case SingleInstance::Role::HandedOver:
        return 0;
    case SingleInstance::Role::Failed:
        fprintf(stderr, "%s\n", qPrintable(SingleInstance::failedText()));
        return 1;
    }

    // The message is listened for from the start; the window acts on it once it has been active.
    Broadcast message(QString::fromLatin1(HelpViewer::Message));
    message.listen();

    THelpForm form;
    QObject::connect(&message, &Broadcast::received, &form, &THelpForm::handleRequest);
    QObject::connect(&guard, &SingleInstance::activationRequested, &form, &THelpForm::bringToFront);
    form.show();
    return app.exec();
}

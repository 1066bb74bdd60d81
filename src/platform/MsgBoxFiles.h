#pragma once
// What the file dialogs were given, for tests: in scripted mode each file dialog records the
// folder it would open in and its filter, so that a test sees which files the user is offered.
#include <QtCore/QList>
#include <QtCore/QString>

namespace MsgBox {

struct FileDialogShown {
    QString caption;
    QString dir;
    QString filter;
};
// The file dialogs shown since the last clearShown(), oldest first.
const QList<FileDialogShown>& fileDialogsShown();

} // namespace MsgBox

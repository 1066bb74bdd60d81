#pragma once
// Logs in through the real login dialog, as a user would type it.
#include <QtCore/QString>

class TMainForm;

// Fills name and password, presses "Übernehmen" and cancels the dialog when the login fails;
// then applies the rights of the logged-in group. Returns whether somebody is logged in.
bool LoginThroughDialog(TMainForm& form, const QString& name, const QString& password);

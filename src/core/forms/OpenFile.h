#pragma once
// Opens a document, a folder, a "mailto:" address or an "http:"/"https:" address with the
// desktop's application for it. Nothing else is opened (no programs, no other schemes); a failure
// is shown in a plain message box with the text of its shell result.
#include <QtCore/QString>
#include <functional>

class QUrl;

void OpenFile(const QString& FileName);

// The message of a shell result of 32 or less.
QString ShellErrorText(int result);

// Shell results used here.
constexpr int SeFileNotFound = 2;
constexpr int SePathNotFound = 3;
constexpr int SeNoAssociation = 31;  // unknown kind of target, or no application to open it

// ---- test seam: the actual opening (default QDesktopServices::openUrl); nullptr restores it.
using OpenUrlFn = std::function<bool(const QUrl&)>;
void SetOpenUrlHandler(OpenUrlFn fn);

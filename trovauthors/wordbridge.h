#ifndef KESTROW_TROVAUTHORS_WORDBRIDGE_H
#define KESTROW_TROVAUTHORS_WORDBRIDGE_H

#include <QString>

// Hands an update script to the word processor. The command is the setting
// "wordbridge" (program and arguments, the script's path appended); without
// one the script stays in its file and nothing runs.
class wordBridge
{
public:
    enum Result { Started, NotSet, FailedToStart };

    static Result run(const QString &scriptPath);
    // The update script that has the word processor run the template's
    // update macro on the named document.
    static QString updateScript(const QString &documentName);
};

#endif

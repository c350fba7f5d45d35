#ifndef KESTROW_FUZZ_RUNSETTINGS_H
#define KESTROW_FUZZ_RUNSETTINGS_H

// The settings of a fuzz target's run: the defaults, whatever the user
// running it set, read from and written to a temporary folder of the run's
// own, which is removed at the end of the run (a replay in the tests as a
// fuzzer's). Returns the folder's path, for the run's other files.

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

inline QString useRunSettings()
{
    static QTemporaryDir *folder = nullptr;
    if (!folder) {
        folder = new QTemporaryDir;
        std::atexit([] { delete folder; });
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder->path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder->path());
    }
    return folder->path();
}

#endif

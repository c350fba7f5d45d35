#ifndef KESTROW_BENCH_WINDOWBENCHHOME_H
#define KESTROW_BENCH_WINDOWBENCHHOME_H

#include "services/cifeditsettings.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>

// A main-window benchmark runs with settings of its own, off screen unless
// told otherwise and with Qt's test paths, so that the user's settings are
// neither read nor changed. Made before the application object.
class windowBenchHome
{
public:
    windowBenchHome()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QStandardPaths::setTestModeEnabled(true);
    }

    QString path() const { return home.path(); }

    // Once the application object exists: the program's own folder, a user
    // folder in the home, no syntax checker to wait for and no version
    // check due.
    void settleWindowSettings() const
    {
        cifeditSettings::setAppdir(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
        cifeditSettings::setUsrfilepath(home.path() + QLatin1String("/user/"));
        QDir().mkpath(home.path() + QLatin1String("/user"));
        cifeditSettings::setLexvetprogram(QStringLiteral("/bin/true"));
        cifeditSettings::setCheckversion(QDate::currentDate().month() + 1);
    }

private:
    QTemporaryDir home;
};

#endif

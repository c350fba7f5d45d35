/*
 * Reads and writes the paths of two scripts in the settings store; getter and setter share one
 * key, and each getter passes a built-in path along as the fallback.
 */
#include "markup/sgmlsettings.h"

#include "services/cifeditsettings.h"

QString sgmlSettings::parseprogram()
{
    return cifeditSettings::read(key::parseprogram, QStringLiteral("/UnixComm/scripts/sh/pio/bin/vexacut_parse.pl"))
        .toString();
}

void sgmlSettings::setParseprogram(const QString &program)
{
    cifeditSettings::write(key::parseprogram, program);
}

QString sgmlSettings::depnoprogram()
{
    return cifeditSettings::read(key::depnoprogram, QStringLiteral("/DataComm/ccdc/bin/get_ccdcdepno.pl")).toString();
}

void sgmlSettings::setDepnoprogram(const QString &program)
{
    cifeditSettings::write(key::depnoprogram, program);
}

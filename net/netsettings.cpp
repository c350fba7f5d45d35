/*
 * Each getter reads one service address from the settings store, passing a built-in address along
 * with the key, and each setter writes its text under the same key.
 */
#include "net/netsettings.h"

#include "services/cifeditsettings.h"

QString netSettings::auditrixhost()
{
    return cifeditSettings::read(key::auditrixhost, QStringLiteral("http://auditrix.vexa.example.org")).toString();
}

void netSettings::setAuditrixhost(const QString &address)
{
    cifeditSettings::write(key::auditrixhost, address);
}

QString netSettings::viewerhost()
{
    return cifeditSettings::read(key::viewerhost, QStringLiteral("http://jmol.vexa.example.org")).toString();
}

void netSettings::setViewerhost(const QString &address)
{
    cifeditSettings::write(key::viewerhost, address);
}

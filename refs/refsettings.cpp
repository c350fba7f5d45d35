#include "refs/refsettings.h"

#include <QCoreApplication>
#include <QSettings>
#include <QVariant>

namespace
{

// The main window's settings store; the reference classes do not depend on
// the main window, so its two names stand here as well.
const char organisation[] = "kestrow.example.org";
const char application[] = "kestrow";

QVariant read(const char *key, const QVariant &fallback)
{
    const QSettings store{QLatin1String(organisation), QLatin1String(application)};
    return store.value(QLatin1String(key), fallback);
}

void write(const char *key, const QVariant &value)
{
    QSettings store{QLatin1String(organisation), QLatin1String(application)};
    store.setValue(QLatin1String(key), value);
}

} // namespace

QString refSettings::servicehost()
{
    return read(key::servicehost, QStringLiteral("https://journals.vexa.example.org")).toString();
}

void refSettings::setServicehost(const QString &schemeAndHost)
{
    write(key::servicehost, schemeAndHost);
}

int refSettings::timeout()
{
    return read(key::timeout, 30000).toInt();
}

void refSettings::setTimeout(int milliseconds)
{
    write(key::timeout, milliseconds);
}

QString refSettings::updateBase()
{
    return servicehost() + QLatin1String("/kestrow/application/services/refs/");
}

QString refSettings::journalsite()
{
    return read(key::journalsite, QStringLiteral("https://journals.vexa.example.org")).toString();
}

QString refSettings::doiresolver()
{
    return read(key::doiresolver, QStringLiteral("https://doi.org")).toString();
}

QString refSettings::pubmedsite()
{
    return read(key::pubmedsite, QStringLiteral("https://www.ncbi.nlm.nih.gov")).toString();
}

QString refSettings::subinfoscript()
{
    const QString path = read(key::subinfoscript, QString()).toString();
    return path.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1String("/subinfo.pl") : path;
}

void refSettings::setSubinfoscript(const QString &path)
{
    write(key::subinfoscript, path);
}

#include "refs/refsettings.h"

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

#include "dialogs/dicformsettings.h"

#include "app/cifeditsettings.h"

#include <QSettings>
#include <QVariant>

namespace
{

QVariant read(const char *key, const QVariant &fallback)
{
    const QSettings store(QLatin1String(cifeditSettings::organisation), QLatin1String(cifeditSettings::application));
    return store.value(QLatin1String(key), fallback);
}

void write(const char *key, const QVariant &value)
{
    QSettings store(QLatin1String(cifeditSettings::organisation), QLatin1String(cifeditSettings::application));
    store.setValue(QLatin1String(key), value);
}

} // namespace

QPoint dicFormSettings::pos()
{
    return read(key::pos, QPoint(100, 100)).toPoint();
}

void dicFormSettings::setPos(const QPoint &position)
{
    write(key::pos, position);
}

QSize dicFormSettings::size()
{
    return read(key::size, QSize(600, 500)).toSize();
}

void dicFormSettings::setSize(const QSize &size)
{
    write(key::size, size);
}

QString dicFormSettings::dicdir()
{
    return read(key::dicdir, QString()).toString();
}

void dicFormSettings::setDicdir(const QString &folder)
{
    write(key::dicdir, folder);
}

QByteArray dicFormSettings::splitterSizes()
{
    return read(key::splitterSizes, QByteArray()).toByteArray();
}

void dicFormSettings::setSplitterSizes(const QByteArray &state)
{
    write(key::splitterSizes, state);
}

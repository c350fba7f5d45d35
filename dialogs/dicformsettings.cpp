/*
 * Keeps the browser's window position, size, folder and splitter state through cifeditSettings,
 * each getter and setter pair using one key.
 */
#include "dialogs/dicformsettings.h"

#include "services/cifeditsettings.h"

#include <QVariant>

QPoint dicFormSettings::pos()
{
    // A stored value of a type that cannot become a point gives QPoint(0, 0) from toPoint(), not
    // the fallback of 100, 100.
    return cifeditSettings::read(key::pos, QPoint(100, 100)).toPoint();
}

void dicFormSettings::setPos(const QPoint &position)
{
    cifeditSettings::write(key::pos, position);
}

QSize dicFormSettings::size()
{
    return cifeditSettings::read(key::size, QSize(600, 500)).toSize();
}

void dicFormSettings::setSize(const QSize &size)
{
    cifeditSettings::write(key::size, size);
}

QString dicFormSettings::dicdir()
{
    return cifeditSettings::read(key::dicdir, QString()).toString();
}

void dicFormSettings::setDicdir(const QString &folder)
{
    cifeditSettings::write(key::dicdir, folder);
}

QByteArray dicFormSettings::splitterSizes()
{
    return cifeditSettings::read(key::splitterSizes, QByteArray()).toByteArray();
}

void dicFormSettings::setSplitterSizes(const QByteArray &state)
{
    cifeditSettings::write(key::splitterSizes, state);
}

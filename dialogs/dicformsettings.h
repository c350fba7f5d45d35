#ifndef KESTROW_DIALOGS_DICFORMSETTINGS_H
#define KESTROW_DIALOGS_DICFORMSETTINGS_H

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>

// The dictionary browsers' part of the settings store, group "cifdic". All
// browsers share these keys, so the browser written last wins.
namespace dicFormSettings
{

namespace key
{
inline constexpr char pos[] = "cifdic/pos";
inline constexpr char size[] = "cifdic/size";
inline constexpr char dicdir[] = "cifdic/dicdir";
inline constexpr char splitterSizes[] = "cifdic/splitterSizes";
} // namespace key

QPoint pos();
void setPos(const QPoint &position);
QSize size();
void setSize(const QSize &size);
QString dicdir();
void setDicdir(const QString &folder);
QByteArray splitterSizes();
void setSplitterSizes(const QByteArray &state);

} // namespace dicFormSettings

#endif

/*
 * Builds the marker strings used in tagged CIF text, an escape of each for QRegExp, and patterns
 * joined from those escapes. The two code-point lists must stay in step, as only the repeated
 * number ties a marker to its escape. Constants here are initialised from top to bottom, so each
 * must stand above those built from it.
 */
#include "reader/zcif.h"

namespace {

QString marker(ushort codePoint)
{
    return QString(QChar(codePoint));
}

// "\xhhhh": the QRegExp escape of a marker.
QString escaped(ushort codePoint)
{
    // 0xE00A gives "\xe00a"; the padding matters only for a code point below 0x1000.
    return QStringLiteral("\\x") + QString::number(codePoint, 16).rightJustified(4, QLatin1Char('0'));
}

} // namespace

namespace ZCIF {

const QString tag_db = marker(0xE000);
const QString tag_dn = marker(0xE001);
const QString tag_dv = marker(0xE002);
const QString tag_dv_end = marker(0xE003);
const QString tag_loop = marker(0xE004);
const QString tag_loop_dn = marker(0xE005);
const QString tag_loop_dv = marker(0xE006);
const QString tag_loop_dv_end = marker(0xE007);
const QString tag_loop_end = marker(0xE008);
const QString tag_list_start = marker(0xE009);
const QString tag_list_end = marker(0xE00A);
const QString tag_table_start = marker(0xE00B);
const QString tag_table_end = marker(0xE00C);
const QString tag_colon = marker(0xE00D);

const QString tag_dbX = escaped(0xE000);
const QString tag_dnX = escaped(0xE001);
const QString tag_dvX = escaped(0xE002);
const QString tag_dv_endX = escaped(0xE003);
const QString tag_loopX = escaped(0xE004);
const QString tag_loop_dnX = escaped(0xE005);
const QString tag_loop_dvX = escaped(0xE006);
const QString tag_loop_dv_endX = escaped(0xE007);
const QString tag_loop_endX = escaped(0xE008);
const QString tag_list_startX = escaped(0xE009);
const QString tag_list_endX = escaped(0xE00A);
const QString tag_table_startX = escaped(0xE00B);
const QString tag_table_endX = escaped(0xE00C);
const QString tag_colonX = escaped(0xE00D);

const QString pattern_all_tags = tag_dbX + tag_dnX + tag_dvX + tag_dv_endX + tag_loopX + tag_loop_dnX
                                 + tag_loop_dvX + tag_loop_dv_endX + tag_loop_endX;

// tag_loop_dnX is not among the excluded markers, so the run can pass over earlier names of the
// header, but it cannot enter the values.
const QString pattern_loop_to_dn = tag_loopX + QStringLiteral("loop_\\s[^") + tag_dbX + tag_dnX + tag_dvX
                                   + tag_dv_endX + tag_loopX + tag_loop_dvX + tag_loop_dv_endX + tag_loop_endX
                                   + QStringLiteral("]*") + tag_loop_dnX;

// The whitespace forces the name to end here: _cell_length does not match _cell_length_a.
const QString pattern_loop_dn_to_loop_end = QStringLiteral("\\s[^") + tag_dbX + tag_dnX + tag_dvX + tag_dv_endX
                                            + tag_loopX + tag_loop_endX + QStringLiteral("]*") + tag_loop_endX;

} // namespace ZCIF

#ifndef KESTROW_READER_ZCIF_H
#define KESTROW_READER_ZCIF_H

#include <QString>

// Marker characters that the reader places at the boundaries of blocks,
// items, values and loops in tagged CIF text. They are private-use code
// points, so no CIF text we write can hold them: every output path strips
// the whole private-use range.
//
// Each marker has an escape text (suffix X) that stands for it inside a
// QRegExp pattern.
namespace ZCIF {

extern const QString tag_db;          // before a block header keyword
extern const QString tag_dn;          // before the data name of a single item
extern const QString tag_dv;          // before the value token of a single item
extern const QString tag_dv_end;      // after the value token of a single item
extern const QString tag_loop;        // before loop_
extern const QString tag_loop_dn;     // before each data name of a loop header
extern const QString tag_loop_dv;     // before each loop value token
extern const QString tag_loop_dv_end; // after each loop value token
extern const QString tag_loop_end;    // after the last value of a loop
extern const QString tag_list_start;  // CIF 2.0 token lists only: "["
extern const QString tag_list_end;    // "]"
extern const QString tag_table_start; // "{"
extern const QString tag_table_end;   // "}"
extern const QString tag_colon;       // ":" between a table key and value

extern const QString tag_dbX;
extern const QString tag_dnX;
extern const QString tag_dvX;
extern const QString tag_dv_endX;
extern const QString tag_loopX;
extern const QString tag_loop_dnX;
extern const QString tag_loop_dvX;
extern const QString tag_loop_dv_endX;
extern const QString tag_loop_endX;
extern const QString tag_list_startX;
extern const QString tag_list_endX;
extern const QString tag_table_startX;
extern const QString tag_table_endX;
extern const QString tag_colonX;

// The nine structural markers, for use inside a character class.
extern const QString pattern_all_tags;
// pattern_loop_to_dn + name + pattern_loop_dn_to_loop_end matches one whole
// tagged loop whose header holds that data name.
extern const QString pattern_loop_to_dn;
extern const QString pattern_loop_dn_to_loop_end;

} // namespace ZCIF

#endif

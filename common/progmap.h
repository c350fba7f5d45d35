#ifndef KESTROW_COMMON_PROGMAP_H
#define KESTROW_COMMON_PROGMAP_H

#include <QList>
#include <QString>

// The line format of a computing-program map ("prog.map"): one program a
// line, "#" in the first column for a comment, "%" for a blank in a name,
// and an optional written form in braces behind the name ("name{Form}").
// Every reader of such a map parses its lines here and builds its own
// matching patterns from the names.
namespace progmap
{

struct Entry {
    QString name; // the name as found in running text, "%" already a blank
    QString key;  // the written form in braces, or else the name in capitals
};

// Parses one line as read from the file. Returns false for a comment or a
// blank line, and leaves entry unchanged then.
bool parseLine(const QString &line, Entry *entry);

// Appends the entries of the map's program lines in file order. Returns
// false, leaving entries unchanged, when the file cannot be opened. The file
// is read as UTF-8 when its bytes are valid UTF-8, otherwise as Latin-1.
bool readEntries(const QString &fileName, QList<Entry> *entries);

} // namespace progmap

#endif

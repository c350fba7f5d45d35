#ifndef KESTROW_CONVERT_FORMATTINGRULES_H
#define KESTROW_CONVERT_FORMATTINGRULES_H

#include <QString>
#include <QStringList>

// Rules read from one resource file, as two parallel lists: entry i of the
// patterns (QRegExp syntax) belongs to entry i of the replacements.
struct FormattingRules {
    QStringList patterns;
    QStringList replacements;
};

// One line of a formatting map, "pattern/replacement/": the separator is the
// first "/" not preceded by a backslash, "\/" stands for "/" in both parts,
// and "\1" to "\9" in the replacement become the template markers "%1" to
// "%9". Returns false for a comment (a "#" in the first column), an empty
// line, and a line without a separator or with an empty pattern.
bool parseFormattingMapLine(const QString &line, QString *pattern, QString *replacement);

// Appends the rules of the map file at path, in file order; returns false
// when the file cannot be opened.
bool readFormattingMap(const QString &path, FormattingRules *rules);

// The lines of a resource text file, decoded as UTF-8 when the bytes are
// valid UTF-8 and as Latin-1 otherwise, so that no byte is lost; returns
// false when the file cannot be opened.
bool readResourceLines(const QString &path, QStringList *lines);

#endif

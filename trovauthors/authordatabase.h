#ifndef KESTROW_TROVAUTHORS_AUTHORDATABASE_H
#define KESTROW_TROVAUTHORS_AUTHORDATABASE_H

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <set>
#include <utility>

// The author database's text as the store merges a paper's authors into it:
// an author it already holds (by forename and surname) is replaced where it
// stands, a new one goes in before the database's end tag "</authors>".
//
// A database author holds a name when one of its forename elements holds
// that forename (white space around it aside) and its next element, after
// white space, is a surname element that holds that surname the same way.
// Names are compared as the characters they stand for: "M&#252;ller", as a
// word processor may write it, is the "Müller" the editor writes back.
// The first author that holds the name is the one replaced. Each author's
// names are read once, so a store costs the length of the two lists, not
// their product. End tags inside an author's values (text that a document's
// list can bring in) are values, not places to add authors.
class authorDatabase
{
public:
    explicit authorDatabase(const QString &text);

    // Replaces the database author that holds the name by author, or adds
    // author when none does.
    void store(const QString &author, const QString &forename, const QString &surname);
    QString text() const;

    // The names (forename, surname) that an author holds, as above, each
    // as its nameKey.
    static QList<QPair<QString, QString>> names(const QString &author);
    // A name as it is compared: its character references and entity names
    // (those of XML and of HTML, which the editor's page reads) as the
    // characters they stand for, white space at both ends taken off.
    static QString nameKey(const QString &name);

private:
    // An author's place: its piece, and its turn among those added there.
    using Place = std::pair<int, int>;

    struct Piece {
        QString text;         // an author of the database, or the text between
        bool author = false;  // or, with neither, a place where new authors go
        bool entry = false;
        QStringList added;    // at an entry: the authors added there, in turn
    };

    QString &at(const Place &place);
    void index(const Place &place);
    void unindex(const Place &place);

    QList<Piece> pieces;
    QList<int> entries;
    QHash<QPair<QString, QString>, std::set<Place>> holders;
};

#endif

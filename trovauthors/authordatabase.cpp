/*
 * Cuts a database text into a list of pieces, changes or adds authors in them, and joins them
 * again in their old order. The constructor builds the pieces and files each author's place under
 * its names in holders, where store looks a name up. Pieces are never inserted, removed or moved
 * afterwards, so the places kept in holders and entries stay valid.
 */
#include "trovauthors/authordatabase.h"

#include "trovauthors/application.h"
#include "trovauthors/authorlistxml.h"

namespace {

const QString databaseEnd = QStringLiteral("</authors>");

} // namespace

// "<authors><author>A</author></authors>" gives five pieces: "<authors>", the author, an empty
// text, an entry and "</authors>"; entries then holds 3.
authorDatabase::authorDatabase(const QString &text)
{
    // The text between the authors, cut at each end tag: before each one
    // is an entry for new authors.
    const auto between = [this](const QString &gap) {
        int from = 0;
        for (int end = gap.indexOf(databaseEnd); end >= 0; end = gap.indexOf(databaseEnd, end + 1)) {
            pieces.append({gap.mid(from, end - from)});
            Piece entry;
            entry.entry = true;
            entries.append(pieces.size());
            pieces.append(entry);
            // The next piece starts at the end tag, not after it, so authors added at the entry
            // come out before the tag.
            from = end;
        }
        pieces.append({gap.mid(from)});
    };
    int from = 0;
    for (authorListXml::Span span = authorListXml::find(text, QStringLiteral("author")); span.found();
         span = authorListXml::find(text, QStringLiteral("author"), span.end)) {
        between(text.mid(from, span.start - from));
        Piece author;
        author.text = text.mid(span.start, span.end - span.start);
        author.author = true;
        pieces.append(author);
        index({pieces.size() - 1, 0});
        from = span.end;
    }
    between(text.mid(from));
}

QList<QPair<QString, QString>> authorDatabase::names(const QString &author)
{
    const QString forenameStart = QStringLiteral("<forename>"), forenameEnd = QStringLiteral("</forename>");
    const QString surnameStart = QStringLiteral("<surname>"), surnameEnd = QStringLiteral("</surname>");
    QList<QPair<QString, QString>> found;
    // The end tags found last: a later start tag before one has the same.
    int forenameClose = -1, surnameClose = -1;
    for (int at = author.indexOf(forenameStart); at >= 0; at = author.indexOf(forenameStart, at + 1)) {
        const int forename = at + forenameStart.size();
        // A new search is made only when the last end tag lies behind; if none follows, no later
        // forename can be closed either.
        if (forenameClose < forename && (forenameClose = author.indexOf(forenameEnd, forename)) < 0)
            break;
        int next = forenameClose + forenameEnd.size();
        while (next < author.size() && author.at(next).isSpace())
            ++next;
        if (author.midRef(next, surnameStart.size()) != surnameStart)
            continue;
        const int surname = next + surnameStart.size();
        if (surnameClose < surname && (surnameClose = author.indexOf(surnameEnd, surname)) < 0)
            break;
        found.append({nameKey(author.mid(forename, forenameClose - forename)),
                      nameKey(author.mid(surname, surnameClose - surname))});
    }
    return found;
}

QString authorDatabase::nameKey(const QString &name)
{
    if (!name.contains(QLatin1Char('&')))
        return name.trimmed();
    // The names become references in one scan ("&amp;uuml;" stays text),
    // which the list's own reading then takes with the rest.
    return authorListXml::valueText(Application::mathmlToUnicode(name)).trimmed();
}

// Turn 0 is the piece's own text; turns from 1 count the authors added there.
QString &authorDatabase::at(const Place &place)
{
    Piece &piece = pieces[place.first];
    return place.second == 0 ? piece.text : piece.added[place.second - 1];
}

void authorDatabase::index(const Place &place)
{
    for (const auto &name : names(at(place)))
        holders[name].insert(place);
}

// Must run while the place still holds the old text, because the names to remove are read from it.
void authorDatabase::unindex(const Place &place)
{
    for (const auto &name : names(at(place))) {
        auto found = holders.find(name);
        if (found == holders.end())
            continue;
        found->erase(place);
        // No empty set stays behind, so store can take begin() of any set it finds.
        if (found->empty())
            holders.erase(found);
    }
}

void authorDatabase::store(const QString &author, const QString &forename, const QString &surname)
{
    const auto found = holders.constFind({nameKey(forename), nameKey(surname)});
    if (found != holders.constEnd()) {
        // The set is ordered by piece and turn, so begin() is the first holder in the text. It is
        // copied because unindex may erase the set.
        const Place place = *found->begin();
        unindex(place);
        at(place) = author;
        index(place);
        return;
    }
    for (int i : entries) {
        pieces[i].added.append(author);
        // The size after appending is the new author's turn: the first one added at piece 3 has
        // the place {3, 1}.
        index({i, pieces.at(i).added.size()});
    }
}

// Without a store this gives back the constructor's text unchanged.
QString authorDatabase::text() const
{
    QString text;
    for (const Piece &piece : pieces)
        text += piece.text + piece.added.join(QString());
    return text;
}

/*
 * Tidies the text after the year and looks for journal details in it, trying one candidate text
 * after another until one parses: the text itself, the details of a matching EndNote record, the
 * text without tags, and the text from a known journal name on. Each candidate is stored in the
 * reference before the tests run, since they are given nothing else. Whatever the outcome, the
 * author part, year and rest are then joined into the three full texts, so the authors must have
 * been processed before.
 */
#include "refs/cifrefs.h"

#include "common/refaddresses.h"

#include <QRegExp>

// The part of a reference after the year: normalised, then its journal
// details recognised, with fallbacks, or marked as not parsed.

QString cifRefs::postdatePreFormat(const QString &text) const
{
    static const QRegExp leading(QStringLiteral("[\\.,;:\\s]"));
    // Joins the section letter to the volume: "Zuna. cryst. D 55" becomes "Zuna Cryst. D55".
    static const QRegExp section(QStringLiteral("Zuna[\\.]?\\s*[Cc]ryst[\\.,]?\\s*([ABCDEF])[\\.,]?\\s+([0-9])"));
    static const QRegExp hyphenBlanks(QStringLiteral("(\\d[A-Za-z]?)\\s*([-]+)\\s*([A-Za-z]?\\d)"));
    static const QRegExp longHyphens(QStringLiteral("(\\d[A-Za-z]?)([-][-][-]+)([A-Za-z]?\\d)"));
    // The lookahead leaves the next character unread, so that it can begin a match of its own:
    // "J.A.Smith" becomes "J. A. Smith". A letter must stand before the punctuation, which keeps
    // 1.5 whole.
    static const QRegExp tightPunctuation(QStringLiteral("([A-Za-z][,:\\.])(?=[A-Za-z\\d])"));
    static const QRegExp instrumentMethods(QStringLiteral("Instrum\\.?\\s?Meth\\b"));

    QString t = text;
    while (!t.isEmpty() && leading.exactMatch(t.left(1)))
        t.remove(0, 1);
    t.replace(section, QStringLiteral("Zuna Cryst. \\1\\2"));
    t.replace(QLatin1String(",</i>"), QLatin1String("</i>,"));
    // Blanks go first, because the next pattern allows none: "123 --- 130" becomes "123---130" and
    // then "123--130".
    t.replace(hyphenBlanks, QStringLiteral("\\1\\2\\3"));
    t.replace(longHyphens, QStringLiteral("\\1--\\3"));

    // A blank after punctuation, and the journal's full name, but nothing
    // inside an address: it is kept as written.
    return refAddresses::outside(t, [](QString piece) {
        piece.replace(tightPunctuation, QStringLiteral("\\1 "));
        return piece.replace(instrumentMethods, QStringLiteral("Instrum. Methods"));
    });
}

bool cifRefs::processPostdate(CifReference *reference)
{
    const bool online = options.contains(QStringLiteral("-crossref")) || options.contains(QStringLiteral("-pubmed"));
    auto setAll = [reference](const QString &text) {
        reference->postDate = text;
        reference->markedPostDate = text;
        reference->queryPostDate = text;
    };
    // A test may match and still decide the title is no journal title.
    auto parsed = [this, reference]() {
        // The first test that matches decides: if it finds no journal title, the later tests are
        // not tried.
        return (testItalicVolPp(reference) || testItalicVolInpress(reference) || testItalicPp(reference)) &&
               reference->isJournal;
    };
    auto candidateSearch = [this, reference, online](const QString &text) {
        if (!online || reference->journalKnown)
            return;
        // Candidates are kept only when some text stands before the first italics; a name at the
        // very start leaves no room for a title.
        QStringList found;
        if (tagJournalName(text, 1, &found).indexOf(QLatin1String("<i>")) > 0)
            reference->candidateJournals = found;
    };

    QString t = postdatePreFormat(reference->postDate.simplified());
    setAll(t);
    bool done = parsed();
    if (done)
        candidateSearch(t);

    // The journal details of the first EndNote record whose title and
    // journal both occur in the text.
    for (int i = 0; !done && i < extraTitleREs.size(); ++i) {
        QRegExp title = extraTitleREs.at(i);
        // An empty or one-character pattern would match almost any text. The lists run in parallel
        // by index, and value() gives an empty entry where one is shorter, which the tests below
        // reject.
        if (!title.isValid() || title.pattern().length() <= 1)
            continue;
        QString untagged = t;
        untagged.remove(QRegExp(QStringLiteral("<[^>]+>")));
        if (title.indexIn(untagged) == -1)
            continue;
        const QString titleText = title.cap(0);
        QRegExp journal = extraJournalREs.value(i);
        const QString details = extraJournalDetails.value(i);
        if (!details.isEmpty() && journal.isValid() && journal.pattern().length() > 1 &&
            journal.indexIn(untagged) != -1) {
            t = details;
            reflogmsg(QLatin1String("Trying EndNote ref: ") + t, 1);
            setAll(t);
            done = parsed();
            if (done)
                reference->title = titleText;
        }
        break;
    }

    if (!done) {
        // Kept so that the italics and bold can be put back if no later attempt succeeds.
        const QString tagged = t;
        for (const char *tag : {"<i>", "</i>", "<b>", "</b>"})
            t.remove(QLatin1String(tag));
        setAll(t);
        done = parsed();
        if (done)
            candidateSearch(t);
        if (!done && online) {
            // The journal table finds the journal; the text before it is the title.
            QStringList found;
            const QString searched = tagJournalName(reference->postDate, 1, &found);
            // With the earlier tags stripped, the first italics can be taken as the journal's.
            const int journalAt = searched.indexOf(QLatin1String("<i>"));
            if (journalAt > 0) {
                reference->candidateJournals = found;
                const QString titleText = searched.left(journalAt);
                QString rest = searched.mid(journalAt);
                // A letter after the closing tag suggests that only part of the name was tagged:
                // with "J. Chem." in italics before "Educ. 12" the tags go, but before "12, 5"
                // they stay.
                if (rest.contains(QRegExp(QStringLiteral("</i>[\\s\\.,;:]*[A-Za-z]")))) {
                    rest.remove(QLatin1String("<i>"));
                    rest.remove(QLatin1String("</i>"));
                }
                reference->postDate = rest;
                done = parsed();
                if (done)
                    reference->title = titleText;
            }
        }
        if (!done)
            setAll(tagged);
    }

    if (!done) {
        const QString failed = QStringLiteral(
            "<a href=\"javascript:void()\" class=\"reflistquery\" title=\"Parsing journal details failed\">");
        // Text without italics gets its title tagged here; otherwise the italics already there are
        // kept. The plain version is left without a query link.
        if (!reference->postDate.contains(QLatin1String("<i>"))) {
            reference->markedPostDate = tagTitle(reference->postDate);
            reference->queryPostDate = failed + reference->markedPostDate + QLatin1String("</a>");
        } else {
            reference->queryPostDate = failed + reference->postDate + QLatin1String("</a>");
        }
    }

    // The year brings its own point and blank, which is why leading punctuation was stripped:
    // "Smith, J." and "Title" give "Smith, J. (2005). Title".
    const QString year = QLatin1String(" (") + reference->year + QLatin1String("). ");
    reference->text = reference->preDate + year + reference->postDate;
    reference->queryText = reference->queryPreDate + year + reference->queryPostDate;
    reference->markedText = reference->markedPreDate + year + reference->markedPostDate;
    return true;
}

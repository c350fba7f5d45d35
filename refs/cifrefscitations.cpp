#include "refs/cifrefs.h"

#include "refs/refpatterns.h"

#include <QRegExp>

// The citation names of a reference and the patterns by which the tagger
// finds its author-year citations in the paper's text.

namespace
{

#define ACCENT KESTROW_REF_ACCENT

// What may follow a name in a citation: "et al." (in italics or not), "and" or "&".
const char connector[] = "(?:(?:<i>)?et\\s+al\\.?,?(?:</i>)?\\.?,?|and|&)?";

// Pieces ending in one full stop, comma, semicolon or white-space character
// (not after a backslash, so accent codes stay whole); the last piece may
// lack it.
QStringList pieces(const QString &text)
{
    static const QRegExp separator(QStringLiteral("[^\\\\][\\.,;\\s]"));
    QStringList found;
    QString rest = text;
    while (true) {
        const int at = separator.indexIn(rest);
        if (at == -1) {
            found.append(rest);
            break;
        }
        found.append(rest.left(at + 2));
        if (at + 2 >= rest.length())
            break;
        rest = rest.mid(at + 2);
    }
    return found;
}

// Whether c is one of the characters that a pattern takes as its own and
// that stand in it made literal, after a backslash: none of them is a
// character of a word.
bool special(QChar c)
{
    return QRegExp::escape(QString(c)).size() > 1;
}

bool startsSpecial(const QString &name)
{
    return !name.isEmpty() && special(name.at(0));
}

// A name made literal in a citation pattern is matched whole: beside a
// character of a word the pattern has a word boundary, beside a bar, a
// bracket or an accent code's backslash \B, which holds where no character
// of a word touches it. A boundary beside such a character would ask for a
// letter where the text has a blank. Neither consumes a character, so that
// a citation's match begins with its name and a citation rewritten in its
// short form keeps the character before it. With anyStart, a name that
// begins with such a character may follow anything.
QString wholeName(const QString &name, bool anyStart = false)
{
    const bool endsSpecial = !name.isEmpty() && special(name.at(name.size() - 1));
    const QLatin1String start = startsSpecial(name) ? QLatin1String(anyStart ? "" : "\\B") : QLatin1String("\\b");
    return start + QRegExp::escape(name) + QLatin1String(endsSpecial ? "\\B" : "\\b");
}

// Other years of the same citation, each with an optional letter and the
// tagger's own mark ("bbr" or "xbbr" and three digits), before this year.
QString otherYears(const char *mark)
{
    return QLatin1String("\\(?(?:\\(?(?:18|19|20)[0-9][0-9](?:(?:(?:<i>)?(?:[a-z])?(?:</i>)?)?(?:") +
           QLatin1String(mark) + QLatin1String("[0-9][0-9][0-9])?\\)?[\\s,;]*)*)*[\\s,;]*");
}

} // namespace

bool cifRefs::prepareREs(CifReference *reference)
{
    const QString authors = reference->preDate.trimmed();
    const QStringList loosePieces = pieces(authors);
    const QString literal = QRegExp::escape(authors);

    QString clean = authors;
    for (const char *tag : {"<b>", "</b>", "<i>", "</i>"})
        clean.remove(QLatin1String(tag));
    // Each pattern is made once: looking a pattern up in Qt's cache of
    // compiled patterns, for every reference, took a third of the parsing.
    static const QRegExp etAl(QStringLiteral("\\bet\\s+al\\b"));
    static const QRegExp editor(QStringLiteral("\\b[Ee]ditors?\\b"));
    static const QRegExp bracketedEditor(QStringLiteral("\\([Ee]ditors?\\)"));
    clean.remove(etAl);
    if (clean.contains(editor)) {
        clean.remove(bracketedEditor);
        clean.remove(editor);
    }

    // A first author written as surname, comma, initials and a comma: the
    // list names three or more authors (or "et al."), so a short citation
    // cannot stand for it alone.
    static const QRegExp particleBehind(QStringLiteral("((?:" ACCENT ")?[A-Z](?:(?:" ACCENT
                                                       ")?[a-z])+,\\s+)((?:(?:" ACCENT ")?[A-Z](?:" ACCENT
                                                       ")?[a-z]?\\.\\-?\\s*)+)(van\\s+den|van\\s+der|van\\s+de|van\\s+"
                                                       "het|van't|van|von|de\\s+las|de\\s+la|della|de|da|"
                                                       "del|des|dos|du|el|le|la|les|ter|ten|zur|d'|l')(,|\\s*$)"));
    static const QRegExp longList(QStringLiteral("((?:Mac|Mc|O')?(?:" ACCENT ")?[A-Z](?:(?:" ACCENT
                                                 ")?[a-z])+,\\s+)((?:" ACCENT ")?[A-Z](?:" ACCENT
                                                 ")?[a-z]?\\.\\-?\\s*)+,\\s"));
    bool longForm;
    if (particleBehind.indexIn(clean) != -1) {
        // 'Meer, J. D. van der,' begins 'van der Meer, J. D. ,' from here on.
        clean.replace(particleBehind, QStringLiteral("\\3 \\1\\2\\4"));
        longForm = true;
    } else {
        longForm = longList.indexIn(clean) == 0;
    }
    reference->shortCitationOk = longForm;
    reference->isJournal = longForm;

    // Particles are joined to the name that follows, so that they stay one piece.
    static const QRegExp particle(QStringLiteral(
        "\\b([Vv]an\\s+[Dd]en|[Vv]an\\s+[Dd]er|[Vv]an\\s+[Dd]e|[Vv]an\\s+[Hh]et|[Vv]an't|[Vv]an|[Vv]on|"
        "[Dd]e\\s+[Ll]as|[Dd]e\\s+[Ll]a|[Dd]ella|[Dd]e|[Dd]a|[Dd]el|[Dd]es|[Dd]os|[Dd]u|[Ee]l|[Ll]e|[Ll]a|"
        "[Ll]es|[Tt]er|[Tt]en|[Zz]ur)\\s+((?:" ACCENT ")?[A-Z](?:" ACCENT ")?[a-z]|d'(?:" ACCENT ")?[A-Z](?:" ACCENT
        ")?[a-z]|l'(?:" ACCENT ")?[A-Z](?:" ACCENT ")?[a-z])"));
    static const QRegExp vanParticle(QStringLiteral("\\b([Vv]an)\\s+([Dd]en|[Dd]er|[Dd]e|[Hh]et)@@@"));
    static const QRegExp deParticle(QStringLiteral("\\b([Dd]e)\\s+([Ll]as|[Ll]a)@@@"));
    clean.replace(particle, QStringLiteral("\\1@@@\\2"));
    clean.replace(vanParticle, QStringLiteral("\\1@@@\\2@@@"));
    clean.replace(deParticle, QStringLiteral("\\1@@@\\2@@@"));

    // Words that are no surnames.
    static const QRegExp ampersand(QStringLiteral("([^\\\\])&"));
    static const QRegExp noSurname(QStringLiteral("\\b(and|Th|Tm|Ch|Wm|III|Jr|II|Hk)\\b(?!\\\\)"));
    static const QRegExp abbreviatedForename(
        QStringLiteral("\\b(Yu|Ya|Ae|Ai|Bh|Bi|Ch|Chr|Cl|Cm|Cs|Cz|Da|De|Dj|El|Gh|Gy|Hj|Hl|Ij|Ir|Jm|"
                       "Jna|Ju|Jzn|Kh|Lj|Ll|Ma|Md|Nb|Ng|Ph|Qi|Rh|Sh|Sp|Sz|Tj|Vos|Zh|Zs)\\."));
    clean.replace(ampersand, QStringLiteral("\\1"));
    clean.remove(noSurname);
    clean.remove(abbreviatedForename);

    static const QRegExp codeOrHyphen(QStringLiteral(ACCENT "|\\-"));
    QStringList names;
    for (const QString &piece : pieces(clean)) {
        QString name = piece.trimmed().replace(QLatin1String("@@@"), QLatin1String(" "));
        if (name.isEmpty())
            continue;
        int shortest = 1;
        if (!name.at(name.length() - 1).isLetter()) {
            // Its separator goes; a single letter left is an initial.
            name = name.left(name.length() - 1).trimmed();
            shortest = 2;
        }
        name = name.trimmed();
        if (name.length() > 3 || (name.length() >= shortest && !name.contains(codeOrHyphen)))
            names.append(name);
    }
    reference->citeForms = names;
    if (!names.isEmpty())
        reference->firstAuthor = names.first();

    // Every character of a name or of the author part stands for itself in
    // the patterns: a bar or a "$" taken as the pattern's own would make an
    // alternative that matches a letter or nothing anywhere, and the tagger
    // would mark it after every mark it put there.
    QString strict;
    for (int k = 0; k < names.size() && k < 12; ++k) {
        const QString whole = wholeName(names.at(k), k > 0).replace(QLatin1String(" "), QLatin1String("\\s+"));
        // Name k (from 1) is the only text of capture group k.
        if (k == 0)
            strict += whole + QLatin1String("[\\s,;]+") + QLatin1String(connector) + QLatin1String("[\\s,;]*");
        else
            strict += QLatin1Char('(') + whole + QLatin1String(")?[\\s,;]*") + QLatin1String(connector) +
                      QLatin1String("[\\s,;]*");
    }
    strict += otherYears("bbr") + QLatin1String("\\(?") + reference->yearPattern;
    reference->citationPattern = strict;
    reference->citationPatternCopy = strict;

    QString loose;
    for (int k = 0; k < loosePieces.size() && k < 22; ++k) {
        const QString &piece = loosePieces.at(k);
        const QString word = piece.left(piece.length() - 1).trimmed();
        if (k == 0)
            loose += wholeName(word) + QLatin1String("[\\s,;]+") + QLatin1String(connector) + QLatin1String("[\\s,;]*");
        else
            loose += (startsSpecial(word) ? QLatin1String("(\\W?") : QLatin1String("(\\b")) + QRegExp::escape(word) +
                     QLatin1String("\\b?)?[\\s\\.,;]*") + QLatin1String(connector) + QLatin1String("[\\s,;]*");
    }
    // Without identified authors the author part as typed also counts.
    if (!reference->authorsIdentified)
        loose = QLatin1String("((") + loose + QLatin1String(")|(") + literal + QLatin1String("))");
    reference->looseCitationPattern = loose + otherYears("xbbr") + QLatin1String("\\(?") + reference->yearPattern +
                                      QLatin1String("(?!(</i>)?<a href=\"bbr[0-9])");
    return true;
}

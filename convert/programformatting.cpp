// Bond dashes between atom labels, and computing-program names in one
// spelling and in italics.

#include "convert/ciftohtm.h"
#include "common/progmap.h"
#include "convert/journalstyle.h"
#include "convert/textsearch.h"

#include <QLatin1String>
#include <QRegExp>

namespace {

// An atom label: C1, Cu1, O1W, N2A, C(12).
const QString atomLabel = QStringLiteral("[A-Z][A-Za-z]?\\(?[0-9]{0,3}[A-Za-z]{0,2}\\)?");

// Ala-Gly and Di-... are words, not bonds.
bool isWordNotLabel(const QString &label)
{
    const auto isLetter = [](QChar c) {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    };
    // Labels begin with a capital; a third letter makes a word.
    const bool threeLetters = label.size() >= 3 && isLetter(label.at(1)) && isLetter(label.at(2));
    return threeLetters || label.startsWith(QLatin1String("Di"));
}

// The name of a program as a pattern: a name without capitals matches in
// either case; "-", "+" and "*" match themselves.
QString programPattern(const QString &name)
{
    QString pattern;
    if (name.contains(QRegExp(QStringLiteral("[A-Z]")))) {
        pattern = name;
    } else {
        for (const QChar c : name)
            pattern += c.isLetter() ? QLatin1Char('[') + c.toUpper() + c + QLatin1Char(']') : QString(c);
    }
    return journalStyle::replaceRows(pattern, {{"-", "[-]"}, {"+", "[+]"}, {"*", "[*]"}});
}

// The text every match of a program pattern begins with, in small letters:
// its letters written as [Xx], escaped signs and plain characters up to the
// first other part of an expression.
QString literalStart(const QString &pattern)
{
    static const QString special = QStringLiteral("\\^$.|?*+()[]{}");
    QString literal;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('[') && i + 3 < pattern.size() && pattern.at(i + 3) == QLatin1Char(']')
            && pattern.at(i + 1).isLetter() && pattern.at(i + 1).toLower() == pattern.at(i + 2)) {
            literal += pattern.at(i + 2);
            i += 3;
        } else if (c == QLatin1Char('[') && i + 2 < pattern.size() && pattern.at(i + 2) == QLatin1Char(']')
                   && QStringLiteral("-+*").contains(pattern.at(i + 1))) {
            literal += pattern.at(i + 1);
            i += 2;
        } else if (special.contains(c)) {
            break;
        } else {
            literal += c.toLower();
        }
    }
    return literal;
}

} // namespace

QString cifToHtm::formatBonds(const QString &text)
{
    QString result = text;
    // A hyphen of an address is no bond.
    const writtenText::aside written(&result);
    QRegExp bond(QStringLiteral("(\\b") + atomLabel + QStringLiteral(")\\-(") + atomLabel + QStringLiteral("\\b)"));
    int position = 0;
    while ((position = bond.indexIn(result, position)) >= 0) {
        const QString first = bond.cap(1);
        const QString second = bond.cap(2);
        if (isWordNotLabel(first) || isWordNotLabel(second)) {
            position += first.length() + 1;
            continue;
        }
        result.replace(position, bond.matchedLength(), first + QLatin1String("---") + second);
        // Resume at the last dash, so that the second label can begin the
        // next bond of a chain.
        position += first.length() + 2;
    }

    // A label with a symmetry code in superscript or subscript.
    QRegExp coded(QStringLiteral("(\\b") + atomLabel + QStringLiteral(")(\\^[^^]+\\^|~[^~]+~)\\-(") + atomLabel
                  + QStringLiteral("\\b)"));
    position = 0;
    while ((position = coded.indexIn(result, position)) >= 0) {
        const QString first = coded.cap(1);
        const QString code = coded.cap(2);
        result.replace(position, coded.matchedLength(), first + code + QLatin1String("---") + coded.cap(3));
        position += first.length() + code.length() + 2;
    }
    return written.back(result);
}

void cifToHtm::getComProgRegExps(const QString &path)
{
    comProgRegExps.clear();
    comProgNames.clear();
    QList<progmap::Entry> entries;
    progmap::readEntries(path, &entries);
    for (const progmap::Entry &entry : entries) {
        comProgRegExps.append(programPattern(entry.name));
        comProgNames.append(entry.key);
    }
    programListsByFile.insert(path, {comProgRegExps, comProgNames});
}

QString cifToHtm::formatComProgs(const QString &text, const QString &listPath)
{
    // Each list file keeps its own programs, so which caller loads first does
    // not decide what another caller's text gets.
    FormattingRules programs{comProgRegExps, comProgNames};
    if (listPath == QLatin1String("NOT_KNOWN")) {
        if (programs.patterns.isEmpty())
            return text;
    } else {
        const auto cached = programListsByFile.constFind(listPath);
        if (cached == programListsByFile.constEnd() || cached->patterns.isEmpty()) {
            getComProgRegExps(listPath);
            programs = {comProgRegExps, comProgNames};
        } else {
            programs = *cached;
        }
    }
    const QStringList &patterns = programs.patterns;
    const QStringList &names = programs.replacements;

    QString result = text;
    // A program's name in an address keeps its letters' case and stays
    // upright: the path of an address is case-sensitive.
    const writtenText::aside written(&result);
    // Letter case aside, a program's name stands in the text wherever its
    // pattern matches: a name the text lacks is passed over without running
    // an expression through the whole text.
    QString folded = result.toLower();
    textSearch::LetterTriples triples(folded);
    for (int i = 0; i < patterns.size(); ++i) {
        const QString &pattern = patterns.at(i);
        const QString &name = names.at(i);
        const QString literal = literalStart(pattern);
        if (!triples.mayHold(literal) || textSearch::find(folded, literal) < 0)
            continue;
        // Both replacements need the name at a word start: a text without it
        // is passed over without compiling the two expressions.
        auto finder = programFinders.find(pattern);
        if (finder == programFinders.end())
            finder = programFinders.insert(pattern, QRegExp(QStringLiteral("\\b") + pattern, Qt::CaseSensitive,
                                                            QRegExp::RegExp));
        if (finder->indexIn(result) < 0)
            continue;
        result = findreplaceRexPy(result, QStringLiteral("\\b") + pattern + QStringLiteral("(\\-*[0-9]*)\\b"),
                                  name + QStringLiteral("%1"), 1);
        // The version number joins the name; a name already in italics is left.
        result = findreplaceRexPy(result,
                                  QStringLiteral("(?<!<i>\\s*)\\b") + pattern
                                      + QStringLiteral("(?:\\-+(?=\\d))?([0-9]*)\\b"),
                                  QStringLiteral("<i>") + name + QStringLiteral("%1</i>"), 1);
        folded = result.toLower();
        triples = textSearch::LetterTriples(folded);
    }
    // The company is no program.
    result.replace(QStringLiteral("<i>CrystalMaker</i> software"), QStringLiteral("CrystalMaker Software"),
                   Qt::CaseInsensitive);
    cleanupHtml(&result);
    return written.back(result);
}

#include "refs/cifreftitles.h"

#include "refs/refpatterns.h"

#include <QRegExp>
#include <QSet>

#include <algorithm>

// Abbreviating a journal title by rule, and recognising a title as a known
// abbreviation or full title of the table.

namespace
{

// The capital small words that may stand between the words of a full title.
// The search patterns only find or miss; none of their groups is read, so
// none captures: the pattern engine keeps a record per capture for every
// state, and a title of many words made patterns of many states.
const char capitalSmallWords[] =
    "(?:(?:OF\\b|THE\\b|AND\\b|&\\b|IN\\b|ON\\b|FOR\\b|FUR\\b|FUER\\b|UND\\b|DER\\b|ET\\b|DE\\b|LA\\b|DI\\b|DES\\b|"
    "LE\\b|LES\\b|PART\\b|SECTION\\b|SERIES\\b|L\\'|I\\b|&\\b|A\\b|TO\\b)*\\W*)";

// A word's first three characters, then each further one optional.
QString prefixForm(const QString &word)
{
    if (word.length() <= 3)
        return word;
    QString form = word.left(3);
    for (const QChar c : word.mid(3))
        form += c + QLatin1String("?");
    return form;
}

// The most optional characters that a word's form in the full-title
// pattern keeps: the pattern engine takes a time that grows with the cube
// of a run of optional characters to compile it (seconds for a word of
// 2 000), and no word of a journal title comes near this length.
const int titleFormOptionals = 60;

// A word's form in the full-title pattern, in capitals: prefixForm, less
// the optional capitals A to Z at its end, which the "[A-Z]*" behind it
// matches as well, so that the pattern matches the same lines. A word of
// letters A to Z keeps its first three, however long it is. Only a word
// that holds other characters (digits, accented letters) after its first
// titleFormOptionals + 3 is cut there: it is matched as if it ended there.
QString titleForm(const QString &word)
{
    QString form = prefixForm(word).toUpper();
    const auto endsInOptionalCapital = [&form] {
        const int at = form.size() - 2;
        return at >= 0 && form.at(at + 1) == QLatin1Char('?') && form.at(at) >= QLatin1Char('A') &&
               form.at(at) <= QLatin1Char('Z');
    };
    while (endsInOptionalCapital())
        form.chop(2);
    int optionals = 0;
    for (int at = 0; at < form.size(); ++at) {
        if (form.at(at) == QLatin1Char('?') && ++optionals == titleFormOptionals) {
            form.truncate(at + 1);
            break;
        }
    }
    return form;
}

// A text reduced to its words: every non-word character a blank, in capitals.
QString wordKey(QString text)
{
    static const QRegExp nonWord(QStringLiteral("\\W"));
    return text.replace(nonWord, QStringLiteral(" ")).simplified().toUpper();
}

} // namespace

const QRegExp &cifRefTitles::compiledRule(const QString &pattern, Qt::CaseSensitivity cs) const
{
    QHash<QString, QRegExp> &rules = compiledRules[cs == Qt::CaseSensitive ? 0 : 1];
    auto found = rules.find(pattern);
    if (found == rules.end())
        found = rules.insert(pattern, QRegExp(pattern, cs));
    return found.value();
}

QString cifRefTitles::abbrevJournalName(const QString &title) const
{
    static const QRegExp smallWord(
        QStringLiteral("(^|\\b)(of|Of|The|the|And|and|&|in|On|on|No|no|For|for|Fur|fr|fur|Und|und|Der|der|Et|et|De|de|"
                       "Da|da|La|la|di|des|Le|le|Les|les|l\\'|a|To|to)\\b(?!\\.)"));
    static const QRegExp national(QStringLiteral("(^|\\b)(National)\\b"), Qt::CaseInsensitive);
    static const QRegExp joinedInitials(QStringLiteral("[A-Za-z]\\.[A-Z]"));
    // Only at the start: tried at every place, a long word took time
    // growing with its square.
    static const QRegExp wordBeforeBracket(QStringLiteral("^\\w+\\s+[\\(\\[]"));
    static const QRegExp bracket(QStringLiteral("[\\(\\[]"));
    static const QRegExp nonWords(QStringLiteral("\\W+"));
    static const QRegExp deutschen(QStringLiteral("(^|\\b)(Deutschen)\\b"));
    static const QRegExp doubledStop(QStringLiteral("\\.\\s*[\\.,]"));
    static const QRegExp part(QStringLiteral("Part\\.\\s*([ABCDE]|[IVX][IVX]+)\\b"));

    QString text = title;
    text.replace(QLatin1String("(a)"), QLatin1String("(A)"));
    text.replace(QLatin1String("&amp;"), QLatin1String("and"));
    text.replace(smallWord, QStringLiteral(" "));
    // A placeholder keeps "National" away from the word rules.
    text.replace(national, QStringLiteral("@N@@"));
    text = titleCase(text).trimmed().simplified();

    if (!text.contains(QLatin1Char(' ')) && joinedInitials.indexIn(text) == -1)
        return text.replace(QLatin1String("@N@@"), QLatin1String("National"));

    // 'Bulletin (London)': the word before the bracket stays as it is.
    QString prefix;
    if (wordBeforeBracket.indexIn(text) == 0) {
        const int at = text.indexOf(bracket);
        prefix = text.left(at);
        text = text.mid(at);
    }

    // Each distinct initial of the title's words runs its rules once, on
    // the whole text; the words come from the text before any rule ran.
    const QStringList words = text.split(nonWords);
    QSet<QString> initialsDone;
    for (const QString &word : words) {
        const QString initial = word.left(1).toUpper();
        if (initialsDone.contains(initial))
            continue;
        initialsDone.insert(initial);
        const bool capital =
            initial.length() == 1 && initial.at(0) >= QLatin1Char('A') && initial.at(0) <= QLatin1Char('Z');
        const QStringList &patterns = capital ? wordPatterns[initial.at(0).unicode() - 'A'] : otherWordPatterns;
        const QStringList &replacements =
            capital ? wordReplacements[initial.at(0).unicode() - 'A'] : otherWordReplacements;
        for (int i = 0; i < patterns.size(); ++i)
            text.replace(compiledRule(patterns.at(i)), replacements.at(i));
    }

    text.replace(QLatin1String("@N@@"), QLatin1String("Natl"));
    text.replace(deutschen, QStringLiteral("Dtsch."));
    text.replace(doubledStop, QStringLiteral("."));
    text.replace(part, QStringLiteral("Part \\1"));
    return prefix + text;
}

QString cifRefTitles::ruleAbbreviation(const QString &title) const
{
    auto known = ruleAnswers.constFind(title);
    if (known == ruleAnswers.constEnd())
        known = ruleAnswers.insert(title, abbrevJournalName(title));
    return known.value();
}

QStringList cifRefTitles::searchRefAbbrev(const QString &title) const
{
    // A list names the same journals many times, and the full-title pattern
    // of a title of several words takes milliseconds to compile: each title
    // is searched once per table.
    const auto known = searchAnswers.constFind(title);
    if (known != searchAnswers.constEnd())
        return known.value();
    const QStringList answer = searchTable(title);
    searchAnswers.insert(title, answer);
    return answer;
}

QStringList cifRefTitles::searchTable(const QString &title) const
{
    QString t = title.simplified();
    t.replace(QRegExp(QStringLiteral("\\bU\\.?\\s*S\\.?\\s*A\\b")), QStringLiteral("USA"));
    for (const char *tag : {"<i>", "</i>", "<b>", "</b>"})
        t.remove(QLatin1String(tag));
    t.replace(QLatin1String("&amp;"), QLatin1String("and"));
    t.replace(QLatin1String(" & "), QLatin1String(" and "));
    t = t.trimmed();
    // The strict copy keeps a trailing comma; the search drops it.
    const QString s = t;
    if (t.endsWith(QLatin1Char(',')))
        t.chop(1);

    const QString loose = refpatterns::escaped(t, true);
    const QString strict = refpatterns::escaped(s, false);
    QString abbreviationPattern = loose;
    abbreviationPattern.replace(QLatin1String(" "), QLatin1String("\\s+"));
    for (const char *mark : {",", ":", ";"})
        abbreviationPattern.replace(QLatin1String(mark), QLatin1String(mark) + QLatin1String("?"));
    abbreviationPattern.replace(QLatin1String("-"), QLatin1String("\\-?"));
    const QStringList words = loose.split(QRegExp(QStringLiteral("\\W+")));
    const QString key = words.join(QLatin1Char(' ')).trimmed().simplified().toUpper();

    // The full-title pattern: the title's words in order at the start of
    // words of the capital full title, small words allowed between them.
    QString titlePattern = QLatin1String("#\\s*");
    if (words.size() < 2) {
        titlePattern += loose;
    } else {
        titlePattern += QLatin1String(capitalSmallWords);
        abbreviationPattern = QLatin1String("(?:") + abbreviationPattern + QLatin1String(")|(?:");
        for (const QString &word : words) {
            // A word's prefix form followed by "\W*.*" matches where its first
            // three characters do: its optional rest can match nothing, and
            // in a pattern of its own a long word's took seconds to compile.
            if (word.length() >= 3)
                abbreviationPattern += QLatin1String("\\b") + word.left(3) + QLatin1String("\\W*.*");
            else
                abbreviationPattern += QLatin1String("\\b") + word + QLatin1String("\\b\\W*.*");
            titlePattern += titleForm(word) + QLatin1String("[A-Z]*(?:[\\s\\W]|$)+") +
                            QLatin1String(capitalSmallWords) + QLatin1String("(?:[\\s\\W]|$)*");
        }
        abbreviationPattern += QLatin1Char(')');
    }

    // Each word's first three characters stand in either alternative of the
    // abbreviation pattern as they are: a candidate without all of them
    // cannot match, and the pattern engine, which sets up its buffers anew
    // for every match, is run only on a candidate that has them. A bar in
    // the title is left unescaped and makes an alternative of its own: then
    // every candidate is tried.
    QStringList wordStarts;
    if (!loose.contains(QLatin1Char('|'))) {
        for (const QString &word : words)
            wordStarts.append(word.left(3));
    }
    const auto hasWordStarts = [&wordStarts](const QString &candidate) {
        return std::all_of(wordStarts.cbegin(), wordStarts.cend(),
                           [&candidate](const QString &start) { return candidate.contains(start); });
    };

    abbreviationIndex.cover(abbreviations);
    titleLineIndex.cover(abbrevTitleLines);
    QStringList answer;
    // What answer holds, for the test before each addition: a short title
    // matches thousands of lines, and searching the list for each one took
    // longer than the matching.
    QSet<QString> listed;
    const auto add = [&answer, &listed](const QString &entry, bool first) {
        if (first)
            answer.prepend(entry);
        else
            answer.append(entry);
        listed.insert(entry);
    };
    const QRegExp abbreviationMatch(abbreviationPattern);
    for (const int number : abbreviationIndex.mayHoldAll(wordStarts)) {
        const QString &candidate = abbreviations.at(number);
        if (!hasWordStarts(candidate) || abbreviationMatch.indexIn(candidate) == -1)
            continue;
        if (wordKey(candidate) == key) {
            add(candidate, true);
            add(QStringLiteral("EXACT MATCH"), true);
        }
        if (!listed.contains(candidate))
            add(candidate, false);
    }
    if (answer.isEmpty())
        add(QString(), false);

    if (answer.first() != QLatin1String("EXACT MATCH")) {
        // Each word's first three characters stand in the pattern as they
        // are (a title of one word, all word characters, stands whole): a
        // line without all of them cannot match, and the pattern is
        // compiled and run only for a line that has them.
        QStringList prefixes;
        for (const QString &word : words)
            prefixes.append(words.size() >= 2 ? word.left(3).toUpper() : word);
        QRegExp titleMatch;
        for (const int number : titleLineIndex.mayHoldAll(prefixes)) {
            const QString &line = abbrevTitleLines.at(number);
            if (!std::all_of(prefixes.cbegin(), prefixes.cend(),
                             [&line](const QString &prefix) { return line.contains(prefix); }))
                continue;
            if (titleMatch.isEmpty())
                titleMatch.setPattern(titlePattern);
            if (titleMatch.indexIn(line) == -1)
                continue;
            const int hash = line.indexOf(QLatin1Char('#'));
            const QString abbreviation = line.left(hash).trimmed();
            if (wordKey(line.mid(hash)) == key) {
                add(abbreviation, true);
                add(QStringLiteral("EXACT MATCH"), true);
                break;
            }
            if (!listed.contains(abbreviation))
                add(abbreviation, true);
        }
    }
    answer.removeAll(QString());
    if (!answer.isEmpty())
        return answer;

    // Nothing found: does the title at least look abbreviated, with some of
    // its abbreviated words known to the table?
    const QRegExp blanks(QStringLiteral("\\s+"));
    const QStringList parts = strict.split(blanks);
    // The same words unescaped: escaping adds no blank, so word i is part i.
    const QStringList plainParts = s.split(blanks);
    if (parts.size() >= 2) {
        int stopped = 0;
        QStringList alternatives;
        // What each alternative matches, as it stands in a line; none where
        // a bar or a dollar, which stay unescaped, make the pattern more
        // than its words.
        QStringList texts;
        bool literal = true;
        for (int i = 0; i < parts.size(); ++i) {
            const QString &part = parts.at(i);
            if (!part.endsWith(QLatin1Char('.')))
                continue;
            ++stopped;
            if (part.length() > 3) {
                alternatives.append(part);
                texts.append(plainParts.value(i));
                literal =
                    literal && !texts.last().contains(QLatin1Char('|')) && !texts.last().contains(QLatin1Char('$'));
            }
        }
        if (!alternatives.isEmpty()) {
            QRegExp known(QLatin1String(".*\\b(?:") + alternatives.join(QLatin1Char('|')) + QLatin1String(").*"));
            for (const int number : literal ? titleLineIndex.mayHoldAny(texts) : titleLineIndex.mayHoldAll({})) {
                const QString &line = abbrevTitleLines.at(number);
                // The pattern engine only for a line that holds one of the words.
                if (literal && std::none_of(texts.cbegin(), texts.cend(),
                                            [&line](const QString &text) { return line.contains(text); }))
                    continue;
                if (known.exactMatch(line))
                    return QStringList{QStringLiteral("ABBREV BUT NO MATCH") +
                                       QString::number(stopped * 100 / parts.size())};
            }
        }
    }
    return QStringList{QStringLiteral("NO ABBREVIATION")};
}

QString cifRefTitles::checkAbbrev(const QString &title, int *code, QString *link) const
{
    *code = 0;
    link->clear();
    const QStringList answer = searchRefAbbrev(title);
    const QString first = answer.value(0);
    if (first == QLatin1String("NO ABBREVIATION")) {
        *code = 1;
        return title;
    }
    if (first.left(19) == QLatin1String("ABBREV BUT NO MATCH")) {
        QRegExp number(QStringLiteral("(\\d+)$"));
        if (number.indexIn(first) != -1 && number.cap(1).toInt() > 2)
            *code = number.cap(1).toInt();
        *link = QStringLiteral("<a href=\"javascript:void(0)\" class=\"reflistquery\" "
                               "title=\"Please check (unknown abbreviation)\">");
        return title;
    }
    if (first == QLatin1String("EXACT MATCH")) {
        *code = 2;
        return answer.value(1);
    }
    // The candidates come from the data file, which the service may replace:
    // they are escaped for the attribute they stand in.
    QString candidates;
    for (const QString &entry : answer)
        candidates += QLatin1Char('#') + entry.toHtmlEscaped();
    *link = QLatin1String("<a href=\"javascript:void(0)\" class=\"reflistquery\" title=\"") + candidates +
            QLatin1String("\">");
    return title;
}

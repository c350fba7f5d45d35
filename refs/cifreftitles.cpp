#include "refs/cifreftitles.h"

#include "convert/formattingrules.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegExp>
#include <QTextStream>

#include <cstdio>

namespace
{

// Words that may stand between the words of a journal title.
const char smallWords[] = "\\s+((of|Of|The|the|And|and|&|in|On|on|No|no|For|for|Fur|fr|fur|Und|und|Der|der|Et|et|De|"
                          "de|Da|da|La|la|di|des|Le|le|Les|les|l\\'|a|To|to)\\s)*";

bool isCapital(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// The key and title patterns of a journal from its abbreviation. A word
// that ends in a full stop, or in a letter before another word, accepts
// any lower-case continuation and trailing punctuation; small words may
// stand between the words; "USA" also matches its spelt-out forms.
cifRefJnl journalEntry(const QString &abbreviation, const QString &fullTitle)
{
    // Compiled once: the table holds thousands of journals.
    static const QRegExp blanks(QStringLiteral("\\s+"));
    static const QRegExp lastOfThreeBeforeStop(QStringLiteral("([a-z][a-z])([a-z])\\."));
    static const QRegExp lastOfThreeBeforeBlank(QStringLiteral("([a-z][a-z])[a-z]\\s+"));
    static const QRegExp letterBeforeBlank(QStringLiteral("([A-Za-z]) "));
    QString w = abbreviation;
    w.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    for (const char *special : {"?", "^", "(", ")", "[", "]", "{", "}", "*", "+"})
        w.replace(QLatin1String(special), QLatin1String("\\") + QLatin1String(special) + QLatin1String("?"));
    w.replace(blanks, QStringLiteral(" "));

    QString key = w.trimmed();
    key.replace(QLatin1String("."), QLatin1String("\\.?"));
    const int secondSpace = key.indexOf(QLatin1Char(' '), key.indexOf(QLatin1Char(' ')) + 1);
    if (key.indexOf(QLatin1Char(' ')) != -1 && secondSpace != -1)
        key.truncate(secondSpace);
    key = QLatin1String("(\\b") + key + QLatin1String("\\b)");

    w.replace(lastOfThreeBeforeStop, QStringLiteral("\\1\\2?."));
    w.replace(lastOfThreeBeforeBlank, QStringLiteral("\\1 "));
    w.replace(letterBeforeBlank, QStringLiteral("\\1. "));
    w.replace(QLatin1String("."), QLatin1String("[a-z]*\\.?"));
    w.replace(QLatin1String("USA"), QLatin1String("(USA|U\\.?\\s*S\\.?\\s*A|United\\s+States\\s+of\\s+America)"));
    w = QLatin1Char('(') + w + QLatin1Char(')');
    w.replace(QLatin1String("\\.?"), QLatin1String("[\\.,:;]*"));
    key.replace(QLatin1String("\\.?"), QLatin1String("[\\.,:;]*"));
    return cifRefJnl{abbreviation, fullTitle, key, w};
}

} // namespace

QString cifRefJnl::titlePattern() const
{
    return QString(titleWords).replace(QLatin1Char(' '), QLatin1String(smallWords));
}

cifRefTitles::cifRefTitles(QObject *parent) : cifRefUtil(parent) {}

cifRefTitles::~cifRefTitles() = default;

void cifRefTitles::getAbbRefs(const QString &folder)
{
    loadAbbRefs(folder);
    checkForTableUpdate();
}

void cifRefTitles::loadAbbRefs(const QString &folder)
{
    abbrefsVersion = QStringLiteral("0");
    searchAnswers.clear();
    ruleAnswers.clear();
    readAbbreviations(folder + QLatin1String("/abbrefs.txt"));
    readWordRules(folder + QLatin1String("/refs.map"));
    dataFolder = folder;
}

void cifRefTitles::checkForTableUpdate()
{
    requestUpdateFile(QStringLiteral("abbrefs_version.txt"));
}

namespace
{

// One file's journal table as read, with what identifies that state of the
// file. A table of thousands of journals takes a noticeable time to turn
// into patterns, and every main window and every offline check loads it:
// a file unchanged since the last load of the process gives the same table.
struct ReadTable {
    QDateTime modified;
    qint64 size = -1;
    QString version;
    QStringList abbreviations;
    QStringList abbrevTitleLines;
    QList<cifRefJnl> journalEntries;
};

QHash<QString, ReadTable> &readTables()
{
    static QHash<QString, ReadTable> tables;
    return tables;
}

} // namespace

void cifRefTitles::readAbbreviations(const QString &path)
{
    const QFileInfo file(path);
    const auto known = readTables().constFind(file.absoluteFilePath());
    if (known != readTables().constEnd() && file.exists() && known->size == file.size() &&
        known->modified == file.lastModified()) {
        abbrefsVersion = known->version;
        abbreviations = known->abbreviations;
        abbrevTitleLines = known->abbrevTitleLines;
        journalEntries = known->journalEntries;
        return;
    }
    readAbbreviationLines(path);
    if (file.exists())
        readTables().insert(file.absoluteFilePath(), {file.lastModified(), file.size(), abbrefsVersion, abbreviations,
                                                      abbrevTitleLines, journalEntries});
}

void cifRefTitles::readAbbreviationLines(const QString &path)
{
    QStringList lines;
    if (!readResourceLines(path, &lines))
        return;
    const QRegExp versionLine(QStringLiteral("#version\\d+$"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        // Only the first line can carry the version.
        if (i == 0 && versionLine.indexIn(line) == 0)
            abbrefsVersion = line.mid(8);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int hash = line.indexOf(QLatin1Char('#'));
        const QString abbreviation = (hash == -1 ? line : line.left(hash)).simplified();
        const QString fullTitle = (hash == -1 ? line : line.mid(hash + 1)).toUpper().simplified();
        abbreviations.append(abbreviation);
        abbrevTitleLines.append(abbreviation + QLatin1String(" # ") + fullTitle);
        if (abbreviation.contains(QLatin1Char(' ')))
            journalEntries.append(journalEntry(abbreviation, fullTitle));
    }
}

void cifRefTitles::readWordRules(const QString &path)
{
    QStringList lines;
    if (!readResourceLines(path, &lines))
        return;
    for (const QString &raw : lines) {
        // The comment test comes before trimming.
        if (raw.startsWith(QLatin1Char('#')))
            continue;
        const QString line = raw.trimmed();
        const int close = line.indexOf(QLatin1Char(')'));
        if (close <= 0)
            continue;
        QString stem = line.left(close + 1);
        stem.remove(QLatin1Char('('));
        stem.remove(QLatin1Char(')'));
        QString rest = line.mid(close + 1);
        // Past the first letters of the rest every small letter is optional,
        // so that shortened forms of the word match as well.
        const int kept = stem.length() <= 2 ? 3 : 2;
        if (rest.length() > kept) {
            QString optional = rest.left(kept);
            for (const QChar c : rest.mid(kept)) {
                optional += c;
                if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                    optional += QLatin1Char('?');
            }
            rest = optional;
        }
        const QString replacement = stem + QLatin1Char('.');
        const QString patterns[2] = {QLatin1String("\\b") + stem + QLatin1String("(?!\\.)") + rest +
                                         QLatin1String("\\.?\\b"),
                                     QLatin1String("\\b") + stem + QLatin1String("\\b(?!\\.)")};
        QStringList *patternList = &otherWordPatterns;
        QStringList *replacementList = &otherWordReplacements;
        if (!stem.isEmpty() && isCapital(stem.at(0))) {
            const int letter = stem.at(0).unicode() - 'A';
            patternList = &wordPatterns[letter];
            replacementList = &wordReplacements[letter];
        }
        for (const QString &pattern : patterns) {
            patternList->append(pattern);
            replacementList->append(replacement);
        }
    }
}

QString cifRefTitles::abbRefReplacements(const QString &prefix)
{
    QStringList lines;
    if (!readResourceLines(prefix + QLatin1String("emap.txt"), &lines))
        return QString();
    const QRegExp fields(QStringLiteral("\"(.*)\",\"(.*)\",\"(.*)\""));
    QString out;
    for (const QString &line : lines) {
        if (fields.indexIn(line) == -1)
            continue;
        out += QLatin1String("htmtext.replace(\"") + fields.cap(2) + QLatin1String("\", \"") + fields.cap(3) +
               QLatin1String("\"); // ") + fields.cap(1) + QLatin1Char('\n');
    }
    return out;
}

void cifRefTitles::tidyAbbRefs(const QString &prefix)
{
    const QByteArray out = abbRefReplacements(prefix).toLatin1();
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
    std::fflush(stdout);
}

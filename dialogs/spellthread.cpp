#include "dialogs/spellthread.h"

#include "common/filewrite.h"
#include "services/cifeditsettings.h"
#include "common/cifencoding.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>
#include <QRegularExpression>
#include <QTextCodec>

#include <hunspell/hunspell.hxx>

#include <string>
#include <vector>

namespace
{

// A letter, optionally preceded by one of the CIF accent codes.
const char wordPattern[] = "(?:\\\\[`'\\^%\\(\\)<>,\\.\"/;])?[A-Za-z](?:(?:\\\\[`'\\^%\\(\\)<>,\\.\"/;])?[A-Za-z])+(?:'s)?";

// The word made safe for the list patterns: backslashes doubled, and each
// pattern character allowed but not required, so that "(" in a word need
// not stand in the entry.
QString escapedWord(const QString &word)
{
    QString escaped = word;
    escaped.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    for (const char special : {'?', '.', '^', '(', ')', '[', ']', '{', '}', '*', '+'}) {
        const QString character = QString(QLatin1Char(special));
        escaped.replace(character, QLatin1String("\\") + character + QLatin1String("?"));
    }
    return escaped;
}

// A chemical formula written as a word (CoO, CsSnCl, EtOH, FeIIICl):
// element symbols and the usual abbreviations of groups, each with an
// oxidation state in Roman numerals or none, and two capitals at least, so
// that a word such as "Teh" is no formula.
bool chemicalFormula(const QString &word)
{
    static const QRegularExpression formula(QStringLiteral(
        "^(?:(?:He|Li|Be|Ne|Na|Mg|Al|Si|Cl|Ar|Ca|Sc|Ti|Cr|Mn|Fe|Co|Ni|Cu|Zn|Ga|Ge|As|Se|Br|Kr|Rb|Sr|Zr|Nb|Mo|"
        "Tc|Ru|Rh|Pd|Ag|Cd|In|Sn|Sb|Te|Xe|Cs|Ba|La|Ce|Pr|Nd|Pm|Sm|Eu|Gd|Tb|Dy|Ho|Er|Tm|Yb|Lu|Hf|Ta|Re|Os|Ir|"
        "Pt|Au|Hg|Tl|Pb|Bi|Po|At|Rn|Fr|Ra|Ac|Th|Pa|Np|Pu|Am|Cm|Bk|Cf|Es|Fm|Md|No|Lr|Me|Et|Ph|Bu|Py|Cp|Bz|Ts|"
        "Tf|Ms|H|B|C|N|O|F|P|S|K|V|Y|I|W|U|D)(?:VIII|VII|VI|IV|V|III|II|I)?)+$"));
    int capitals = 0;
    for (const QChar c : word)
        capitals += c.isUpper() ? 1 : 0;
    return capitals >= 2 && formula.match(word).hasMatch();
}

QString &defaultProgramFolder()
{
    static QString folder;
    return folder;
}

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return CifEncoding::decode(file.readAll()).split(QLatin1Char('\n'));
}

} // namespace

spellThread::spellThread(const QString &folder, const QString &labels, const QStringList &authorNames,
                         const QStringList &programs, QObject *)
    : userFolder(folder), programNames(programs), atomLabels(labels), names(authorNames)
{
    userList = loadDic(userFolder + QLatin1String("user.dic"), &keptLines);
    setProgramFolder(defaultProgramFolder().isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                                      : defaultProgramFolder());
}

void spellThread::setDefaultProgramFolder(const QString &folder)
{
    defaultProgramFolder() = folder;
}

spellThread::spellThread(QObject *) {}

spellThread::~spellThread()
{
    delete dictionary;
}

void spellThread::setProgramFolder(const QString &folder)
{
    programFolder = folder;
    chemicalList = loadDic(programFolder + QLatin1String("Aspell/chem.dic"));
}

bool spellThread::start()
{
    const bool british = cifeditSettings::prefsSpellLang() > 0;
    userListFile = userFolder + QLatin1String("user.dic");
    const QString base = programFolder + (british ? QLatin1String("Aspell/en_GB-ize") : QLatin1String("Aspell/en_US"));
    affix = base + QLatin1String(".aff");
    const QString words = base + QLatin1String(".dic");
    if (!QFileInfo(affix).isReadable() || !QFileInfo(words).isReadable())
        return false;

    characterSet = QStringLiteral("ISO8859-1");
    QFile affixFile(affix);
    if (affixFile.open(QIODevice::ReadOnly)) {
        const QRegExp set(QStringLiteral("^\\s*SET\\s+([A-Z0-9\\-]+)\\s*"), Qt::CaseInsensitive);
        while (!affixFile.atEnd()) {
            const QString line = QString::fromLatin1(affixFile.readLine()).trimmed();
            if (line.isEmpty())
                break;
            if (set.indexIn(line) == 0) {
                characterSet = set.cap(1);
                break;
            }
        }
    }
    // A character set Qt does not know is read as Latin-1, the set Hunspell
    // itself assumes when the affix file names none.
    codec = QTextCodec::codecForName(characterSet.toLatin1());
    if (!codec)
        codec = QTextCodec::codecForName("ISO-8859-1");

    delete dictionary;
    dictionary = new Hunspell(QFile::encodeName(affix).constData(), QFile::encodeName(words).constData());

    // Every line of the user's file reaches the dictionary, also those kept
    // out of the list (such as "NaCl"), so that they are accepted.
    for (const QString &line : readLines(userListFile)) {
        if (!line.isEmpty())
            put_word(line);
    }
    return true;
}

QString spellThread::stop()
{
    if (userList.isEmpty())
        return QString();
    QStringList all = userList;
    for (const QString &line : qAsConst(keptLines)) {
        if (!all.contains(line))
            all.append(line);
    }
    return saveDic(userListFile, &all);
}

QByteArray spellThread::encoded(const QString &word) const
{
    return codec ? codec->fromUnicode(word) : word.toLatin1();
}

bool spellThread::matchesEntry(const QStringList &entries, const QString &word, bool anywhere) const
{
    const QString escaped = escapedWord(word);
    const QRegExp pattern(anywhere ? QLatin1String("(.*)") + escaped + QLatin1String("(.*)")
                                   : escaped + QLatin1String("(/.*|$)"),
                          Qt::CaseInsensitive);
    for (const QString &entry : entries) {
        if (pattern.exactMatch(entry))
            return true;
    }
    return false;
}

bool spellThread::lookup(const QString &word, QStringList *suggestions)
{
    if (matchesEntry(accepted, word, false) || matchesEntry(userList, word, false))
        return true;
    for (const QString &name : qAsConst(names)) {
        if (name.contains(word))
            return true;
    }
    if (!dictionary)
        return false;
    const std::string asked = encoded(word).toStdString();
    if (dictionary->spell(asked))
        return true;
    const std::vector<std::string> found = dictionary->suggest(asked);
    if (!found.empty() && suggestions) {
        suggestions->clear();
        for (const std::string &suggestion : found)
            suggestions->append(codec ? codec->toUnicode(suggestion.c_str()) : QString::fromStdString(suggestion));
    }
    if (programNames.contains(word))
        return true;
    if (matchesEntry(chemicalList, word, word.size() > 3))
        return true;
    for (const QString &entry : qAsConst(chemicalList)) {
        if (entry.size() > 3 && word.contains(entry, Qt::CaseInsensitive))
            return true;
    }
    return chemicalFormula(word);
}

void spellThread::put_word(const QString &word)
{
    if (dictionary)
        dictionary->add(encoded(word).toStdString());
}

void spellThread::ignore(const QString &word)
{
    if (word.isEmpty())
        return;
    put_word(word);
    // Hunspell knows nothing of accent codes: such a word is accepted from
    // the list, in any letter case.
    if (word.contains(QLatin1Char('\\')) && !accepted.contains(word))
        accepted.append(word);
}

void spellThread::store(const QString &word)
{
    if (word.isEmpty())
        return;
    put_word(word);
    if (!userList.contains(word))
        userList.append(word);
}

QString spellThread::tagSpellings(const QString &input)
{
    static const QString blueStart = QStringLiteral("<font color=\"blue\">");
    static const QString fontEnd = QStringLiteral("</font>");
    QString text = input;
    const QRegExp word{QLatin1String(wordPattern)};
    const QRegExp equationMarkerBefore(QStringLiteral("\\\\\\\\object_\\d+_tex$"));
    int position = 0;
    for (int examined = 0; examined < 3000; ++examined) {
        position = word.indexIn(text, position);
        if (position < 0)
            break;
        const QString found = word.cap(0);
        QStringList scratch;
        // A word behind a backslash is a markup code (\\rightarrow, \\times):
        // a mark inside it would break the code.
        if (position > 0 && text.at(position - 1) == QLatin1Char('\\')) {
            position += found.size();
            continue;
        }
        // Nor may one split the marker of an equation (\\object_12_tex).
        if (found == QLatin1String("tex") && equationMarkerBefore.indexIn(text.left(position + found.size())) >= 0) {
            position += found.size();
            continue;
        }
        if (lookup(found, &scratch)) {
            accepted.append(found);
        } else {
            text.replace(position, found.size(), blueStart + found + fontEnd);
            position += blueStart.size() + fontEnd.size();
        }
        position += found.size();
    }
    text.replace(blueStart, QStringLiteral("<font style=\"text-decoration: underline; text-underline-style: wavy; "
                                           "text-underline-color: red\">"));
    return text;
}

QStringList spellThread::loadDic(const QString &path, QStringList *skipped)
{
    // No cut after a number of lines: every entry of a long list counts, and
    // none is lost when the list is written back.
    const QRegExp twoCapitals = QRegExp(QStringLiteral("^[^/]*[A-Z][^/]*[A-Z]"));
    QStringList words;
    for (const QString &raw : readLines(path)) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('#')) || twoCapitals.indexIn(line) == 0) {
            if (skipped)
                skipped->append(line);
            continue;
        }
        words.append(line);
    }
    return words;
}

QString spellThread::saveDic(const QString &path, QStringList *words)
{
    words->sort(Qt::CaseSensitive);
    QString text;
    for (const QString &entry : qAsConst(*words))
        text += entry + QLatin1Char('\n');
    return fileWrite::wholeText(path, text);
}

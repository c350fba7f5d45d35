#include "refs/trovrefs.h"

#include "reader/cif.h"
#include "testrunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegExp>
#include <QSignalSpy>
#include <QTest>

// The reference lists of the real CIFs of the shared fixtures, checked
// offline by the checker as the program ships it (its data folder beside
// the executable, with the shipped journal table and program list).
class RealCifReferencesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void journalReferencesRecognised();
    void programListOfTheInstalledLayout();

private:
    QList<CifReference> checked(const QString &path);

    std::unique_ptr<trovRefs> checker;
};

namespace
{

// A text reduced to its words, in capitals, between blanks; an opening
// bracket stays a word of its own.
QString wordKey(QString text)
{
    static const QRegExp markup(QStringLiteral("</?[ib]>"));
    static const QRegExp nonWord(QStringLiteral("[^A-Za-z0-9(]+"));
    text.remove(markup);
    text.replace(QLatin1Char('('), QLatin1String(" ( "));
    return QLatin1Char(' ') + text.replace(nonWord, QStringLiteral(" ")).simplified().toUpper() + QLatin1Char(' ');
}

// The word keys of the journal titles and abbreviations of the public
// lists, with the house forms of the publisher's journals; empty when the
// lists are absent.
QStringList journalKeys()
{
    const QString folder = QDir::cleanPath(QStringLiteral(KESTROW_SOURCE_DIR "/../shared/data/journals"));
    QStringList keys{wordKey("Zuna Cryst."), wordKey("VexaJ"), wordKey("J. Ostrel Cryst."), wordKey("J. Ferrow Rad.")};
    const QRegExp row(QStringLiteral("^\"([^\"]+)\",\"([^\"]+)\""));
    int files = 0;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.csv")}, QDir::Files)) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        ++files;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (row.indexIn(line) != 0)
                continue;
            for (const QString &title : {row.cap(1), row.cap(2)}) {
                const QString key = wordKey(title);
                // One short word ("Cell", "Nature") is no evidence on its own.
                if (key.count(QLatin1Char(' ')) > 2 || key.size() > 10)
                    keys.append(key);
            }
        }
    }
    return files > 0 ? keys : QStringList();
}

// The journal of the lists that the reference cites as a journal article
// is cited: a title or abbreviation, its volume, then a page (not a year,
// and not a number in brackets); empty when none.
QString citedJournal(const CifReference &reference, const QStringList &keys)
{
    const QString text = wordKey(reference.text);
    static const QRegExp number(QStringLiteral("^[A-Z]?\\d+[A-Z]? (?!(19|20)\\d\\d )[A-Za-z]?\\d"));
    for (const QString &key : keys) {
        int at = -1;
        while ((at = text.indexOf(key, at + 1)) != -1) {
            if (number.indexIn(text.mid(at + key.size())) == 0)
                return key.trimmed();
        }
    }
    return QString();
}

} // namespace

void RealCifReferencesTest::initTestCase()
{
    checker = std::make_unique<trovRefs>(QStringLiteral("/data"), nullptr);
}

QList<CifReference> RealCifReferencesTest::checked(const QString &path)
{
    cif document;
    if (!document.loadCif(path, -1, true))
        return {};
    QSignalSpy done(checker.get(), &trovRefs::trovRefsDone);
    checker->processCifObject(&document, {QStringLiteral("-nolookup")});
    return checker->kestrowReferences();
}

// Every reference that cites a journal of the public lists (from which the
// shipped journal table is made) is taken for a journal reference.
void RealCifReferencesTest::journalReferencesRecognised()
{
    KESTROW_REQUIRE_SHARED_FIXTURES(folder, QStringLiteral("cif"))
    const QStringList keys = journalKeys();
    if (keys.isEmpty())
        QSKIP("the journal lists ../shared/data/journals are absent");
    int citing = 0;
    QStringList missed;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.cif")}, QDir::Files, QDir::Name)) {
        for (const CifReference &reference : checked(QDir(folder).filePath(name))) {
            const QString journal = citedJournal(reference, keys);
            if (journal.isEmpty())
                continue;
            ++citing;
            if (!reference.isJournal || reference.queryText.contains(QLatin1String("Parsing journal details failed")))
                missed.append(name + ": " + reference.text + " [" + journal + "]");
        }
    }
    QVERIFY(citing > 0);
    QVERIFY2(missed.isEmpty(), qPrintable("not taken for journal references:\n" + missed.join('\n')));
}

// The checker finds the program list in its data folder beside the
// program: the one list that the formatting of program names reads too.
void RealCifReferencesTest::programListOfTheInstalledLayout()
{
    const QString folder = QCoreApplication::applicationDirPath();
    QCOMPARE(QFileInfo(folder + "/data/prog.map").canonicalFilePath(),
             QFileInfo(folder + "/py/prog.map").canonicalFilePath());
    // A reference to the last program of the shipped list, written in capitals.
    QFile list(folder + "/py/prog.map");
    QVERIFY(list.open(QIODevice::ReadOnly));
    QString program;
    for (const QString &line : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#')))
            program =
                line.section(QLatin1Char('{'), 0, 0).trimmed().toUpper().replace(QLatin1Char('%'), QLatin1Char(' '));
    }
    QVERIFY(!program.isEmpty());
    const CifReference reference = checker->parseRef("Halvorsen, G. M. (2008). " + program + ". Madison, USA.");
    QVERIFY2(reference.isProgram, qPrintable(program));
}

KESTROW_TEST(RealCifReferencesTest)
#include "realcifreferencestest.moc"

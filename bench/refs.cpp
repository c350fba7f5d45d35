// bench_refs: the two reference-check tasks that run once per reference
// list and must feel instant.
//
//   bench_refs
//
// 1. Differencing two reference lists of about 10 kB each (the author's list
//    and the corrected one): diff_main, the semantic clean-up and the pretty
//    HTML. Target: under 50 ms.
// 2. Loading the shipped journal table (each main window and each offline
//    check does): the first load of a process under 500 ms, later ones
//    under 5 ms. Abbreviating 1 000 journal titles by rule with it. Target:
//    under 100 ms.
// 3. Parsing a list of 200 references and tagging their citations in a
//    50 kB text of the paper. Target: under 0.3 s.
// 4. An offline check of a paper's CIF with 100 references, cited in its
//    comment section. Target: under 1 s.

#include "refs/cifrefs.h"
#include "refs/cifreftitles.h"
#include "refs/diff_match_patch.h"
#include "refs/refsettings.h"
#include "refs/trovrefs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace
{

const int runs = 15;

// A reference list of made-up but realistic references, about 10 kB.
QString referenceList(QRandomGenerator *random, const QStringList &journals)
{
    const QStringList surnames{"Smith",    "Garcia", "Nakamura", "Okafor", "Schmidt", "Dubois",
                               "Kowalski", "Chen",   "Larsen",   "Rossi",  "Novak",   "Silva"};
    const QStringList words{"synthesis", "structure", "copper",   "complexes",  "hydrogen", "bonding",   "polymorphs",
                            "crystal",   "ligand",    "magnetic", "properties", "layered",  "framework", "salts"};
    QString list;
    while (list.length() < 10000) {
        QString entry;
        const int authors = 1 + random->bounded(4);
        for (int a = 0; a < authors; ++a) {
            entry += surnames.at(random->bounded(surnames.size())) + QLatin1String(", ") +
                     QChar('A' + random->bounded(26)) + QLatin1String(". ");
        }
        entry += QStringLiteral("(%1). ").arg(1970 + random->bounded(55));
        for (int w = 4 + random->bounded(6); w > 0; --w)
            entry += words.at(random->bounded(words.size())) + QLatin1Char(' ');
        entry += journals.at(random->bounded(journals.size()));
        entry += QStringLiteral(", %1, %2-%3.\n")
                     .arg(1 + random->bounded(90))
                     .arg(100 + random->bounded(900))
                     .arg(1000 + random->bounded(900));
        list += entry;
    }
    return list;
}

// The list as a checker would correct it: words, years and pages changed.
QString corrected(QString list, QRandomGenerator *random, int edits)
{
    for (int edit = 0; edit < edits; ++edit) {
        const int at = random->bounded(list.length() - 10);
        list.replace(at, random->bounded(1, 6), QStringLiteral("xy"));
    }
    return list;
}

// A paper's text of about 50 kB that cites the references' first authors
// and years, among sentences without citations and a few stray years.
QString paperText(QRandomGenerator *random, const QList<CifReference> &references)
{
    const QString sentence = QStringLiteral("The molecules are linked by hydrogen bonds into layers, as shown in the "
                                            "figure, and the layers stack along the short axis. ");
    QString text;
    while (text.length() < 50000) {
        text += sentence;
        const CifReference &cited = references.at(random->bounded(references.size()));
        if (cited.surnames.isEmpty())
            continue;
        const QString year = cited.year.left(4);
        switch (random->bounded(3)) {
        case 0:
            text += QStringLiteral("Similar chains were reported by %1 (%2). ").arg(cited.surnames.first(), year);
            break;
        case 1:
            text += QStringLiteral("This agrees with earlier work (%1 <i>et al.</i>, %2; %3). ")
                        .arg(cited.surnames.first(), year)
                        .arg(1900 + random->bounded(120));
            break;
        default:
            text += QStringLiteral("Compare %1 & %2 (%3). ")
                        .arg(cited.surnames.first(), cited.surnames.value(1, QStringLiteral("Jones")), year);
        }
    }
    return text;
}

double median(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// Whether a measure is under its target and what it made is sound; missed
// ones are counted for the exit status.
int missed = 0;

const char *verdict(bool met)
{
    missed += met ? 0 : 1;
    return met ? "met" : "MISSED";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = QStringLiteral(KESTROW_SOURCE_DIR "/resources/data");
    QStringList fullTitles;
    QStringList abbreviations;
    QFile table(folder + QLatin1String("/abbrefs.txt"));
    if (!table.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(table.fileName()));
        return 1;
    }
    for (const QByteArray &line : table.readAll().split('\n')) {
        const int hash = line.indexOf('#');
        if (hash > 0) {
            abbreviations.append(QString::fromUtf8(line.left(hash)).trimmed());
            fullTitles.append(QString::fromUtf8(line.mid(hash + 1)).trimmed());
        }
    }

    QRandomGenerator random(24107);
    const QString authorList = referenceList(&random, abbreviations);
    // A usual correction touches a few dozen places; a heavy one hundreds.
    for (int edits : {40, 400}) {
        const QString correctedList = corrected(authorList, &random, edits);
        QList<double> diffTimes;
        int records = 0;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            diff_match_patch engine;
            QList<Diff> diffs = engine.diff_main(authorList, correctedList);
            engine.diff_cleanupSemantic(diffs);
            const QString html = engine.diff_prettyHtml(diffs);
            diffTimes.append(timer.nsecsElapsed() / 1e6);
            records = diffs.size();
            Q_UNUSED(html)
        }
        std::printf("differencing two reference lists of %d and %d characters, %d edits (%d records): median "
                    "%.2f ms, worst %.2f ms over %d runs (target: under 50 ms: %s)\n",
                    int(authorList.length()), int(correctedList.length()), edits, records, median(diffTimes),
                    *std::max_element(diffTimes.begin(), diffTimes.end()), runs,
                    verdict(median(diffTimes) < 50 && records > 1));
    }

    // Every main window and every offline check loads the whole table.
    QList<double> loadTimes;
    int journals = 0;
    for (int run = 0; run < runs; ++run) {
        cifRefTitles loaded;
        QElapsedTimer timer;
        timer.start();
        loaded.loadAbbRefs(folder);
        loadTimes.append(timer.nsecsElapsed() / 1e6);
        journals = int(loaded.abbreviations.size());
    }
    // The first load reads the file; later ones of the same process take
    // the table read then.
    const double firstLoad = loadTimes.takeFirst();
    std::printf("loading the journal table of %d journals: first %.1f ms (target: under 500 ms), later median %.2f ms "
                "over %d runs (target: under 5 ms): %s\n",
                journals, firstLoad, median(loadTimes), runs - 1,
                verdict(firstLoad < 500 && median(loadTimes) < 5 && journals > 0));

    cifRefTitles titles;
    titles.getAbbRefs(folder);
    QStringList titlesToDo;
    while (titlesToDo.size() < 1000)
        titlesToDo.append(fullTitles.at(titlesToDo.size() % fullTitles.size()));
    QList<double> abbreviationTimes;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (const QString &title : titlesToDo)
            titles.abbrevJournalName(title);
        abbreviationTimes.append(timer.nsecsElapsed() / 1e6);
    }
    std::printf("abbreviating %d journal titles (%d word rules): median %.2f ms, worst %.2f ms over %d runs "
                "(target: under 100 ms: %s)\n",
                int(titlesToDo.size()),
                int(titles.otherWordPatterns.size() +
                    [&titles] {
                        int count = 0;
                        for (const QStringList &rules : titles.wordPatterns)
                            count += rules.size();
                        return count;
                    }()),
                median(abbreviationTimes), *std::max_element(abbreviationTimes.begin(), abbreviationTimes.end()), runs,
                verdict(median(abbreviationTimes) < 100));

    // The journal table's update request must not leave the machine, and the
    // user's own settings stay untouched.
    QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
    refSettings::setServicehost(QStringLiteral("http://127.0.0.1:9"));
    cifRefs parser;
    parser.dataDir = folder;
    parser.getAbbRefs(folder);
    QStringList entries;
    while (entries.size() < 200) {
        for (const QString &line : referenceList(&random, abbreviations).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (entries.size() < 200)
                entries.append(line);
    }
    const QString listText = entries.join(QLatin1String("\n\n"));
    const QString text = paperText(&random, parser.getReferenceList(listText, {}));
    QList<double> tagTimes;
    QList<double> parseTimes;
    int cited = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        QList<CifReference> references = parser.getReferenceList(listText, {QStringLiteral("-sort")});
        parseTimes.append(timer.nsecsElapsed() / 1e6);
        QString report;
        parser.tagItem(QStringLiteral("_publ_section_comment"), text, &references, &report);
        tagTimes.append(timer.nsecsElapsed() / 1e6);
        cited = int(std::count_if(references.begin(), references.end(),
                                  [](const CifReference &reference) { return reference.cited; }));
    }
    std::printf("parsing %d references and tagging a text of %d characters (%d references cited): median %.1f ms "
                "(parsing alone %.1f ms), worst %.1f ms over %d runs (target: under 300 ms: %s)\n",
                int(entries.size()), int(text.length()), cited, median(tagTimes), median(parseTimes),
                *std::max_element(tagTimes.begin(), tagTimes.end()), 5, verdict(median(tagTimes) < 300 && cited > 0));

    trovRefs checker(folder, nullptr);
    const QString paperList = entries.mid(0, 100).join(QLatin1String("\n\n"));
    const QString comment = paperText(&random, checker.getReferenceList(paperList, {})).left(20000);
    const QString paper = QLatin1String("data_paper\n_publ_section_comment\n;\n") + comment +
                          QLatin1String("\n;\n_publ_section_references\n;\n") + paperList + QLatin1String("\n;\n");
    QList<double> checkTimes;
    QString result;
    QObject::connect(&checker, &trovRefs::trovRefsDone, [&result](const QString &text) { result = text; });
    for (int run = 0; run < 5; ++run) {
        QString text = paper;
        QTextStream stream(&text);
        QElapsedTimer timer;
        timer.start();
        checker.processCifStream(&stream, {QStringLiteral("-nolookup")});
        checkTimes.append(timer.nsecsElapsed() / 1e6);
    }
    std::printf("offline check of a paper of %d references and a %d-character text (%d characters of result): "
                "median %.1f ms, worst %.1f ms over %d runs (target: under 1000 ms: %s)\n",
                int(checker.references.size()), int(comment.length()), int(result.length()), median(checkTimes),
                *std::max_element(checkTimes.begin(), checkTimes.end()), 5,
                verdict(median(checkTimes) < 1000 && checker.references.size() == 100 && !result.isEmpty()));
    return missed == 0 ? 0 : 1;
}

// bench_refs: the two reference-check tasks that run once per reference
// list and must feel instant.
//
//   bench_refs
//
// 1. Differencing two reference lists of about 10 kB each (the author's list
//    and the corrected one): diff_main, the semantic clean-up and the pretty
//    HTML. Target: under 50 ms.
// 2. Abbreviating 1 000 journal titles by rule with the shipped table.
//    Target: under 100 ms.

#include "refs/cifreftitles.h"
#include "refs/diff_match_patch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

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

double median(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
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
                    "%.2f ms, worst %.2f ms over %d runs (target: under 50 ms)\n",
                    int(authorList.length()), int(correctedList.length()), edits, records, median(diffTimes),
                    *std::max_element(diffTimes.begin(), diffTimes.end()), runs);
    }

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
                "(target: under 100 ms)\n",
                int(titlesToDo.size()),
                int(titles.otherWordPatterns.size() +
                    [&titles] {
                        int count = 0;
                        for (const QStringList &rules : titles.wordPatterns)
                            count += rules.size();
                        return count;
                    }()),
                median(abbreviationTimes), *std::max_element(abbreviationTimes.begin(), abbreviationTimes.end()), runs);
    return 0;
}

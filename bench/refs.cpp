// bench_refs: the two reference-check tasks that run once per reference
// list and must feel instant.
//
//   bench_refs
//
// 1. Differencing two reference lists of about 10 kB each (the author's list
//    and the corrected one): diff_main, the semantic clean-up and the pretty
//    HTML. Target: under 60 ms.
// 2. Loading the shipped journal table (each main window and each offline
//    check does): the first load of a process under 500 ms, later ones
//    under 2 ms. Abbreviating 1 000 journal titles by rule with it. Target:
//    under 100 ms.
// 3. Parsing a list of 200 references and tagging their citations in a
//    50 kB text of the paper. Target: under 0.3 s.
// 4. An offline check of a paper's CIF with 100 references, cited in its
//    comment section. Target: under 120 ms.
// 5. Parsing one reference whose title holds a word of 1 000 and one of
//    2 000 characters, the sizes in turn, best of 7 each: the larger in at
//    most 2.5 times the time of the smaller (the journal-title look-up once
//    took nine times, and seconds), each under 25 ms.
// 6. Citations of names made of pattern characters ("|x|r", "Sm((th",
//    ".*Berg", ...): the offline check of the sample paper whose list is
//    one such name, which the abstract cites, in at most ten times the
//    check of the sample as it is (it once never ended); tagging texts of
//    200 000 and 400 000 characters that cite such names, and texts of one
//    first author's name written again and again without its year, the
//    larger of each in at most 2.5 times the time of the smaller (best of
//    7), each under 150 ms.
//
// What each makes is checked: the difference gives back both lists, the
// table and the word rules give known abbreviations, the tagging finds the
// citations of the generated text (a known count for its fixed seed), and
// the offline check reports every reference, and every citation of the
// names of pattern characters is tagged once.

#include "benchreport.h"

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
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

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

// Parsing a reference "Smith, J. (2001). Zreference W...W end. J. Foo, 3,
// 1-9." with a word of 1 000 and of 2 000 characters; the parser's table is
// loaded and indexed before. The first word differs from round to round,
// as the table's answers are kept by title.
void longWordInReference(cifRefs &parser, BenchReport &report)
{
    const int lengths[] = {1000, 2000};
    const double ratio = 2.5;
    const double limit = 25;
    double best[2] = {1e12, 1e12};
    bool parsed[2] = {true, true};
    for (int round = 0; round < 7; ++round) {
        for (int k = 0; k < 2; ++k) {
            // A size past its ceiling is not run again: it took seconds.
            if (best[k] > limit && round > 0)
                continue;
            const QString word(lengths[k], QLatin1Char('W'));
            const QString reference = QStringLiteral("Smith, J. (2001). Zreference%1 %2 end. J. Foo, 3, 1-9.")
                                          .arg(QChar(QLatin1Char('a' + round)), word);
            QElapsedTimer timer;
            timer.start();
            const QList<CifReference> references = parser.getReferenceList(reference, {});
            best[k] = qMin(best[k], timer.nsecsElapsed() / 1e6);
            parsed[k] = parsed[k] && references.size() == 1 &&
                        (references.first().journal + references.first().title).contains(word);
        }
    }
    for (int k = 0; k < 2; ++k) {
        report.check(QStringLiteral("the reference with a word of %1 characters parsed, the word kept").arg(lengths[k]),
                     parsed[k]);
        report.atMost(QStringLiteral("parsing a reference with a word of %1 characters (best of 7)").arg(lengths[k]),
                      best[k], limit, "ms");
    }
    report.atMost(QStringLiteral("parsing a reference, a word of 2 000 characters beside one of 1 000"),
                  best[1] / best[0], ratio, "times");
}

// The offline check of a paper's CIF, as the batch check runs it: the median
// of 5 runs, in ms.
double offlineCheck(trovRefs *checker, const QString &paper)
{
    QList<double> times;
    for (int run = 0; run < 5; ++run) {
        QString cif = paper;
        QTextStream stream(&cif);
        QElapsedTimer timer;
        timer.start();
        checker->processCifStream(&stream, {QStringLiteral("-nolookup")});
        times.append(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

// Runs job in a thread of its own and gives back its result; a job still
// running after limit ms is reported stopped, and the benchmark ends there,
// since the thread cannot be taken back.
template <typename Job>
auto withinLimit(BenchReport &report, const QString &what, double limit, Job job) -> decltype(job())
{
    auto result = std::async(std::launch::async, job);
    if (result.wait_for(std::chrono::milliseconds(qint64(limit))) != std::future_status::ready) {
        report.stopped(what, limit, "ms");
        std::fflush(stdout);
        std::_Exit(report.exitCode());
    }
    return result.get();
}

const QStringList patternCharacterNames{"|x|r", "Sm|th", "Sm((th", "[aBerg", "Sm\\th", ".*Berg", "Ba+rg", "Sm$th"};

// The sample paper, its list the reference of one such name, which its
// abstract cites.
QString samplePaperCiting(const QString &sample, const QString &name)
{
    QString paper = sample;
    const int list = paper.indexOf(QLatin1String("_publ_section_references\n;\n"));
    const int end = paper.indexOf(QLatin1String("\n;\n"), list + 30);
    paper.replace(list, end - list,
                  QLatin1String("_publ_section_references\n;\n") + name +
                      QLatin1String(" (1999). Title. J. Chem. 1, 2-3.\n"));
    const int abstract = paper.indexOf(QLatin1String("_publ_section_abstract\n;\n"));
    paper.insert(abstract + 26, QLatin1String("As ") + name + QLatin1String(" (1999) showed, "));
    return paper;
}

void patternCharactersInNames(cifRefs &parser, const QString &dataFolder, BenchReport &report)
{
    QFile file(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    if (!report.check(QStringLiteral("the sample paper read"), file.open(QIODevice::ReadOnly), file.fileName()))
        return;
    const QString sample = QString::fromUtf8(file.readAll());
    trovRefs checker(dataFolder, nullptr);
    const double plain = offlineCheck(&checker, sample);
    const QString barred = samplePaperCiting(sample, patternCharacterNames.first());
    const double limit = 10 * plain;
    const double bars = withinLimit(report, QStringLiteral("offline check of the sample paper citing |x|r"),
                                    qMax(limit, 1000.0) * 20, [&]() { return offlineCheck(&checker, barred); });
    const bool cited = checker.references.size() == 1 && checker.references.first().cited;
    report.check(QStringLiteral("the sample paper's citation of |x|r found"), cited);
    report.atMost(QStringLiteral("offline check of the sample paper citing |x|r (median of 5; the sample itself %1 ms)")
                      .arg(plain, 0, 'f', 1),
                  bars, limit, "ms");

    QStringList entries;
    for (const QString &name : patternCharacterNames)
        entries.append(name + QLatin1String(" (1999). Title. J. Chem. 1, 2-3."));
    const QList<CifReference> names = parser.getReferenceList(entries.join(QLatin1String("\n\n")), {});
    const QList<CifReference> repeated =
        parser.getReferenceList(QStringLiteral("Smith, J. (1999). Title. J. Chem. 1, 2-3."), {});
    const struct {
        const char *what;
        const QList<CifReference> &references;
        int cites;
    } kinds[] = {{"citing names of pattern characters", names, 1}, {"of one name without its year", repeated, 0}};
    const int sizes[] = {200000, 400000};
    const int rounds = 7;
    for (const auto &kind : kinds) {
        QString texts[2];
        int citations[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            while (texts[k].size() < sizes[k]) {
                if (kind.cites) {
                    texts[k] += QLatin1String("As ") +
                                patternCharacterNames.at(citations[k] % patternCharacterNames.size()) +
                                QLatin1String(" (1999) showed, the layers stack. ");
                    ++citations[k];
                } else {
                    texts[k] += QLatin1String("Smith ");
                }
            }
            // The one year stands where no citation can take it.
            texts[k] += QLatin1String("! 1999.");
        }
        // The sizes in turn, so that a load on the machine meets both.
        double best[2] = {1e12, 1e12};
        bool tagged[2] = {true, true};
        for (int round = 0; round < rounds; ++round) {
            for (int k = 0; k < 2; ++k) {
                const auto tag = [&]() {
                    QList<CifReference> references = kind.references;
                    QString tagReport;
                    QElapsedTimer timer;
                    timer.start();
                    const QString result =
                        parser.tagItem(QStringLiteral("_publ_section_comment"), texts[k], &references, &tagReport);
                    best[k] = qMin(best[k], timer.nsecsElapsed() / 1e6);
                    return result.count(QLatin1String("citationquerygreen")) == citations[k];
                };
                tagged[k] =
                    withinLimit(report,
                                QStringLiteral("tagging a text of %1 characters %2").arg(sizes[k]).arg(kind.what),
                                60000, tag) &&
                    tagged[k];
            }
        }
        for (int k = 0; k < 2; ++k) {
            report.check(
                QStringLiteral("every citation of a text of %1 characters %2 tagged once").arg(sizes[k]).arg(kind.what),
                tagged[k], QStringLiteral("%1 citations").arg(citations[k]));
            report.atMost(QStringLiteral("tagging a text of %1 characters %2 (best of %3)")
                              .arg(sizes[k])
                              .arg(kind.what)
                              .arg(rounds),
                          best[k], 150, "ms");
        }
        report.atMost(
            QStringLiteral("tagging a text %1, %2 characters beside %3").arg(kind.what).arg(sizes[1]).arg(sizes[0]),
            best[1] / best[0], 2.5, "times");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchReport report;
    // The journal table's update request must not leave the machine, and the
    // user's own settings stay untouched.
    QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
    refSettings::setServicehost(QStringLiteral("http://127.0.0.1:9"));
    const QString folder = QStringLiteral(KESTROW_SOURCE_DIR "/resources/data");
    QStringList fullTitles;
    QStringList abbreviations;
    QFile table(folder + QLatin1String("/abbrefs.txt"));
    if (!report.check(QStringLiteral("the journal table read"), table.open(QIODevice::ReadOnly), table.fileName()))
        return report.exitCode();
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
        QList<Diff> diffs;
        diff_match_patch engine;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            diff_match_patch each;
            diffs = each.diff_main(authorList, correctedList);
            each.diff_cleanupSemantic(diffs);
            const QString html = each.diff_prettyHtml(diffs);
            diffTimes.append(timer.nsecsElapsed() / 1e6);
            Q_UNUSED(html)
        }
        const QString what = QStringLiteral("differencing two reference lists of %1 and %2 characters, %3 edits")
                                 .arg(authorList.length())
                                 .arg(correctedList.length())
                                 .arg(edits);
        report.check(what + QStringLiteral(": the difference gives back both lists"),
                     diffs.size() > 1 && engine.diff_text1(diffs) == authorList &&
                         engine.diff_text2(diffs) == correctedList,
                     QStringLiteral("%1 records").arg(diffs.size()));
        report.atMost(what + QStringLiteral(" (median of %1; worst %2 ms)")
                                 .arg(runs)
                                 .arg(*std::max_element(diffTimes.begin(), diffTimes.end()), 0, 'f', 1),
                      median(diffTimes), 60, "ms");
    }

    // Every main window and every offline check loads the whole table.
    QList<double> loadTimes;
    cifRefTitles titles;
    for (int run = 0; run < runs; ++run) {
        cifRefTitles loaded;
        QElapsedTimer timer;
        timer.start();
        loaded.loadAbbRefs(folder);
        loadTimes.append(timer.nsecsElapsed() / 1e6);
        if (run == runs - 1)
            report.check(
                QStringLiteral("the journal table loaded whole, with the house journals"),
                loaded.abbreviations.size() == abbreviations.size() &&
                    loaded.abbreviations.contains(QStringLiteral("Zuna Cryst. C")) &&
                    loaded.abbreviations.contains(QStringLiteral("J. Ostrel Cryst.")),
                QStringLiteral("%1 journals of %2").arg(loaded.abbreviations.size()).arg(abbreviations.size()));
    }
    // The first load reads the file; later ones of the same process take
    // the table read then.
    const double firstLoad = loadTimes.takeFirst();
    report.atMost(QStringLiteral("loading the journal table, first load"), firstLoad, 500, "ms");
    report.atMost(QStringLiteral("loading the journal table, later loads (median of %1)").arg(runs - 1),
                  median(loadTimes), 2, "ms");

    // Abbreviations by the word rules of the table's folder.
    titles.loadAbbRefs(folder);
    const QList<QPair<const char *, const char *>> ruled{
        {"Journal of Ostrel Crystallography", "J. Ostrel Crystallogr."},
        {"Journal of Layered Chemistry and Physics", "J. Layered Chem. Phys."},
        {"Annals of Crystal Physics", "Annals Cryst. Phys."}};
    QStringList wrong;
    for (const auto &title : ruled) {
        const QString made = titles.abbrevJournalName(QLatin1String(title.first));
        if (made != QLatin1String(title.second))
            wrong << QStringLiteral("%1 -> %2").arg(QLatin1String(title.first), made);
    }
    report.check(QStringLiteral("journal titles abbreviated by the word rules"), wrong.isEmpty(),
                 wrong.isEmpty() ? QStringLiteral("%1 known titles").arg(ruled.size())
                                 : wrong.join(QStringLiteral("; ")));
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
    int rules = titles.otherWordPatterns.size();
    for (const QStringList &patterns : titles.wordPatterns)
        rules += patterns.size();
    report.atMost(QStringLiteral("abbreviating %1 journal titles with %2 word rules (median of %3)")
                      .arg(titlesToDo.size())
                      .arg(rules)
                      .arg(runs),
                  median(abbreviationTimes), 100, "ms");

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
    int parsed = 0;
    int cited = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        QList<CifReference> references = parser.getReferenceList(listText, {QStringLiteral("-sort")});
        parseTimes.append(timer.nsecsElapsed() / 1e6);
        QString tagReport;
        parser.tagItem(QStringLiteral("_publ_section_comment"), text, &references, &tagReport);
        tagTimes.append(timer.nsecsElapsed() / 1e6);
        parsed = references.size();
        cited = int(std::count_if(references.begin(), references.end(),
                                  [](const CifReference &reference) { return reference.cited; }));
    }
    // The text cites references picked by the fixed seed; those found cited
    // are a known figure.
    report.check(QStringLiteral("every reference parsed, and the references the text cites found cited"),
                 parsed == 200 && cited == 158,
                 QStringLiteral("%1 parsed, %2 cited (158 known)").arg(parsed).arg(cited));
    report.atMost(QStringLiteral("parsing %1 references and tagging a text of %2 characters (median of 5; parsing "
                                 "alone %3 ms)")
                      .arg(entries.size())
                      .arg(text.length())
                      .arg(median(parseTimes), 0, 'f', 1),
                  median(tagTimes), 300, "ms");

    trovRefs checker(folder, nullptr);
    const QString paperList = entries.mid(0, 100).join(QLatin1String("\n\n"));
    const QString comment = paperText(&random, checker.getReferenceList(paperList, {})).left(20000);
    const QString paper = QLatin1String("data_paper\n_publ_section_comment\n;\n") + comment +
                          QLatin1String("\n;\n_publ_section_references\n;\n") + paperList + QLatin1String("\n;\n");
    QString result;
    QObject::connect(&checker, &trovRefs::trovRefsDone, [&result](const QString &done) { result = done; });
    const double checkTime = offlineCheck(&checker, paper);
    // The report lists every reference of the paper (the generated ones
    // are no journal references it knows), each with its volume and pages
    // as written: the checker may mend the spacing of a journal's name.
    int reported = 0;
    for (const QString &entry : entries.mid(0, 100))
        reported += result.contains(
            entry.mid(entry.lastIndexOf(QLatin1String(", "), entry.lastIndexOf(QLatin1String(", ")) - 1)));
    report.check(
        QStringLiteral("the offline check reports every reference of the paper"),
        checker.references.size() == 100 && reported == 100,
        QStringLiteral("%1 references read, %2 of 100 in the report").arg(checker.references.size()).arg(reported));
    report.atMost(QStringLiteral("offline check of a paper of %1 references and a %2-character text (median of 5)")
                      .arg(checker.references.size())
                      .arg(comment.length()),
                  checkTime, 120, "ms");

    longWordInReference(parser, report);
    patternCharactersInNames(parser, folder, report);
    return report.exitCode();
}

#include "common/uncodedcharacters.h"
#include "reader/cif.h"

#include "filetext.h"
#include "readertesthelpers.h"
#include "testrunner.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// The public CIF syntax test sets and the real CIF 2.0 files of the shared
// fixtures: valid files read without a syntax error, and so does the text
// written back from them; files that must fail give at least one error.
class CifConformanceTest : public QObject
{
    Q_OBJECT

private slots:
    void conformance_data();
    void conformance();
};

namespace {

// The reports about the whole text (line -1) that a valid file may still
// get: they judge what the file holds, not its syntax. A file without a data
// block, a block without data names, and text outside ASCII that the
// program writes as CIF 1.1 are all worth an author's attention.
bool verdictOnContent(const zCifReport &report)
{
    return report.line == -1
           && (report.message == QLatin1String("No. data blocks")
               || report.message == report.blockName + QLatin1String(" contains no data items")
               || report.message == QLatin1String("The CIF contains characters outside the permitted ASCII set")
               || uncodedCharacters::holdsNote(report.message));
}

QStringList syntaxErrors(const QList<zCifReport> &reports)
{
    QStringList errors;
    for (const zCifReport &report : reports) {
        if (report.level == QLatin1String("ERROR") && !verdictOnContent(report))
            errors.append(readertest::line(report));
    }
    return errors;
}

} // namespace

void CifConformanceTest::conformance_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("valid");
    const QString suites = testrunner::sharedFixtures(QStringLiteral("suites"));
    const QString cif2 = testrunner::sharedFixtures(QStringLiteral("cif2"));
    if (suites.isEmpty() || cif2.isEmpty()) {
        QTest::newRow("shared fixtures absent") << QString() << true;
        return;
    }
    // The split of the fixtures' README.
    const QString framework = suites + QStringLiteral("/CrystalInfoFramework-test_cifs/");
    for (const char *name : {"bom_ver2", "complex_data", "container_names", "has_save_frames", "list_data",
                             "missing_data", "simple_containers", "simple_data", "simple_loops", "table_data",
                             "table_list_data", "text_fields", "triple", "unicode", "ver2", "cif11_unquoted",
                             "cif1_quoting", "comment_only", "empty"})
        QTest::newRow(qPrintable(QStringLiteral("framework valid ") + name))
            << framework + QLatin1String(name) + QStringLiteral(".cif") << true;
    for (const char *name : {"cif1_invalid", "bad_data"})
        QTest::newRow(qPrintable(QStringLiteral("framework must fail ") + name))
            << framework + QLatin1String(name) + QStringLiteral(".cif") << false;
    // Every peer reader rejects 10.cif and nested.cif; cif1_invalid.cif is
    // invalid as CIF 1.1; the others are valid.
    const QStringList invalid{"10.cif", "nested.cif", "cif1_invalid.cif"};
    const QDir api(suites + QStringLiteral("/cif_api-test-data"));
    for (const QString &name : api.entryList({"*.cif"}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(QStringLiteral("API ") + name)) << api.filePath(name) << !invalid.contains(name);
    const QDir real(cif2);
    for (const QString &name : real.entryList({"*.cif"}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(QStringLiteral("CIF 2.0 ") + name)) << real.filePath(name) << true;
}

void CifConformanceTest::conformance()
{
    QFETCH(QString, path);
    QFETCH(bool, valid);
    if (path.isEmpty())
        QSKIP("shared fixtures folder ../shared/fixtures is absent");

    cif document;
    QVERIFY(document.loadCif(path, -1, true));
    if (!valid) {
        bool error = false;
        for (const zCifReport &report : qAsConst(document.reports))
            error = error || report.level == QLatin1String("ERROR");
        QVERIFY(error);
        return;
    }
    QCOMPARE(syntaxErrors(document.reports), QStringList());

    // Written back (lists and tables as CIF 1.1 text fields) it holds only
    // CIF characters, and those beyond ASCII that no code writes, as the
    // file had them; and it reads again without a syntax error.
    const QString written = document.rawCif();
    const QString original = fileText(path);
    for (const QChar c : written)
        QVERIFY2(readertest::onlyCifCharacters(QString(c)) || original.contains(c), qPrintable(QString::number(c.unicode())));
    QTemporaryDir dir;
    cif again;
    QVERIFY(again.loadCif(readertest::writeFile(dir, "again.cif", written.toUtf8()), -1, true));
    QCOMPARE(syntaxErrors(again.reports), QStringList());
    QCOMPARE(again.blocks.size(), document.blocks.size());
}

KESTROW_TEST(CifConformanceTest)
#include "cifconformancetest.moc"

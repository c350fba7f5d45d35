#include "refs/diff_match_patch.h"

#include "diffrecords.h"
#include "testrunner.h"

#include <QTest>

// Pretty HTML, the delta form and the measures of a difference list.
class DiffTextFormsTest : public QObject
{
    Q_OBJECT

private slots:
    void prettyHtml_data();
    void prettyHtml();
    void delta_data();
    void delta();
    void badDelta_data();
    void badDelta();
    void recordForm();
    void measures_data();
    void measures();
    void textsOfNoRecordsAreNull();
};

namespace
{
const QString del = QStringLiteral("<del style=\"background:#FFA07A;text-decoration:line-through;\">");
const QString ins = QStringLiteral("<ins style=\"background:#E6FFE6;\">");
const QString same = QStringLiteral("<span class=\"nochanges\">");
const QString changed = QStringLiteral("<span class=\"changes\">");
} // namespace

void DiffTextFormsTest::prettyHtml_data()
{
    QTest::addColumn<QString>("diffs");
    QTest::addColumn<QString>("html");
    QTest::newRow("empty list") << "" << same + "</span>";
    QTest::newRow("equal text ending in a line feed") << "=a\n" << same + "a<br /></span>" + same + "</span>";
    QTest::newRow("markup escaped once") << "+a<b&c" << changed + ins + "a&lt;b&amp;c</ins></span>";
    QTest::newRow("inner line feed stays in the element") << "-x\ny" << changed + del + "x<br>y</del></span>";
    QTest::newRow("worked example") << "=ab\nc|-d|+e\n|=f"
                                    << same + "ab<br /></span>" + changed + "c" + del + "d</del>" + ins +
                                           "e</ins><br /></span>" + same + "f</span>";
}

void DiffTextFormsTest::prettyHtml()
{
    QFETCH(QString, diffs);
    QFETCH(QString, html);
    diff_match_patch engine;
    QCOMPARE(engine.diff_prettyHtml(diffrecords::parse(diffs)), html);
}

void DiffTextFormsTest::delta_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("diffs");
    QTest::addColumn<QString>("delta");
    QTest::newRow("empty list") << ""
                                << ""
                                << "";
    QTest::newRow("worked example") << "abc"
                                    << "=ab|+x y|-c"
                                    << "=2\t+x y\t-1";
    QTest::newRow("encoded insertion") << "" << QString("+\t\n%\u00e9+!~*'();/?:@&=$,#")
                                       << "+%09%0A%25%C3%A9+!~*'();/?:@&=$,#";
}

void DiffTextFormsTest::delta()
{
    QFETCH(QString, source);
    QFETCH(QString, diffs);
    QFETCH(QString, delta);
    diff_match_patch engine;
    const QList<Diff> records = diffrecords::parse(diffs);
    QCOMPARE(engine.diff_toDelta(records), delta);
    QCOMPARE(diffrecords::show(engine.diff_fromDelta(source, delta)), diffs);
}

void DiffTextFormsTest::badDelta_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("delta");
    QTest::addColumn<QString>("result");
    QTest::newRow("empty token skipped") << "abc"
                                         << "=1\t\t-2"
                                         << "=a|-bc";
    QTest::newRow("no number reads as 0") << "abc"
                                          << "=x\t=3"
                                          << "=|=abc";
    QTest::newRow("short delta") << "abc"
                                 << "=2"
                                 << "error: Delta length (2) smaller than source text length (3)";
    QTest::newRow("long delta") << "ab"
                                << "=5"
                                << "error: Delta length (5) smaller than source text length (2)";
    QTest::newRow("negative number") << "abc"
                                     << "=-1"
                                     << "error: Negative number in diff_fromDelta: -1";
    QTest::newRow("unknown operation") << "abc"
                                       << "*3"
                                       << "error: Invalid diff operation in diff_fromDelta: *";
}

void DiffTextFormsTest::badDelta()
{
    QFETCH(QString, source);
    QFETCH(QString, delta);
    QFETCH(QString, result);
    diff_match_patch engine;
    try {
        QCOMPARE(diffrecords::show(engine.diff_fromDelta(source, delta)), result);
    } catch (const QString &message) {
        QCOMPARE(QStringLiteral("error: ") + message, result);
    }
}

void DiffTextFormsTest::recordForm()
{
    QCOMPARE(Diff(INSERT, QStringLiteral("ab\nc")).toString(), QString("Diff(INSERT,\"ab\u00b6c\")"));
    QCOMPARE(Diff(EQUAL, QStringLiteral("")).toString(), QStringLiteral("Diff(EQUAL,\"\")"));
    QCOMPARE(Diff(DELETE, QStringLiteral("100%s")).toString(), QStringLiteral("Diff(DELETE,\"100%s\")"));
    try {
        Diff::strOperation(static_cast<Operation>(5));
        QFAIL("no exception");
    } catch (const char *message) {
        QCOMPARE(QString::fromLatin1(message), QStringLiteral("Invalid operation."));
    }
}

void DiffTextFormsTest::measures_data()
{
    QTest::addColumn<QString>("diffs");
    QTest::addColumn<int>("levenshtein");
    QTest::addColumn<int>("loc");
    QTest::addColumn<int>("xIndex");
    QTest::newRow("empty list") << "" << 0 << 3 << 3;
    QTest::newRow("substitutions count once") << "-abc|+ab|=x|+y" << 4 << 0 << 0;
    QTest::newRow("inside a deletion") << "=ab|-cd|=ef" << 2 << 2 << 2;
    QTest::newRow("after a deletion") << "=ab|-cd|=ef" << 2 << 5 << 3;
    QTest::newRow("past the end") << "=ab|-cd|=ef" << 2 << 9 << 7;
    QTest::newRow("after an insertion") << "=a|+1234|=b" << 4 << 1 << 5;
}

void DiffTextFormsTest::measures()
{
    QFETCH(QString, diffs);
    QFETCH(int, levenshtein);
    QFETCH(int, loc);
    QFETCH(int, xIndex);
    diff_match_patch engine;
    const QList<Diff> records = diffrecords::parse(diffs);
    QCOMPARE(engine.diff_levenshtein(records), levenshtein);
    QCOMPARE(engine.diff_xIndex(records, loc), xIndex);
}

void DiffTextFormsTest::textsOfNoRecordsAreNull()
{
    diff_match_patch engine;
    QVERIFY(engine.diff_text1({}).isNull());
    QVERIFY(engine.diff_text1(diffrecords::parse("+abc")).isNull());
    QCOMPARE(engine.diff_text1(diffrecords::parse("=a|-b|+c")), QStringLiteral("ab"));
    QCOMPARE(engine.diff_text2(diffrecords::parse("=a|-b|+c")), QStringLiteral("ac"));
}

KESTROW_TEST(DiffTextFormsTest)
#include "difftextformstest.moc"

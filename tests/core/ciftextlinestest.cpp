#include "core/ciftextlines.h"

#include "testrunner.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

class CifTextLinesTest : public QObject
{
    Q_OBJECT

private slots:
    void walkMatchesTheDocumentsLines_data();
    void walkMatchesTheDocumentsLines();
};

void CifTextLinesTest::walkMatchesTheDocumentsLines_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("finalLineBreak");

    // Long enough that the walk goes on in a copy of the whole text; the
    // edits scatter the document's text over its buffer.
    QTest::newRow("short") << 3 << false << true;
    QTest::newRow("long") << 3000 << false << false;
    QTest::newRow("long, edited") << 3000 << true << true;
}

void CifTextLinesTest::walkMatchesTheDocumentsLines()
{
    QFETCH(int, lineCount);
    QFETCH(bool, edited);
    QFETCH(bool, finalLineBreak);
    QStringList lines;
    for (int i = 0; i < lineCount; ++i)
        lines << (i % 5 == 0 ? QString() : QStringLiteral("  line %1 \u00e9\u2028x").arg(i));
    QTextDocument document(lines.join('\n') + (finalLineBreak ? "\n" : ""));
    if (edited) {
        QTextCursor cursor(&document);
        for (int at : {document.characterCount() / 2, 10, document.characterCount() - 5}) {
            cursor.setPosition(at);
            cursor.insertText(QStringLiteral("inserted\nsplit "));
        }
        cursor.setPosition(40);
        cursor.setPosition(400, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }

    for (int from : {0, document.characterCount() / 3}) {
        QTextBlock block = document.findBlock(from);
        cifTextLines walk(&document, from);
        for (; block.isValid(); block = block.next(), walk.next()) {
            QVERIFY(!walk.atEnd());
            QCOMPARE(walk.position(), block.position());
            QCOMPARE(walk.text().toString(), block.text());
            QCOMPARE(walk.isLastLine(), !block.next().isValid());
        }
        QVERIFY(walk.atEnd());
    }
}

KESTROW_TEST(CifTextLinesTest)
#include "ciftextlinestest.moc"

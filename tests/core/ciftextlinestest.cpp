/*
 * Checks the line walk, the text snapshot and the string helpers against Qt's own answers, so a
 * wanted result is rarely written out. sampleText makes the documents, edit changes them in a
 * named way, and checkWalk steps through the blocks and a cifTextLines side by side. The snapshot
 * is brought up to date by calling update after an edit, and its text must then equal the
 * document's toRawText. The helper tests at the end compare cifText functions with QRegExp and
 * QString calls on the same input.
 */
#include "core/ciftextlines.h"
#include "core/ciftextsnapshot.h"

#include "testrunner.h"

#include <QRegExp>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace
{

// Lines with every kind of first character the lookups skip on, blank and
// indented lines, and characters beyond ASCII (a line separator inside a
// line too).
QString sampleText(int lineCount, bool finalLineBreak)
{
    static const QStringList shapes{QString(), "  line %1 \u00e9\u2028x", "data_b%1", ";",     "_x_%1 1",
                                    "  loop_", "\u00c9t\u00e9 %1",        "# %1",     "\tD%1", "L%1 0.1"};
    QStringList lines;
    for (int i = 0; i < lineCount; ++i) {
        const QString shape = shapes.at(i % shapes.size());
        // A shape without %1 must not go through arg, which warns when it finds no place to fill.
        lines << (shape.contains("%1") ? shape.arg(i) : shape);
    }
    // With no lines and no final break the text is empty, and the document still has one empty
    // block.
    return lines.join('\n') + (finalLineBreak ? "\n" : "");
}

// A walk of the snapshot (or of the document, for none) must give every line
// of the document with its position; passing over lines by their first
// character, a walk of the snapshot must stop at exactly the lines asked for
// and at the last line.
void checkWalk(const QTextDocument &document, const cifTextSnapshot *snapshot)
{
    // The start, somewhere inside the text, and past its end. A position within a line starts the
    // walk at that line's beginning; one past the end starts it at the first line, which is what
    // the fallback to begin() expects.
    for (int from : {0, document.characterCount() / 3, document.characterCount() + 5}) {
        QTextBlock block = document.findBlock(from);
        if (!block.isValid())
            block = document.begin();
        cifTextLines walk(&document, from, snapshot);
        // Block and walk advance together, so a line left out or given twice shows up at once as a
        // wrong position.
        for (; block.isValid(); block = block.next(), walk.next()) {
            QVERIFY(!walk.atEnd());
            QCOMPARE(walk.position(), block.position());
            QCOMPARE(walk.text().toString(), block.text());
            QCOMPARE(walk.isLastLine(), !block.next().isValid());
        }
        QVERIFY(walk.atEnd());
    }
    if (!snapshot)
        return;
    // The third set holds one null character, so it is a set of one and not an empty one. The last
    // set tests a letter beyond ASCII.
    for (const QString &firstChars :
         {QStringLiteral(";d"), QStringLiteral(";dl_"), QString(QChar()), QStringLiteral("\u00e9#")}) {
        cifTextLines skipping(&document, 0, snapshot);
        QTextBlock block = document.begin();
        // nextWith moves on before it looks, so the first line is never a stop here and the
        // comparison begins with the second.
        for (block = block.next(), skipping.nextWith(firstChars); block.isValid(); block = block.next()) {
            const QString line = block.text();
            // The line's character is lowered before the lookup, so the sets are written in lower
            // case: "\tD8" counts as a line with d, and the capital accented letter matches its
            // small form.
            const bool wanted = firstChars.contains(cifText::firstNonBlank(QStringRef(&line)).toLower());
            // The last line is a stop even if its first character is not in the set, so only an
            // unwanted line with another after it is passed over.
            if (!wanted && block.next().isValid())
                continue;
            QVERIFY(!skipping.atEnd());
            QCOMPARE(skipping.position(), block.position());
            skipping.nextWith(firstChars);
        }
        QVERIFY(skipping.atEnd());
    }
}

// Makes the change that kind names. A kind that matches no branch leaves the document as it was,
// and the test would then pass without testing anything, so the names here and in the rows must
// agree to the letter.
void edit(QTextDocument *document, const QString &kind)
{
    QTextCursor cursor(document);
    // characterCount includes the separator that ends the last block, so the last valid cursor
    // position is one less.
    const int middle = document->characterCount() / 2;
    auto select = [&](int from, int to) {
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
    };
    if (kind == "typed characters") {
        for (int i = 0; i < 3; ++i) {
            // Short texts are edited with this kind too, even an empty one. There the count is 1
            // and the middle 0; after the first insertion the next position, 40, is cut to 1.
            cursor.setPosition(qMin(middle + i * 40, document->characterCount() - 1));
            cursor.insertText(QStringLiteral("d"));
        }
    } else if (kind == "line break typed") {
        cursor.setPosition(middle);
        cursor.insertText(QStringLiteral("\n;"));
    } else if (kind == "lines removed") {
        // These 800 characters are not cut to the text's bounds, so this kind needs a document of
        // about 1000 characters or more.
        select(middle - 300, middle + 500);
        cursor.removeSelectedText();
    } else if (kind == "same length replaced") {
        // Four characters give way to four, so the text's length says nothing about the change.
        select(middle, middle + 4);
        cursor.insertText(QStringLiteral("data"));
    } else if (kind == "appended at the end") {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("tail\ndata_last"));
    } else if (kind == "removed at the end") {
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 30);
        cursor.removeSelectedText();
    } else if (kind == "removal at the end undone") {
        // Afterwards the text is what it was before the edit, although the document changed twice.
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 30);
        cursor.removeSelectedText();
        document->undo();
    } else if (kind == "undone") {
        cursor.setPosition(middle);
        // The second round, at position 10, is also undone, so two separate places changed and
        // changed back before the snapshot looks.
        cursor.insertText(QStringLiteral("inserted\nlines\n"));
        document->undo();
        select(10, 20);
        cursor.removeSelectedText();
        document->undo();
    } else if (kind == "undone and redone") {
        select(middle, middle + 200);
        cursor.insertText(QStringLiteral("_x_new 2"));
        document->undo();
        document->redo();
    } else if (kind == "edit block") {
        // The edits go to the middle, then near the start, then near the end, so the changed range
        // has to cover everything between them. Being in one block, they form a single undo step.
        cursor.beginEditBlock();
        cursor.setPosition(middle);
        cursor.insertText(QStringLiteral("loop_\n"));
        cursor.setPosition(5);
        cursor.insertText(QStringLiteral(";\n"));
        select(document->characterCount() - 80, document->characterCount() - 60);
        cursor.removeSelectedText();
        cursor.endEditBlock();
    } else if (kind == "undo off") {
        // Undo stays off for this document, so the edit that follows in snapshotFollowsEdits runs
        // without it as well.
        document->setUndoRedoEnabled(false);
        select(middle, middle + 1);
        cursor.insertText(QStringLiteral("D"));
    } else if (kind == "edits far apart") {
        // Two separate changes with no update between them: the snapshot must not lose the first
        // when it takes in the second.
        cursor.setPosition(3);
        cursor.insertText(QStringLiteral("x"));
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("y"));
    } else if (kind == "line repeated") {
        // The old text's common start and end with the new one overlap.
        const QTextBlock line = document->findBlock(middle);
        // Repeat the line ab in "x\nab\ny": old and new text share 5 characters at the start and 5
        // at the end, yet the old text has only 6. Whatever compares the two must not count shared
        // characters twice.
        cursor.setPosition(line.position());
        cursor.insertText(line.text() + QStringLiteral("\n"));
    } else if (kind == "line break removed") {
        const QTextBlock line = document->findBlock(middle);
        // The character before a line's first one is the break that ends the previous line.
        // Removing it joins the two lines, which requires that the line is not the document's
        // first.
        select(line.position() - 1, line.position());
        cursor.removeSelectedText();
    } else if (kind == "whole text replaced") {
        document->setPlainText(sampleText(500, false));
    } else if (kind == "cleared") {
        document->clear();
    } else if (kind == "cleared and typed") {
        document->clear();
        cursor = QTextCursor(document);
        cursor.insertText(QStringLiteral("data_a\n_x_y 1"));
    } else if (kind == "lines dropped at the start") {
        // The document drops blocks from its start to meet the limit, here seven. The limit stays
        // set, so a line added later would push out another one at the top.
        document->setMaximumBlockCount(document->blockCount() - 7);
    } else if (kind.startsWith("edit from a change handler")) {
        // The nested change reaches no contentsChange handler; its length
        // or the document's revision gives it away.
        const bool sameLength = kind.endsWith("same length");
        bool done = false;
        QObject::connect(document, &QTextDocument::contentsChange, document, [document, sameLength, &done]() {
            if (done)
                return;
            done = true;
            // The first character of a line, far from the outer change.
            QTextCursor nested(document->findBlockByNumber(2));
            if (sameLength)
                nested.setPosition(nested.position() + 1, QTextCursor::KeepAnchor);
            nested.insertText(sameLength ? QStringLiteral("#") : QStringLiteral("_nested 1\n"));
        });
        cursor.setPosition(middle);
        cursor.insertText(QStringLiteral("z"));
    }
}

} // namespace

// The _data slots fill the rows for the tests of the same name. The snapshot tests without rows
// each run one longer sequence of edits or bindings.
class CifTextLinesTest : public QObject
{
    Q_OBJECT

private slots:
    void walkMatchesTheDocumentsLines_data();
    void walkMatchesTheDocumentsLines();
    void snapshotFollowsEdits_data();
    void snapshotFollowsEdits();
    void snapshotFollowsEditsDownTheText();
    void snapshotFollowsTheBoundDocument();
    void snapshotGrowsAtItsSize();
    void adoptedTextIsTheRawText_data();
    void adoptedTextIsTheRawText();
    void dataNameStartAsThePatternReadsIt_data();
    void dataNameStartAsThePatternReadsIt();
    void prefixWithoutCaseAsTheLibraryReadsIt_data();
    void prefixWithoutCaseAsTheLibraryReadsIt();
    void findNoCaseAsTheLibraryFinds_data();
    void findNoCaseAsTheLibraryFinds();
    void simplifiedAsTheLibrarySimplifies_data();
    void simplifiedAsTheLibrarySimplifies();
};

void CifTextLinesTest::walkMatchesTheDocumentsLines_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("finalLineBreak");
    QTest::addColumn<bool>("snapshot");

    // Long enough that the walk goes on in a copy of the whole text; the
    // edits scatter the document's text over its buffer.
    for (bool snapshot : {false, true}) {
        // addRow takes a printf format, so every row runs once for each source under a name of its
        // own.
        const char *source = snapshot ? ", snapshot" : ", document";
        QTest::addRow("short%s", source) << 3 << false << true << snapshot;
        QTest::addRow("long%s", source) << 3000 << false << false << snapshot;
        QTest::addRow("long, edited%s", source) << 3000 << true << true << snapshot;
        QTest::addRow("empty%s", source) << 0 << false << false << snapshot;
    }
}

void CifTextLinesTest::walkMatchesTheDocumentsLines()
{
    QFETCH(int, lineCount);
    QFETCH(bool, edited);
    QFETCH(bool, finalLineBreak);
    QFETCH(bool, snapshot);
    QTextDocument document(sampleText(lineCount, finalLineBreak));
    if (edited) {
        QTextCursor cursor(&document);
        // The three positions are worked out before the first insertion, so the last one counts
        // from the end of the unedited text.
        for (int at : {document.characterCount() / 2, 10, document.characterCount() - 5}) {
            cursor.setPosition(at);
            cursor.insertText(QStringLiteral("inserted\nsplit "));
        }
        // Takes out a stretch that spans several lines, so that whole lines vanish as well as
        // being split.
        cursor.setPosition(40);
        cursor.setPosition(400, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cifTextSnapshot copy;
    // Passing null makes the walk read the document itself, and checkWalk then leaves out the
    // skipping part, which needs a snapshot.
    checkWalk(document, snapshot ? copy.update(&document) : nullptr);
}

void CifTextLinesTest::snapshotFollowsEdits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("paneLayout");

    // Only a document with a layout tells where it changed; one without must
    // be followed just as well.
    for (const char *kind :
         {"typed characters", "line break typed", "lines removed", "same length replaced", "appended at the end",
          "removed at the end", "removal at the end undone", "undone", "undone and redone", "edit block", "undo off",
          "edits far apart", "line repeated", "line break removed", "whole text replaced", "cleared", "cleared and typed", "lines dropped at the start",
          "edit from a change handler", "edit from a change handler, same length"}) {
        QTest::addRow("%s, no layout", kind) << QString(kind) << false;
        QTest::addRow("%s, pane layout", kind) << QString(kind) << true;
    }
}

void CifTextLinesTest::snapshotFollowsEdits()
{
    QFETCH(QString, kind);
    QFETCH(bool, paneLayout);
    QTextDocument document;
    if (paneLayout)
        document.documentLayout(); // the layout of the pane, a QTextEdit
    document.setPlainText(sampleText(3000, true));
    cifTextSnapshot snapshot;
    // The first update reads the whole text; this is the state the edit below has to be followed
    // from.
    QCOMPARE(snapshot.update(&document)->text(), document.toRawText());

    edit(&document, kind);
    // This pointer is used again after the next update without being fetched anew, so update must
    // keep handing out the same object with its text brought up to date.
    const cifTextSnapshot *copy = snapshot.update(&document);
    QCOMPARE(copy->text(), document.toRawText());
    checkWalk(document, copy);

    // A second edit after the first was taken in.
    edit(&document, QStringLiteral("typed characters"));
    QCOMPARE(snapshot.update(&document)->text(), document.toRawText());
    checkWalk(document, copy);
}

void CifTextLinesTest::snapshotFollowsEditsDownTheText()
{
    // An edit in every block in turn, each looked up before the next, as a
    // job over thousands of blocks makes them: lines written in, lines and
    // line ends taken out, and now and then a stretch of several kilobytes
    // of lines, down a text of some 90 kB and back up it.
    QTextDocument document;
    document.documentLayout();
    document.setPlainText(sampleText(8000, true));
    cifTextSnapshot snapshot;
    snapshot.update(&document);
    QTextCursor cursor(&document);
    int step = 0;
    const auto editAt = [&](int at) {
        // Removals shorten the text while the caller's position was computed before, so the
        // position is clamped to the last valid one.
        cursor.setPosition(qBound(0, at, document.characterCount() - 1));
        if (step % 3 == 0) {
            cursor.insertText(QStringLiteral("_written_%1 y\nloop_\n").arg(step));
        } else {
            // Steps divisible by 3 insert, so the long removal falls on steps such as 1 and 35 but
            // not on 18, although 18 % 17 is 1 too.
            const int length = step % 17 == 1 ? 6000 : 25;
            cursor.setPosition(qMin(cursor.position() + length, document.characterCount() - 1), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        ++step;
        const cifTextSnapshot *copy = snapshot.update(&document);
        // Each step checks only the line count and the line at the cursor; comparing the whole
        // text is left until both passes are done. An error in the line numbering is thus caught
        // at the step that causes it.
        QCOMPARE(copy->lineCount(), document.blockCount());
        const QTextBlock line = document.findBlock(cursor.position());
        QCOMPARE(copy->lineOf(cursor.position()), line.blockNumber());
        QCOMPARE(copy->lineText(line.blockNumber()).toString(), line.text());
        QCOMPARE(copy->lineStart(line.blockNumber()), line.position());
    };
    // The bound is read anew on each turn, since every edit changes the length. The way back uses
    // another step width, so its edits fall at different places.
    for (int at = 0; at < document.characterCount(); at += 700)
        editAt(at);
    for (int at = document.characterCount() - 1; at > 0; at -= 1100)
        editAt(at);
    const cifTextSnapshot *copy = snapshot.update(&document);
    QCOMPARE(copy->text(), document.toRawText());
    checkWalk(document, copy);
    // A search finds what the document's own finds, past pieces of the copy.
    for (const QString &needle : {QStringLiteral("_written_"), QStringLiteral("DATA_B7"), QStringLiteral("\u00e9t\u00e9")}) {
        for (int from = 0;; ++from) {
            const QTextCursor found = document.find(needle, from);
            const int at = copy->find(needle, from, -1, Qt::CaseInsensitive);
            QCOMPARE(at, found.isNull() ? -1 : found.selectionStart());
            if (at < 0)
                break;
            // The loop's increment then starts the next search one character past this match's
            // start, so overlapping matches would be found too.
            from = at;
        }
    }
}

void CifTextLinesTest::snapshotFollowsTheBoundDocument()
{
    QTextDocument first(sampleText(300, true));
    QTextDocument second(sampleText(200, false));
    cifTextSnapshot snapshot;
    QCOMPARE(snapshot.update(&first)->text(), first.toRawText());
    // Handing update another document binds the snapshot to that one.
    QCOMPARE(snapshot.update(&second)->text(), second.toRawText());
    // Edits of a document no longer bound are not the snapshot's; binding
    // it again reads it anew.
    edit(&first, QStringLiteral("lines removed"));
    QCOMPARE(snapshot.update(&second)->text(), second.toRawText());
    QCOMPARE(snapshot.update(&first)->text(), first.toRawText());
    {
        // This document is destroyed while the snapshot is bound to it. The next one may be
        // created at the same address, so a stored pointer alone could not tell the two apart.
        QTextDocument passing(sampleText(50, false));
        QCOMPARE(snapshot.update(&passing)->text(), passing.toRawText());
    }
    QTextDocument third(sampleText(60, true));
    QCOMPARE(snapshot.update(&third)->text(), third.toRawText());
    // A disabled snapshot gives null from update, which a walk takes as the sign to read the
    // document. Once enabled again, it must give the current text.
    snapshot.setEnabled(false);
    QVERIFY(!snapshot.update(&third));
    snapshot.setEnabled(true);
    edit(&third, QStringLiteral("typed characters"));
    QCOMPARE(snapshot.update(&third)->text(), third.toRawText());
}

void CifTextLinesTest::snapshotGrowsAtItsSize()
{
    // Lines typed into a large CIF grow the copy by little more than they
    // add: a copy that doubled its room would hold MB that nothing uses.
    QTextDocument document;
    document.documentLayout();
    document.setPlainText(sampleText(3000, true));
    cifTextSnapshot snapshot;
    QCOMPARE(snapshot.update(&document)->text(), document.toRawText());
    QTextCursor cursor(&document);
    // Twenty lines of 18 characters each, so the text grows by 360 characters in all.
    for (int line = 0; line < 20; ++line) {
        cursor.setPosition(document.characterCount() / 2);
        cursor.insertText(QStringLiteral("_typed_item value\n"));
        const QString &copy = snapshot.update(&document)->text();
        QCOMPARE(copy, document.toRawText());
        // For 32000 characters the room allowed is 32000 + 1000 + 2048 = 35048, where doubling
        // would take 64000.
        QVERIFY2(copy.capacity() <= copy.size() + copy.size() / 32 + 2048,
                 qPrintable(QStringLiteral("%1 characters in room for %2").arg(copy.size()).arg(copy.capacity())));
    }
}

void CifTextLinesTest::adoptedTextIsTheRawText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("adopted"); // what the caller hands over
    const QString sample = sampleText(300, true);
    // toRawText has U+2029 where the text handed over has a line feed. Both are one character, so
    // positions agree.
    QTest::newRow("lines") << sample << sample;
    QTest::newRow("no final line break") << sampleText(300, false) << sampleText(300, false);
    QTest::newRow("empty") << QString() << QString();
    // Lines the document ends at other characters too: not taken, read.
    const QList<QPair<const char *, const char *>> ends = {{"carriage return", "\r"},
                                                           {"carriage return and line feed", "\r\n"},
                                                           {"paragraph separator", "\u2029"},
                                                           {"frame mark", "\ufdd0"}};
    // A carriage return with a line feed ends one block, so there the raw text is one character
    // shorter than the text handed over. Taken as it is, it would shift every position after that
    // point.
    for (const auto &end : ends) {
        const QString text = QStringLiteral("data_a\n_a 1") + QString::fromUtf8(end.second) + QStringLiteral("_b 2\n");
        QTest::addRow("line ended by a %s", end.first) << text << text;
    }
    // The text handed over is only half of what the document holds; the snapshot must notice and
    // give the document's text.
    QTest::newRow("another text") << sample << sample.left(sample.size() / 2);
}

void CifTextLinesTest::adoptedTextIsTheRawText()
{
    QFETCH(QString, text);
    QFETCH(QString, adopted);
    QTextDocument document;
    document.setPlainText(text);
    cifTextSnapshot snapshot;
    // Adopting comes before the first update, which otherwise would read the document by itself.
    snapshot.adoptPlainText(&document, adopted);
    const cifTextSnapshot *copy = snapshot.update(&document);
    QCOMPARE(copy->text(), document.toRawText());
    checkWalk(document, copy);
    // Edits are followed from the adopted text on.
    edit(&document, QStringLiteral("typed characters"));
    QCOMPARE(snapshot.update(&document)->text(), document.toRawText());
}

void CifTextLinesTest::dataNameStartAsThePatternReadsIt_data()
{
    QTest::addColumn<QString>("text");
    // The texts go through "%s" because one of them contains a percent sign, which must not be
    // read as a format.
    for (const char *text : {"_geom_bond_distance", "_atom_site.label", "_a_1", "_a.9 x", "_ab_0", "_a_", "_a",
                             "_", "", "x_a_b", "__a_b", "_1a_b", "_a1_b", "_a._b", "_a_%", "_A_B", "_\u00e9_a",
                             "_a_\u00e9", "_a b_c", " _a_b"})
        QTest::addRow("%s", text) << QString::fromUtf8(text);
}

void CifTextLinesTest::dataNameStartAsThePatternReadsIt()
{
    QFETCH(QString, text);
    const QRegExp pattern(QStringLiteral("_[A-Za-z]+[_\\.][A-Za-z1-9]"));
    // Only a match at position 0 counts: "x_a_b" holds a name, but at 1. "_ab_0" fails because the
    // last set leaves out 0, and "_a1_b" because only letters may stand before the second mark.
    QCOMPARE(cifText::startsWithDataName(QStringRef(&text)), pattern.indexIn(text) == 0);
}

void CifTextLinesTest::prefixWithoutCaseAsTheLibraryReadsIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prefix");
    // Characters beyond ASCII that fold onto ASCII letters (the Kelvin sign
    // onto "k", the long s onto "s") and a null text against an empty one.
    const auto row = [](const char *name, const QString &text, const QString &prefix) {
        QTest::newRow(name) << text << prefix;
    };
    row("same", "_cell_length_a 1", "_cell_length_a");
    row("other case", "_Cell_Length_A", "_cell_length_a");
    row("differs", "_cell_angle", "_cell_length_a");
    row("shorter", "_cell", "_cell_length_a");
    row("empty prefix", "_cell", "");
    row("null text, empty prefix", QString(), "");
    row("null text", QString(), "_a");
    row("kelvin sign", QString::fromUtf8("_\u212a_x"), "_k_x");
    row("long s", QString::fromUtf8("_\u017f_x"), "_S_X");
    row("accents", QString::fromUtf8("_\u00c9t\u00e9"), QString::fromUtf8("_\u00e9T"));
    row("accent differs", QString::fromUtf8("_\u00e9a"), "_eb");
}

void CifTextLinesTest::prefixWithoutCaseAsTheLibraryReadsIt()
{
    QFETCH(QString, text);
    QFETCH(QString, prefix);
    const QStringRef ref(&text);
    // The rows hold no expected result: the library's own comparison supplies it, also for null
    // text and for letters that fold onto ASCII.
    QCOMPARE(cifText::startsWithNoCase(ref, prefix), ref.startsWith(prefix, Qt::CaseInsensitive));
}

void CifTextLinesTest::findNoCaseAsTheLibraryFinds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("from");
    const auto row = [](const char *name, const QString &text, const QString &needle, int from) {
        QTest::newRow(name) << text << needle << from;
    };
    // The three names start at 5, 17 and 26 in a text of 32 characters. From 6 the search for
    // _vrf_ must therefore give 17, and from 20 it must give 26.
    const QString text = QStringLiteral("_a 1\n_VRF_PLAT 2\n_vrf_x 3\n_Vrf_y");
    row("first", text, "_vrf_", 0);
    row("later", text, "_vrf_", 6);
    row("last", text, "_vrf_", 20);
    row("past the last", text, "_vrf_", 30);
    row("from past the end", text, "_vrf_", 100);
    // A negative start counts back from the end: 32 - 6 = 26, just where the last name begins.
    row("from counted from the end", text, "_vrf_", -6);
    row("mark inside the needle", text, "vrf_p", 0);
    row("match that starts before from", text, "vrf_p", 6);
    // The text ends before the needle's last character, so comparing must stop at the end and find
    // nothing.
    row("cut off at the end", QStringLiteral("x _vrf"), "_vrf_", 0);
    row("letters only", text, "plat", 0);
    row("empty needle", text, "", 3);
    row("kelvin sign", QString::fromUtf8("x _\u212a_y"), "_k_", 0);
    row("accents", QString::fromUtf8("_\u00c9t\u00e9_"), QString::fromUtf8("\u00e9T\u00c9_"), 0);
    row("null text", QString(), "_a", 0);
}

void CifTextLinesTest::findNoCaseAsTheLibraryFinds()
{
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(int, from);
    // The unbounded search comes first; a missing match is -1 on both sides.
    QCOMPARE(cifText::findNoCase(text, needle, from), text.indexOf(needle, from, Qt::CaseInsensitive));
    // Bounded, it finds what the text cut there holds.
    for (const int to : {0, 9, int(text.size()) - 2})
        QCOMPARE(cifText::findNoCase(text, needle, from, to), text.left(to).indexOf(needle, from, Qt::CaseInsensitive));
}

void CifTextLinesTest::simplifiedAsTheLibrarySimplifies_data()
{
    QTest::addColumn<QString>("line");
    const auto row = [](const char *name, const QString &line) { QTest::newRow(name) << line; };
    // A line that is simplified already must come out unchanged; the rows after it each break that
    // form in one way or leave little or no text.
    row("simplified", "C1 C2 1.523(3) . yes");
    row("one word", "C1");
    row("two blanks", "C1  C2");
    row("leading blank", " C1 C2");
    row("trailing blank", "C1 C2 ");
    row("tab", "C1\tC2");
    row("carriage return", "C1 C2\r");
    // The library counts the no-break space as a blank, so this becomes "C1 C2" with a plain one.
    row("no-break space", QString::fromUtf8("C1\u00a0C2"));
    row("blank only", " ");
    row("empty", "");
    row("null", QString());
}

void CifTextLinesTest::simplifiedAsTheLibrarySimplifies()
{
    QFETCH(QString, line);
    // The text written into held a longer line before: nothing of it stays.
    QString simplified = QStringLiteral("a longer line read before this one");
    cifText::simplifyInto(QStringRef(&line), &simplified);
    // QString compares a null and an empty string as equal, so the null row asks for no text, not
    // for a null string.
    QCOMPARE(simplified, line.simplified());
}

KESTROW_TEST(CifTextLinesTest)
#include "ciftextlinestest.moc"

/*
 * Attaches a highlighter to small documents and reads back the formats it leaves in the text
 * layouts, with formatAt fetching one and hasLook judging it by a short word. One test compares
 * two documents holding the same text, one coloured by the ordinary pass after setPlainText and
 * the other through highlightNewText, by block state and formats. The others place error marks
 * through block user data and drive the options dialog, whose changes reach the highlighter at
 * once. The dialog test also writes the stored comment colour and sets it again at its end.
 */
#include "services/cifeditsettings.h"
#include "app/cifsyntaxhighlighter.h"
#include "app/cifsyntaxhighlighterprefs.h"
#include "testrunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

// The CIF pane's highlighter: rule colours, text fields and quoted values,
// the markup rendering, error marks, and the options dialog's live changes.
class CifSyntaxHighlighterTest : public QObject
{
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void newTextAsAPassOverEveryLine_data();
    void newTextAsAPassOverEveryLine();
    void errorMarks();
    void coloursAndOptionsDialog();
};

namespace
{

// The format Qt shows at a column of a line; an empty format when none.
QTextCharFormat formatAt(const QTextDocument &document, int line, int column)
{
    // The line must exist: an invalid block has no layout to read from.
    const QTextBlock block = document.findBlockByNumber(line);
    // A QSyntaxHighlighter puts its formats in the block's layout and not in the document's own
    // character formats, so they have to be read here.
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        // The end is exclusive: a range starting at 5 with length 3 covers columns 5, 6 and 7.
        if (column >= range.start && column < range.start + range.length)
            return range.format;
    }
    return QTextCharFormat();
}

// "none", "fg:#rrggbb", "italic", "bold", "sub", "super".
bool hasLook(const QTextCharFormat &format, const QString &look)
{
    // Weight and underline are not looked at, so a "none" row says nothing about bold text or
    // error marks.
    if (look == QLatin1String("none"))
        return !format.hasProperty(QTextFormat::ForegroundBrush) && !format.fontItalic() &&
               format.verticalAlignment() == QTextCharFormat::AlignNormal;
    // QColor::name() gives lower-case #rrggbb, so the looks must be written that way too.
    if (look.startsWith(QLatin1String("fg:")))
        return format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().color().name() == look.mid(3);
    if (look == QLatin1String("italic"))
        return format.fontItalic();
    if (look == QLatin1String("bold"))
        return format.fontWeight() == 75;
    if (look == QLatin1String("sub"))
        return format.verticalAlignment() == QTextCharFormat::AlignSubScript;
    // Reached by "super", and by any other word not handled above.
    return format.verticalAlignment() == QTextCharFormat::AlignSuperScript;
}

} // namespace

void CifSyntaxHighlighterTest::formats_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("line");
    // Line and column count from 0, and the column picks the single character that is checked.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("look");
    const QString name = QStringLiteral("fg:#800080");
    const QString delimiter = QStringLiteral("fg:#008000");
    const QString plain = QStringLiteral("fg:#000000");
    // Column 14 is the last character, so the colour must reach the end of the block name.
    QTest::newRow("block header") << QStringList{"data_compound_1"} << 0 << 14 << name;
    QTest::newRow("block header bold") << QStringList{"data_compound_1"} << 0 << 0 << "bold";
    // Only the lower-case keyword is recognised here.
    QTest::newRow("upper-case header") << QStringList{"DATA_X"} << 0 << 0 << "none";
    // A longer word that begins with loop_ is not the keyword.
    QTest::newRow("loop_x") << QStringList{"loop_x"} << 0 << 0 << "none";
    QTest::newRow("data name") << QStringList{"_cell_length_a 10.5(2)"} << 0 << 13 << name;
    QTest::newRow("value") << QStringList{"_cell_length_a 10.5(2)"} << 0 << 15 << "none";
    // An underscore after a letter starts no data name.
    QTest::newRow("no word boundary") << QStringList{"x_1"} << 0 << 1 << "none";
    QTest::newRow("comment") << QStringList{"x # note"} << 0 << 7 << "fg:#ff0000";
    QTest::newRow("field opens") << QStringList{"_a", ";x _b"} << 1 << 0 << delimiter;
    // Column 3 is the underscore of _b: on the opening line too, field text wins over the data
    // name rule.
    QTest::newRow("field text") << QStringList{"_a", ";x _b"} << 1 << 3 << plain;
    QTest::newRow("name inside field") << QStringList{"_a", ";", "_c # d", ";"} << 2 << 0 << plain;
    QTest::newRow("field closes") << QStringList{"_a", ";", "x", "; _e"} << 3 << 0 << delimiter;
    // The field ends with its semicolon, so the rest of that line follows the ordinary rules
    // again.
    QTest::newRow("name after closing") << QStringList{"_a", ";", "x", "; _e"} << 3 << 3 << name;
    QTest::newRow("opening quote") << QStringList{"'a b' c"} << 0 << 0 << delimiter;
    QTest::newRow("quoted text") << QStringList{"'a b' c"} << 0 << 1 << plain;
    QTest::newRow("closing quote") << QStringList{"'a b' c"} << 0 << 4 << delimiter;
    QTest::newRow("after quotes") << QStringList{"'a b' c"} << 0 << 6 << "none";
    // The quote at column 5 is followed by a letter and so does not close the value, which runs on
    // to the quote before the space.
    QTest::newRow("quote inside value") << QStringList{"x 'it's here' y"} << 0 << 5 << plain;
    // A quote in the middle of a word opens no value.
    QTest::newRow("apostrophe in word") << QStringList{"O'Brien x"} << 0 << 1 << "none";
    QTest::newRow("subscript marker") << QStringList{"C~6~H"} << 0 << 1 << "fg:#000080";
    QTest::newRow("subscript") << QStringList{"C~6~H"} << 0 << 2 << "sub";
    QTest::newRow("after subscript") << QStringList{"C~6~H"} << 0 << 4 << "none";
    QTest::newRow("superscript") << QStringList{"x^2^"} << 0 << 2 << "super";
    QTest::newRow("code sequence") << QStringList{"\\^2"} << 0 << 1 << "fg:#0000ff";
    // The caret belongs to the backslash code and is used up by it, so the 2 after it is not
    // raised.
    QTest::newRow("no superscript after code") << QStringList{"\\^2"} << 0 << 2 << "none";
    QTest::newRow("escaped tilde") << QStringList{"\\~a~"} << 0 << 2 << "none";
    QTest::newRow("italic tag") << QStringList{"<i>in situ</i>"} << 0 << 0 << "fg:#000080";
    QTest::newRow("italic text") << QStringList{"<i>in situ</i>"} << 0 << 4 << "italic";
    QTest::newRow("capital tag") << QStringList{"<I>x"} << 0 << 3 << "none";
    QTest::newRow("bold carried in field") << QStringList{";<b>x", "y</b> z"} << 1 << 0 << "bold";
    // The second line holds no markup of its own, so the italic can come only from the state the
    // line before left.
    QTest::newRow("italic carried onto a plain line") << QStringList{";<i>x", "plain words", ";"} << 1 << 2 << "italic";
    QTest::newRow("subscript carried onto a plain line") << QStringList{";C~6", "12~ x", ";"} << 1 << 0 << "sub";
    QTest::newRow("plain loop row") << QStringList{"C1 C2 C3 90.4(2) ?"} << 0 << 9 << "none";
    // Outside a text field an open tag ends with its line.
    QTest::newRow("bold not carried outside") << QStringList{"<b>x", "y"} << 1 << 0 << "none";
    // A character has one vertical alignment, so with both markers open one must win, and it is
    // the superscript.
    QTest::newRow("both open: superscript") << QStringList{"a~b^c"} << 0 << 4 << "super";
    // The text is a, two backslashes and times; column 7 is the final s, so the whole word takes
    // the code's colour.
    QTest::newRow("times") << QStringList{"a\\\\times"} << 0 << 7 << "fg:#0000ff";
    QTest::newRow("code after text") << QStringList{"Mo K\\a radiation"} << 0 << 5 << "fg:#0000ff";
    QTest::newRow("text before a code") << QStringList{"Mo K\\a radiation"} << 0 << 3 << "none";
}

void CifSyntaxHighlighterTest::formats()
{
    QFETCH(QStringList, lines);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, look);
    QTextDocument document(lines.join(QLatin1Char('\n')));
    cifSyntaxHighlighter highlighter(&document, true);
    highlighter.rehighlight(); // Qt would do so from the event loop
    const QTextCharFormat format = formatAt(document, line, column);
    QVERIFY2(hasLook(format, look), qPrintable(QStringLiteral("%1 %2 %3").arg(format.foreground().color().name())
                                                   .arg(format.fontItalic()).arg(format.verticalAlignment())));
}

void CifSyntaxHighlighterTest::newTextAsAPassOverEveryLine_data()
{
    QTest::addColumn<bool>("enabled");
    // What stands between the first two lines: a document splits lines on
    // a carriage return or a paragraph separator too, so from there on its
    // lines are not the text's lines at the same places.
    QTest::addColumn<QString>("firstBreak");
    // Given in pieces, each set at the end, as the reader hands them over.
    QTest::addColumn<bool>("pieces");
    // The highlighter's first pass over the document it was attached to
    // has run, as in the window, rather than being due still.
    QTest::addColumn<bool>("settled");
    QTest::newRow("on") << true << QStringLiteral("\n") << false << true;
    QTest::newRow("off") << false << QStringLiteral("\n") << false << true;
    QTest::newRow("carriage return and line feed") << true << QStringLiteral("\r\n") << false << true;
    QTest::newRow("paragraph separator") << true << QString(QChar::ParagraphSeparator) << false << true;
    // The rows in pieces keep to a line feed, because the test compares toPlainText with the text
    // given, and toPlainText returns line feeds for other breaks.
    QTest::newRow("in pieces") << true << QStringLiteral("\n") << true << true;
    QTest::newRow("in pieces, off") << false << QStringLiteral("\n") << true << true;
    QTest::newRow("in pieces, highlighter just attached") << true << QStringLiteral("\n") << true << false;
}

void CifSyntaxHighlighterTest::newTextAsAPassOverEveryLine()
{
    QFETCH(bool, enabled);
    QFETCH(QString, firstBreak);
    QFETCH(bool, pieces);
    QFETCH(bool, settled);
    const QString text = QStringLiteral("data_x") + firstBreak +
                         QStringLiteral("_cell_length_a 10.5(2) # a\nloop_\n_geom_angle\n_geom_angle_publ_flag\n"
                                        "C1 C2 C3 90.4(2) ?\n\nC1 C2 C3 91.4(2) 'a b'\n_t\n;<i>in\nplain words\n"
                                        "C~6~H^2</i> <b>x\ny\n; _after\nC1 C2 C3 92.4(2) ?\nMo K\\a\n_u\n;\n"
                                        "C1 C2 C3 93.4(2) ?\n;\nx ^3\nx # note\nC~2~ row\n<b>b</b> row\nlast row");
    // Laid out as in a pane: a document without a layout announces no
    // text it receives.
    QTextDocument everyLine;
    // Asking for the layout creates it.
    everyLine.documentLayout();
    cifSyntaxHighlighter whole(&everyLine, enabled);
    // The reference: Qt's change signal makes the highlighter go over the new text line by line.
    everyLine.setPlainText(text);
    QTextDocument newText;
    newText.documentLayout();
    // A highlighter attached to a document that holds text has a pass over
    // all of it due until events are handled; the window's has made it.
    newText.setPlainText(QStringLiteral("earlier text\n;<i>open"));
    cifSyntaxHighlighter some(&newText, enabled);
    if (settled)
        QCoreApplication::processEvents();
    if (pieces) {
        // Cut where a line starts outside a text field.
        int at = 0;
        // The three markers end the first three pieces; the empty string stands for the rest of
        // the text. The field with the open italic lies whole in the second piece.
        for (const char *after : {"_geom_angle_publ_flag\n", "; _after\n", "Mo K\\a\n", ""}) {
            const int end = *after ? text.indexOf(QLatin1String(after)) + int(qstrlen(after)) : text.size();
            QVERIFY(end > at);
            const QString piece = text.mid(at, end - at);
            // The function passed in puts the piece into the document. It holds piece by
            // reference, which lives for one turn of the loop, so it has to run before the call
            // returns.
            some.highlightNewText(
                piece,
                [&newText, &piece, at] {
                    // The first piece replaces the earlier text, and the later ones are added at
                    // the end.
                    if (at == 0) {
                        newText.setPlainText(piece);
                        return;
                    }
                    // This end is a cursor and hides the number of the same name outside the
                    // function.
                    QTextCursor end(&newText);
                    end.movePosition(QTextCursor::End);
                    end.insertText(piece);
                },
                at);
            at = end;
        }
        QCOMPARE(newText.toPlainText(), text);
    } else {
        some.highlightNewText(text, [&newText, &text] { newText.setPlainText(text); });
    }
    // Walks both documents in step and returns the text of the first block that differs, so a
    // failure names the line.
    const auto same = [&everyLine, &newText]() {
        for (QTextBlock one = everyLine.firstBlock(), other = newText.firstBlock(); one.isValid();
             one = one.next(), other = other.next()) {
            if (one.userState() != other.userState() || one.layout()->formats() != other.layout()->formats())
                return one.text();
        }
        return QString();
    };
    QCOMPARE(same(), QString());
    // Block 10 is "plain words", the line after the one that opens both the field and the italic.
    // Switched off, the highlighter leaves Qt's -1 for a state never set.
    QCOMPARE(everyLine.findBlockByNumber(10).userState(), enabled ? 11 : -1); // in the field, italic open

    // Typed into afterwards, once events have been handled (a pass still
    // due runs first), the text is highlighted as before.
    QCoreApplication::processEvents();
    // Both documents get the same edits. The semicolon put before "x ^3" opens a text field, so
    // the change must spread to the lines below it.
    for (QTextDocument *document : {&everyLine, &newText}) {
        QTextCursor cursor(document->findBlockByNumber(5));
        cursor.insertText(QStringLiteral("<i>"));
        cursor = QTextCursor(document->findBlockByNumber(20));
        cursor.insertText(QStringLiteral(";"));
    }
    QCOMPARE(same(), QString());
}

void CifSyntaxHighlighterTest::errorMarks()
{
    QTextDocument document(QStringLiteral("_cell_length_a abc\n_x y"));
    cifSyntaxHighlighter highlighter(&document, false);
    QTextBlock line = document.firstBlock();
    // The block owns the data once it is set and deletes it when other data takes its place, as
    // happens below; data must not be used after that.
    auto *data = new syntaxBlockData;
    data->errors.append({5, 3});
    line.setUserData(data);
    line.setUserState(999);
    highlighter.rehighlightBlock(line);
    const auto underlined = [&document](int column) {
        return formatAt(document, 0, column).underlineStyle() == QTextCharFormat::WaveUnderline;
    };
    QVERIFY(underlined(5) && underlined(7) && !underlined(4) && !underlined(8));
    highlighter.rehighlight(); // off: the mark stays
    QVERIFY(underlined(6));

    // On, the mark shows once; a line without ranges is underlined whole.
    line.setUserData(new syntaxBlockData);
    line.setUserState(999);
    // No pass is asked for here, so switching on must itself colour the text again.
    highlighter.setEnabled(true);
    // Column 17 is the last of the line's 18 characters.
    QVERIFY(underlined(0) && underlined(17));
    // The state was not set again before this pass, and the mark is gone.
    highlighter.rehighlightBlock(line);
    QVERIFY(!underlined(17));
}

void CifSyntaxHighlighterTest::coloursAndOptionsDialog()
{
    QTextDocument document(QStringLiteral("x # note"));
    // The starting point for the check below that recolouring does not count as an edit.
    document.setModified(false);
    cifSyntaxHighlighter highlighter(&document, true);
    highlighter.rehighlight();
    // A name that is no colour is ignored and the red stays.
    highlighter.setCommentColour(QStringLiteral("no such colour"));
    QVERIFY(hasLook(formatAt(document, 0, 3), "fg:#ff0000"));

    QWidget window;
    cifSyntaxHighlighterPrefs dialog(&highlighter, &window);
    QCOMPARE(dialog.datanameBox->currentText(), QStringLiteral("#800080"));
    QCOMPARE(dialog.codeBox->currentText(), QStringLiteral("#000080"));
    QCOMPARE(dialog.tagIBBox->currentText(), QStringLiteral("#0000ff"));
    QVERIFY(dialog.applyIBBox->isChecked() && dialog.applySSBox->isChecked());

    // A typed colour shows at once; prefixes that name no colour change nothing.
    dialog.commentBox->setEditText(QStringLiteral("#00f"));
    // The three-digit form is a full colour: #00f is #0000ff.
    QVERIFY(hasLook(formatAt(document, 0, 3), "fg:#0000ff"));
    // Five digits form no colour, so the blue from before stays while the user types on.
    dialog.commentBox->setEditText(QStringLiteral("#00ff0"));
    QVERIFY(hasLook(formatAt(document, 0, 3), "fg:#0000ff"));
    dialog.commentBox->setEditText(QStringLiteral("#00ff00"));
    QVERIFY(hasLook(formatAt(document, 0, 3), "fg:#00ff00"));
    // Closing without OK restores the colour from before the dialog, although the typed one was
    // already showing.
    dialog.close(); // taken back
    QVERIFY(hasLook(formatAt(document, 0, 3), "fg:#ff0000"));
    QVERIFY(!document.isModified());

    dialog.commentBox->setEditText(QStringLiteral("#00ff00"));
    dialog.okButton->click();
    // The empty default cannot match, so the value must really have been stored by the click.
    QCOMPARE(cifeditSettings::read(cifeditSettings::key::staxhlcomment, QString()).toString(),
             QStringLiteral("#00ff00"));
    QVERIFY(hasLook(formatAt(document, 0, 3), "fg:#00ff00"));
    // Puts the stored colour back to the red that the comment row in formats_data expects.
    cifeditSettings::write(cifeditSettings::key::staxhlcomment, QStringLiteral("#ff0000"));
}

KESTROW_TEST(CifSyntaxHighlighterTest)
#include "cifsyntaxhighlightertest.moc"

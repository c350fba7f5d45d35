/*
 * Makes wizards from hand-built data items, types into the value box and looks at what comes out.
 * Most checks go through checkInput, which sets its flag and returns one string: the value ready
 * for the CIF when accepted, an HTML message when refused. The round-trip test passes that string
 * on to the CIF reader. The later tests press the buttons or call okClicked, where an accepted
 * value also leads to signals and to the file of earlier values.
 */
#include "dialogs/inputwizform.h"

#include "dialogs/dicform.h"
#include "reader/zcifparser.h"
#include "reader/zcifvaluetext.h"
#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTextStream>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The single-value input wizard: its value check, the form in which an
// accepted value is written, the colour composer and the earlier-values file.
class InputWizFormTest : public QObject
{
    Q_OBJECT

private slots:
    void numberCheck_data();
    void numberCheck();
    void textCheck_data();
    void textCheck();
    void writtenValueReadsBackTheSame_data();
    void writtenValueReadsBackTheSame();
    void wrapAtEighty();
    void typeTextAndEntries_data();
    void typeTextAndEntries();
    void colourComposer();
    void earlierValues();
    void signalsOnInsertAndCancel();
    void returnInserts();

private:
    static CifDataItem item(const QString &dataName, const QString &type, const QString &enumeration = "null",
                            const QString &range = "null");
};

// The word "null" stands for a property the dictionary does not give. All the fields the checks
// depend on are filled here, so a test changes only what it is about.
CifDataItem InputWizFormTest::item(const QString &dataName, const QString &type, const QString &enumeration,
                                   const QString &range)
{
    CifDataItem cifItem;
    cifItem.dataname = dataName;
    cifItem.blockName = QStringLiteral("mine");
    cifItem.value = QStringLiteral("?");
    cifItem.dicData.type = type;
    cifItem.dicData.typeConditions = QStringLiteral("esd");
    cifItem.dicData.enumeration = enumeration;
    cifItem.dicData.enumerationRange = range;
    cifItem.dicData.enumerationDefault = QStringLiteral("null");
    return cifItem;
}

void InputWizFormTest::numberCheck_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("result");
    const QString notNumber = QStringLiteral("<p>_x should be a number</p>");
    // A bound is widened by three times the s.u. of the value. For 1.21(1) the s.u. is 0.01, so
    // the maximum 1.2 becomes 1.23 and the value passes; 1.25(1) in the next row does not.
    QTest::newRow("inside the widened maximum") << "0.0:1.2" << "1.21(1)" << true << "1.21(1)";
    QTest::newRow("above the maximum") << "0.0:1.2" << "1.25(1)" << false << "<p>Value above maximum (1.23)</p>";
    QTest::newRow("inside the widened minimum") << "0.0:" << "-0.002(1)" << true << "-0.002(1)";
    // The s.u. is 0.001, so the minimum 0.0 moves down to -0.003, which is the limit the message
    // names.
    QTest::newRow("below the minimum") << "0.0:" << "-0.004(1)" << false << "<p>Value below minimum (-0.003)</p>";
    QTest::newRow("bounds are inclusive") << "2:8" << "8" << true << "8";
    // The 4 applies to the last digit of 2.5, which is 0.4, and the exponent makes it 400. The
    // maximum becomes 1500 + 3 * 400 = 2700 and 2500 passes; with an unscaled s.u. it would be
    // refused.
    QTest::newRow("s.u. scaled by the exponent") << "0:1500" << "2.5E3(4)" << true << "2.5E3(4)";
    QTest::newRow("s.u. before the exponent") << "null" << "1.2(3)E4" << false
                                              << "<p>The s.u. should follow exponent?</p> ";
    // Messages are joined in the order in which they are found, so this row expects both.
    QTest::newRow("two s.u.") << "null" << "1.2(3)E4(5)" << false
                              << "<p>The s.u. should follow exponent?</p> <p>Two s.u.'s in 1.2(3)E4(5)?</p>";
    QTest::newRow("two s.u. without exponent") << "null" << "1.2(3)(4)" << true << "1.2(3)(4)";
    QTest::newRow("decimal point in the s.u.") << "null" << "12.3(0.4)" << false
                                               << "<p>The s.u. should not contain a decimal point</p>";
    QTest::newRow("blank inside") << "null" << "1 234" << false
                                  << notNumber + QStringLiteral("<p>(There should not be any spaces)</p>");
    // Quotes tell the wizard that the blank is part of one entry; both the quotes and the blank
    // are gone from the result. The same digits without quotes are refused in the row above.
    QTest::newRow("quoted, blank removed") << "null" << "'1 234'" << true << "1234";
    QTest::newRow("two decimal points") << "null" << "1.2.3" << false << notNumber;
    QTest::newRow("points only") << "null" << ".." << false << notNumber;
    // The two CIF placeholders are no numbers, yet they are accepted whatever the range says.
    QTest::newRow("unknown") << "0:1" << "?" << true << "?";
    QTest::newRow("inapplicable") << "0:1" << "." << true << ".";
    QTest::newRow("empty") << "null" << "" << false << "<p>No value entered</p> ";
    // A pair of delimiters with nothing between them counts as no entry.
    QTest::newRow("two apostrophes") << "null" << "''" << false << "<p>No value entered</p> ";
}

void InputWizFormTest::numberCheck()
{
    QFETCH(QString, range);
    QFETCH(QString, input);
    QFETCH(bool, accepted);
    QFETCH(QString, result);
    CifDataItem cifItem = item(QStringLiteral("_x"), QStringLiteral("numb"), QStringLiteral("null"), range);
    inputWizForm wizard(nullptr, cifItem, QString(), QString());
    wizard.inputBox->setEditText(input);
    // Starts as the opposite of the expected answer, so the test fails if checkInput leaves the
    // flag untouched.
    bool ok = !accepted;
    QCOMPARE(wizard.checkInput(cifItem.dicData, cifItem, &ok), result);
    QCOMPARE(ok, accepted);
}

void InputWizFormTest::textCheck_data()
{
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<QString>("enumeration");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("result");
    const QString yesNo = QStringLiteral("yes,\tno");
    const QString flags = QStringLiteral("S,\tD,\tG");
    const QString colourRefused = QStringLiteral("<p>Value does not conform to dictionary</p>");
    // The comparison ignores case, but the value is returned as typed and not in the dictionary's
    // spelling.
    QTest::newRow("permitted in another case") << "_x" << yesNo << "YES" << true << "YES";
    QTest::newRow("not permitted") << "_x" << yesNo << "y" << false << "<p>Not a permitted value (yes,\tno)</p>";
    // A single permitted value has no separator in the list, so it must be recognised without one.
    QTest::newRow("single permitted value") << "_x" << "only" << "ONLY" << true << "ONLY";
    // Refinement flags may be combined: each letter is looked up by itself, with or without a
    // comma between them.
    QTest::newRow("flags written together") << "_atom_site_refinement_flags" << flags << "DG" << true << "DG";
    QTest::newRow("flag with the separator") << "_atom_site_refinement_flags" << flags << "D,S" << true << "D,S";
    QTest::newRow("unknown flag") << "_atom_site_refinement_flags" << flags << "R" << false
                                  << "<p>Not a permitted value (S,\tD,\tG)</p>";
    // The blank makes quotes necessary in the CIF; the hyphenated colour in the next row is one
    // word and stays bare.
    QTest::newRow("colour") << "_exptl_crystal_colour" << "null" << "dark green" << true << "'dark green'";
    QTest::newRow("colour with hyphen") << "_exptl_crystal_colour" << "null" << "Bluish-Violet" << true
                                        << "Bluish-Violet";
    QTest::newRow("colour of three words") << "_exptl_crystal_colour" << "null" << "metallic dark green" << true
                                           << "'metallic dark green'";
    QTest::newRow("colour words in the wrong order") << "_exptl_crystal_colour" << "null" << "green dark" << false
                                                     << colourRefused;
    // A colour has to be made of the dictionary's words, so even the placeholder for an unknown
    // value, which a number may have, is refused here.
    QTest::newRow("colour unknown") << "_exptl_crystal_colour" << "null" << "?" << false << colourRefused;
    QTest::newRow("formula with ~") << "_chemical_formula_sum" << "null" << "C2 H4~" << false
                                    << "<p>Formula should not contain ~ or ^";
    // A separate case from the row above, since a character found at position 0 must count as
    // found.
    QTest::newRow("formula starting with ~") << "_chemical_formula_sum" << "null" << "~C2 H4" << false
                                             << "<p>Formula should not contain ~ or ^";
    // Blanks alone are the same as an empty entry.
    QTest::newRow("empty") << "_x" << "null" << "  " << false << "<p>No value entered</p> ";
}

void InputWizFormTest::textCheck()
{
    QFETCH(QString, dataName);
    QFETCH(QString, enumeration);
    QFETCH(QString, input);
    QFETCH(bool, accepted);
    QFETCH(QString, result);
    CifDataItem cifItem = item(dataName, QStringLiteral("char"), enumeration);
    inputWizForm wizard(nullptr, cifItem, QString(), QString());
    wizard.inputBox->setEditText(input);
    bool ok = !accepted;
    QCOMPARE(wizard.checkInput(cifItem.dicData, cifItem, &ok), result);
    QCOMPARE(ok, accepted);
}

void InputWizFormTest::writtenValueReadsBackTheSame_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain word") << "red" << "red";
    QTest::newRow("blank") << "red crystal" << "red crystal";
    // In CIF a quote ends the string only when a blank follows it. The apostrophe here is followed
    // by "s", so it does not end a string in single quotes.
    QTest::newRow("apostrophe before a blank") << "it's red" << "it's red";
    // The double quote after "so" is followed by a blank and would end a string in double quotes.
    QTest::newRow("both quotes before blanks") << "it's \"so\" red" << "it's \"so\" red";
    // From here on the values would be misread if written bare, because their first character or
    // word has a meaning of its own in a CIF.
    QTest::newRow("looks like a data name") << "_cell" << "_cell";
    QTest::newRow("looks like a comment") << "#1" << "#1";
    QTest::newRow("dollar") << "$frame" << "$frame";
    QTest::newRow("bracket") << "[x]" << "[x]";
    QTest::newRow("semicolon first") << ";x" << ";x";
    QTest::newRow("reserved word") << "data_x" << "data_x";
    QTest::newRow("reserved word in capitals") << "LOOP_" << "LOOP_";
    QTest::newRow("61 characters") << QString(61, QLatin1Char('a')) << QString(61, QLatin1Char('a'));
    QTest::newRow("folded long word") << QString(200, QLatin1Char('w')) << QString(200, QLatin1Char('w'));
    // A semicolon at the start of a line would end the text field, so a blank is put before it.
    // This is the one row whose value does not come back exactly as entered.
    QTest::newRow("long text with a line starting ;")
        << QStringLiteral("A long sentence that goes on and on past the sixty character mark\n;and more")
        << QStringLiteral("A long sentence that goes on and on past the sixty character mark\n ;and more");
}

void InputWizFormTest::writtenValueReadsBackTheSame()
{
    // Whatever the wizard accepts is written so that the reader reads it
    // back as the value entered (the delimiters of a quoted entry aside).
    QFETCH(QString, input);
    QFETCH(QString, value);
    CifDataItem cifItem = item(QStringLiteral("_x_text"), QStringLiteral("char"));
    inputWizForm wizard(nullptr, cifItem, QString(), QString());
    wizard.inputBox->setEditText(input);
    bool ok = false;
    const QString written = wizard.checkInput(cifItem.dicData, cifItem, &ok);
    // Checked before parsing, since for a refused value the string would be a message and not a
    // value.
    QVERIFY(ok);
    zCifParser parser(0, QString());
    // The CIF core puts a text field on a line of its own.
    const QString gap = written.startsWith(QLatin1Char(';')) ? QStringLiteral("\n") : QStringLiteral(" ");
    // The item after the value shows that the value ended where it should: an open quote or text
    // field would swallow "_y".
    QString text = QStringLiteral("data_t\n_x_text") + gap + written + QStringLiteral("\n_y 1\n");
    // The stream works on the string itself, which therefore has to stay alive until parsing is
    // done.
    QTextStream stream(&text);
    QList<zCifReport> reports;
    parser.cifStreamToString(&stream, &reports, 0);
    // A folded text field is stored as written; the look-ups unfold it.
    QCOMPARE(ZCifValueText::unfold(parser.blocks.value(0).items.value(QStringLiteral("_x_text")).value), value);
    QVERIFY(parser.blocks.value(0).items.contains(QStringLiteral("_y")));
}

void InputWizFormTest::wrapAtEighty()
{
    const QString short80 = QString(80, QLatin1Char('x'));
    // Blanks at both ends are removed before the length counts: 83 characters become 80, which
    // just fits and is not folded.
    QCOMPARE(inputWizForm::wrapAtEighty(QStringLiteral("  ") + short80 + QStringLiteral(" ")), short80);
    // A word too long for a line is folded, and unfolds to itself.
    const QString word(200, QLatin1Char('w'));
    const QString folded = inputWizForm::wrapAtEighty(word);
    // A backslash alone on the first line announces a folded text; each later backslash at a
    // line's end joins it to the next line.
    QVERIFY(folded.startsWith(QLatin1String("\\\n")));
    // The limit includes the backslash that ends a folded line.
    for (const QString &line : folded.split(QLatin1Char('\n')))
        QVERIFY(line.length() <= 80);
    QCOMPARE(ZCifValueText::unfold(folded), word);
    // A long run of line breaks is cut down to two, which leaves one empty line.
    QCOMPARE(inputWizForm::wrapAtEighty(QStringLiteral("a\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nb")),
             QStringLiteral("a\n\nb"));
}

void InputWizFormTest::typeTextAndEntries_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("enumeration");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("shown");
    // An open upper end is shown as "infinity". Two permitted values become two entries of the
    // box, and the current value is shown.
    QTest::newRow("open range, two values") << "b1" << "0.5:" << "yes,\tno" << "yes" << "_x (in block: b1)"
                                            << "Range:</b> 0.5 to infinity" << 2 << "yes";
    // The block name BRELK is left out of the label. A single permitted value makes no list, and
    // "?" is shown as an empty box.
    QTest::newRow("no block, one value") << "BRELK" << "2:8" << "only" << "?" << "_x" << "Range:</b> 2 to 8" << 0
                                         << "";
    QTest::newRow("block name with markup") << "<b>x</b>" << "null" << "null" << "?" << "_x (in block: <b>x</b>)"
                                            << "numb" << 0 << "";
    // A missing lower limit is shown as nothing, which leaves two blanks before "to". NOT FOUND is
    // treated like "?" and not offered as a value.
    QTest::newRow("no lower limit, value absent") << "b1" << ":10" << "yes,\tno" << "NOT FOUND"
                                                  << "_x (in block: b1)" << "Range:</b>  to 10" << 2 << "";
}

void InputWizFormTest::typeTextAndEntries()
{
    QFETCH(QString, block);
    QFETCH(QString, range);
    QFETCH(QString, enumeration);
    QFETCH(QString, value);
    QFETCH(QString, label);
    QFETCH(QString, typeText);
    QFETCH(int, entries);
    QFETCH(QString, shown);
    CifDataItem cifItem = item(QStringLiteral("_x"), QStringLiteral("numb"), enumeration, range);
    cifItem.blockName = block;
    cifItem.value = value;
    cifItem.note = QStringLiteral("Cell data indicate: monoclinic?");
    inputWizForm wizard(nullptr, cifItem, QString(), QString());
    QCOMPARE(wizard.dnLabel->text(), label);
    // Plain text shows a block name such as "<b>x</b>" as its characters instead of taking it for
    // markup.
    QCOMPARE(wizard.dnLabel->textFormat(), Qt::PlainText);
    QVERIFY2(wizard.typeLabel->text().contains(typeText), qPrintable(wizard.typeLabel->text()));
    QVERIFY(wizard.typeLabel->text().startsWith(QLatin1String("<p><b>Type:</b> numb [number with standard")));
    // The item's note is put on a line of its own at the very end of the type text.
    QVERIFY(wizard.typeLabel->text().endsWith(QLatin1String("<br>Cell data indicate: monoclinic?</p>")));
    QCOMPARE(wizard.inputBox->count(), entries);
    QCOMPARE(wizard.inputBox->currentText(), shown);
}

void InputWizFormTest::colourComposer()
{
    CifDataItem cifItem = item(QStringLiteral("_exptl_crystal_colour"), QStringLiteral("char"));
    // The colour words come with the program, in its "user/" folder.
    inputWizForm wizard(nullptr, cifItem, QString(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    QVERIFY(wizard.typeLabel->text().contains(QLatin1String("Should be the combination")));
    QCOMPARE(wizard.inputBox->itemText(0), QStringLiteral("Primary colours"));
    // findText gives -1 for a missing word, and 0 would be the heading, so a real entry lies above
    // 0.
    QVERIFY(wizard.inputBox->findText(QStringLiteral("bluish")) > 0);
    // Copies the order of events when a list entry is chosen. The text must be stored before the
    // box is overwritten with the chosen word, because changeValue needs the old text to combine
    // the two.
    const auto pick = [&](const QString &word) {
        wizard.storeValue(0); // highlighting saves the text before the pick
        wizard.inputBox->setEditText(word);
        wizard.changeValue(word);
        return wizard.inputBox->currentText();
    };
    QCOMPARE(pick(QStringLiteral("green")), QStringLiteral("green"));
    // Each pick builds on the result of the one before, so these lines cannot be reordered. A word
    // goes to the place of its kind, whatever the order of picking: "dark" before "green",
    // "metallic" before both.
    QCOMPARE(pick(QStringLiteral("dark")), QStringLiteral("dark green"));
    QCOMPARE(pick(QStringLiteral("metallic")), QStringLiteral("metallic dark green"));
    // A word of the same kind replaces the old one: "bluish" takes the place of "dark", then "red"
    // that of "green" and "dull" that of "metallic".
    QCOMPARE(pick(QStringLiteral("bluish")), QStringLiteral("metallic bluish green"));
    QCOMPARE(pick(QStringLiteral("red")), QStringLiteral("metallic bluish red"));
    QCOMPARE(pick(QStringLiteral("dull")), QStringLiteral("dull bluish red"));
    // A heading of the list is not a colour word, so picking it brings the stored text back.
    QCOMPARE(pick(QStringLiteral("Primary colours")), QStringLiteral("dull bluish red"));
    wizard.inputBox->setEditText(QStringLiteral("metallic green"));
    // Typed text is taken apart in the same way as picked words, and "dark" goes between the two.
    QCOMPARE(pick(QStringLiteral("dark")), QStringLiteral("metallic dark green"));
    wizard.inputBox->setEditText(QStringLiteral("dark violet"));
    // Here "blue" is added after "violet" and does not replace it, unlike "red", which replaced
    // "green".
    QCOMPARE(pick(QStringLiteral("blue")), QStringLiteral("dark violet blue"));
}

void InputWizFormTest::earlierValues()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString dataName = QStringLiteral("_Refine_special/details");
    // The file is named after the data name in small letters. The slash is written as %2F, as it
    // would otherwise be taken for a folder.
    const QString file = folder + QStringLiteral("_refine_special%2Fdetails.txt");
    // A new wizard is made for each value, so each one works with the file as the last one left
    // it.
    const auto insert = [&](const QString &type, const QString &value) {
        CifDataItem cifItem = item(dataName, type);
        inputWizForm wizard(nullptr, cifItem, folder, folder);
        wizard.inputBox->setEditText(value);
        wizard.okClicked();
        return wizard.valuesFilePath();
    };
    QCOMPARE(insert(QStringLiteral("char"), QStringLiteral("xyz")), file);
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // There is no line break after the last value; the next one added brings its own in front.
    QCOMPARE(written.readAll(), QByteArray("xyz"));
    written.close();
    insert(QStringLiteral("char"), QStringLiteral("abc"));
    insert(QStringLiteral("char"), QStringLiteral("abc"));
    // The file holds one value per line, so the line break inside this value is stored as a blank.
    insert(QStringLiteral("char"), QStringLiteral("two\nlines"));
    insert(QStringLiteral("numb"), QStringLiteral("5")); // read, never written
    QVERIFY(written.open(QIODevice::ReadOnly));
    // "abc" was inserted twice and is stored once.
    QCOMPARE(written.readAll(), QByteArray("xyz\nabc\ntwo lines"));
    // All four inserts used the same file, and none made another beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 1);

    CifDataItem cifItem = item(dataName, QStringLiteral("char"));
    inputWizForm wizard(nullptr, cifItem, folder, folder);
    // The three stored lines come back as the entries of the box.
    QCOMPARE(wizard.inputBox->count(), 3);
    QCOMPARE(wizard.inputBox->currentText(), QString()); // the value is "?"
}

void InputWizFormTest::signalsOnInsertAndCancel()
{
    CifDataItem cifItem = item(QStringLiteral("_x"), QStringLiteral("numb"));
    inputWizForm wizard(nullptr, cifItem, QString(), QString());
    QSignalSpy finished(&wizard, &inputWizForm::inputWizFinished);
    QSignalSpy lookup(&wizard, &inputWizForm::lookupDic);
    wizard.inputBox->setEditText(QStringLiteral("x"));
    wizard.okButton->click(); // refused: nothing emitted
    QCOMPARE(finished.size(), 0);
    wizard.inputBox->setEditText(QStringLiteral("1.5"));
    wizard.okButton->click();
    // One accepted value is sent as two signals: first the data name, the block and the value,
    // then three empty strings.
    QCOMPARE(finished.size(), 2);
    QCOMPARE(finished.at(0), (QList<QVariant>{"_x", "mine", "1.5"}));
    QCOMPARE(finished.at(1), (QList<QVariant>{"", "", ""}));
    // The dictionary button sends the item's data name and works after an insert as well.
    wizard.dicButton->click();
    QCOMPARE(lookup.value(0).value(0).toString(), QStringLiteral("_x"));

    inputWizForm other(nullptr, cifItem, QString(), QString());
    QSignalSpy cancelled(&other, &inputWizForm::inputWizFinished);
    other.cancelButton->click();
    QCOMPARE(cancelled.size(), 1);
    // Cancel sends only the closing signal with empty strings, so a receiver gets that one last in
    // both cases.
    QCOMPARE(cancelled.at(0), (QList<QVariant>{"", "", ""}));
}

// Return in the value box does what Insert does, whichever button had the
// focus before: the dictionary's button never takes it.
void InputWizFormTest::returnInserts()
{
    CifDataItem cifItem = item(QStringLiteral("_diffrn_measurement_device_type"), QStringLiteral("char"));
    QTemporaryDir folder;
    // Inserting a text value writes it to the earlier-values file, so the folders are temporary
    // ones.
    inputWizForm wizard(nullptr, cifItem, folder.path() + QLatin1Char('/'), folder.path() + QLatin1Char('/'));
    QSignalSpy finished(&wizard, &inputWizForm::inputWizFinished);
    QSignalSpy lookup(&wizard, &inputWizForm::lookupDic);
    wizard.show();
    // Focus and key presses need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    // The button has the focus first and then loses it to the box, which is the situation in which
    // Return could still go to the button.
    wizard.dicButton->setFocus();
    wizard.inputBox->setFocus();
    // The keys go to the line edit inside the box, since that is the widget that takes the typing.
    QTest::keyClicks(wizard.inputBox->lineEdit(), QStringLiteral("Kappa four-circle"));
    QTest::keyClick(wizard.inputBox->lineEdit(), Qt::Key_Return);
    QCOMPARE(lookup.size(), 0);
    QVERIFY(!finished.isEmpty());
    QCOMPARE(finished.at(0).value(0).toString(), QStringLiteral("_diffrn_measurement_device_type"));
    // The value contains a blank, so it is sent in the quoted form that checkInput returns.
    QCOMPARE(finished.at(0).value(2).toString(), QStringLiteral("'Kappa four-circle'"));
}

KESTROW_TEST(InputWizFormTest)
#include "inputwizformtest.moc"

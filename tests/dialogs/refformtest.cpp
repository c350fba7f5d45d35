/*
 * Checks the reference window from reading its two lists through searching and copying to saving.
 * Before each test two small list files are written to a new temporary folder, and a window is
 * opened on the user's path and then the standard one. The entries come out the other way round,
 * standard list first, and the search rows rely on that numbering. Saving is judged by reading the
 * file back and by opening a second window on it.
 */
#include "dialogs/refform.h"

#include "answeringprompter.h"
#include "filetext.h"
#include "testrunner.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace
{

// The standard list: a reference over two lines with a note, one citing the
// refinement program's paper, and one whose surname is in capitals.
const QByteArray standardList = "Smith, J. (2001). J. Test. 1, 2--3.\n"
                                " [a note]. \n"
                                "\n"
                                "Refiner, B. X. (2008). J. Ref. 5, 6--7.\n"
                                " \n"
                                "\n"
                                "\n"
                                "SMITH, Q. (2010). Other, 7, 8--9.\n";
// The user's own list.
const QByteArray userList = "Jones, K. & Smith, P. (1999).\n"
                            " Chem. Lett. 3, 4--5.\n"
                            "\n"
                            "Brown, 2005. Notes, 9, 10--11.\n";

// The file object closes when the function returns, so the bytes are on disk before a window opens
// the path.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}


} // namespace

class RefFormTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsBothLists();
    void unreadableStandardList();
    void search_data();
    void search();
    void clickCopiesTheWholeReference();
    void savingAfterASearchKeepsTheUserList();
    void savingReportsAnUnwritableFile();

private:
    // Both paths depend on the temporary folder, so they can be used only once init() has run.
    QString userPath() const { return folder->path() + QLatin1String("/userrefs.txt"); }
    QString standardPath() const { return folder->path() + QLatin1String("/vexarefs.txt"); }
    QScopedPointer<QTemporaryDir> folder;
};

// Qt Test calls this before each test function. Replacing the pointer deletes the previous folder
// with its files, so nothing saved by one test reaches the next.
void RefFormTest::init()
{
    folder.reset(new QTemporaryDir);
    writeFile(standardPath(), standardList);
    writeFile(userPath(), userList);
}

void RefFormTest::readsBothLists()
{
    refForm dialog(nullptr, userPath(), standardPath());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Kestrow - Standard references in CIF format"));
    QVERIFY(dialog.windowFlags() & Qt::Tool);
    QVERIFY(dialog.referenceView()->isReadOnly());
    // A blank line counts as empty, a leading blank goes, every entry after
    // the first starts with the line feed that separated it.
    const QStringList expected{"Smith, J. (2001). J. Test. 1, 2--3.\n[a note]. \n",
                               "\nRefiner, B. X. (2008). J. Ref. 5, 6--7.\n",
                               "\nSMITH, Q. (2010). Other, 7, 8--9.\n",
                               "\nJones, K. & Smith, P. (1999).\nChem. Lett. 3, 4--5.\n",
                               "\nBrown, 2005. Notes, 9, 10--11.\n"};
    // The three blank lines after the Refiner entry shrink to a single separator. Only the leading
    // blank of the note line goes; the one after its full stop stays.
    QCOMPARE(dialog.references(), expected);
    // A note in square brackets is set off for display: two line feeds and "#INFO: " go before the
    // opening bracket, and "#" follows the closing one.
    QCOMPARE(refForm::displayForm(expected.first()),
             QStringLiteral("Smith, J. (2001). J. Test. 1, 2--3.\n\n\n#INFO: [a note]#. \n"));
    // Four line feeds precede "Refiner": one ends the first entry, two are added after every entry
    // shown, and one is the next entry's own.
    QVERIFY(dialog.referenceView()->toPlainText().startsWith(
        QLatin1String("Smith, J. (2001). J. Test. 1, 2--3.\n\n\n#INFO: [a note]#. \n\n\n\nRefiner")));
}

void RefFormTest::unreadableStandardList()
{
    refForm dialog(nullptr, userPath(), folder->path() + QLatin1String("/missing.txt"));
    // A list that cannot be read leaves one blank entry in its place, so the user's two references
    // make three in total.
    QCOMPARE(dialog.references().value(0), QStringLiteral("\n"));
    QCOMPARE(dialog.references().size(), 3);
    refForm neither(nullptr, QString(), QString());
    // Even with neither list readable there is one entry, an empty one.
    QCOMPARE(neither.references(), QStringList{QString()});
}

void RefFormTest::search_data()
{
    // Entries by index: 0 Smith 2001, 1 Refiner 2008, 2 SMITH 2010,
    // 3 Jones & Smith 1999, 4 Brown 2005.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("found");
    // Entry 1 moves to the front and is not repeated in its usual place; the rest keep their
    // order.
    QTest::newRow("empty text: everything, the refinement citation first") << QString() << QList<int>{1, 0, 2, 3, 4};
    // The first pass respects case and finds 0 and 3. The second ignores it and finds 0, 2 and 3.
    // The passes are strung together, so an entry may appear twice.
    QTest::newRow("one word: same case twice, other case once") << "Smith" << QList<int>{0, 3, 0, 2, 3};
    QTest::newRow("surname and year right behind it") << "Brown 2005" << QList<int>{4, 4, 4};
    QTest::newRow("surname and a year further on: second pass only") << "Smith  2001" << QList<int>{0, 2, 3, 0};
    QTest::newRow("abbreviation ending in a full stop, short words") << "J." << QList<int>{1, 0, 3};
    // No entry contains "nothing", yet entry 3 is found, once with case respected and once
    // without.
    QTest::newRow("two words without a year: the first decides") << "Chem nothing"
                                                                 << QList<int>{3, 3};
    // As a pattern the brackets would form a group and the full stop would match any character;
    // taken literally, the text occurs in entry 1 only.
    QTest::newRow("pattern characters are literal") << "(2008)." << QList<int>{1, 1};
}

void RefFormTest::search()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, found);
    refForm dialog(nullptr, userPath(), standardPath());
    QVERIFY(dialog.searchRefs(text));
    QString expected;
    // Built from the window's own entries in display form, so these rows test which entries are
    // found and in what order, not how they look.
    for (int index : found)
        expected += refForm::displayForm(dialog.references().at(index)) + QStringLiteral("\n\n");
    QCOMPARE(dialog.referenceView()->toPlainText(), expected);

    // The message repeats the search text with its two trailing blanks, which is why three blanks
    // stand before "not found". It replaces the list, so showAllRefs() is needed to bring the
    // entries back.
    QVERIFY(!dialog.searchRefs(QStringLiteral("Zzyzx  ")));
    QCOMPARE(dialog.referenceView()->toPlainText(), QStringLiteral("Zzyzx   not found"));
    dialog.showAllRefs();
    QVERIFY(dialog.referenceView()->toPlainText().contains(QLatin1String("Brown, 2005")));
}

void RefFormTest::clickCopiesTheWholeReference()
{
    refForm dialog(nullptr, userPath(), standardPath());
    QClipboard *clipboard = QApplication::clipboard();
    // A known text on the clipboard lets the first check tell "nothing copied" from "something
    // copied".
    clipboard->setText(QStringLiteral("before"));
    QTextEdit *view = dialog.referenceView();
    // No mouse event is sent: placing the text cursor is what makes the window copy. The step to
    // the right puts it inside the line instead of at its very start.
    const auto clickLine = [view](const QString &start) {
        const QTextBlock line = view->document()->find(start).block();
        QTextCursor cursor(line);
        cursor.movePosition(QTextCursor::Right);
        view->setTextCursor(cursor);
    };
    // The note line is no reference: nothing is copied.
    clickLine(QStringLiteral("#INFO"));
    QCOMPARE(clipboard->text(), QStringLiteral("before"));
    // This is the second line of its reference, and the first line has to be copied with it.
    clickLine(QStringLiteral("Chem. Lett."));
    QCOMPARE(clipboard->text(), QStringLiteral("Jones, K. & Smith, P. (1999).\nChem. Lett. 3, 4--5."));
    QCOMPARE(clipboard->mimeData()->html(),
             QStringLiteral("<html><p>Jones, K. & Smith, P. (1999).\nChem. Lett. 3, 4--5.</p></html>"));
    // Qt gives line breaks in a selection as paragraph separators, so this differs from the
    // clipboard text although it covers the same two lines.
    QCOMPARE(view->textCursor().selectedText(),
             QStringLiteral("Jones, K. & Smith, P. (1999).") + QChar(QChar::ParagraphSeparator) +
                 QStringLiteral("Chem. Lett. 3, 4--5."));
}

void RefFormTest::savingAfterASearchKeepsTheUserList()
{
    // Saving wrote the window's text: after a search that was only the
    // references found, and the user's other references were gone.
    refForm dialog(nullptr, userPath(), standardPath());
    // Narrows the view to one reference, so the text on screen no longer matches the user's list
    // when it is saved.
    QVERIFY(dialog.searchRefs(QStringLiteral("Brown")));
    QVERIFY(dialog.saveRefs());
    // Reading strips the blank that starts a continuation line, so the saved file has "Chem.
    // Lett." at the start of its line and is otherwise unchanged.
    QCOMPARE(fileText(userPath()), QString::fromUtf8(userList).replace(QLatin1String("\n "), QLatin1String("\n")));
    // Nor does a save copy the standard list into the user's, so a second
    // start reads every reference once.
    refForm again(nullptr, userPath(), standardPath());
    QCOMPARE(again.references(), dialog.references());
}

void RefFormTest::savingReportsAnUnwritableFile()
{
    // Has to exist before the save, so that the message goes to it and can be checked instead of
    // waiting for a user.
    answeringPrompter answers;
    // The parent folders do not exist, so the file cannot be created.
    const QString path = folder->path() + QLatin1String("/no/such/folder/userrefs.txt");
    refForm dialog(nullptr, path, standardPath());
    QVERIFY(!dialog.saveRefs());
    QCOMPARE(answers.asked.size(), 1);
    QCOMPARE(answers.asked.first().title, QStringLiteral("Kestrow"));
    // Only the start is compared, since the reason after the colon comes from the system and can
    // vary.
    QVERIFY(answers.asked.first().text.startsWith(QStringLiteral("Cannot write file ") + path + QLatin1String(":\n")));
    QVERIFY(!QFileInfo::exists(path));
}

KESTROW_TEST(RefFormTest)
#include "refformtest.moc"

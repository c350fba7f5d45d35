#include "dialogs/authorform.h"

#include "answeringprompter.h"
#include "authorrecords.h"
#include "foldedfields.h"
#include "core/cifcore.h"
#include "dialogs/webdialog.h"
#include "httpstub.h"
#include "services/cifeditsettings.h"

#include "testrunner.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QWhatsThis>

namespace
{

void clearSettings()
{
    QSettings(QLatin1String(cifeditSettings::organisation), QLatin1String(cifeditSettings::application)).clear();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
}

void fill(authorForm &form, const QString &forenames, const QString &surname, const QString &address,
          const QString &email)
{
    form.nameEditF->setText(forenames);
    form.nameEdit->setText(surname);
    form.addressEdit->setPlainText(address);
    form.emailEdit->setText(email);
}

// The loop's values as the CIF text layer reads them back.
QStringList readBack(const QString &loop)
{
    QWidget owner;
    QTextDocument document;
    document.setPlainText(QStringLiteral("data_a\n") + loop);
    cifCore core(&owner);
    core.setTextEdit(&document);
    QStringList list = core.findDatavalueLoopFromString(loop, nullptr);
    return list.mid(5);
}

// The editor, shown, on the authors Ann Lee (at the given address) and Bo Kay.
struct editorOnTwo {
    explicit editorOnTwo(const QString &leeAddress)
        : form(nullptr, folder.path() + QLatin1String("/myauthors.txt"),
               {author("Ann", "Lee", leeAddress), author("Bo", "Kay", "Dept")}, 0)
    {
        form.show();
    }
    QTemporaryDir folder;
    authorForm form;
};

} // namespace

// The author editor: records entered and checked one at a time, the
// personal author database behind its choice lists, and the author loop it
// hands back.
class AuthorFormTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void databaseRoundTrip();
    void sameNameRecordsAllKept();
    void userEntry_data();
    void userEntry();
    void failedWriteIsReported();
    void spliteighty_data();
    void spliteighty();
    void storingChecksTheRecord_data();
    void storingChecksTheRecord();
    void missingDetailsAreNoticed_data();
    void missingDetailsAreNoticed();
    void noAddressHoldsNoButtonUp_data();
    void noAddressHoldsNoButtonUp();
    void refusalsSayWhy_data();
    void refusalsSayWhy();
    void loopValuesReadBackTheSame_data();
    void loopValuesReadBackTheSame();
    void foldedAddressReadsBack_data();
    void foldedAddressReadsBack();
    void editingTheList();
    void directoryEntries();
    void directorySearch_data();
    void directorySearch();
    void databaseModeSavesTheRecords();
};

void AuthorFormTest::init()
{
    clearSettings();
}

// A file written by the editor and read again: records sorted by name, line
// breaks inside values restored, "." kept as a value and lines that are no
// record's (comments) kept at the head of the file.
void AuthorFormTest::databaseRoundTrip()
{
    QTemporaryDir folder;
    const QString path = folder.path() + QLatin1String("/myauthors.txt");
    write(path, "# my co-workers\nN: Zeta, Z.\nA: Line one###Line  two\nF: .\nE: z@example.org\n"
                "N: Alpha, A.\nA: Lab\nF: Visiting\nE: .\n");
    authorForm form(nullptr, path, {}, 2);
    QCOMPARE(form.nameList, QStringList({"Alpha, A.", "Zeta, Z."}));
    QCOMPARE(form.addressList, QStringList({"Lab", "Line one\nLine two"}));
    QCOMPARE(form.footnoteList, QStringList({"Visiting", "."}));
    QCOMPARE(form.emailList, QStringList({".", "z@example.org"}));
    QVERIFY(form.saveAuthors());
    QCOMPARE(readAll(path), QByteArray("# my co-workers\nN: Alpha, A.\nA: Lab\nF: Visiting\nE: .\n"
                                       "N: Zeta, Z.\nA: Line one###Line two\nF: .\nE: z@example.org\n"));
    authorForm again(nullptr, path, {}, 2);
    QCOMPARE(again.nameList, form.nameList);
    QCOMPARE(again.addressList, form.addressList);
    QCOMPARE(again.databaseComments, QStringList({"# my co-workers"}));
}

// Two people may share a name: a later record never replaces an earlier
// one, wherever it stands in the file; only a repeated identical record
// goes.
void AuthorFormTest::sameNameRecordsAllKept()
{
    QTemporaryDir folder;
    const QString path = folder.path() + QLatin1String("/myauthors.txt");
    write(path, "N: Smith, J.\nA: Leeds\nF: .\nE: .\nN: Smith, J.\nA: Oxford\nF: .\nE: .\n"
                "N: Smith, J.\nA: Leeds\nF: .\nE: .\nN: Brown, K.\nA: York\nF: .\nE: .\n"
                "N: Brown, K.\nA: Bath\nF: .\nE: .\n");
    authorForm form(nullptr, path, {}, 2);
    QCOMPARE(form.nameList, QStringList({"Brown, K.", "Brown, K.", "Smith, J.", "Smith, J."}));
    QCOMPARE(form.addressList, QStringList({"York", "Bath", "Leeds", "Oxford"}));
    QVERIFY(form.saveAuthors());
    QCOMPARE(QString::fromUtf8(readAll(path)).count(QLatin1String("N: ")), 4);
}

void AuthorFormTest::userEntry_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("names");
    // The editor's blank record adds an empty entry last.
    QTest::newRow("known with that address") << "Smith" << "Leeds" << QStringList{"Smith, J.", ""};
    QTest::newRow("another address") << "Smith" << "Kent" << QStringList{"Smith, J.", "Smith, J.", ""};
    QTest::newRow("no user name") << "" << "Kent" << QStringList{"Smith, J.", ""};
}

// The user's own entry of the preferences joins the database unless it is
// there with that address; the prompts of the editing modes stand first.
void AuthorFormTest::userEntry()
{
    QFETCH(QString, surname);
    QFETCH(QString, address);
    QFETCH(QStringList, names);
    QTemporaryDir folder;
    const QString path = folder.path() + QLatin1String("/myauthors.txt");
    write(path, "N: Smith, J.\nA: Leeds\nF: .\nE: .\n");
    cifeditSettings::setUsersname(surname);
    cifeditSettings::setUserfname(QStringLiteral("J."));
    cifeditSettings::setUseraddr(address);
    authorForm form(nullptr, path, {}, 0);
    QCOMPARE(form.nameList, QStringList{"Select name from database..."} + names);
    QCOMPARE(form.emailList.first(), QStringLiteral("Select email from database..."));
}

// A database that cannot be written is said so, and the file stays as it
// was; the database editor then stays open.
void AuthorFormTest::failedWriteIsReported()
{
    answeringPrompter answers;
    QTemporaryDir folder;
    authorForm form(nullptr, folder.path(), {}, 2); // a folder is no file to write
    fill(form, QStringLiteral("A."), QStringLiteral("Alpha"), QStringLiteral("Lab"), QString());
    form.show();
    form.continueButton->click();
    QCOMPARE(answers.asked.size(), 1);
    QVERIFY(answers.asked.first().text.startsWith(QStringLiteral("Cannot write file ") + folder.path()));
    QVERIFY(form.isVisible());
}

void AuthorFormTest::spliteighty_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("short, trimmed") << "  A short address  " << QStringList{"A short address"};
    QTest::newRow("a word too long") << QString(300, 'a')
                                     << QStringList{"\\", QString(78, 'a') + "\\", QString(77, 'a') + "\\",
                                                    QString(77, 'a') + "\\", QString(68, 'a')};
    QTest::newRow("words break before the last blank")
        << QString(60, 'b') + " " + QString(30, 'c') << QStringList{QString(60, 'b'), QString(30, 'c')};
}

void AuthorFormTest::spliteighty()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(authorForm::spliteighty(text).split(QLatin1Char('\n')), lines);
}

void AuthorFormTest::storingChecksTheRecord_data()
{
    QTest::addColumn<QString>("forenames");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("email");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    const QString noSurname = QStringLiteral(
        "This author has no surname. Type the surname, or press \"Remove author\" to leave the author out.");
    QTest::newRow("complete, no e-mail") << "Ann" << "Lee" << "Lab" << "" << 0 << "";
    QTest::newRow("no address, no e-mail") << "Ann" << "Lee" << "" << "" << 0 << "";
    QTest::newRow("only forenames") << "Ann" << "" << "" << "" << 2 << noSurname;
    QTest::newRow("address without a name") << "" << "" << "Lab" << "a@b.org" << 2 << noSurname;
    QTest::newRow("empty, the last record") << "" << "" << "" << "" << 1 << "";
}

// A record is stored with a surname, with or without an address (the
// address is then unknown); one without a surname says so in words, an
// empty one is left to the button that was pressed.
void AuthorFormTest::storingChecksTheRecord()
{
    QFETCH(QString, forenames);
    QFETCH(QString, surname);
    QFETCH(QString, address);
    QFETCH(QString, email);
    QFETCH(int, result);
    QFETCH(QString, message);
    QTemporaryDir folder;
    authorForm form(nullptr, folder.path() + QLatin1String("/myauthors.txt"), {}, 0);
    fill(form, forenames, surname, address, email);
    QCOMPARE(form.storeAuthor(0), result);
    QCOMPARE(form.lastMessage, message);
    if (result == 0) {
        QCOMPARE(form.authorList.at(0).name, QStringLiteral("Lee, Ann"));
        QCOMPARE(form.authorList.at(0).email, QStringLiteral("."));
        QCOMPARE(form.authorList.at(0).note, QStringLiteral("."));
        QCOMPARE(form.authorList.at(0).addressText, address);
    }
    QWhatsThis::hideText();
}

void AuthorFormTest::missingDetailsAreNoticed_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("result");
    QTest::newRow("no address") << 0 << "" << "" << "" << "Address missing" << 0;
    QTest::newRow("contact author without e-mail") << 0 << "Lee, Ann" << "Lab" << "" << "Email missing" << 0;
    QTest::newRow("contact author written forename first, without either")
        << 1 << "Ann Lee" << "" << "" << "Address missing<br>Email missing" << 0;
    QTest::newRow("another author without e-mail") << 0 << "Kay, Bo" << "Lab" << "" << "" << 0;
    QTest::newRow("contact author, complete") << 0 << "Lee, Ann" << "Lab" << "a@b.org" << "" << 0;
    QTest::newRow("database record without address") << 2 << "" << "" << "a@b.org" << "Address missing" << 2;
}

// What an author lacks is noticed beside the fields as it is typed: an
// author without an address is still taken, a database record is not.
void AuthorFormTest::missingDetailsAreNoticed()
{
    QFETCH(int, mode);
    QFETCH(QString, contact);
    QFETCH(QString, address);
    QFETCH(QString, email);
    QFETCH(QString, notice);
    QFETCH(int, result);
    QTemporaryDir folder;
    authorForm form(nullptr, folder.path() + QLatin1String("/myauthors.txt"), {}, mode);
    form.setContactAuthor(contact);
    form.show();
    QVERIFY(!form.missingNotice->isVisible());
    fill(form, QStringLiteral("Ann"), QStringLiteral("Lee"), address, email);
    QCOMPARE(form.missingNotice->text(), notice);
    QCOMPARE(form.missingNotice->isVisible(), !notice.isEmpty());
    const QStringList names = form.nameList;
    QCOMPARE(form.storeAuthor(0), result);
    if (result == 2) {
        QVERIFY(form.lastMessage.startsWith(QLatin1String("Address missing")));
        QCOMPARE(form.nameList, names);
        form.continueButton->click();
        QVERIFY(form.isVisible());
        QVERIFY(!QFile::exists(folder.path() + QLatin1String("/myauthors.txt")));
    } else {
        QCOMPARE(form.lastMessage, QString());
    }
    QWhatsThis::hideText();
}

void AuthorFormTest::noAddressHoldsNoButtonUp_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("index"); // the record shown after the click
    QTest::addColumn<QStringList>("order");
    QTest::newRow("Add author") << "Add author" << 1 << QStringList{"Lee", "", "Kay"};
    QTest::newRow("Next author") << "Next author >" << 1 << QStringList{"Lee", "Kay"};
    QTest::newRow("Move author") << "Move author >" << 1 << QStringList{"Kay", "Lee"};
    QTest::newRow("Previous author, from an author whose address was cleared")
        << "< Previous author" << 0 << QStringList{"Lee", "Kay"};
    QTest::newRow("OK") << "OK" << 0 << QStringList{"Lee", "Kay"};
}

// An author without an address is an author like any other: every button
// goes on from it, and the loop writes the address unknown ("?").
void AuthorFormTest::noAddressHoldsNoButtonUp()
{
    QFETCH(QString, button);
    QFETCH(int, index);
    QFETCH(QStringList, order);
    editorOnTwo editor{QString()};
    authorForm &form = editor.form;
    QSignalSpy finished(&form, &authorForm::authorsFinished);
    if (button.startsWith(QLatin1String("<"))) {
        form.nextAuButton->click();
        form.addressEdit->clear();
    }
    QPushButton *pressed = nullptr;
    for (QPushButton *candidate : form.findChildren<QPushButton *>())
        if (candidate->text() == button)
            pressed = candidate;
    QVERIFY(pressed);
    pressed->click();
    QCOMPARE(form.lastMessage, QString());
    QCOMPARE(form.currentIndex, index);
    QStringList surnames;
    for (const Cifauthor &record : qAsConst(form.authorList))
        surnames << record.surname;
    QCOMPARE(surnames, order);
    QVERIFY(form.buildAuLoop());
    QVERIFY2(form.loopText.contains(QLatin1String("'Lee, Ann'\n?\n.\n.\n")), qPrintable(form.loopText));
    if (button == QLatin1String("OK")) {
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toString(), form.loopText);
    }
    QWhatsThis::hideText();
}

void AuthorFormTest::refusalsSayWhy_data()
{
    QTest::addColumn<bool>("emptyInTheMiddle");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("message");
    const QString empty =
        QStringLiteral("This author is empty. Type a name, or press \"Remove author\" to leave it out.");
    QTest::newRow("empty record in the middle") << true << "" << empty;
    QTest::newRow("empty last record") << false << "" << empty;
    QTest::newRow("forenames without a surname")
        << false << "-"
        << "This author has no surname. Type the surname, or press \"Remove author\" to leave the author out.";
}

// A button that cannot go on says why, in words, and the record stays.
void AuthorFormTest::refusalsSayWhy()
{
    QFETCH(bool, emptyInTheMiddle);
    QFETCH(QString, surname);
    QFETCH(QString, message);
    editorOnTwo editor(QStringLiteral("Lab"));
    authorForm &form = editor.form;
    if (emptyInTheMiddle) {
        form.addAuButton->click(); // a blank record between the two
    } else {
        form.nextAuButton->click();
        form.nextAuButton->click(); // past the last: a blank record
    }
    const int shown = form.currentIndex;
    if (surname == QLatin1String("-"))
        form.nameEditF->setText(QStringLiteral("Bo"));
    for (QPushButton *button : {form.nextAuButton, form.addAuButton, form.moveAuButtonL}) {
        form.lastMessage.clear();
        button->click();
        QCOMPARE(form.lastMessage, message);
        QCOMPARE(form.currentIndex, shown);
    }
    QWhatsThis::hideText();
}

void AuthorFormTest::loopValuesReadBackTheSame_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("footnote");
    QTest::addColumn<QString>("nameText"); // the name as the loop writes it
    QTest::newRow("plain") << "Lee, Ann" << "Lab" << "." << "'Lee, Ann'\n";
    QTest::newRow("apostrophe inside a word") << "O'Neil, Ann" << "Lab" << "." << "'O'Neil, Ann'\n";
    QTest::newRow("apostrophe before a blank") << "O' Neil, Ann" << "Lab" << "." << "\"O' Neil, Ann\"\n";
    QTest::newRow("78 characters quoted") << "Lee, " + QString(73, 'a') << "Lab" << "."
                                          << "'Lee, " + QString(73, 'a') + "'\n";
    QTest::newRow("79 characters in a field")
        << "Lee, " + QString(74, 'a') << "Lab" << "." << ";\nLee, " + QString(74, 'a') + "\n;\n";
    QTest::newRow("lines that start with a semicolon")
        << "Lee, Ann" << "Dept\n;Room 5" << ";first" << "'Lee, Ann'\n";
}

// Every value of the loop reads back as the record held it (a text field's
// line can only begin with ";" behind a blank, which the reading trims).
void AuthorFormTest::loopValuesReadBackTheSame()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QString, footnote);
    QFETCH(QString, nameText);
    QTemporaryDir folder;
    const int comma = name.indexOf(QLatin1String(", "));
    Cifauthor record = author(name.mid(comma + 2), name.left(comma), address, QStringLiteral("a@b.org"));
    record.note = footnote;
    authorForm form(nullptr, folder.path() + QLatin1String("/myauthors.txt"), {record}, 0);
    QVERIFY(form.buildAuLoop());
    QVERIFY2(form.loopText.startsWith(QStringLiteral("loop_\n_publ_author_name\n_publ_author_address\n"
                                                     "_publ_author_footnote\n_publ_author_email\n") +
                                      nameText),
             qPrintable(form.loopText));
    QStringList values = readBack(form.loopText);
    for (QString &value : values) {
        QStringList lines = value.trimmed().split(QLatin1Char('\n'));
        for (QString &line : lines)
            line = line.trimmed();
        value = lines.join(QLatin1Char('\n'));
    }
    QCOMPARE(values, QStringList({name, address, footnote, QStringLiteral("a@b.org")}));
}

void AuthorFormTest::foldedAddressReadsBack_data()
{
    foldedFields::addValueRows();
}

// An address that the loop writer has to fold reads back as it was, by the
// CIF text layer and by gemmi with the line-folding protocol.
void AuthorFormTest::foldedAddressReadsBack()
{
    QFETCH(QString, value);
    QTemporaryDir folder;
    authorForm form(nullptr, folder.path() + QLatin1String("/myauthors.txt"),
                    {author(QStringLiteral("Ann"), QStringLiteral("Lee"), value, QStringLiteral("a@b.org"))}, 0);
    QVERIFY(form.buildAuLoop());
    QCOMPARE(readBack(form.loopText).value(1).trimmed(), value);

    if (!foldedFields::haveGemmi())
        QSKIP("gemmi is not installed (scripts/install-deps.sh installs it)");
    const QString path = folder.filePath(QStringLiteral("authors.cif"));
    write(path, "data_a\n" + form.loopText.toUtf8());
    QCOMPARE(foldedFields::gemmiValues(path, QStringLiteral("_publ_author_address")), QStringList{value});
}

// Next, Previous, Add, Move and Remove over the list, with the summary
// that names each record and the loop that holds only complete ones.
void AuthorFormTest::editingTheList()
{
    QTemporaryDir folder;
    authorForm form(nullptr, folder.path() + QLatin1String("/myauthors.txt"),
                    {author("Ann", "Lee", "Lab"), author("Bob", "Kay", "Dept")}, 0);
    QSignalSpy finished(&form, &authorForm::authorsFinished);
    form.show();
    QVERIFY(form.infoEdit->toHtml().contains(QLatin1String("2 authors entered")));
    QCOMPARE(form.nameEdit->text(), QStringLiteral("Lee"));
    form.nextAuButton->click();
    QCOMPARE(form.currentIndex, 1);
    QCOMPARE(form.nameEdit->text(), QStringLiteral("Kay"));
    form.moveAuButtonL->click();
    QCOMPARE(form.authorList.at(0).surname, QStringLiteral("Kay"));
    QCOMPARE(form.currentIndex, 0);
    form.addAuButton->click(); // a blank record after the current one
    QCOMPARE(form.authorList.size(), 3);
    QCOMPARE(form.currentIndex, 1);
    form.nextAuButton->click(); // blank and not the last: refused
    QCOMPARE(form.currentIndex, 1);
    QCOMPARE(form.lastMessage,
             QStringLiteral("This author is empty. Type a name, or press \"Remove author\" to leave it out."));
    form.delAuButton->click();
    QCOMPARE(form.authorList.size(), 2);
    QCOMPARE(form.currentIndex, 0);

    form.continueButton->click();
    QCOMPARE(finished.count(), 1);
    const QString loop = finished.first().first().toString();
    QVERIFY(loop.indexOf(QLatin1String("'Kay, Bob'")) < loop.indexOf(QLatin1String("'Lee, Ann'")));
    QVERIFY(!form.isVisible());
    QWhatsThis::hideText();
}

// A directory entry is added after the current record once that one is
// complete; replacing takes the current record's place without a check.
void AuthorFormTest::directoryEntries()
{
    QTemporaryDir folder;
    authorForm form(nullptr, folder.path() + QLatin1String("/myauthors.txt"), {}, 1);
    form.addAuthorRecord(QStringLiteral("Cy"), QStringLiteral("Dee"), QStringLiteral("c@d.org"), QStringLiteral("Uni"));
    QCOMPARE(form.authorList.size(), 1); // the blank record is not complete
    form.replaceAuthorRecord(QStringLiteral("Cy"), QStringLiteral("Dee"), QStringLiteral("c@d.org"),
                             QStringLiteral("Uni"));
    QCOMPARE(form.nameEdit->text(), QStringLiteral("Dee"));
    form.addAuthorRecord(QStringLiteral("Eve"), QStringLiteral("Fox"), QString(), QStringLiteral("Inst"));
    QCOMPARE(form.authorList.size(), 2);
    QCOMPARE(form.currentIndex, 1);
    QCOMPARE(form.getAuthors().size(), 2);
    QCOMPARE(form.getAuthors().first().email, QStringLiteral("c@d.org"));
}

void AuthorFormTest::directorySearch_data()
{
    QTest::addColumn<bool>("siteSet");
    QTest::newRow("no site: the button names the setting") << false;
    QTest::newRow("site set: its search page is loaded") << true;
}

// Out of the box no directory site is set: the Search button says where its
// address is set instead of loading a page that does not exist.
void AuthorFormTest::directorySearch()
{
    QFETCH(bool, siteSet);
    httpStub directory(200, "<html><body>directory</body></html>");
    if (siteSet)
        cifeditSettings::setPelmsite(directory.host());
    QTemporaryDir folder;
    authorForm form(nullptr, folder.path() + QLatin1String("/myauthors.txt"), {}, 1);
    form.nameEdit->setText(QStringLiteral("Lee"));
    answeringPrompter answers;
    form.searchButton->click();
    const QList<webdialog *> searches = form.findChildren<webdialog *>();
    if (!siteSet) {
        QVERIFY(searches.isEmpty());
        QCOMPARE(answers.asked.size(), 1);
        QVERIFY2(answers.asked.at(0).text.contains(QLatin1String("\"pelmsite\"")),
                 qPrintable(answers.asked.at(0).text));
        return;
    }
    QVERIFY(answers.asked.isEmpty());
    QCOMPARE(searches.size(), 1);
    QTRY_COMPARE(directory.paths.value(0),
                 QStringLiteral("/kestrow/application/services/pelm/kestrowPELM.php?pelmn=Lee"));
}

// The database editor: one record per entry, edited and saved on "Save and
// exit" with the additions.
void AuthorFormTest::databaseModeSavesTheRecords()
{
    QTemporaryDir folder;
    const QString path = folder.path() + QLatin1String("/myauthors.txt");
    write(path, "N: Lee, Ann\nA: Lab\nF: .\nE: .\n");
    authorForm form(nullptr, path, {}, 2);
    QCOMPARE(form.windowTitle(), QStringLiteral("Kestrow author database"));
    QCOMPARE(form.continueButton->text(), QStringLiteral("Save and exit"));
    form.show();
    QVERIFY(!form.searchButton->isVisible() && !form.backButton->isVisible());
    QCOMPARE(form.nameBox->currentText(), QStringLiteral("Lee, Ann"));
    form.emailEdit->setText(QStringLiteral("ann@lab.org"));
    form.nextAuButton->click(); // "Add a new record"
    fill(form, QStringLiteral("Bo"), QStringLiteral("Ng"), QStringLiteral("Dept"), QString());
    form.continueButton->click();
    QVERIFY(!form.isVisible());
    QCOMPARE(readAll(path),
             QByteArray("N: Lee, Ann\nA: Lab\nF: .\nE: ann@lab.org\nN: Ng, Bo\nA: Dept\nF: .\nE: .\n"));
}

KESTROW_TEST(AuthorFormTest)
#include "authorformtest.moc"

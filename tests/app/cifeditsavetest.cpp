#include "app/cifedit.h"
#include "services/cifeditsettings.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"

#include "batchrun.h"
#include "failingwrites.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegExp>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

namespace
{

QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void typeAtEnd(cifedit *window, const QString &text)
{
    QTextCursor cursor(window->textEdit->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

// Formatted by an earlier build: opening it adds no audit line.
const QByteArray small = "data_s\n_cell_length_a 5.0\n_publ_section_title\n;\nA title\n;\n# Formatted by Kestrow\n";

} // namespace

class CifeditSaveTest : public QObject
{
    Q_OBJECT

private slots:
    void editSaveReopenSameText();
    void savedFileLayout();
    void charactersWithoutCodeKept_data();
    void charactersWithoutCodeKept();
    void encodingsKeptThroughASave_data();
    void encodingsKeptThroughASave();
    void noBreakSpacesWrittenBack_data();
    void noBreakSpacesWrittenBack();
    void heldItemsPutBack();
    void setAsideLoopsSaveAsRead_data();
    void setAsideLoopsSaveAsRead();
    void failedSaveLeavesTheOldFile();
    void saveAsMovesTheAutosaveCopy();
    void autosaveAfterTheTimer();
    void autosaveCopyOfferedAfterACrash_data();
    void autosaveCopyOfferedAfterACrash();
    void copyOnlyOfAnEdit_data();
    void copyOnlyOfAnEdit();
    void closeQuestion_data();
    void closeQuestion();
    void unwrittenCopyIsNotChecked_data();
    void unwrittenCopyIsNotChecked();
    void closeRemovesOnlyItsOwnScratchFiles();
    void copyThroughNoLink_data();
    void copyThroughNoLink();
    void linkedCopyNotOffered();
    void recentFiles();
    void titleFollowsTheModifiedState();
    void savedFileReopensUnmodified();
    void equationLoopReopensUnmodified();
    void macromolecularCifKeepsOneFundingItem();
};

void CifeditSaveTest::editSaveReopenSameText()
{
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("sample.cif"),
                                      readAll(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif")));
    cifedit *window = fixture.open(path);
    typeAtEnd(window, QStringLiteral("\n_journal_name_full 'Added by the test'\n"));
    const QString edited = window->textEdit->toPlainText().trimmed();
    QVERIFY(window->save());
    QVERIFY(!window->textEdit->document()->isModified());

    // The item was typed below the recorded style: the reopened CIF has that
    // record at its end again, the rest as it was saved, and from then on
    // saving and reopening changes nothing.
    const QString record = QStringLiteral("loop_\n_kestrow_info_cif.paper_type\n EE");
    QVERIFY(!edited.endsWith(record));
    QVERIFY(window->loadFile(path));
    const QString reopened = window->textEdit->toPlainText().trimmed();
    QVERIFY(reopened.endsWith(record));
    QCOMPARE(cifedit::withoutPaperType(reopened).simplified(), cifedit::withoutPaperType(edited).simplified());
    QVERIFY(window->save());
    QVERIFY(window->loadFile(path));
    QCOMPARE(window->textEdit->toPlainText().trimmed(), reopened);
}

void CifeditSaveTest::savedFileLayout()
{
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("s.cif"), small);
    cifedit *window = fixture.open(path);
    window->fundingHtml = QStringLiteral("Grant 1\n;not the end");
    QVERIFY(window->save());
    const QString saved = QString::fromUtf8(readAll(path));
    QVERIFY(saved.startsWith(window->textEdit->toPlainText().trimmed() + QLatin1String("\n\n\n\n")));
    QVERIFY(saved.endsWith(QLatin1String("\n_kestrow_funding_html\n;Grant 1\n ;not the end\n;\n")));

    // Read back, the funding text leaves the pane again and is kept aside.
    // That is no edit: the file is unmodified, and closing it asks nothing.
    QVERIFY(window->loadFile(path));
    QVERIFY(!window->textEdit->toPlainText().contains(QLatin1String("_kestrow_funding_html")));
    QVERIFY(window->fundingHtml.contains(QLatin1String("Grant 1")));
    QVERIFY(!window->textEdit->document()->isModified());
    QCOMPARE(window->windowTitle(), QStringLiteral("Kestrow - %1").arg(path));
    QVERIFY(window->maybeSave());
    QVERIFY(fixture.answers.asked.isEmpty());

    // Saved again, the file keeps its funding item.
    QVERIFY(window->loadFile(path));
    QVERIFY(window->save());
    QVERIFY(QString::fromUtf8(readAll(path))
                .endsWith(QLatin1String("\n_kestrow_funding_html\n;Grant 1\n ;not the end\n;\n")));
}

// A character that no CIF code writes (a name in Cyrillic, a sign) is kept
// as the file has it when the CIF is opened and saved: "?" in its place, or
// a code of our own, would change the author's text. In a CIF 1.1 file the
// log names it, since CIF 1.1 allows only ASCII. A letter that a code
// writes is written in that code in a CIF 1.1 file; a CIF 2.0 file keeps
// the letter, since there the code would be other text.
void CifeditSaveTest::charactersWithoutCodeKept_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("accented");
    QTest::newRow("CIF 1.1") << QByteArray("#\\#CIF_1.1\n") << true << QStringLiteral("Jos\\'e");
    QTest::newRow("no version line") << QByteArray() << true << QStringLiteral("Jos\\'e");
    QTest::newRow("CIF 2.0") << QByteArray("#\\#CIF_2.0\n") << false << QStringLiteral("Jos\u00E9");
}

void CifeditSaveTest::charactersWithoutCodeKept()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, named);
    QFETCH(QString, accented);
    const QString zhe = QString(QChar(0x0416)) + QChar(0x0443) + QChar(0x043A);
    const QString text = QStringLiteral("data_s\n_cell_length_a 5.0\n_publ_contact_author_name 'Jos\u00E9 Ruiz'\n"
                                        "_publ_section_title\n;\nThe ") + zhe +
                         QStringLiteral(" salt, 5 \u20AC\n;\n# Formatted by Kestrow\n");
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("s.cif"), head + text.toUtf8());
    cifedit *window = fixture.open(path);
    QVERIFY(window->textEdit->toPlainText().contains(QStringLiteral("The ") + zhe + QStringLiteral(" salt, 5 \u20AC")));
    QVERIFY(window->save());
    const QString saved = QString::fromUtf8(readAll(path));
    QVERIFY2(saved.contains(QStringLiteral("The ") + zhe + QStringLiteral(" salt, 5 \u20AC")), qPrintable(saved));
    QVERIFY(!saved.contains(QRegExp(QStringLiteral("\\\\#\\d+;|\\\\u\\d"))));
    QVERIFY2(saved.contains(QStringLiteral("_publ_contact_author_name '") + accented + QStringLiteral(" Ruiz'")),
             qPrintable(saved));
    const QString log = window->logWindow->logText();
    QCOMPARE(log.contains(QStringLiteral("U+0416")), named);
    QCOMPARE(log.contains(QStringLiteral("U+20AC")), named);
    QVERIFY(window->loadFile(path));
    QVERIFY(window->textEdit->toPlainText().contains(QStringLiteral("The ") + zhe + QStringLiteral(" salt, 5 \u20AC")));
}

// A CIF 2.0 file is UTF-8: a byte in it that is not is named with its line
// and left out, every other character saved as it was. A CIF 1.1 file in
// an 8-bit encoding keeps its characters, a Windows-1252 one as the
// character it stands for there, named with its line in the log.
void CifeditSaveTest::encodingsKeptThroughASave_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("logged");
    QTest::newRow("CIF 2.0 with a byte that is not UTF-8")
        << QByteArray("#\\#CIF_2.0\ndata_t\n_publ_section_title \"Caf\xc3\xa9 \xce\xb1\xce\xb2 test\"\n"
                      "_publ_section_comment \"bad byte \xff here\"\n")
        << QString::fromUtf8("_publ_section_title \"Caf\xc3\xa9 \xce\xb1\xce\xb2 test\"\n"
                             "_publ_section_comment \"bad byte  here\"")
        << "The byte 0xFF is not UTF-8";
    QTest::newRow("CIF 1.1 with a noncharacter")
        << QByteArray("data_t\n_cell_length_a 5.0\n_publ_section_comment 'non\xef\xbf\xbf character'\n")
        << QString::fromUtf8("_publ_section_comment 'non character'") << "U+FFFF";
    QTest::newRow("CIF 1.1 with a Windows-1252 apostrophe")
        << QByteArray("data_t\n_cell_length_a 5.0\n_publ_author_name 'O\x92Neill H St C'\n")
        << QString::fromUtf8("_publ_author_name 'O\xe2\x80\x99Neill H St C'") << "U+2019";
    // Every character written in UTF-8 is that character (in its CIF code
    // here); the byte that is not UTF-8 is its Windows-1252 character, named
    // with its line.
    QTest::newRow("CIF 1.1, UTF-8 but for a byte")
        << QByteArray("data_t\n_cell_length_a 5.0\n_publ_section_title 'The \xc3\x85ngstr\xc3\xb6m salt'\n"
                      "_publ_author_name 'O\x92Neill H St C'\n")
        << QString::fromUtf8("_publ_section_title 'The \\%Angstr\\\"om salt'\n"
                             "_publ_author_name 'O\xe2\x80\x99Neill H St C'")
        << "The byte 0x92 is not UTF-8";
}

void CifeditSaveTest::encodingsKeptThroughASave()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, kept);
    QFETCH(QString, logged);
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("s.cif"), content);
    cifedit *window = fixture.open(path);
    QVERIFY2(window->textEdit->toPlainText().contains(kept), qPrintable(window->textEdit->toPlainText()));
    const QString log = window->logWindow->logText();
    QVERIFY2(log.contains(logged), qPrintable(log));
    // The log links the report to the line of the pane that holds the
    // character.
    const QString pane = window->textEdit->toPlainText();
    const int line = pane.left(pane.indexOf(kept.section(QLatin1Char('\n'), -1))).count(QLatin1Char('\n')) + 1;
    QVERIFY2(log.contains(QStringLiteral("\"line %1\"").arg(line)), qPrintable(log));
    QVERIFY(window->save());
    const QByteArray saved = readAll(path);
    QVERIFY2(saved.contains(kept.toUtf8()), saved.constData());
}

void CifeditSaveTest::noBreakSpacesWrittenBack_data()
{
    QTest::addColumn<QByteArray>("cif");
    QTest::addColumn<QString>("way");
    // A no-break space (C2 A0) in a quoted value and in a text field. The
    // CIF is marked as formatted by an earlier build, so that opening it
    // adds no audit line in the middle.
    const QByteArray body = "data_x\n_cell_length_a 5.0\n_publ_section_title 'the\xc2\xa0salt'\n"
                            "_publ_section_comment\n;\nline\xc2\xa0one\n;\n# Formatted by Kestrow\n";
    const QList<QPair<const char *, QByteArray>> versions{{"CIF 1.1", body}, {"CIF 2.0", "#\\#CIF_2.0\n" + body}};
    for (const auto &version : versions) {
        for (const char *way : {"-htmbo", "-htmPX", "save", "autosave copy", "figure dialog's copy"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(version.first), QLatin1String(way))))
                << version.second << QString::fromLatin1(way);
    }
}

// Qt's plain text of a document writes a blank for every no-break space:
// the CIF written back, and each copy of it, keeps the character.
void CifeditSaveTest::noBreakSpacesWrittenBack()
{
    QFETCH(QByteArray, cif);
    QFETCH(QString, way);
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("nb.cif"), cif);
    QByteArray written;
    if (way.startsWith(QLatin1Char('-'))) {
        const batchRun job = batchRun::of(fixture.folder.path(), way == QLatin1String("-htmbo")
                                                                     ? QStringList{way, "nb.cif", "-output", "nb.rtf"}
                                                                     : QStringList{way, "nb.cif", "C"});
        QVERIFY2(job.status == 0, job.err.constData());
        // The comparison table's job writes the CIF back; the template's job
        // writes the modified CIF beside it.
        written =
            readAll(way == QLatin1String("-htmbo") ? path : fixture.folder.filePath(QStringLiteral("nb.mod.cif")));
        QCOMPARE(written, cif);
        return;
    }
    cifedit *window = fixture.open(path);
    typeAtEnd(window, QStringLiteral("# typed\n"));
    if (way == QLatin1String("save")) {
        QVERIFY(window->save());
        written = readAll(path);
    } else if (way == QLatin1String("autosave copy")) {
        QVERIFY(window->autoSave());
        written = readAll(path + QLatin1String(".tmp"));
    } else {
        const QString copy = window->scratchFolder + QLatin1String("/test.cif");
        QFile::remove(copy);
        window->addFigActionActivated();
        written = readAll(copy);
    }
    // The file's lines come first, as the file held them; the pane's own
    // lines (the recorded style, what was typed) after them.
    QVERIFY2(written.startsWith(cif), written.constData());
}

void CifeditSaveTest::heldItemsPutBack()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("s.cif"), small));
    zCifCachedItem single;
    single.placeholder = QStringLiteral("{single}");
    single.text = QStringLiteral("'the value'");
    zCifCachedItem looped;
    looped.looped = true;
    looped.placeholder = QStringLiteral("{loop}");
    looped.protectedName = QStringLiteral("_kestrow_protected_refln_index_h");
    looped.text = QStringLiteral("loop_\n_refln_index_h\n1\n2");
    window->cachedItems = {single, looped};
    QCOMPARE(window->restoreHeldItems(QStringLiteral("_a {single}\n_b {single}\n_kestrow_protected_refln_index_h {loop}\n"
                                                     "{loop} alone")),
             QStringLiteral("_a 'the value'\n_b 'the value'\nloop_\n_refln_index_h\n1\n2\n{loop} alone"));
}

void CifeditSaveTest::setAsideLoopsSaveAsRead_data()
{
    QTest::addColumn<QByteArray>("cif");
    // Each CIF has body sections of its own, which the builds leave alone.
    QTest::newRow("loop between items") << QByteArray("data_r\nloop_\n_publ_body_title\n_publ_body_contents\nIntro ?\n"
                                                      "_cell_length_a 5\nloop_\n_refln_index_h\n_refln_index_k\n"
                                                      "1 2\n3 4\n\n_cell_length_b 6\n# Formatted by Kestrow\n");
    QTest::newRow("loop at the end") << QByteArray("data_r\n# Formatted by Kestrow\nloop_\n_publ_body_title\n"
                                                   "_publ_body_contents\nIntro ?\n_cell_length_a 5\nloop_\n"
                                                   "_refln_index_h\n_refln_index_k\n1 2\n3 4\n");
}

// The reflection loops the reader sets aside go back into the saved file as
// they were read: saving and reopening again and again adds nothing.
void CifeditSaveTest::setAsideLoopsSaveAsRead()
{
    QFETCH(QByteArray, cif);
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("r.cif"), cif);
    cifedit *window = fixture.open(path);
    QVERIFY(!window->cachedItems.isEmpty());
    for (int round = 0; round < 3; ++round) {
        QVERIFY(window->save());
        const QString saved = QString::fromUtf8(readAll(path));
        // The load records the style it built in at the end.
        QCOMPARE(saved.left(saved.indexOf(QLatin1String("\n\n\n"))),
                 QString::fromUtf8(cif).trimmed() + QStringLiteral("\nloop_\n_kestrow_info_cif.paper_type\n ?"));
        QVERIFY(window->loadFile(path));
    }
}

void CifeditSaveTest::saveAsMovesTheAutosaveCopy()
{
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("a.cif"), small);
    const QString other = fixture.folder.path() + QLatin1String("/b.cif");
    cifedit *window = fixture.open(path);
    typeAtEnd(window, QStringLiteral("\n_cell_length_b 7.0\n"));
    QVERIFY(window->autoSave());
    fixture.answers.files = QStringList{other};
    QVERIFY(window->saveAs());
    QCOMPARE(window->currentFile, other);
    QVERIFY(!QFile::exists(path + QLatin1String(".tmp")));
    // Saved, the CIF holds no edit to keep; the next one is kept beside the
    // new name.
    QVERIFY(window->autoSave());
    QVERIFY(!QFile::exists(other + QLatin1String(".tmp")));
    typeAtEnd(window, QStringLiteral("\n_cell_length_c 8.0\n"));
    QVERIFY(window->autoSave());
    QVERIFY(QFile::exists(other + QLatin1String(".tmp")));
    QCOMPARE(readAll(path), small);
}

void CifeditSaveTest::failedSaveLeavesTheOldFile()
{
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("s.cif"), small);
    cifedit *window = fixture.open(path);
    typeAtEnd(window, QStringLiteral("\n_cell_length_b 7.0\n") + QString(200, QLatin1Char('#')));
    // The disk runs full in the middle of the save: writes beyond a few
    // bytes fail, whoever runs the test.
    bool saved = true;
    {
        failingWrites::limit tight(64);
        saved = window->save();
    }
    QVERIFY(!saved);
    QCOMPARE(readAll(path), small);
    QVERIFY(fixture.answers.asked.last().text.startsWith(QLatin1String("Cannot write file ")));
    QVERIFY(window->textEdit->document()->isModified());
}

void CifeditSaveTest::autosaveAfterTheTimer()
{
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("s.cif"), small);
    cifedit *window = fixture.open();
    window->autoSaveInterval = 50;
    QVERIFY(window->loadFile(path));
    typeAtEnd(window, QStringLiteral("\n_cell_length_b 7.0\n"));
    QTRY_VERIFY(QString::fromUtf8(readAll(path + QLatin1String(".tmp"))).contains(QLatin1String("_cell_length_b 7.0")));
    QCOMPARE(readAll(path), small);
    QVERIFY(window->textEdit->document()->isModified());
}

void CifeditSaveTest::autosaveCopyOfferedAfterACrash_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("answer");
    QTest::newRow("open the autosave copy") << true << 0;
    QTest::newRow("open the file") << true << 1;
    QTest::newRow("nothing was edited: no question") << false << -1;
}

void CifeditSaveTest::autosaveCopyOfferedAfterACrash()
{
    QFETCH(bool, edited);
    QFETCH(int, answer);
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("s.cif"), small);
    cifedit *crashed = fixture.open(path);
    if (edited)
        typeAtEnd(crashed, QStringLiteral("\n_cell_length_b 7.0\n"));
    crashed->autoSave();
    // The program ends without closing the CIF: the copy stays beside it.
    delete crashed;
    QFile copy(path + QLatin1String(".tmp"));
    QVERIFY(copy.open(QIODevice::ReadWrite));
    copy.setFileTime(QFileInfo(path).lastModified().addSecs(60), QFileDevice::FileModificationTime);
    copy.close();

    fixture.answers.answers = {answer};
    // The CIF names no paper type: the load asks for it, once, and keeps
    // the answer (section C).
    fixture.answers.dialogsRun.clear();
    fixture.answers.onDialog = [](QDialog *) { return 1; };
    cifedit *window = fixture.open(path);
    QCOMPARE(fixture.answers.asked.size(), edited ? 1 : 0);
    if (edited)
        QVERIFY(fixture.answers.asked.at(0).text.contains(QLatin1String("autosave copy")));
    // The copy holds the style the crashed session recorded (an unknown
    // one, as it was asked no question): only the file asks for it.
    const bool restored = answer == 0;
    QCOMPARE(fixture.answers.dialogsRun, restored ? QStringList() : QStringList{"webDialog"});
    QVERIFY(restored ? window->modeCPlus : window->modeCE);
    QCOMPARE(window->textEdit->toPlainText().contains(QLatin1String("_cell_length_b 7.0")), restored);
    QCOMPARE(window->textEdit->document()->isModified(), restored);
    QCOMPARE(window->currentFile, path);
    QCOMPARE(readAll(path), small);
}

void CifeditSaveTest::copyOnlyOfAnEdit_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("a formatted CIF of ours") << QString();
    const QString shared = testrunner::sharedFixtures(QStringLiteral("cif"));
    if (shared.isEmpty())
        return;
    // Papers whose first build writes into the CIF: block identifiers, the
    // dated audit line, body sections, the recorded style.
    for (const char *name : {"at2246.cif", "cu3182sup1.cif", "1000000_zunaC-submission-form.cif",
                             "Burford_2000_p152.cif"})
        QTest::newRow(name) << QDir(shared).filePath(QLatin1String(name));
}

// The autosave copy stands for edits: opening a CIF, the timer and a check
// leave none beside it, so that a crash before any edit asks nothing at the
// next open; once something was typed the copy is written, and offered
// after a crash as holding changes that were never saved.
void CifeditSaveTest::copyOnlyOfAnEdit()
{
    QFETCH(QString, path);
    windowFixture fixture;
    fixture.answers.onDialog = [](QDialog *) { return 1; };
    cifedit *window = fixture.open(path.isEmpty() ? fixture.file(QStringLiteral("s.cif"), small) : path);
    const QString cif = window->currentFile;
    const QString copy = cif + QLatin1String(".tmp");
    QVERIFY(!QFile::exists(copy));
    QVERIFY(window->autoSave());
    window->checkCif();
    QVERIFY(!QFile::exists(copy));

    // The program ends without closing the CIF, and the CIF is opened again.
    delete window;
    fixture.answers.asked.clear();
    window = fixture.open(cif);
    QVERIFY2(fixture.answers.asked.isEmpty(), qPrintable(fixture.answers.texts().join(QLatin1String(" | "))));

    typeAtEnd(window, QStringLiteral("\n_cell_length_b 7.0\n"));
    QVERIFY(window->autoSave());
    QVERIFY(QString::fromUtf8(readAll(copy)).contains(QLatin1String("_cell_length_b 7.0")));
    window->checkCif();
    QVERIFY(QFile::exists(copy));
    delete window;
    QFile written(copy);
    QVERIFY(written.open(QIODevice::ReadWrite));
    written.setFileTime(QFileInfo(cif).lastModified().addSecs(60), QFileDevice::FileModificationTime);
    written.close();
    fixture.answers.answers = {1}; // the file
    window = fixture.open(cif);
    QCOMPARE(fixture.answers.asked.size(), 1);
    QVERIFY(fixture.answers.asked.first().text.contains(QLatin1String("It holds changes that were never saved.")));
    QVERIFY(!window->textEdit->toPlainText().contains(QLatin1String("_cell_length_b 7.0")));
}

void CifeditSaveTest::closeQuestion_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("checkerInput");
    QTest::addColumn<QString>("question");
    QTest::newRow("unmodified and clean: no question") << false << "" << "";
    QTest::newRow("modified") << true << "" << "The current CIF has been modified\nDo you still wish to close this CIF?";
    QTest::newRow("checker messages") << false << "# lexvet-error\n"
                                      << "LEXVET reported errors.\nDo you still wish to close this CIF?";
    QTest::newRow("both") << true << "# lexvet-error\n"
                          << "The current CIF has been modified\n AND LEXVET reported errors.\n";
    QTest::newRow("checker missing is no clean check") << false << "missing"
                                                       << "LEXVET could not check this CIF.\nDo you still wish to close this CIF?";
}

void CifeditSaveTest::closeQuestion()
{
    QFETCH(bool, modified);
    QFETCH(QString, checkerInput);
    QFETCH(QString, question);
    windowFixture fixture;
    QByteArray text = small;
    if (checkerInput == QLatin1String("missing"))
        cifeditSettings::setLexvetprogram(fixture.folder.path() + QLatin1String("/no-such-checker"));
    else
        text += checkerInput.toUtf8();
    const QString path = fixture.file(QStringLiteral("s.cif"), text);
    cifedit *window = fixture.open(path);
    if (modified)
        typeAtEnd(window, QStringLiteral("\n_cell_length_b 7.0\n"));
    // Only a modified CIF is offered a save.
    const QStringList buttons = modified ? QStringList{"Save and close", "Close", "Cancel"} : QStringList{"Close", "Cancel"};
    fixture.answers.answers = {int(buttons.size()) - 1}; // Cancel
    const bool closed = window->maybeSave();
    QCOMPARE(closed, question.isEmpty());
    if (question.isEmpty()) {
        QVERIFY(fixture.answers.asked.isEmpty());
        QVERIFY(window->currentFile.isEmpty());
        // Nothing typed now could be saved anywhere.
        QVERIFY(window->textEdit->isReadOnly());
        QVERIFY(window->textEditV->isReadOnly());
    } else {
        QCOMPARE(fixture.answers.asked.last().text, question);
        QCOMPARE(fixture.answers.asked.last().buttons, buttons);
        QCOMPARE(window->currentFile, path);
    }
    QVERIFY(!QFile::exists(path + QLatin1String(".tmp")));
}

void CifeditSaveTest::copyThroughNoLink_data()
{
    QTest::addColumn<QString>("writer");
    QTest::newRow("autosave") << "autosave";
    QTest::newRow("check command") << "check";
    QTest::newRow("close question") << "close";
}

// A received folder may hold a link under the name of the copy beside the
// CIF, one that leads to a file that is not there yet (a shell's start-up
// file): the copy replaces the link, and no file is made where it led.
void CifeditSaveTest::copyThroughNoLink()
{
    QFETCH(QString, writer);
    windowFixture fixture;
    QTemporaryDir home;
    const QString path = fixture.file(QStringLiteral("paper.cif"), small);
    const QString copy = path + QLatin1String(".tmp");
    QVERIFY(QFile::link(home.path() + QLatin1String("/.bash_profile"), copy));
    cifedit *window = fixture.open(path);
    typeAtEnd(window, QStringLiteral("\n_cell_length_b 7.0\n"));
    if (writer == QLatin1String("autosave")) {
        QVERIFY(window->autoSave());
        QVERIFY(!QFileInfo(copy).isSymLink());
        QVERIFY(QString::fromUtf8(readAll(copy)).contains(QLatin1String("_cell_length_b 7.0")));
    } else if (writer == QLatin1String("check")) {
        window->checkCif();
    } else {
        fixture.answers.answers = {2}; // Cancel
        QVERIFY(!window->maybeSave());
    }
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
             QStringList());
}

// The program's copy is a file of its own: a link under its name, newer
// than the CIF, is no copy of an earlier session, and is never read.
void CifeditSaveTest::linkedCopyNotOffered()
{
    windowFixture fixture;
    QTemporaryDir home;
    const QString path = fixture.file(QStringLiteral("paper.cif"), small);
    const QString elsewhere = home.path() + QLatin1String("/notes.cif");
    QFile other(elsewhere);
    QVERIFY(other.open(QIODevice::WriteOnly) && other.write("data_private\n_cell_length_a 9.0\n") > 0);
    other.close();
    QVERIFY(other.open(QIODevice::ReadWrite));
    other.setFileTime(QFileInfo(path).lastModified().addSecs(60), QFileDevice::FileModificationTime);
    other.close();
    QVERIFY(QFile::link(elsewhere, path + QLatin1String(".tmp")));
    cifedit *window = fixture.open(path);
    QVERIFY2(fixture.answers.asked.isEmpty(), qPrintable(fixture.answers.texts().join(QLatin1String(" | "))));
    QVERIFY(!window->textEdit->toPlainText().contains(QLatin1String("data_private")));
}

void CifeditSaveTest::unwrittenCopyIsNotChecked_data()
{
    QTest::addColumn<bool>("closing");
    QTest::newRow("check command") << false;
    QTest::newRow("close question") << true;
}

// The checker reads the copy beside the CIF; when that copy cannot be
// written, whatever stands there is not this CIF's text.
void CifeditSaveTest::unwrittenCopyIsNotChecked()
{
    QFETCH(bool, closing);
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("s.cif"), small);
    cifedit *window = fixture.open(path);
    const QString copy = path + QLatin1String(".tmp");
    QFile::remove(copy);
    QVERIFY(QDir().mkdir(copy)); // no file can be written in its place
    const QString unchecked = QStringLiteral("LEXVET could not check this CIF");
    if (closing) {
        fixture.answers.answers = {1}; // Cancel (nothing to save)
        QVERIFY(!window->maybeSave());
        QVERIFY(fixture.answers.asked.last().text.startsWith(unchecked));
    } else {
        const int before = window->logWindow->logText().size();
        window->checkCif();
        const QString logged = window->logWindow->logText().mid(before);
        QVERIFY2(logged.contains(unchecked), qPrintable(logged));
        QVERIFY(!logged.contains(QLatin1String("Results of LEXVET syntax checking...")));
    }
    QDir().rmdir(copy);
}

void CifeditSaveTest::closeRemovesOnlyItsOwnScratchFiles()
{
    windowFixture fixture;
    cifedit *first = fixture.open(fixture.file(QStringLiteral("a.cif"), small));
    cifedit *second = new cifedit(QCoreApplication::applicationFilePath(), fixture.file(QStringLiteral("b.cif"), small));
    second->quitApplicationOnClose = false;
    const QString firstScratch = first->scratchFolder;
    const QString secondScratch = second->scratchFolder;
    QVERIFY(firstScratch != secondScratch);
    const QString shared = fixture.file(QStringLiteral("user/tmp/shared.txt"), "other program's file");
    first->closecif();
    QVERIFY(!QFileInfo::exists(firstScratch));
    QVERIFY(QFileInfo(secondScratch + QLatin1String("/test.cif")).isFile());
    QVERIFY(QFile::exists(shared));
    delete second;
}

void CifeditSaveTest::recentFiles()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    QStringList paths;
    for (int i = 0; i < 11; ++i) {
        paths.prepend(fixture.file(QStringLiteral("r%1.cif").arg(i), small));
        window->setCurrentFile(paths.first());
    }
    QCOMPARE(window->recentCifs, paths.mid(0, 10));
    QCOMPARE(cifeditSettings::recentcifs(), paths.mid(0, 10));
    window->setCurrentFile(paths.at(3));
    QCOMPARE(window->recentCifs.value(0), paths.at(3));
    QCOMPARE(window->recentCifs.count(paths.at(3)), 1);
    QCOMPARE(window->recentCifActions[0]->text(), paths.at(3));
    QVERIFY(window->recentCifActions[9]->isVisible());
}

// What Kestrow writes it reads back as it is: reopened, also with the
// corrections on opening switched on, the CIF is unchanged and unmodified.
void CifeditSaveTest::savedFileReopensUnmodified()
{
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("s.cif"), "data_s\n_cell_length_a 5.0\n_publ_requested_category ?\n"
                                                               "_publ_requested_journal ?\n# Formatted by Kestrow\n");
    cifedit *window = fixture.open(path);
    window->writeQuotedItem(QStringLiteral("_publ_requested_category"), QStringLiteral("FO"));
    window->writeQuotedItem(QStringLiteral("_publ_requested_journal"), QStringLiteral("Zuna C"));
    QVERIFY(window->save());
    window->checkMode = 2;
    const QByteArray saved = readAll(path);
    QVERIFY(window->loadFile(path));
    QVERIFY(!window->textEdit->document()->isModified());
    QCOMPARE(window->windowTitle(), QStringLiteral("Kestrow - %1").arg(path));
    QVERIFY(window->save());
    // The paper type recorded is the style chosen on opening.
    QCOMPARE(cifedit::withoutPaperType(QString::fromUtf8(readAll(path))),
             cifedit::withoutPaperType(QString::fromUtf8(saved)));
}

// The equation loop leaves the pane on opening and is written back after
// it at every save: taking it out is no edit, so a CIF that holds an
// equation opens unmodified, closes without a question, and saved again is
// the same file.
void CifeditSaveTest::equationLoopReopensUnmodified()
{
    windowFixture fixture;
    const QString path = fixture.file(
        QStringLiteral("eq.cif"),
        "data_s\n_cell_length_a 5.0\nloop_\n_publ_body_title\n_publ_body_contents\nIntro\n;\n"
        "As \\\\object_101_tex shows.\n;\n# Formatted by Kestrow\nloop_\n_vexa_publ_object.id\n"
        "_vexa_publ_object.type\n_vexa_publ_object.content\n'101' 'tex'\n;\nx^2\n;\n");
    cifedit *window = fixture.open(path);
    QVERIFY(window->save());
    const QByteArray saved = readAll(path);
    QVERIFY2(saved.contains("'101' 'tex'\n;\nx^2\n;"), saved.constData());
    QVERIFY(window->loadFile(path));
    QVERIFY(!window->textEdit->toPlainText().contains(QLatin1String("_vexa_publ_object")));
    QVERIFY(!window->textEdit->document()->isModified());
    QCOMPARE(window->windowTitle(), QStringLiteral("Kestrow - %1").arg(path));
    QVERIFY(window->save());
    QCOMPARE(readAll(path), saved);
    QVERIFY(window->loadFile(path));
    QVERIFY(window->maybeSave());
    QVERIFY(fixture.answers.asked.isEmpty());
}

void CifeditSaveTest::titleFollowsTheModifiedState()
{
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("s.cif"), small);
    cifedit *window = fixture.open(path);
    typeAtEnd(window, QStringLiteral("x"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Kestrow - %1 (modified)").arg(path));
    window->textEdit->document()->undo();
    QCOMPARE(window->windowTitle(), QStringLiteral("Kestrow - %1 (saved)").arg(path));
}

// Saving writes the funding item of every CIF; an mmCIF saved and read back
// again and again holds one, and never the funding of the CIF read before.
void CifeditSaveTest::macromolecularCifKeepsOneFundingItem()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("paper.cif"), small + "_kestrow_funding_html\n;\nGrant of the paper\n;\n"));
    QCOMPARE(window->fundingHtml, QStringLiteral("Grant of the paper"));
    const QString path = fixture.file(QStringLiteral("mm.cif"), "data_1abc\n_entry.id 1ABC\n");
    for (int cycle = 0; cycle < 3; ++cycle) {
        QVERIFY(window->loadFile(path));
        QVERIFY(window->mmCifView);
        QVERIFY(!window->textEdit->document()->isModified());
        QVERIFY(window->save());
    }
    const QByteArray saved = readAll(path);
    QCOMPARE(saved.count("_kestrow_funding_html"), 1);
    QVERIFY(!saved.contains("Grant of the paper"));
}

KESTROW_TEST(CifeditSaveTest)
#include "cifeditsavetest.moc"

#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "reader/cif_unicode.h"

#include "../reader/readertesthelpers.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTest>

namespace
{

QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The CIF as the window holds it, with the loops it keeps aside put back and
// without the dated formatting line, which each day's first build rewrites.
QString heldText(const cifedit *window)
{
    QString text = window->restoreHeldItems(window->textEdit->toPlainText().trimmed());
    text.remove(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d # Formatted by Kestrow\\n"),
                                   QRegularExpression::MultilineOption));
    return text;
}

// The words of a CIF as a comparison of values needs them. The load may
// write a value in another, equal form: a data name or a dictionary's
// enumerated value in lower case, a quoted word without its quotes, a
// character outside ASCII in its CIF code. The update record the build
// extends is left out.
QStringList valueWords(QString text)
{
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (int k = 0; k < lines.size(); ++k) {
        if (!lines.at(k).startsWith(QLatin1String("_audit_update_record"), Qt::CaseInsensitive))
            continue;
        int last = k;
        if (lines.at(k).trimmed().size() == int(qstrlen("_audit_update_record")) && k + 1 < lines.size()) {
            last = k + 1;
            if (lines.at(last).startsWith(QLatin1Char(';'))) {
                while (last + 1 < lines.size() && !lines.at(last + 1).startsWith(QLatin1Char(';')))
                    ++last;
                ++last;
            }
        }
        for (int gone = k; gone <= last && gone < lines.size(); ++gone)
            lines[gone].clear();
    }
    QString words = CIF_UNICODE::uniToCifText(lines.join(QLatin1Char('\n'))).toLower();
    // A misspelt name the reader mends.
    words.replace(QLatin1String("_atom_site_symetry_"), QLatin1String("_atom_site_symmetry_"));
    words.remove(QRegularExpression(QStringLiteral("[;'\"]")));
    return words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The text with the automatic corrections that every preprint build makes
// to the structure blocks ("not measured" written as "?", a melting-point
// range as its limits, ...): what the first build on load leaves of it.
QString withBuildCorrections(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QWidget owner;
    QTextDocument document;
    document.setPlainText(text);
    cifCore core(&owner);
    core.setTextEdit(&document);
    core.datablocks = core.getDatablocks();
    core.autocorrectDataitems();
    // The build moves the classic text sections into the body sections; when
    // none holds text (the conversion then asks nothing) those that hold "?"
    // leave the CIF.
    const QStringList classic{QStringLiteral("_publ_section_comment"), QStringLiteral("_publ_section_exptl_prep"),
                              QStringLiteral("_publ_section_exptl_refinement")};
    bool written = false;
    for (const QString &name : classic) {
        const QString value = core.getCifData(QStringLiteral("BRELK"), name, QString(), QString(), 1, 0, 1).value;
        written = written || !cifCore::nullvalue(value);
    }
    for (const Cifblock &block : qAsConst(core.datablocks)) {
        for (const QString &name : classic) {
            QTextCursor cursor;
            if (!written)
                core.replaceEntireCifItem(block.name, name, QString(), &cursor);
        }
    }
    return document.toPlainText();
}

// The first word of original missing, in order, from saved, with the words
// before it; empty when every word of original is there.
QString firstLostWord(const QStringList &original, const QStringList &saved)
{
    int at = 0;
    for (int k = 0; k < original.size(); ++k) {
        const int found = saved.indexOf(original.at(k), at);
        if (found < 0)
            return QStringList(original.mid(qMax(0, k - 6), 7)).join(QLatin1Char(' '));
        at = found + 1;
    }
    return QString();
}

} // namespace

// Real CIFs written elsewhere, opened, built, saved under a new name and
// reopened as a user does it (a gzipped file is no CIF the program opens):
// nothing asked, no value lost but for the logged automatic corrections of
// the build, and the reopened copy as the first load left it, opened in the
// style recorded then.
class RealCifRoundTripTest : public QObject
{
    Q_OBJECT

private slots:
    void saveAndReopen_data();
    void saveAndReopen();
    void cif2ValuesKept_data();
    void cif2ValuesKept();
};

void RealCifRoundTripTest::saveAndReopen_data()
{
    QTest::addColumn<QString>("path");
    const QString root = testrunner::sharedFixtures();
    if (root.isEmpty()) {
        QTest::newRow("no shared fixtures") << QString();
        return;
    }
    for (const QString sub :
         {QStringLiteral("cif"), QStringLiteral("cif2"), QStringLiteral("mmcif"), QStringLiteral("sas")}) {
        const QDir dir(testrunner::sharedFixtures(sub));
        for (const QString &name :
             dir.entryList({QStringLiteral("*.cif"), QStringLiteral("*.sascif")}, QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(sub + QLatin1Char('/') + name)) << dir.filePath(name);
    }
}

void RealCifRoundTripTest::saveAndReopen()
{
    QFETCH(QString, path);
    if (path.isEmpty())
        QSKIP("shared fixtures folder ../shared/fixtures is absent");

    windowFixture fixture;
    const QByteArray bytes = readAll(path);
    const QString original = fixture.file(QFileInfo(path).fileName(), bytes);
    const QString copy = fixture.folder.path() + QLatin1String("/copy.cif");
    // A CIF that names no journal asks for the kind of paper: a full paper.
    // One with classic text sections asks whether to move them into the
    // body sections: never, so that every value stays where it stood.
    fixture.answers.onDialog = [](QDialog *dialog) {
        return dialog->objectName() == QLatin1String("bodyConversion") ? -1 : 1;
    };
    cifedit *window = fixture.open(original);
    QVERIFY2(window->currentFile == original, qPrintable(fixture.answers.texts().join(QLatin1String(" | "))));
    // None of these files gives the load a reason for a message; the
    // questions a load may ask are the kind of paper and the conversion.
    QVERIFY2(fixture.answers.asked.isEmpty(), qPrintable(fixture.answers.texts().join(QLatin1String(" | "))));
    QVERIFY2(fixture.answers.dialogsRun.size() <= 2 &&
                 fixture.answers.dialogsRun.count(QStringLiteral("webDialog")) == fixture.answers.dialogsRun.size(),
             qPrintable(fixture.answers.dialogsRun.join(QLatin1Char(' '))));
    // The preprint is built on load; a macromolecular one is made on demand.
    QVERIFY(window->mmCifView || !window->textEditV->toPlainText().trimmed().isEmpty());
    const QString loaded = heldText(window);

    fixture.answers.asked.clear();
    fixture.answers.dialogsRun.clear();
    fixture.answers.files = QStringList{copy};
    QVERIFY(window->saveAs());
    QVERIFY(window->loadFile(copy));
    QVERIFY2(fixture.answers.asked.isEmpty(), qPrintable(fixture.answers.texts().join(QLatin1String(" | "))));
    // The kind of paper chosen at the first load is recorded in the copy.
    QVERIFY2(fixture.answers.dialogsRun.isEmpty(), qPrintable(fixture.answers.dialogsRun.join(QLatin1Char(' '))));
    const QString reopened = heldText(window);
    if (reopened != loaded) {
        const QStringList a = loaded.split(QLatin1Char('\n'));
        const QStringList b = reopened.split(QLatin1Char('\n'));
        int line = 0;
        while (line < a.size() && line < b.size() && a.at(line) == b.at(line))
            ++line;
        QFAIL(qPrintable(QStringLiteral("reopened copy differs at line %1: '%2' became '%3'")
                             .arg(line + 1)
                             .arg(a.value(line), b.value(line))));
    }

    const QString lost = firstLostWord(valueWords(withBuildCorrections(QString::fromUtf8(bytes))),
                                       valueWords(QString::fromUtf8(readAll(copy))));
    QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("value lost at: %1").arg(lost)));
}

void RealCifRoundTripTest::cif2ValuesKept_data()
{
    readertest::addCif2FixtureRows();
}

// A CIF 2.0 file opened and saved without an edit keeps its lists and
// tables, and every other value, for a reader of CIF 2.0, whatever the pane
// shows of them; the build only adds its own items.
void RealCifRoundTripTest::cif2ValuesKept()
{
    QFETCH(QString, path);
    if (path.isEmpty())
        QSKIP("shared fixtures folder ../shared/fixtures is absent");
    windowFixture fixture;
    fixture.answers.onDialog = [](QDialog *dialog) {
        return dialog->objectName() == QLatin1String("bodyConversion") ? -1 : 1;
    };
    cifedit *window = fixture.open(path);
    QVERIFY(!window->currentFile.isEmpty());
    QVERIFY(window->save());
    const QString lost =
        readertest::firstMissing(readertest::cif2Items(path), readertest::cif2Items(window->currentFile));
    QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("lost: ") + lost));
}

KESTROW_TEST(RealCifRoundTripTest)
#include "realcifroundtriptest.moc"

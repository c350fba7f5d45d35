#include "batchrun.h"
#include "programoutput.h"
#include "testrunner.h"
#include "windowfixture.h"

#include "dialogs/htmtextedit.h"

#include <QDir>
#include <QRegExp>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

// What a paper says of its structure, as every output shows it: the
// preprint pane, the static HTML preprint, the interactive page, the printed
// paper and the accepted-article PDF, each read as the plain text a reader
// sees.
class PaperOutputsTest : public QObject
{
    Q_OBJECT

private slots:
    void refinementLabels_data();
    void refinementLabels();
    void unknownValues_data();
    void unknownValues();

private:
    // The output's text for the CIF, made in a folder of its own.
    QString outputText(const QString &output, const QString &cif);

    QTemporaryDir folder;
};

namespace
{

const QStringList outputs{"preprint pane",        "preprint pane, full paper",
                          "static HTML preprint", "interactive page",
                          "printed paper",        "accepted PDF"};

QString plainText(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

QString ownFixture()
{
    return testrunner::ownFixture(QStringLiteral("app/refinedonf.cif"));
}

} // namespace

QString PaperOutputsTest::outputText(const QString &output, const QString &cif)
{
    const QDir dir(folder.path());
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));
    const QString copy = dir.filePath(QStringLiteral("ab1234.cif"));
    if (!QFile::copy(cif, copy))
        return QString();
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    if (output.startsWith(QLatin1String("preprint pane"))) {
        // The full paper is what the choice "Zuna Section C" builds: one
        // comparison table for the structures.
        windowFixture fixture;
        cifedit *window = fixture.open(copy);
        window->buildCPreprint(
            output.endsWith(QLatin1String("full paper")) ? QStringLiteral("CE") : QStringLiteral("C"), QString());
        return window->textEditV->toPlainText();
    }
    const QString base = QStringLiteral("ab1234.cif");
    if (output == QLatin1String("static HTML preprint"))
        return plainText(QString::fromUtf8(batchRun::of(folder.path(), {QStringLiteral("-htmx"), base}).out));
    if (output == QLatin1String("interactive page"))
        return plainText(
            QString::fromUtf8(batchRun::of(folder.path(), {QStringLiteral("-htmcoX"), base, QStringLiteral("C")}).out));
    QString pdf;
    if (output == QLatin1String("printed paper")) {
        batchRun::of(folder.path(), {QStringLiteral("-htmcoPdf"), base, QStringLiteral("C")});
        pdf = dir.filePath(QStringLiteral("folioview_art.pdf"));
    } else {
        QFile info(dir.filePath(QStringLiteral(".production_info")));
        if (!info.open(QIODevice::WriteOnly))
            return QString();
        info.write("ab1234:2016-01-04:2016-03-05:E12:x:y:10.1/doi-text");
        info.close();
        batchRun::of(folder.path(), {QStringLiteral("-acceptedpdf"), base});
        pdf = dir.filePath(QStringLiteral("ab1234a.pdf"));
    }
    return programOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}

// R and wR are labelled by the CIF's own refinement basis and threshold, and
// S is read under each name the core dictionary gives it, in every output.
void PaperOutputsTest::refinementLabels_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QString>("r");
    QTest::addColumn<QString>("wrValue");
    QTest::addColumn<QString>("fit");
    const QString shared = testrunner::sharedFixtures(QStringLiteral("cif"));
    for (const QString &output : outputs) {
        const QByteArray name = output.toLatin1();
        QTest::newRow(name + ": ours, on F, I > 3sigma(I), S under _obs") << output << ownFixture() << "R[I > 3σ(I)]"
                                                                          << "0.036"
                                                                          << "1.44";
        if (shared.isEmpty())
            continue;
        QTest::newRow(name + ": 7000063, on F, I>3.00u(I)") << output << shared + "/7000063.cif"
                                                            << "R[I > 3σ(I)]"
                                                            << "0.063"
                                                            << "1.08";
        QTest::newRow(name + ": 7105573, on F, I>2/s(I)") << output << shared + "/7105573-no-Z.cif"
                                                          << "R[I > 2σ(I)]"
                                                          << "0.02"
                                                          << "1.23";
    }
}

void PaperOutputsTest::refinementLabels()
{
    QFETCH(QString, output);
    QFETCH(QString, cif);
    QFETCH(QString, r);
    QFETCH(QString, wrValue);
    QFETCH(QString, fit);
    const QString text = outputText(output, cif).simplified();
    QVERIFY2(text.contains(r), qPrintable(text.right(3000)));
    QVERIFY(!text.contains(QLatin1String("σ(F2)")) && !text.contains(QLatin1String("wR(F2)")));
    // The comparison table gives the three values in one cell under one
    // heading; the other tables give a line to each.
    if (output.endsWith(QLatin1String("full paper"))) {
        QVERIFY2(text.contains(r + QStringLiteral(", wR(F), S")), qPrintable(text.right(3000)));
        QVERIFY(text.contains(wrValue + QStringLiteral(", ") + fit));
    } else {
        QVERIFY2(text.contains(QStringLiteral("wR(F) = ") + wrValue), qPrintable(text.right(3000)));
        QVERIFY(text.contains(QStringLiteral("S = ") + fit));
    }
}

// A value the CIF leaves out or gives as "?" is one thing in every output:
// the editable preprint asks for it with "?", the HTML preprint and the
// printed papers show no "?" at all. "none" is a value: "None".
void PaperOutputsTest::unknownValues_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("asked");
    for (const QString &output : outputs)
        QTest::newRow(output.toLatin1()) << output << output.startsWith(QLatin1String("preprint pane"));
}

void PaperOutputsTest::unknownValues()
{
    QFETCH(QString, output);
    QFETCH(bool, asked);
    QFile own(ownFixture());
    QVERIFY(own.open(QIODevice::ReadOnly));
    QString cif = QString::fromUtf8(own.readAll());
    // No threshold, no residual density, no wavelength; the restraints are
    // not given at all already.
    cif.remove(QRegExp("_reflns_threshold_expression[^\\n]*\\n|_refine_diff_density_m..[^\\n]*\\n|"
                       "_diffrn_radiation_wavelength[^\\n]*\\n"));
    QTemporaryDir source;
    const QString path = QDir(source.path()).filePath(QStringLiteral("unknown.cif"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(cif.toUtf8());
    }
    QString text = outputText(output, path);
    QVERIFY2(!text.isEmpty(), qPrintable(output));
    // The copy of the CIF that a page carries for its scripts is no text a
    // reader sees.
    text.remove(QRegExp("loop_.*$"));
    QCOMPARE(text.contains('?'), asked);
    QVERIFY(!text.contains(QLatin1String("Absorption correction \u2013")));
    if (output.endsWith(QLatin1String("full paper")) || output == QLatin1String("static HTML preprint"))
        QVERIFY2(text.simplified().contains(QLatin1String("Absorption correction None")), qPrintable(text));
}

KESTROW_TEST(PaperOutputsTest)
#include "paperoutputstest.moc"

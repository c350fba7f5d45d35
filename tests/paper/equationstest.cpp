#include "paper/cifzunaprogs.h"
#include "foldedfields.h"
#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

namespace
{

// The equation layer bound to a document of CIF text, its images going to a
// folder of their own.
struct EquationFixture {
    EquationFixture()
    {
        folder = root.path() + "/scratch";
        QDir().mkpath(folder);
        layer.setTextEdit(&document);
        layer.texEngine.workDir = folder;
    }
    void load(const QString &text)
    {
        document.setPlainText(text);
        layer.datablocks = layer.getDatablocks();
        layer.getEquationsFromCif();
    }
    QStringList ids() const
    {
        QStringList list;
        for (const CifEquation &equation : layer.equationList)
            list.append(equation.id);
        return list;
    }
    QTemporaryDir root;
    QString folder;
    QWidget owner;
    QTextDocument document;
    cifZunaProgs layer{&owner};
};

QString loop(const QString &rows)
{
    return "loop_\n_vexa_publ_object.id\n_vexa_publ_object.type\n_vexa_publ_object.content\n" + rows;
}

QString row(const QString &id, const QString &tex)
{
    return "'" + id + "' 'tex'\n;\n" + tex + "\n;\n";
}

QString marker(const QString &id)
{
    return "\\\\object_" + id + "_tex";
}

} // namespace

class EquationsTest : public QObject
{
    Q_OBJECT

private slots:
    void loadAndSaveKeepReferencedEquations();
    void secondCifStartsAfresh();
    void identifierCannotLeaveFolder();
    void semicolonLineKeepsFieldWhole();
    void longSourceFolded();
    void foldedSourceReadsBack_data();
    void foldedSourceReadsBack();
    void insertedIdentifiersDiffer();
    void longLoopReadWhole();
    void noPictureOfAnEarlierRun();
};

void EquationsTest::loadAndSaveKeepReferencedEquations()
{
    EquationFixture f;
    // 101 is cited in the body, 102 only in another item of another block,
    // 103 nowhere; the second 101 repeats an identifier.
    f.load("data_a\n_publ_body_contents\n;\nAs " + marker("101") + " shows.\n;\n" + loop(row("101", "x^2") +
           row("102", "y_1") + row("103", "z") + row("101", "w")) +
           "data_b\n_publ_section_comment\n;\nSee " + marker("102") + "\n;\n");
    QCOMPARE(f.ids(), (QStringList{"101", "102", "103"}));
    QVERIFY(!f.document.toPlainText().contains("_vexa_publ_object"));
    QVERIFY(f.document.toPlainText().contains("_publ_section_comment"));
    QCOMPARE(f.layer.equationList.first().tex, QString("x^2"));
    // Each image lies under its identifier, where the preview's name finds it.
    QVERIFY(!f.layer.equationList.first().image.isNull());
    QCOMPARE(QImage(f.folder + "/object_101_tex.png").size(), f.layer.equationList.first().image.size());
    QCOMPARE(f.layer.saveEquationsInLoop(), loop(row("101", "x^2") + row("102", "y_1")));
    QCOMPARE(f.layer.equationLoopText, loop(row("101", "x^2") + row("102", "y_1")));

    // With no marker left nothing is written and the held loop stays.
    f.document.setPlainText("data_a\n_publ_body_contents 'no equation'\n");
    QCOMPARE(f.layer.saveEquationsInLoop(), QString());
    QCOMPARE(f.layer.equationLoopText, loop(row("101", "x^2") + row("102", "y_1")));
}

void EquationsTest::secondCifStartsAfresh()
{
    EquationFixture f;
    f.load("data_a\n_publ_body_contents '" + marker("101") + "'\n" + loop(row("101", "a")));
    f.load("data_b\n_publ_body_contents\n;\n" + marker("101") + " " + marker("201") + "\n;\n" + loop(row("201", "b")));
    QCOMPARE(f.ids(), QStringList{"201"});
    QCOMPARE(f.layer.saveEquationsInLoop(), loop(row("201", "b")));
    // A CIF without equations leaves none behind either.
    f.load("data_c\n_publ_body_contents '" + marker("201") + "'\n");
    QVERIFY(f.layer.equationList.isEmpty());
    QCOMPARE(f.layer.saveEquationsInLoop(), QString());
}

void EquationsTest::identifierCannotLeaveFolder()
{
    EquationFixture f;
    f.load("data_a\n_publ_body_contents '" + marker("../x") + "'\n" + loop(row("../x", "a")));
    QCOMPARE(f.ids(), QStringList{"../x"});
    QCOMPARE(QDir(f.root.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(cifEquations::imageFile(f.folder, "../x"), QString());
    QCOMPARE(cifEquations::imageFile(f.folder, "12"), f.folder + "/object_12_tex.png");
    // It is named as an equation without an image.
    QCOMPARE(f.layer.unmadeEquations,
             QStringList{"No image of the TeX equation: its identifier \"../x\" cannot name a file; the equation: a"});
    // The equation itself is not lost.
    QCOMPARE(f.layer.saveEquationsInLoop(), loop(row("../x", "a")));
}

void EquationsTest::semicolonLineKeepsFieldWhole()
{
    EquationFixture f;
    const QString body = "data_a\n_publ_body_contents '" + marker("7") + "'\n";
    f.load(body + loop(row("7", "a\n ;b")));
    f.layer.equationList.first().tex = "a\n;b";
    const QString saved = f.layer.saveEquationsInLoop();
    QCOMPARE(saved, loop(row("7", "a\n ;b")));
    // Read back, the field ends where it should and the source is as it was.
    f.load(body + saved);
    QCOMPARE(f.layer.equationList.size(), 1);
    QCOMPARE(f.layer.equationList.first().tex, QString("a\n;b"));
}

void EquationsTest::longSourceFolded()
{
    EquationFixture f;
    f.document.setPlainText("data_a\n_publ_body_contents '" + marker("9") + "'\n");
    CifEquation equation;
    equation.id = "9";
    equation.tex = QString("a_{1} + b_{2} = ").repeated(12);
    f.layer.equationList.append(equation);
    const QStringList lines = f.layer.saveEquationsInLoop().split('\n');
    QVERIFY(lines.size() > 8);
    for (const QString &line : lines)
        QVERIFY2(line.size() <= 80, qPrintable(line));
    QCOMPARE(lines.join(' ').simplified().count("a_{1}"), 12);
}

void EquationsTest::foldedSourceReadsBack_data()
{
    foldedFields::addValueRows();
}

// A TeX source that the equation loop's writer has to fold, saved: read
// again, and by gemmi with the line-folding protocol, it is the source as it
// was, its TeX line breaks and backslashes at line ends kept.
void EquationsTest::foldedSourceReadsBack()
{
    QFETCH(QString, value);
    EquationFixture f;
    // No time for TeX: the test is of the writing.
    f.layer.texEngine.buildBudget = 0;
    const QString body = "data_a\n_publ_body_contents '" + marker("9") + "'\n";
    f.load(body + loop(row("9", value)));
    QCOMPARE(f.layer.equationList.value(0).tex, value);
    const QString saved = body + f.layer.saveEquationsInLoop();
    f.load(saved);
    QCOMPARE(f.layer.equationList.size(), 1);
    QCOMPARE(f.layer.equationList.first().tex, value);

    if (!foldedFields::haveGemmi())
        QSKIP("gemmi is not installed (scripts/install-deps.sh installs it)");
    const QString path = f.root.filePath("saved.cif");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(saved.toUtf8());
    file.close();
    QCOMPARE(foldedFields::gemmiValues(path, "_vexa_publ_object.content"), QStringList{value});
}

void EquationsTest::insertedIdentifiersDiffer()
{
    EquationFixture f;
    QTextDocument preview;
    QTextCursor cursor(&preview);
    CifEquation edited;
    edited.tex = "x";
    edited.image = QImage(4, 3, QImage::Format_RGB32);
    edited.engine = &f.layer.texEngine;
    f.layer.insertEquationInPreprint(&preview, cursor, &edited);
    f.layer.insertEquationInPreprint(&preview, cursor, &edited);
    const QStringList ids = f.ids();
    QCOMPARE(ids.size(), 2);
    QVERIFY(ids.at(0) != ids.at(1));
    QVERIFY(QFile::exists(f.folder + "/object_" + ids.at(1) + "_tex.png"));
    QCOMPARE(preview.toHtml().count("<img"), 2);
}

// A loop of equations longer than the lines a lookup reads of most loops is
// read whole: every equation is the paper's, and those the time ran out for
// are named.
void EquationsTest::longLoopReadWhole()
{
    EquationFixture f;
    QString rows;
    for (int i = 0; i < 300; ++i)
        rows += row(QString::number(1000 + i), "x^{" + QString::number(i) + "}");
    // No time for TeX: the test is of the reading.
    f.layer.texEngine.buildBudget = 0;
    f.load("data_a\n_publ_body_contents\n;\nAs " + marker("1299") + " shows.\n;\n" + loop(rows));
    QCOMPARE(f.ids().size(), 300);
    QCOMPARE(f.ids().last(), QStringLiteral("1299"));
    const QString log = f.layer.messageLog->logText();
    QVERIFY2(log.contains("No image of 300 TeX equations"), qPrintable(log));
    // Each is named in the log, once, and kept for a batch job to name.
    QCOMPARE(log.count("No image of the TeX equation: the time for TeX equations ran out; the equation: x^{"), 300);
    QCOMPARE(log.count("the equation: x^{299}"), 1);
    QCOMPARE(f.layer.unmadeEquations.size(), 300);
    QVERIFY(f.layer.saveEquationsInLoop().contains("'1299' 'tex'"));
}

// An equation that gets no picture leaves none of an earlier run under its
// name, where the pages would show it for the equation as it is now.
void EquationsTest::noPictureOfAnEarlierRun()
{
    EquationFixture f;
    const QString earlier = f.folder + "/object_7_tex.png";
    QFile picture(earlier);
    QVERIFY(picture.open(QIODevice::WriteOnly));
    QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(&picture, "PNG"));
    picture.close();
    f.layer.texEngine.buildBudget = 0;
    f.load("data_a\n_publ_body_contents\n;\nAs " + marker("7") + " shows.\n;\n" + loop(row("7", "y^2")));
    QCOMPARE(f.layer.unmadeEquations.size(), 1);
    QVERIFY(!QFile::exists(earlier));
}

KESTROW_TEST(EquationsTest)
#include "equationstest.moc"

/*
 * Drives the TeX editor dialog from both sides, through scripts run in its web page and through
 * its C++ members, and checks that the two agree on one equation record. A case builds an Edited
 * record, opens a CifTexEditor on it and reads the outcome from the page's source field, from
 * editor.equation or from the doneTexEditing signal. Cases that touch the page first poll until
 * its field or its script objects are there. Cases that need a rendered image begin with
 * REQUIRE_TEX.
 */
#include "print/ciftexeditor.h"

#include "testrunner.h"
#include "texavailable.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWebFrame>
#include <QWebView>

// The TeX editor dialog on its shipped page, with the real equation engine.
class CifTexEditorTest : public QObject
{
    Q_OBJECT

private slots:
    void sourceReachesTheFieldIntact();
    void typingGoesIntoTheField();
    void insertHandsOnTheRecord();
    void pageEditsRenderTheEquation();
    void everyButtonRenders();
    void equationTeXCannotRenderIsSaid();
};

namespace
{

QVariant runScript(CifTexEditor &editor, const QString &script)
{
    return editor.texView->page()->mainFrame()->evaluateJavaScript(script);
}

// Gives an empty string as long as the page has no such element, so callers can poll it; an empty
// result does not tell an empty field from a page not yet loaded.
QString field(CifTexEditor &editor)
{
    return runScript(editor, QStringLiteral("document.getElementById('editTeX').value")).toString();
}

// An equation of the main window's engine, on a folder of the test's own.
struct Edited {
    // Filling the fields one by one renders nothing, unlike the CifEquation constructor that takes
    // an engine.
    explicit Edited(const QString &tex)
    {
        engine.workDir = folder.path();
        equation.id = QStringLiteral("7");
        equation.tex = tex;
        equation.engine = &engine;
    }
    // Declared first and so destroyed last: the folder outlives the engine that works in it. The
    // record points at the engine beside it and must not outlive this struct.
    QTemporaryDir folder;
    CifTexEngine engine;
    CifEquation equation;
};

} // namespace

void CifTexEditorTest::sourceReachesTheFieldIntact()
{
    // Each piece breaks a careless hand-over to the page: quotes, backslashes and line feed end or
    // alter a script string, U+2028 counts as a line end in older JavaScript, and the closing tag
    // would end an inline script.
    const QString source = QStringLiteral("\\hbox{\"quoted\" \\\\ '} \\over\n x\u2028</script>");
    Edited edited(source);
    CifTexEditor editor(&edited.equation, nullptr);
    QTRY_COMPARE(field(editor), source);
    QCOMPARE(editor.equation.tex, source);
    QCOMPARE(editor.engine.workDir, edited.engine.workDir);
}

// The editor opens with the keyboard in its source field: what the author
// types first is the equation's source, without a click into the field.
void CifTexEditorTest::typingGoesIntoTheField()
{
    Edited edited(QStringLiteral("a"));
    CifTexEditor editor(&edited.equation, nullptr);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTRY_COMPARE(field(editor), QStringLiteral("a"));
    // Two focuses must be in place before a key is sent: the page's active element and the widget
    // that receives the key events.
    QTRY_COMPARE(runScript(editor, QStringLiteral("document.activeElement.id")).toString(), QStringLiteral("editTeX"));
    QTRY_VERIFY(editor.texView->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("+b"));
    // The caret must stand behind the existing source: at its start, the same keys would give
    // "+ba".
    QCOMPARE(field(editor), QStringLiteral("a+b"));
}

void CifTexEditorTest::insertHandsOnTheRecord()
{
    REQUIRE_TEX();
    Edited edited(QStringLiteral("a+b"));
    CifTexEditor editor(&edited.equation, nullptr);
    QCOMPARE(edited.equation.tex, QStringLiteral("a+b"));
    QSignalSpy inserted(&editor, &CifTexEditor::doneTexEditing);
    editor.insertButton->click();
    editor.insertButton->click();
    QCOMPARE(inserted.count(), 2);
    const CifEquation handed = inserted.at(1).at(0).value<CifEquation>();
    QCOMPARE(handed.id, QStringLiteral("7"));
    QCOMPARE(handed.tex, QStringLiteral("a+b"));
    // The record handed on points at the editor's own engine, not at the one it came with, so that
    // pointer is good only while the editor lives.
    QCOMPARE(handed.engine, &editor.engine);
    QVERIFY(!handed.image.isNull());
}

void CifTexEditorTest::pageEditsRenderTheEquation()
{
    REQUIRE_TEX();
    // Braces, since parentheses around QString() would declare a function.
    Edited edited{QString()};
    CifTexEditor editor(&edited.equation, nullptr);
    QSignalSpy previews(&editor.engine, &CifTexEngine::texProcResult);
    // An empty source gives the field nothing to wait for, so this waits for the script's names
    // instead; typeof yields "undefined" for a missing name and does not throw.
    QTRY_COMPARE(runScript(editor, QStringLiteral("typeof report + typeof Kestrow")).toString(),
                 QStringLiteral("functionobject"));
    // Two reports in one pass of the event loop: each renders the record,
    // one preview follows.
    runScript(editor, QStringLiteral("var f = document.getElementById('editTeX');"
                                     "f.value = 'x'; report(); f.value = 'x^2'; report();"));
    QCOMPARE(editor.equation.tex, QStringLiteral("x^2"));
    QVERIFY(!editor.equation.image.isNull());
    QVERIFY(previews.wait(testwaits::guardMs));
    // A second preview would arrive after the first one, so the count means something only after
    // this pause.
    QTest::qWait(300);
    QCOMPARE(previews.count(), 1);
    QVERIFY(!editor.prevTex->pixmap(Qt::ReturnByValue).isNull());

    QSignalSpy inserted(&editor, &CifTexEditor::doneTexEditing);
    editor.insertButton->click();
    QCOMPARE(inserted.at(0).at(0).value<CifEquation>().tex, QStringLiteral("x^2"));
    QCOMPARE(inserted.at(0).at(0).value<CifEquation>().image, editor.equation.image);
}

// What each button of the page inserts is plain TeX that renders: a macro
// plain TeX does not know stops the preview.
void CifTexEditorTest::everyButtonRenders()
{
    REQUIRE_TEX();
    Edited edited{QString()};
    CifTexEditor editor(&edited.equation, nullptr);
    QTRY_COMPARE(runScript(editor, QStringLiteral("typeof report + typeof Kestrow")).toString(),
                 QStringLiteral("functionobject"));
    const int buttons = runScript(editor, QStringLiteral("document.querySelectorAll('#toolbar button').length")).toInt();
    // Without a lower bound, a selector that matches nothing would skip the loop and let the case
    // pass.
    QVERIFY(buttons >= 19);
    QSignalSpy logged(&editor.engine, &CifTexEngine::logMessage);
    for (int i = 0; i < buttons; ++i) {
        // Emptied before each click, so that the field holds this button's text alone.
        runScript(editor, QStringLiteral("document.getElementById('editTeX').value = '';"
                                         "document.querySelectorAll('#toolbar button')[%1].click()")
                              .arg(i));
        const QString tex = field(editor);
        QVERIFY(!tex.isEmpty());
        // The poll count must be above zero: with 0, getimg returns a null image at once and
        // delivers by signal.
        QVERIFY2(!editor.engine.getimg(tex, QString(), 20).isNull(), qPrintable(tex));
    }
    QCOMPARE(logged.count(), 0);
}

// An equation TeX cannot render is said in the dialog, with TeX's own
// error line, and is not handed on; once it renders the message goes.
void CifTexEditorTest::equationTeXCannotRenderIsSaid()
{
    REQUIRE_TEX();
    Edited edited(QStringLiteral("E ="));
    CifTexEditor editor(&edited.equation, nullptr);
    // The starting source renders, so the null image further down shows that the failed preview
    // dropped an earlier picture.
    QVERIFY(!editor.equation.image.isNull());
    QVERIFY(editor.texError->text().isEmpty());
    QSignalSpy inserted(&editor, &CifTexEditor::doneTexEditing);
    editor.previewTex(QStringLiteral("E = \\frac{a}{b^2} \\pm \\sqrt{x}"));
    QVERIFY(editor.equation.image.isNull());
    QVERIFY2(editor.texError->text().contains(QLatin1String("Undefined control sequence")),
             qPrintable(editor.texError->text()));
    QVERIFY2(editor.texError->text().contains(QLatin1String("\\frac")), qPrintable(editor.texError->text()));
    // \nopagenumbers comes from the document wrapped around the equation; the author did not write
    // it and must not see it in the error.
    QVERIFY2(!editor.texError->text().contains(QLatin1String("nopagenumbers")), qPrintable(editor.texError->text()));
    editor.insertButton->click();
    QCOMPARE(inserted.count(), 0);
    QVERIFY(editor.prevTex->pixmap(Qt::ReturnByValue).isNull());

    editor.previewTex(QStringLiteral("E = {a \\over b^2} \\pm \\sqrt{x}"));
    QVERIFY(editor.texError->text().isEmpty());
    editor.insertButton->click();
    // The spy has run since before the refused click, so a count of 1 covers both clicks.
    QCOMPARE(inserted.count(), 1);
}

KESTROW_TEST(CifTexEditorTest)
#include "ciftexeditortest.moc"

/*
 * Writes a small help page and its index into a temporary folder, opens helpForm on them and
 * follows links by placing the text cursor, which the form treats as a click. Where a link led is
 * read from the scroll bar of the page pane; print links are seen through the answeringPrompter.
 * The last test reads the help files that lie beside the program instead and compares the index
 * with the page.
 */
#include "dialogs/helpform.h"

#include "answeringprompter.h"
#include "testrunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegExp>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace
{

// A failed QVERIFY here records the failure but returns only from this helper, not from the test.
// Truncate matters because init writes the same files again before each test.
void write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Puts the pane's cursor inside the first occurrence of text, as a click on
// it does.
void clickOn(QTextEdit *pane, const QString &text)
{
    QTextCursor found = pane->document()->find(text);
    QVERIFY2(!found.isNull(), qPrintable(text));
    QTextCursor cursor(pane->document());
    // One character in, because charFormat() describes the character before the cursor; at the
    // very start of the link it would be that of the text ahead of it. The new cursor also carries
    // no selection, unlike the one from find().
    cursor.setPosition(found.selectionStart() + 1);
    pane->setTextCursor(cursor);
}

QByteArray longPage()
{
    QByteArray page = "<html><body style=\"font-family:Arial, Helvetica\"><p><a href=\"#second\">to second</a> "
                      "<a href=\"third\">to third</a> <a href=\"printhelp\">print me</a> "
                      "<a href=\"http://127.0.0.1:9/\">web</a> <img src=\"../symbols/x.png\"></p>";
    // Sixty lines under each heading make the parts taller than the pane, so that each anchor has
    // a scroll position of its own.
    for (const char *anchor : {"first", "second", "third"}) {
        page += QByteArray("<a name=\"") + anchor + "\"></a><h2>" + anchor + " part</h2>";
        for (int line = 0; line < 60; ++line)
            page += "<p>line&nbsp;text</p>";
    }
    return page + "</body></html>";
}

} // namespace

class HelpFormTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void filesAreFilled();
    void linksScrollAndBackReturns();
    void printLinksAskAndCancelPrintsNothing();
    void printedPageHasNoLinks();
    void missingFilesLeavePanesEmpty();
    void indexOfTheProgramNamesItsAnchors();

private:
    QTemporaryDir folder;
    QString helpFolder;
};

void HelpFormTest::init()
{
    // The slash at the end is needed: file names are appended to the folder directly, here and in
    // the expected paths.
    helpFolder = folder.path() + QLatin1Char('/');
    QDir().mkpath(helpFolder + QLatin1String("py"));
    write(helpFolder + QLatin1String("py/help.htm"), longPage());
    // The index belongs to its page by name: the page's file name with ".idx.htm" added. Its
    // entries cover the kinds of link the tests click: a bare name, a name with "#", an anchor
    // without href and the print command.
    write(helpFolder + QLatin1String("py/help.htm.idx.htm"),
          "<html><body><p style=\"font-family:Courier;\">In APPDIR</p><p><a href=\"third\">Third</a> "
          "<a href=\"#second\">Hashed</a> <a name=\"first\">First</a> <a href=\"printhelp\">Print</a></p>"
          "</body></html>");
}

void HelpFormTest::filesAreFilled()
{
    helpForm help(nullptr, helpFolder, QStringLiteral("py/help.htm"), QStringLiteral("Serif"), 12);
    QCOMPARE(help.windowTitle(), QStringLiteral("Kestrow help"));
    // The word APPDIR in a help file is replaced by the folder.
    QVERIFY(help.indexPane()->toPlainText().contains(QLatin1String("In ") + helpFolder));
    // The page writes "../symbols/", relative to "py/"; the pane gets the full path.
    QVERIFY(help.pagePane()->toHtml().contains(helpFolder + QLatin1String("symbols/x.png")));
    // The fonts named in the files are dropped from both panes.
    QVERIFY(!help.pagePane()->toHtml().contains(QLatin1String("Helvetica")));
    QVERIFY(!help.indexPane()->toHtml().contains(QLatin1String("Courier")));
    QVERIFY(help.pagePane()->isReadOnly());
    QVERIFY(help.indexPane()->isReadOnly());
    // Links carry no underline.
    clickOn(help.pagePane(), QStringLiteral("to second"));
    QVERIFY(!help.pagePane()->textCursor().charFormat().fontUnderline());
}

void HelpFormTest::linksScrollAndBackReturns()
{
    answeringPrompter prompts;
    helpForm help(nullptr, helpFolder, QStringLiteral("py/help.htm"), QStringLiteral("Serif"), 12);
    // A pane this low cannot show the whole page, so following a link has to move the scroll bar.
    help.resize(581, 400);
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help, testwaits::guardMs));
    QScrollBar *scroll = help.pagePane()->verticalScrollBar();
    QCOMPARE(scroll->value(), 0);

    clickOn(help.pagePane(), QStringLiteral("to second")); // "#second"
    const int atSecond = scroll->value();
    QVERIFY(atSecond > 0);
    clickOn(help.indexPane(), QStringLiteral("Third")); // bare name from the index
    const int atThird = scroll->value();
    QVERIFY(atThird > atSecond);
    // Goes back one step, to the place before the last link, and not to the top of the page.
    help.scrollBack();
    QCOMPARE(scroll->value(), atSecond);

    // An index link written with "#" names no anchor: the page stays.
    scroll->setValue(0);
    clickOn(help.indexPane(), QStringLiteral("Hashed"));
    QCOMPARE(scroll->value(), 0);
    // A named anchor of the index works as a link.
    clickOn(help.indexPane(), QStringLiteral("First"));
    // "First" has a name but no href. The bar stood at 0 before the click, so any other value
    // shows that the page moved.
    QVERIFY(scroll->value() > 0);
    QVERIFY(prompts.dialogsRun.isEmpty());
}

void HelpFormTest::printLinksAskAndCancelPrintsNothing()
{
    answeringPrompter prompts; // every print dialog cancelled
    helpForm help(nullptr, helpFolder, QStringLiteral("py/help.htm"), QStringLiteral("Serif"), 12);
    clickOn(help.indexPane(), QStringLiteral("Print"));
    clickOn(help.pagePane(), QStringLiteral("print me"));
    // The bare target "printhelp" is a command and not an anchor: a click on it opens the print
    // dialog, from either pane. One name per click is recorded.
    QCOMPARE(prompts.dialogsRun, (QStringList{"QPrintDialog", "QPrintDialog"}));
}

void HelpFormTest::printedPageHasNoLinks()
{
    helpForm help(nullptr, helpFolder, QStringLiteral("py/help.htm"), QStringLiteral("Serif"), 12);
    const QString printed = help.printableHtml();
    // The pattern stays within one tag, so anchors that only have a name are allowed to remain.
    QVERIFY(!printed.contains(QRegExp(QStringLiteral("<a [^>]*href"), Qt::CaseInsensitive)));
    QVERIFY(!printed.contains(QLatin1String("&nbsp;")));
    // The page itself does not mention this picture; printableHtml brings it in.
    QVERIFY(printed.contains(helpFolder + QLatin1String("symbols/whitespace.p.png")));
    // Only the link is taken away, its text is still printed.
    QVERIFY(printed.contains(QLatin1String("to second")));
}

void HelpFormTest::missingFilesLeavePanesEmpty()
{
    // Neither the page nor its index exists: the form still opens, with both panes and the printed
    // text empty.
    helpForm help(nullptr, helpFolder, QStringLiteral("py/none.htm"), QStringLiteral("Serif"), 12);
    QVERIFY(help.indexPane()->toPlainText().isEmpty());
    QVERIFY(help.pagePane()->toPlainText().isEmpty());
    QVERIFY(help.printableHtml().isEmpty());
}

void HelpFormTest::indexOfTheProgramNamesItsAnchors()
{
    // Every entry of the program's own index leads somewhere in its page.
    const QString program = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    helpForm help(nullptr, program, QStringLiteral("py/help.htm"), QStringLiteral("Serif"), 12);
    QStringList anchors;
    QStringList targets;
    for (QTextEdit *pane : {help.indexPane(), help.pagePane()}) {
        for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
            // A block is a run of fragments with one format each, so walking the fragments meets
            // every link and anchor name of the text.
            for (auto part = block.begin(); !part.atEnd(); ++part) {
                const QTextCharFormat format = part.fragment().charFormat();
                // The index supplies the targets and the page the anchors; links within the page
                // itself are not checked.
                if (pane == help.indexPane() && !format.anchorHref().isEmpty())
                    targets.append(format.anchorHref());
                if (pane == help.pagePane())
                    anchors += format.anchorNames();
            }
        }
    }
    // Without this an index that failed to load would pass, as the loop below would have nothing
    // to check.
    QVERIFY(targets.size() > 20);
    for (const QString &target : qAsConst(targets)) {
        // The print command has no anchor in the page. All other targets must match a name
        // exactly, so an index entry written with "#" fails here.
        if (target != QLatin1String("printhelp"))
            QVERIFY2(anchors.contains(target), qPrintable(target));
    }
}

KESTROW_TEST(HelpFormTest)
#include "helpformtest.moc"

#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"

#include "parsedvalues.h"
#include "preprintpanes.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTextFrame>

using namespace preprintPanes;

namespace
{

// A guard against a hang of the conversion thread on a loaded machine, not
// a time limit.
const int patience = testwaits::guardMs;

const QString supplement = testrunner::ownFixture(QStringLiteral("app/twostructures.cif"));

QByteArray fixtureText()
{
    QFile in(supplement);
    in.open(QIODevice::ReadOnly);
    return in.readAll();
}

// The supplement without the contact authors of its two blocks.
QByteArray withoutContacts()
{
    QByteArray text = fixtureText();
    for (const char *line :
         {"_publ_contact_author_name 'Ada Quill'\n", "_publ_contact_author_email quill@example.org\n",
          "_publ_contact_author_name 'Bram Voss'\n", "_publ_contact_author_email voss@example.net\n"})
        text.replace(line, "");
    return text;
}

// The shapes of blocks that a paper's CIF comes in, built from the
// supplement of two structures.
QByteArray shape(const QString &name)
{
    if (name == QLatin1String("one block")) {
        const QByteArray text = fixtureText();
        return text.left(text.indexOf("data_10"));
    }
    if (name == QLatin1String("publication block beside structure blocks"))
        return "data_paper\n_publ_contact_author_name 'Ada Quill'\n_publ_contact_author_email quill@example.org\n\n" +
               withoutContacts();
    if (name == QLatin1String("structure blocks without one"))
        return withoutContacts();
    return fixtureText();
}

// The frames that offer "(type here to add)", the item each shows and the
// journal style that lays it out.
struct placeholderFrame {
    const char *name;
    const char *dataName;
    const char *style;
    QPointer<QTextFrame> cifedit::*frame;
};

const placeholderFrame placeholderFrames[] = {
    {"title", "_publ_section_title", "CE", &cifedit::titleFrame},
    {"abstract", "_publ_section_abstract", "CE", &cifedit::abstractFrame},
    {"acknowledgements", "_publ_section_acknowledgements", "CE", &cifedit::acknowledgementsFrame},
    {"references", "_publ_section_references", "CE", &cifedit::referencesFrame},
    {"related literature", "_publ_section_related_literature", "E", &cifedit::relatedLitFrame},
    {"manuscript text", "_publ_manuscript_text", "EX", &cifedit::manuscriptTextFrame},
    {"synthesis", "_publ_section_exptl_prep", "EX", &cifedit::synthesisFrame},
    {"refinement details", "_publ_section_exptl_refinement", "EX", &cifedit::refinementDetailsFrame},
};

// The frame of that name in the window's present layout.
QTextFrame *frameNamed(cifedit *window, const QString &name)
{
    for (const placeholderFrame &frame : placeholderFrames) {
        if (QLatin1String(frame.name) == name)
            return window->*frame.frame;
    }
    return nullptr;
}

// A click of the mouse on the character at position of the preprint.
void clickAt(cifedit *window, int position)
{
    QTextCursor cursor(window->textEditV->document());
    cursor.setPosition(position);
    window->textEditV->setTextCursor(cursor);
    window->textEditV->ensureCursorVisible();
    QTest::mouseClick(window->textEditV->viewport(), Qt::LeftButton, Qt::NoModifier,
                      window->textEditV->cursorRect(cursor).center());
}

bool holdsCursor(cifedit *window, QTextFrame *frame)
{
    const int position = window->textEditV->textCursor().position();
    return frame && position >= frame->firstPosition() && position <= frame->lastPosition();
}

} // namespace

// Typing into a section of the preprint that shows "(type here to add)"
// because the CIF lacks its item: on every shape of blocks the item gets
// what was typed, the cursor stays in the frame, and nothing else changes.
class PlaceholderTypingTest : public QObject
{
    Q_OBJECT

private slots:
    void typedTextReachesItsItem_data();
    void typedTextReachesItsItem();
};

void PlaceholderTypingTest::typedTextReachesItsItem_data()
{
    QTest::addColumn<QByteArray>("cif");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<QList<int>>("answers"); // to the questions asked, in order
    QTest::addColumn<QString>("logged");     // a note the log must show after the typing

    // A CIF built in a style that makes the body sections or the three
    // texts of a data paper gains a block of publication items there: only
    // a short communication's preprint leaves the blocks without one.
    const QByteArray shortCommunication = "\n" + ::shortCommunication;
    const QString apart = QStringLiteral("_publ_contact_author_name holds different values in data_9 and data_10");
    for (const placeholderFrame &frame : placeholderFrames) {
        const QString row = QLatin1String(frame.name) + QStringLiteral(", ");
        const QString style = QString::fromLatin1(frame.style);
        const QString name = QString::fromLatin1(frame.name);
        const QString dataName = QString::fromLatin1(frame.dataName);
        QTest::newRow(qPrintable(row + QStringLiteral("one block")))
            << shape(QStringLiteral("one block")) << style << name << dataName << QList<int>() << QString();
        QTest::newRow(qPrintable(row + QStringLiteral("publication block beside structure blocks")))
            << shape(QStringLiteral("publication block beside structure blocks")) << style << name << dataName
            << QList<int>() << QString();
        // "Insert block only".
        if (style != QLatin1String("EX"))
            QTest::newRow(qPrintable(row + QStringLiteral("structure blocks without one")))
                << shape(QStringLiteral("structure blocks without one")) + shortCommunication << QStringLiteral("E")
                << name << dataName << QList<int>{1} << QString();
        // The data paper's texts are made at its build: nothing is gathered.
        QTest::newRow(qPrintable(row + QStringLiteral("publication items spread over two blocks")))
            << shape(QStringLiteral("publication items spread over two blocks")) << style << name << dataName
            << QList<int>() << (style == QLatin1String("EX") ? QString() : apart);
    }

    // Real supplements of several blocks, each frame that shows the placeholder.
    const QString shared = testrunner::sharedFixtures(QStringLiteral("cif"));
    if (shared.isEmpty())
        return;
    const struct {
        const char *file;
        QStringList frames;
    } files[] = {
        {"Burford_2000_p152_crude.cif",
         {"abstract", "acknowledgements", "related literature", "manuscript text", "synthesis", "refinement details"}},
        // Publication items in every block, some alike, some not.
        {"Burford_2000_p152.cif",
         {"abstract", "acknowledgements", "references", "related literature", "manuscript text", "synthesis",
          "refinement details"}},
        {"Carbo_clean.cif",
         {"abstract", "acknowledgements", "references", "related literature", "manuscript text", "synthesis",
          "refinement details"}},
        {"cm903170t_si_001.cif",
         {"title", "abstract", "references", "related literature", "manuscript text", "synthesis",
          "refinement details"}},
    };
    for (const auto &file : files) {
        QFile in(shared + QLatin1Char('/') + QLatin1String(file.file));
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray text = in.readAll();
        for (const placeholderFrame &frame : placeholderFrames) {
            if (file.frames.contains(QLatin1String(frame.name)))
                QTest::newRow(qPrintable(QLatin1String(frame.name) + QStringLiteral(", ") + QLatin1String(file.file)))
                    << text << QString::fromLatin1(frame.style) << QString::fromLatin1(frame.name)
                    << QString::fromLatin1(frame.dataName) << QList<int>() << QString();
        }
    }
}

void PlaceholderTypingTest::typedTextReachesItsItem()
{
    QFETCH(QByteArray, cif);
    QFETCH(QString, style);
    QFETCH(QString, frame);
    QFETCH(QString, dataName);
    QFETCH(QList<int>, answers);
    QFETCH(QString, logged);

    windowFixture fixture;
    // The first start's preferences accepted, Zuna C chosen as the journal.
    fixture.answers.onDialog = [](QDialog *) { return 1; };
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), cif));
    if (style != window->currentModeCode())
        window->buildCPreprint(style, QString());
    fixture.answers.asked.clear();
    int errorsBefore = 0;
    const QMap<QString, QString> before = parsedValues(fixture.folder.path(), heldText(window), &errorsBefore);

    QTextFrame *typedInto = frameNamed(window, frame);
    QVERIFY(typedInto);
    QTextCursor placeholder =
        window->textEditV->document()->find(QStringLiteral("type here"), typedInto->firstPosition());
    QVERIFY(!placeholder.isNull() && placeholder.selectionEnd() <= typedInto->lastPosition());
    fixture.answers.answers = answers;
    focus(window, window->textEditV);
    clickAt(window, placeholder.selectionStart() + 2);
    QTest::keyClick(window->textEditV, 'N');
    QTRY_COMPARE_WITH_TIMEOUT(cifValue(window, dataName), QStringLiteral("N"), patience);
    QCOMPARE(fixture.answers.asked.size(), answers.size());

    // The window manager gives the window its keys back once the progress
    // window of a new build has gone: they go where the author typed.
    QApplication::setActiveWindow(window);
    QCOMPARE(QApplication::focusWidget(), window->textEditV);
    QVERIFY(holdsCursor(window, frameNamed(window, frame)));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ickel chain"));
    QTRY_COMPARE_WITH_TIMEOUT(cifValue(window, dataName), QStringLiteral("Nickel chain"), patience);
    QCOMPARE(frameText(window, frameNamed(window, frame)).trimmed(), QStringLiteral("Nickel chain"));
    QVERIFY(holdsCursor(window, frameNamed(window, frame)));

    // The CIF holds what was typed in one item, and every other value as
    // before: in its own block, or gathered as it was into the block of
    // the typed item, never joined with another.
    int errorsAfter = 0;
    const QMap<QString, QString> after = parsedValues(fixture.folder.path(), heldText(window), &errorsAfter);
    QVERIFY(errorsAfter <= errorsBefore);
    QStringList typed;
    for (auto item = after.constBegin(); item != after.constEnd(); ++item) {
        if (item.key().section(QLatin1Char(' '), 1) == dataName && item.value() == QLatin1String("Nickel chain"))
            typed.append(item.key());
    }
    QCOMPARE(typed.size(), 1);
    const QString target = typed.first().section(QLatin1Char(' '), 0, 0);
    for (auto item = before.constBegin(); item != before.constEnd(); ++item) {
        if (item.key() == typed.first() || after.value(item.key()) == item.value())
            continue;
        const QString gathered = after.value(target + QLatin1Char(' ') + item.key().section(QLatin1Char(' '), 1));
        bool held = !gathered.isEmpty();
        for (const QString &row : item.value().split(QLatin1Char('|')))
            held = held && gathered.split(QLatin1Char('|')).contains(row);
        QVERIFY2(held, qPrintable(item.key() + QStringLiteral(": '") + item.value() + QStringLiteral("' became '") +
                                  after.value(item.key(), QStringLiteral("<absent>")) + QStringLiteral("', in ") +
                                  target + QStringLiteral(" '") + gathered + QLatin1Char('\'')));
    }
    if (!logged.isEmpty())
        QVERIFY2(window->logWindow->logText().contains(logged), qPrintable(window->logWindow->logText().right(2000)));
    QCOMPARE(fixture.answers.asked.size(), answers.size());
}

KESTROW_TEST(PlaceholderTypingTest)

#include "placeholdertypingtest.moc"

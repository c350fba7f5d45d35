/*
 * Drives refInfoFm through its child widgets and checks that each choice lands in the CifReference
 * list the caller handed over by pointer. The tests build that list with references(), put the
 * dialog on it, find its boxes and buttons by searching the children, and afterwards read
 * litKeyword from the same list. The list is declared before the dialog, so it is destroyed after
 * it. Choices are made by hand in two steps, a new index and an emitted activated signal, because
 * Qt sends that signal for user actions only.
 */
#include "dialogs/refinfofm.h"

#include "testrunner.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace
{

QList<CifReference> references(const QStringList &texts)
{
    QList<CifReference> list;
    for (const QString &text : texts) {
        CifReference reference;
        reference.text = text;
        list.append(reference);
    }
    return list;
}

// The dialog puts an empty item before these two and "other" behind them, so in the tests below
// index 1 is "polymorphs", 2 is "hydrogen bonding" and 3 is "other".
const QStringList keywords{QStringLiteral("polymorphs"), QStringLiteral("hydrogen bonding")};

// The keyword boxes, one per reference, in row order.
QList<QComboBox *> boxes(const refInfoFm &dialog)
{
    return dialog.findChildren<QComboBox *>();
}

QPushButton *button(const refInfoFm &dialog, const QString &text)
{
    for (QPushButton *candidate : dialog.findChildren<QPushButton *>()) {
        // The whole text has to match, so a mnemonic ampersand in a button's text would make the
        // search miss it.
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots as tests and feeds a slot the rows of the slot with the same name
// plus _data. As the class sits in a source file, its moc output is included at the end.
class RefInfoFmTest : public QObject
{
    Q_OBJECT

private slots:
    void rowPerReference();
    void choiceStored_data();
    void choiceStored();
    void sameTextsKeepSeparateChoices();
    void buttons_data();
    void buttons();
};

void RefInfoFmTest::rowPerReference()
{
    QList<CifReference> list = references({QStringLiteral("Ash, A. (2001). <i>J. Chem.</i> <b>1</b>, 2."),
                                           QStringLiteral("Birch, B. (1999). <i>Acta</i> <b>3</b>, 4.")});
    refInfoFm dialog(&list, keywords, nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Kestrow - select reference types"));
    // The flags also carry hints such as the title bar and close button, so the window type has to
    // be masked out before it is compared.
    QVERIFY((dialog.windowFlags() & Qt::WindowType_Mask) == Qt::Tool);
    const QList<QComboBox *> rows = boxes(dialog);
    QCOMPARE(rows.size(), 2);
    QStringList items;
    for (int i = 0; i < rows.first()->count(); ++i)
        items.append(rows.first()->itemText(i));
    QCOMPARE(items, QStringList({QString(), "polymorphs", "hydrogen bonding", "other"}));
    QCOMPARE(rows.first()->currentIndex(), 0);
    QVERIFY(!rows.first()->isEditable());
    int labelled = 0;
    // Counts the labels showing the second reference exactly as passed, markup included; a total
    // of one means it is neither altered nor repeated.
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->text() == list.at(1).text) {
            ++labelled;
            QVERIFY(label->wordWrap());
            QCOMPARE(label->minimumWidth(), 400);
        }
    }
    QCOMPARE(labelled, 1);

    // An empty list gives a dialog without rows, but both buttons must still be there.
    QList<CifReference> none;
    refInfoFm empty(&none, keywords, nullptr);
    QVERIFY(boxes(empty).isEmpty());
    QVERIFY(button(empty, "OK") && button(empty, "Quit"));
}

void RefInfoFmTest::choiceStored_data()
{
    QTest::addColumn<QList<int>>("activations");
    QTest::addColumn<QString>("keyword");
    QTest::newRow("a keyword") << QList<int>{2} << "hydrogen bonding";
    QTest::newRow("other stores no keyword") << QList<int>{3} << "";
    // Index 1 stores "polymorphs" and index 0 must clear it again, so the reference ends without a
    // keyword.
    QTest::newRow("keyword, then the empty item") << QList<int>{1, 0} << "";
    QTest::newRow("keyword chosen again") << QList<int>{1, 1} << "polymorphs";
}

void RefInfoFmTest::choiceStored()
{
    QFETCH(QList<int>, activations);
    QFETCH(QString, keyword);
    QList<CifReference> list = references({"first", "second"});
    // The second reference starts with a keyword that neither opening the dialog nor a choice in
    // the first row may touch.
    list[1].litKeyword = QStringLiteral("polymorphs");
    refInfoFm dialog(&list, keywords, nullptr);
    QComboBox *box = boxes(dialog).first();
    for (int index : activations) {
        // In the row {1, 1} the second call changes no index, so only the emitted signal tells the
        // dialog that the item was chosen again.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    QCOMPARE(list.at(0).litKeyword, keyword);
    QCOMPARE(list.at(1).litKeyword, QStringLiteral("polymorphs"));
}

void RefInfoFmTest::sameTextsKeepSeparateChoices()
{
    // With equal texts a lookup by text would find the first reference, so the choice in row 1 has
    // to be stored by position.
    QList<CifReference> list = references({"Same (2000).", "Same (2000)."});
    refInfoFm dialog(&list, keywords, nullptr);
    const QList<QComboBox *> rows = boxes(dialog);
    rows.at(1)->setCurrentIndex(1);
    emit rows.at(1)->activated(1);
    QVERIFY(list.at(0).litKeyword.isEmpty());
    QCOMPARE(list.at(1).litKeyword, QStringLiteral("polymorphs"));
}

void RefInfoFmTest::buttons_data()
{
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << "OK" << int(QDialog::Accepted);
    QTest::newRow("Quit keeps the choices made") << "Quit" << int(QDialog::Rejected);
}

void RefInfoFmTest::buttons()
{
    QFETCH(QString, pressed);
    QFETCH(int, result);
    QList<CifReference> list = references({"first"});
    refInfoFm dialog(&list, keywords, nullptr);
    bool openAfterHelp = false;
    // exec() blocks until the dialog closes, so the steps are queued first and run once its event
    // loop turns.
    QTimer::singleShot(0, &dialog, [&]() {
        QComboBox *box = boxes(dialog).first();
        box->setCurrentIndex(2);
        emit box->activated(2);
        // The help leaves the dialog open and the choice alone.
        QTest::mouseClick(dialog.findChildren<QPushButton *>().first(), Qt::LeftButton);
        // Has to be read before the next click, which closes the dialog.
        openAfterHelp = dialog.isVisible();
        QTest::mouseClick(button(dialog, pressed), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), result);
    QVERIFY(openAfterHelp);
    // Expected after Quit as well: a choice is stored when it is made, not when the dialog is
    // accepted.
    QCOMPARE(list.at(0).litKeyword, QStringLiteral("hydrogen bonding"));
}

KESTROW_TEST(RefInfoFmTest)
#include "refinfofmtest.moc"

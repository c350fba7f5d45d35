#include "dialogs/ciftreewidget.h"

#include "testrunner.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

// The tree that drags the text of its current entry out as plain text.
class CifTreeWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void dragStarts_data();
    void dragStarts();
};

void CifTreeWidgetTest::dragStarts_data()
{
    const int distance = QApplication::startDragDistance();
    QTest::addColumn<int>("pressButton");
    QTest::addColumn<int>("heldButtons");
    QTest::addColumn<int>("moveBy");
    QTest::addColumn<bool>("withCurrent");
    QTest::addColumn<QString>("dragged");
    QTest::newRow("just short of the distance") << int(Qt::LeftButton) << int(Qt::LeftButton) << distance - 1
                                                << true << "";
    QTest::newRow("exactly the distance") << int(Qt::LeftButton) << int(Qt::LeftButton) << distance << true
                                          << "_cell_length_a";
    QTest::newRow("right button held") << int(Qt::RightButton) << int(Qt::RightButton) << distance * 3 << true
                                       << "";
    QTest::newRow("no current entry") << int(Qt::LeftButton) << int(Qt::LeftButton) << distance * 3 << false << "";
}

void CifTreeWidgetTest::dragStarts()
{
    QFETCH(int, pressButton);
    QFETCH(int, heldButtons);
    QFETCH(int, moveBy);
    QFETCH(bool, withCurrent);
    QFETCH(QString, dragged);
    cifTreeWidget tree(nullptr);
    tree.setColumnCount(1);
    auto *category = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("cell_[]")});
    auto *item = new QTreeWidgetItem(category, QStringList{QStringLiteral("_cell_length_a")});
    category->setExpanded(true);
    tree.resize(300, 200);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree, testwaits::guardMs));
    tree.setCurrentItem(withCurrent ? item : nullptr);

    const QPoint start(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, start, Qt::MouseButton(pressButton),
                      Qt::MouseButtons(pressButton), Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &press);
    tree.setCurrentItem(withCurrent ? item : nullptr); // the press may have selected another entry

    // A started drag may run until it is dropped or given up: the timer looks
    // at it and gives it up.
    QString carried;
    QTimer::singleShot(50, &tree, [&]() {
        if (QDrag *drag = tree.findChild<QDrag *>()) {
            carried = drag->mimeData()->text();
            drag->cancel();
        }
    });
    QMouseEvent move(QEvent::MouseMove, start + QPoint(moveBy, 0), Qt::NoButton, Qt::MouseButtons(heldButtons),
                     Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &move);
    // Where the platform ends a drag at once, the finished drag is still there.
    if (QDrag *drag = tree.findChild<QDrag *>())
        carried = drag->mimeData()->text();
    QTest::qWait(100);
    QCOMPARE(carried, dragged);
}

KESTROW_TEST(CifTreeWidgetTest)
#include "ciftreewidgettest.moc"

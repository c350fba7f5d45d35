/*
 * Checks that init returns a Cifblock to the state of a new one, and that copies of a record point
 * to the same text frames without deleting them. Records are compared through a list of strings,
 * one for each member, so that a mismatch can be traced to its position in the list. A member
 * added to the record needs an entry in that list and a value other than its default in
 * filledBlock, or the reset test does not cover it.
 */
#include "common/cifblock.h"

#include "testrunner.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace
{

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Tells only whether a pointer is set, not where it points; the copy test compares the addresses
// themselves.
QString pointer(const void *value)
{
    return value ? QStringLiteral("set") : QStringLiteral("null");
}

// Every member of the record in its order, so that two records can be
// compared member by member.
QStringList members(const Cifblock &block)
{
    // The order counts: the reset test expects the first seven entries to be the empty texts and
    // lists. Atom sites, data items and frames are represented by their number alone.
    return {block.name,
            block.altName,
            block.linkRole,
            block.blockCode,
            block.linkListA.join('|'),
            block.linkListB.join('|'),
            block.linkListC.join('|'),
            flag(block.powderLink),
            flag(block.structure),
            flag(block.powder),
            flag(block.ccdDetector),
            flag(block.hasHydrogen),
            QString::number(block.atomSites.size()),
            QString::number(block.dataItems.size()),
            QString::number(block.frames.size()),
            pointer(block.exptlFrame),
            pointer(block.bondFrame),
            pointer(block.hbondFrame),
            pointer(block.geomFrame),
            pointer(block.frame5),
            flag(block.marked),
            block.chemName,
            block.chemFormula,
            block.temperature,
            block.symmetry,
            block.compoundKeyword,
            block.interestKeyword,
            block.hbondSentence,
            block.contactSentence,
            block.disorderSentence,
            flag(block.redetermined),
            QString::number(block.startPos),
            QString::number(block.endPos),
            block.auxText,
            block.blockUuid,
            block.htmlId,
            flag(block.density),
            flag(block.modulated)};
}

// A record with no member left at its default.
Cifblock filledBlock(QTextFrame *frame)
{
    Cifblock block;
    block.name = block.altName = block.linkRole = block.blockCode = QStringLiteral("x");
    // The lists need an item with text in it, since a list of one empty string joins to the same
    // empty text as an empty list.
    block.linkListA = block.linkListB = block.linkListC = QStringList{"a"};
    block.powderLink = block.structure = block.powder = block.ccdDetector = block.hasHydrogen = true;
    block.atomSites.append(CifAtomSite());
    block.dataItems.append(CifDataItem());
    block.frames.append(CifHtmFrame{QStringLiteral("x"), QStringLiteral("_publ_section_comment"), frame});
    // The record merely borrows the frame, so the caller's document has to outlive the use of
    // these pointers.
    block.exptlFrame = block.bondFrame = block.hbondFrame = block.geomFrame = block.frame5 = frame;
    block.marked = block.redetermined = block.density = block.modulated = true;
    block.chemName = block.chemFormula = block.temperature = block.symmetry = QStringLiteral("y");
    block.compoundKeyword = block.interestKeyword = block.hbondSentence = QStringLiteral("y");
    block.contactSentence = block.disorderSentence = block.auxText = QStringLiteral("y");
    block.blockUuid = block.htmlId = QStringLiteral("y");
    block.startPos = 10;
    block.endPos = 20;
    return block;
}

} // namespace

class CifblockTest : public QObject
{
    Q_OBJECT

private slots:
    void freshAndResetRecordsAreEqual();
    void copiesShareFramesWithoutOwningThem();
};

void CifblockTest::freshAndResetRecordsAreEqual()
{
    QTextDocument document;
    const Cifblock fresh;
    const QStringList defaults = members(fresh);
    // The five frame pointers are the entries that can read "null", so this count shows that a new
    // record has none of them set.
    QCOMPARE(defaults.count(QStringLiteral("null")), 5);
    QCOMPARE(QStringList(defaults.mid(0, 7)).join(QString()), QString());

    Cifblock block = filledBlock(document.rootFrame());
    const QStringList filled = members(block);
    // Without this loop the comparison after init would prove little: a member that filledBlock
    // left alone would look reset even if init skipped it. The number in the message is the index
    // in members, counted from 0, so 15 means exptlFrame.
    for (int k = 0; k < filled.size(); ++k)
        QVERIFY2(filled.at(k) != defaults.at(k), qPrintable(QStringLiteral("member %1 kept its default").arg(k)));
    block.init();
    QCOMPARE(members(block), defaults);
}

// The inner scope destroys the copy while the original and the document live on, so the checks
// after it see what the copy's destructor left behind.
void CifblockTest::copiesShareFramesWithoutOwningThem()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextFrame *frame = cursor.insertFrame(QTextFrameFormat());
    const Cifblock block = filledBlock(frame);
    {
        Cifblock copy = block;
        QCOMPARE(copy.exptlFrame, frame);
        QCOMPARE(copy.frames.first().frame, frame);
        // Unlike the frames, the lists are values: the copy now holds a and b, the original still
        // just a.
        copy.linkListA.append(QStringLiteral("b"));
        QCOMPARE(block.linkListA, QStringList({"a"}));
    }
    // The document's root frame still has the one inserted child, at the same address, so
    // destroying the copy did not take the frame with it.
    QCOMPARE(document.rootFrame()->childFrames().size(), 1);
    QCOMPARE(document.rootFrame()->childFrames().first(), frame);
}

KESTROW_TEST(CifblockTest)
#include "cifblocktest.moc"

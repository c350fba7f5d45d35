#ifndef KESTROW_TESTS_PAPER_EXPTLFIXTURE_H
#define KESTROW_TESTS_PAPER_EXPTLFIXTURE_H

#include "common/cifblock.h"
#include "dialogs/logform.h"
#include "geomfixture.h"
#include "paper/cifzunaexptl.h"

#include <QStringList>
#include <QTextDocument>
#include <QWidget>

// An experimental-table layer bound to a document of CIF text, with the
// block list filled as the main window fills it.
struct ExptlFixture {
    explicit ExptlFixture(const QString &text = QString())
    {
        document.setPlainText(text);
        exptl.setTextEdit(&document);
        exptl.datablocks = exptl.getDatablocks();
    }

    QString log() const { return exptl.messageLog->logText(); }
    // The block's record as the layer keeps it (facts recorded by earlier builders included).
    Cifblock block(int index = 0) const { return exptl.datablocks.at(index); }
    // The three parts of a block in the order callers build them; the
    // returned texts joined.
    QString allParts(const QString &code, int index = 0)
    {
        QString text = exptl.getCrystalData(block(index), code);
        text += exptl.getCollectionData(block(index), code);
        return text + exptl.getRefinementData(block(index), code);
    }
    // The HTML of every row, one text per row.
    QStringList rows() const
    {
        QStringList texts;
        for (const CifDataItem &item : exptl.sectionRows)
            texts.append(item.html);
        return texts;
    }
    QStringList names() const
    {
        QStringList texts;
        for (const CifDataItem &item : exptl.sectionRows)
            texts.append(item.dataname);
        return texts;
    }
    // The row whose text contains the given piece, or "" when none does.
    QString row(const QString &piece) const
    {
        for (const QString &text : rows()) {
            if (text.contains(piece))
                return text;
        }
        return QString();
    }

    QWidget owner;
    QTextDocument document;
    cifZunaExptl exptl{&owner};
};

// The item link that the text core writes around a value of the block.
inline QString itemLink(const QString &block, const QString &name, const QString &shown)
{
    return "<A href=\"" + block + " " + name + "\">" + shown + "</A>";
}

#endif

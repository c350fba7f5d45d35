// "Add refinement details": a refinement instruction file written whole into
// a structure block as a text field.
#include "app/cifedit.h"

#include "services/prompter.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/fileitemimport.h"

#include <QRegExp>
#include <QTextBlock>
#include <QTextCursor>

void cifedit::getFileItem()
{
    if (mmCifView || currentFile.isEmpty())
        return;
    auto *dialog = new FileItemImport(&datablocks, QStringLiteral("_vexa_refine_instructions_details"), this);
    connect(dialog, &FileItemImport::replaceFileItem, this, &cifedit::addFileItem);
    dialog->show();
}

void cifedit::addFileItem(const QString &dataName, const QString &block, const QString &text)
{
    // A line that begins with ";" would end the text field early.
    QString value = text;
    value.replace(QRegExp(QStringLiteral("(^|\\n);")), QStringLiteral("\\1 ;"));
    const QString failure =
        QLatin1String("<p>Insertion of ") + dataName + QLatin1String(" in datablock ") + block + QLatin1String(" failed</p>");
    const int blockStart = findDatablock(block);
    // The block may have been renamed or removed since the dialog listed it:
    // nothing is written into another block then.
    if (blockStart < 0) {
        prompter::instance()->warning(nullptr, tr("Kestrow error"), failure);
        return;
    }
    QTextCursor cursor(textEdit->document());
    if (findDataname(block, dataName) < 0) {
        cursor.setPosition(blockStart);
        cursor.movePosition(QTextCursor::Down);
        cursor.insertText(QLatin1String("\n") + dataName + QLatin1String("\n;\n") + value + QLatin1String("\n;\n"));
    } else {
        replaceCifItem(block, dataName, QLatin1String(";\n") + value + QLatin1String("\n;\n"),
                       QStringLiteral("REMOVE"), &cursor);
    }
    const int found = findDataname(block, dataName);
    if (found < 0) {
        prompter::instance()->warning(nullptr, tr("Kestrow error"), failure);
        return;
    }
    QTextCursor place(textEdit->document()->findBlock(found));
    textEdit->setTextCursor(place);
}

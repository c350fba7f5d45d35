// The loop editor's way back into the CIF: every data name and value
// checked, the loop written as CIF text, its preview, and "Add to CIF".
#include "dialogs/loopform.h"

#include "common/cifloop.h"
#include "common/textfold.h"
#include "dialogs/ciftabledelegatex.h"
#include "dialogs/ciftablewidget.h"
#include "dialogs/tabletip.h"

#include <QTextEdit>

namespace
{

QString failed(bool *ok, const QString &message)
{
    tableTip::show(message);
    *ok = false;
    return message;
}

// A text field of a value folded by the table editors' rule.
QString textField(const QString &value)
{
    return QLatin1Char(';') + textFold::fieldBody(textFold::wrapEighty(value)) + QStringLiteral("\n;\n");
}

} // namespace

QString loopForm::writeCifData(bool *ok)
{
    *ok = true;
    table->clearPasteSelection();
    QStringList names;
    // A table without columns has no data name at the top of column 0.
    for (int column = 0; column < qMax(1, table->columnCount()); ++column) {
        const QTableWidgetItem *cell = table->item(0, column);
        if (!cell)
            return failed(ok, QStringLiteral("Error: data name missing from top of column ") + QString::number(column));
        const QString name = cell->text().trimmed();
        if (names.contains(name, Qt::CaseInsensitive))
            return failed(ok, QStringLiteral("Error: duplicate data name (column: ") + QString::number(column) +
                                  QLatin1Char(')'));
        if (!permittedNames.isEmpty() && !permittedNames.contains(name, Qt::CaseInsensitive))
            return failed(ok, QStringLiteral("Error: data name not in list (column: ") + QString::number(column) +
                                  QLatin1Char(')'));
        names.append(name);
    }
    QList<QStringList> rows;
    for (int row = 1; row < table->rowCount(); ++row) {
        QStringList values;
        for (int column = 0; column < names.size(); ++column) {
            const QTableWidgetItem *cell = table->item(row, column);
            const QString text = cell ? cell->text().trimmed() : QStringLiteral(".");
            bool passed = false;
            const QString checked = valueChecker->checkInput(names.at(column), text, &passed);
            if (!passed) {
                table->setCurrentCell(row, column);
                return failed(ok, checked);
            }
            // In CIF codes before it is quoted, so the quoting fits the
            // text that goes into the CIF.
            values << findreplaceUnicode(cifTableDelegateX::undelimited(checked));
        }
        rows << values;
    }
    return CifLoop::loopText(names, rows, textFold::wrapEighty);
}

void loopForm::okClicked()
{
    table->clearPasteSelection();
    table->saveAndCloseCellEditor();
    bool ok = false;
    const QString text = writeCifData(&ok);
    if (!ok)
        return;
    emit tableFinished(loopName, blockName, text);
    if (extraMode)
        emit tableXitemFinished(extraName, blockName, textField(findreplaceUnicode(extraEdit->toPlainText().trimmed())));
    close();
}

void loopForm::showHelpC()
{
    table->clearPasteSelection();
    table->saveAndCloseCellEditor();
    bool ok = false;
    const QString text = writeCifData(&ok);
    if (!ok)
        return tableTip::show(text);
    // The preview shows the loop as it will stand in the CIF, markup
    // characters included.
    tableTip::show(tr("<p>Click 'Add to CIF' to add this table to the CIF</p><p>Preview of table as a CIF loop:</p>") +
                   QStringLiteral("<pre>") + text.toHtmlEscaped() + QStringLiteral("</pre>"));
}

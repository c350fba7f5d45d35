#ifndef KESTROW_TESTS_CORE_COREFIXTURE_H
#define KESTROW_TESTS_CORE_COREFIXTURE_H

#include "core/cifcore.h"
#include "dialogs/logform.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QWidget>

// A text core bound to a document of the given lines, as the main window
// binds it to the CIF pane. The owner widget takes the log window with it.
struct CoreFixture
{
    explicit CoreFixture(const QStringList &lines) : CoreFixture(lines.join(QLatin1Char('\n'))) {}
    explicit CoreFixture(const QString &text)
    {
        document.setPlainText(text);
        core.setTextEdit(&document);
    }

    int lineStart(int line) const { return document.findBlockByNumber(line).position(); }
    QString line(int number) const { return document.findBlockByNumber(number).text(); }
    QString text() const { return document.toPlainText(); }
    QString log() const { return core.logWindow->logText(); }

    QWidget owner;
    QTextDocument document;
    cifCore core{&owner};
};

#endif

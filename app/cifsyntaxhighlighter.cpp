#include "app/cifsyntaxhighlighter.h"

#include <QColor>

cifSyntaxHighlighter::cifSyntaxHighlighter(QTextDocument *document, bool enabled)
    : QSyntaxHighlighter(document), enabled(enabled)
{
    errorFormat.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    errorFormat.setUnderlineColor(QColor(Qt::red));
}

void cifSyntaxHighlighter::highlightBlock(const QString &text)
{
    const bool marked = currentBlockState() == 999;
    if (enabled) {
        // Inside a text field the next pass has to know, so the state says so.
        const bool previousInField = previousBlockState() > 9 && previousBlockState() != 999;
        const bool opensOrCloses = text.startsWith(QLatin1Char(';'));
        setCurrentBlockState(previousInField != opensOrCloses ? 10 : 0);
    }
    if (!marked)
        return;
    const auto *data = dynamic_cast<syntaxBlockData *>(currentBlockUserData());
    if (!data || data->errors.isEmpty()) {
        setFormat(0, text.length(), errorFormat);
        return;
    }
    for (const cifError &error : data->errors)
        setFormat(error.start, error.length, errorFormat);
}

void cifSyntaxHighlighter::setEnabled(const bool &on)
{
    enabled = on;
    rehighlight();
}

// Loop printing: the loop as CIF text, plain or with the loop markers of the
// tagged text, and the folding of long values into text fields.

#include "common/textfold.h"
#include "reader/zcif.h"
#include "reader/zcifloop.h"
#include "reader/zcifvaluetext.h"

namespace {

const int longestRowValue = 70;
const int rowLineWidth = 77;

// One value as it stands in a row. A text field begins and ends with a line
// end of its own, so that its delimiters stand in the first column.
QString rowToken(const QString &value, bool tagged)
{
    const QString open = tagged ? ZCIF::tag_loop_dv : QString();
    const QString close = tagged ? ZCIF::tag_loop_dv_end : QString();
    // The field's content from its opening ";" on: a folded one opens the
    // field, where a reader of the line-folding protocol reads it.
    auto textField = [&](const QString &body) {
        return QStringLiteral("\n") + open + QLatin1Char(';') + ZCifValueText::guardedTextField(body, false)
               + QStringLiteral("\n;") + close + QStringLiteral("\n");
    };

    const QString v = value.trimmed();
    if (v.isEmpty())
        return open + QLatin1Char('.') + close;
    if (v.size() > longestRowValue || ZCifValueText::holdsLineEnd(v))
        return textField(textFold::fieldBody(ZCifValueText::wrapTextField(v, 80, true)));
    if (ZCifValueText::needsDelimiters(v)) {
        const QChar quote = ZCifValueText::quoteFor(v);
        return quote.isNull() ? textField(QLatin1Char('\n') + v) : open + quote + v + quote + close;
    }
    return open + v + close;
}

// A row's values on lines of at most 77 characters; a value after a text
// field starts the line after its closing ";".
QString rowText(const QStringList &row, bool tagged)
{
    QString text;
    for (const QString &value : row) {
        const QString token = rowToken(value, tagged);
        if (token.startsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\n'))) {
            text += token;
            continue;
        }
        const int lastLineEnd = text.lastIndexOf(QLatin1Char('\n'));
        text += (token.size() + text.size() - lastLineEnd <= rowLineWidth ? QLatin1Char(' ') : QLatin1Char('\n'))
                + token;
    }
    return text;
}

} // namespace

QString zCifLoop::printLoop()
{
    return printed(false);
}

QString zCifLoop::printLoopTagged()
{
    return printed(true);
}

QString zCifLoop::wrapTextField(const QString &text)
{
    return ZCifValueText::wrapTextField(text, 80, true);
}

QString zCifLoop::printed(bool tagged)
{
    const QStringList names = datanames();
    const QString nameMarker = tagged ? ZCIF::tag_loop_dn : QString();
    QString text = (tagged ? ZCIF::tag_loop : QString()) + QStringLiteral("loop_\n") + nameMarker
                   + names.join(QLatin1Char('\n') + nameMarker) + QLatin1Char('\n');
    const QList<QStringList> all = rows();
    if (all.isEmpty()) {
        const QString unknown = tagged ? ZCIF::tag_loop_dv + QLatin1Char('?') + ZCIF::tag_loop_dv_end
                                       : QStringLiteral("?");
        for (int k = 0; k < names.size(); ++k)
            text += unknown + QLatin1Char(' ');
    }
    for (const QStringList &row : all)
        text += QLatin1Char('\n') + rowText(row, tagged);
    if (tagged)
        text += ZCIF::tag_loop_end;
    return text;
}

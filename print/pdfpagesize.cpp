/*
 * Finds the page objects of a PDF by pattern, rewrites each /MediaBox that differs from the wanted
 * size, and gathers the replacements in one pdfUpdate that reaches the file in a single write at
 * the end.
 */
#include "print/pdfpagesize.h"

#include "print/pdfupdate.h"

#include <QRegularExpression>

#include <cmath>

namespace
{

// A number as short as it reads: 609.7, 794, 0.3.
QByteArray number(double value)
{
    QByteArray text = QByteArray::number(value, 'f', 3);
    // Three fixed decimals guarantee a point, so the loop stops there at the latest: 610.000
    // becomes 610, not 61.
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

} // namespace

bool pdfPageSize::write(const QString &path, const QSizeF &size)
{
    pdfUpdate update(path);
    if (!update.isValid())
        return false;
    // The lookahead keeps out /Type /Pages, the nodes of the page tree.
    const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    const QRegularExpression box(
        QStringLiteral("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s*\\]"));
    for (const int objectNumber : update.objectNumbers()) {
        const QString body = QString::fromLatin1(update.object(objectNumber));
        if (!page.match(body).hasMatch())
            continue;
        const QRegularExpressionMatch media = box.match(body);
        if (!media.hasMatch())
            continue;
        const double left = media.captured(1).toDouble();
        const double top = media.captured(4).toDouble();
        // A page already this size is skipped; if all are, write() has nothing to append.
        if (std::abs(media.captured(3).toDouble() - left - size.width()) < 0.005 &&
            std::abs(top - media.captured(2).toDouble() - size.height()) < 0.005)
            continue;
        QString changed = body;
        // With a size of 609.7 x 793.7, [0 0 610 794] becomes [0 0.3 609.7 794].
        changed.replace(media.capturedStart(), media.capturedLength(),
                        QString::fromLatin1("/MediaBox [" + number(left) + ' ' + number(top - size.height()) + ' ' +
                                            number(left + size.width()) + ' ' + number(top) + ']'));
        update.setObject(objectNumber, changed.toLatin1());
    }
    return update.write();
}

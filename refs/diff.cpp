/*
 * Turns a difference record into its debug form, compares records field by field, and converts
 * text to and from the percent-encoded form used in deltas and patches.
 */
#include "refs/diff.h"

#include <QByteArray>
#include <QDebug>
#include <QUrl>

Diff::Diff(Operation operation, const QString &text) : operation(operation), text(text) {}

QString Diff::toString() const
{
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar(0x00B6));
    const QString line =
        QLatin1String("Diff(") + strOperation(operation) + QLatin1String(",\"") + shown + QLatin1String("\")");
    // Passed as data: a "%" in the text must not be read as a format.
    qDebug().noquote() << line;
    return line;
}

bool Diff::operator==(const Diff &other) const
{
    return operation == other.operation && text == other.text;
}

bool Diff::operator!=(const Diff &other) const
{
    return !(*this == other);
}

QString Diff::strOperation(Operation operation)
{
    switch (operation) {
    case DELETE:
        return QStringLiteral("DELETE");
    case INSERT:
        return QStringLiteral("INSERT");
    case EQUAL:
        return QStringLiteral("EQUAL");
    }
    // Only a value forced into the enum from outside its three names gets here.
    throw "Invalid operation.";
}

QString Diff::encodeText(const QString &text)
{
    // A percent sign is not among the characters kept, so "a%b" becomes "a%25b" and decodeText can
    // restore it.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray(" !~*'();/?:@&=+$,#")));
}

QString Diff::decodeText(const QString &text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toLocal8Bit()));
}

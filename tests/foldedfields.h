#ifndef KESTROW_TESTS_FOLDEDFIELDS_H
#define KESTROW_TESTS_FOLDEDFIELDS_H

#include "programoutput.h"

#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

// Text fields as readers other than the program read them: a reader of the
// CIF line-folding protocol, written here line by line, and gemmi, which
// hands a field's content over as it stands between its delimiters.
namespace foldedFields
{

// The content of a text field as a reader of the line-folding protocol
// reads it: a field whose first line is a backslash alone (blanks after it
// allowed) is folded, and each of its lines that ends with a backslash,
// blanks after it allowed, is joined to the next without the backslash and
// the line end.
inline QString protocolRead(const QString &content)
{
    QStringList lines = content.split(QLatin1Char('\n'));
    const auto foldedAt = [](const QString &line) {
        int end = line.size() - 1;
        while (end >= 0 && (line.at(end) == QLatin1Char(' ') || line.at(end) == QLatin1Char('\t')))
            --end;
        return end >= 0 && line.at(end) == QLatin1Char('\\') ? end : -1;
    };
    if (lines.isEmpty() || foldedAt(lines.first()) != 0)
        return content;
    lines.removeFirst();
    QString read;
    for (int k = 0; k < lines.size(); ++k) {
        const int fold = foldedAt(lines.at(k));
        if (fold >= 0) {
            read += lines.at(k).left(fold);
        } else {
            read += lines.at(k);
            if (k + 1 < lines.size())
                read += QLatin1Char('\n');
        }
    }
    return read;
}

inline bool haveGemmi()
{
    return !QStandardPaths::findExecutable(QStringLiteral("gemmi")).isEmpty();
}

// Every value of a data name in the CIF at path as gemmi finds it, in
// order: a quoted value without its quotes, a text field's content as the
// protocol reads it ("?" and "." as they stand).
inline QStringList gemmiValues(const QString &path, const QString &dataName)
{
    // Asked for the name twice (the second after a separator that no value
    // holds), gemmi gives one line per value as written, delimiters
    // included, its backslashes and line ends escaped.
    const QString out = programOutput(QStringLiteral("gemmi"), {QStringLiteral("grep"), QStringLiteral("-b"),
                                                                QStringLiteral("-w"), QStringLiteral("-d"),
                                                                QStringLiteral("\x1f"), QStringLiteral("-a"), dataName,
                                                                dataName, path});
    QStringList values;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString escaped = line.section(QChar(0x1f), 0, 0);
        QString value;
        for (int k = 0; k < escaped.size(); ++k) {
            const QChar c = escaped.at(k);
            if (c != QLatin1Char('\\') || k + 1 == escaped.size()) {
                value += c;
                continue;
            }
            const QChar next = escaped.at(++k);
            value += next == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                     : next == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                                                : next;
        }
        if (value.startsWith(QLatin1Char(';')) && value.endsWith(QLatin1String("\n;"))) {
            // The protocol reads a field's first line, the rest of the line
            // of its opening ";": a field that opens on a line of its own is
            // read as it stands, that line end left out.
            const QString content = value.mid(1, value.size() - 3);
            values.append(content.startsWith(QLatin1Char('\n')) ? content.mid(1) : protocolRead(content));
        } else if (value.size() >= 2 && (value.startsWith(QLatin1Char('\'')) || value.startsWith(QLatin1Char('"')))) {
            values.append(value.mid(1, value.size() - 2));
        } else {
            values.append(value);
        }
    }
    return values;
}

// Rows ("value") of values that a writer has to fold: a word longer than a
// line, alone and beside a line that ends with a TeX line break or with a
// backslash, which a reader of the protocol would take for fold marks. Each
// word stands on a line of its own, where no break at a blank gives a line
// end for the blank.
inline void addValueRows()
{
    QTest::addColumn<QString>("value");
    const QString word = QStringLiteral("w").repeated(120);
    QTest::newRow("a word longer than a line") << "Frames at\n" + word + "\nare kept.";
    QTest::newRow("a TeX line break") << "x = 1 \\\\\n" + word + "\ny = 2";
    QTest::newRow("a line ending with a backslash") << "C:\\data\\\n" + word;
    // A ";" where the fold would put the next line's start: a line that began
    // with it would close the field, and a blank set before it joins the text.
    QTest::newRow("a semicolon after punctuation at the fold")
        << QStringLiteral("a").repeated(78) + ",;" + QStringLiteral("b").repeated(10);
    QTest::newRow("semicolons where a word is broken")
        << QStringLiteral("c").repeated(79) + ";;" + QStringLiteral("d").repeated(60);
}

} // namespace foldedFields

#endif

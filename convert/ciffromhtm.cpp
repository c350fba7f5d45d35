#include "convert/ciffromhtm.h"

#include "common/cifcodetables.h"

#include <QHash>
#include <QTextDocumentFragment>

namespace
{

// Character to CIF code, built once from the shared code tables.
const QHash<QChar, QString> &codeOfCharacter()
{
    static const QHash<QChar, QString> codes = []() {
        QHash<QChar, QString> table;
        for (int i = 0; i < cifCodes::accentCodeCount; ++i) {
            const cifCodes::AccentCode &row = cifCodes::accentCodes[i];
            table.insert(QChar(row.character), QStringLiteral("\\") + QLatin1Char(row.mark) + QLatin1Char(row.letter));
        }
        for (int i = 0; i < cifCodes::greekCodeCount; ++i) {
            const cifCodes::GreekCode &row = cifCodes::greekCodes[i];
            if (!table.contains(QChar(row.character)))
                table.insert(QChar(row.character), QStringLiteral("\\") + QLatin1Char(row.letter));
        }
        return table;
    }();
    return codes;
}

} // namespace

cifFromHtm::cifFromHtm(QWidget *parent)
{
    Q_UNUSED(parent);
}

QString cifFromHtm::htmToCifTranslation(const QString &html, const QString &symbolFont)
{
    Q_UNUSED(symbolFont);
    return findreplaceUnicode(QTextDocumentFragment::fromHtml(html).toPlainText());
}

QString cifFromHtm::findreplaceUnicode(const QString &text)
{
    const QHash<QChar, QString> &codes = codeOfCharacter();
    QString written;
    written.reserve(text.size());
    for (const QChar c : text) {
        const auto code = codes.constFind(c);
        if (code == codes.constEnd())
            written += c;
        else
            written += *code;
    }
    return written;
}

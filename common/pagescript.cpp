/*
 * Turns program text into JavaScript source and places it in an HTML page that is read from disk.
 * Single texts become quoted literals and lists become arrays of them; finished declarations then
 * go into a script block at the end of the page's head. withDeclarations escapes nothing itself,
 * so text inside a declaration must already have passed through stringLiteral or arrayLiteral.
 */
#include "common/pagescript.h"

#include <QFile>
#include <QTextStream>

QString pageScript::stringLiteral(const QString &text)
{
    QString literal;
    literal.reserve(text.size() + 2);
    literal += QLatin1Char('"');
    for (const QChar character : text) {
        const ushort code = character.unicode();
        switch (code) {
        case '\\':
            literal += QLatin1String("\\\\");
            break;
        case '"':
            literal += QLatin1String("\\\"");
            break;
        case '\'':
            literal += QLatin1String("\\'");
            break;
        case '\n':
            literal += QLatin1String("\\n");
            break;
        case '\r':
            literal += QLatin1String("\\r");
            break;
        case '\t':
            literal += QLatin1String("\\t");
            break;
        default:
            // "<" and "&" as escapes keep "</script>" and "<!--" out of the
            // page; the other control characters and the two line separators
            // would end the literal.
            if (code < 0x20 || code == '<' || code == '>' || code == '&' || code == 0x2028 || code == 0x2029)
                literal += QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
            else
                literal += character;
        }
    }
    literal += QLatin1Char('"');
    return literal;
}

QString pageScript::arrayLiteral(const QStringList &texts)
{
    QStringList literals;
    for (const QString &text : texts)
        literals.append(stringLiteral(text));
    // An empty list gives "[]", still a valid array.
    return QLatin1Char('[') + literals.join(QLatin1String(", ")) + QLatin1Char(']');
}

QString pageScript::withDeclarations(QString page, const QStringList &declarations)
{
    QString script = QStringLiteral("<script type=\"text/javascript\">\n");
    for (const QString &declaration : declarations)
        script += QLatin1Char(' ') + declaration + QLatin1String(";\n");
    script += QLatin1String("\n</script>\n</head>");
    // The replacement ends with the tag it replaces, so the head stays closed; a page without
    // "</head>" comes back unchanged.
    return page.replace(QLatin1String("</head>"), script);
}

// An empty text stands both for a file that cannot be opened and for an empty one.
QString pageScript::readPage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    in.setCodec("UTF-8");
    return in.readAll();
}

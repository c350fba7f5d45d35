/*
 * Builds script source from plain texts and inserts it into a page read from disk; arrayLiteral
 * quotes each element through stringLiteral, while withDeclarations takes its declarations as
 * finished script and escapes nothing.
 */
#include "app/pagescript.h"

#include "common/textescape.h"

#include <QFile>
#include <QTextStream>

QString pageScript::stringLiteral(const QString &text)
{
    return QLatin1Char('"') + textEscape::scriptString(text) + QLatin1Char('"');
}

QString pageScript::arrayLiteral(const QStringList &texts)
{
    QStringList literals;
    for (const QString &text : texts)
        literals.append(stringLiteral(text));
    return QLatin1Char('[') + literals.join(QLatin1String(", ")) + QLatin1Char(']');
}

QString pageScript::withDeclarations(QString page, const QStringList &declarations)
{
    QString script = QStringLiteral("<script type=\"text/javascript\">\n");
    for (const QString &declaration : declarations)
        script += QLatin1Char(' ') + declaration + QLatin1String(";\n");
    script += QLatin1String("\n</script>\n</head>");
    // A page without "</head>" comes back unchanged, its declarations left out.
    return page.replace(QLatin1String("</head>"), script);
}

QString pageScript::readPage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    // Set before the first read, since the stream would otherwise decode by the system's locale.
    in.setCodec("UTF-8");
    return in.readAll();
}

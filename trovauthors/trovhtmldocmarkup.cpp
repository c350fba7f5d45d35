// HTML to article markup, and the agreement files beside the article.

#include "trovauthors/trovhtmldoc.h"

#include "trovauthors/textfiles.h"

#include <QRegularExpression>

QString trovHtmlDoc::htmtosgml(const QString &text)
{
    return text;
}

int trovHtmlDoc::checkCopyrightSgml(const QString &code, const QString &articlePath, QString *note)
{
    Q_UNUSED(code)
    const QString base = articlePath.left(articlePath.size() - 5);
    const QString copyright = textFiles::read(base + QStringLiteral("copyright.txt"));
    if (!textFiles::read(base + QStringLiteral("openaccess.txt")).trimmed().isEmpty())
        return 0;
    if (!copyright.trimmed().isEmpty())
        return 1;
    if (note)
        *note = QStringLiteral("<p>Note: no copyright or license agreement - \n Check that a request appears on the proof</p>");
    return 2;
}

void trovHtmlDoc::entityrep(QString *table, const QString &reference, const QString &name)
{
    const int code = QString(reference).remove(QRegularExpression(QStringLiteral("[&#;]"))).trimmed().toInt();
    if (code < 0)
        return;
    *table += QStringLiteral("<tr><td>") + reference + QStringLiteral("</td><td>&#x") + QString::number(code, 16) +
              QStringLiteral(";</td><td>") + name + QStringLiteral("</td><td>") + QChar(code) + QStringLiteral("</td></tr>");
}

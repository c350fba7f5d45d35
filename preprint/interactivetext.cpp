#include "preprint/interactivetext.h"

#include "preprint/cifpreprintsc.h"

#include <QCoreApplication>
#include <QRegExp>

namespace interactiveText {

QString withoutLinks(const QString &text)
{
    return QString(text)
        .remove(QRegExp(QStringLiteral("<[Aa]\\s+href=[^>]+>")))
        .remove(QRegExp(QStringLiteral("</[Aa]>")));
}

QString withoutItalicBold(QString text)
{
    for (const char *tag : {"<i>", "</i>", "<b>", "</b>"})
        text.remove(QLatin1String(tag));
    return text;
}

QString namesWithoutMarkers(const QString &authorBlock)
{
    QRegExp names(QStringLiteral("<div class=\"trovauthors\">.*<!-- endtrovauthorsdiv -->"));
    names.setMinimal(true);
    if (names.indexIn(authorBlock) < 0)
        return QString();
    QRegExp fnMarker(QStringLiteral("<span class=\"fnmarker\">.*</span>"));
    fnMarker.setMinimal(true);
    QRegExp affMarker(QStringLiteral("<span class=\"affmarker\">.*</span>"));
    affMarker.setMinimal(true);
    return names.cap(0).remove(fnMarker).remove(affMarker);
}

void progress(cifPreprintsC *layer, const QString &message)
{
    layer->logmsg(message, 2);
    QCoreApplication::processEvents();
}

QString pageHtml(cifPreprintsC *layer, const QString &prepared, const QString &format)
{
    bool wellFormed = true;
    QString text = layer->cifToHtmStr(withoutLinks(prepared), format, &wellFormed);
    if (layer->hyphenationList.isEmpty())
        layer->getHyphenationList(QCoreApplication::applicationDirPath() + QStringLiteral("/py/hyphen.map"));
    text = withoutLinks(layer->hyphenFormat(text));
    if (!wellFormed)
        text = withoutItalicBold(text);
    return withoutLinks(text);
}

} // namespace interactiveText

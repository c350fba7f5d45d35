// The interactive page in one run: the steps in their order, the equation
// images of the finished pages and their last preparation.
#include "preprint/cifpreprintsc.h"

#include "preprint/interactivetext.h"
#include "services/cifeditsettings.h"
#include "services/windowwork.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QRegExp>
#include <QRegularExpression>
#include <QUrl>

QStringList cifPreprintsC::getPreprintHtmlC(const QString &mode, const QString &outputFile, const QString &stylesheet,
                                            QString *extra)
{
    PreprintRun run = startPreprintRun(mode, outputFile, stylesheet);
    buildPreprintTextBlocks(&run);
    pageFigures(&run);
    pageReferences(&run);
    pageTables(&run, extra);
    pageSections(&run);
    QStringList pages;
    assemblePages(&run, &pages);
    finishPages(run, &pages);
    finishPreprintRun(run);
    windowWork::letEventsRun();
    return pages;
}

void cifPreprintsC::equationImages(QString *page, bool service)
{
    const QString folder = imageFolder();
    *page = withEquationFiles(*page);
    if (!service)
        return;
    for (const CifEquation &equation : qAsConst(equationList)) {
        const QString address = cifeditSettings::equationservice() + QStringLiteral("?tex=") +
                                QString::fromLatin1(QUrl::toPercentEncoding(equation.tex)) + "&id=" + equation.id +
                                "&type=.png";
        QString size;
        const QString file = imageFile(folder, equation.id);
        if (!file.isEmpty() && QFile::exists(file)) {
            const QImage image(file);
            size = "style=\"width:" + QString::number(image.width()) + "px;height:" + QString::number(image.height()) + "px;\"";
        }
        const QString element = "<img class=\"equationobject\" " + size + " border=\"0\" align=\"middle\" src=\"" + address +
                                "\" />";
        page->replace(QRegExp("<img\\s+[^>]+object_" + QRegExp::escape(equation.id) + "_tex\\.[^>]+>"), element);
    }
}

void cifPreprintsC::finishPages(const PreprintRun &run, QStringList *pages)
{
    QString &page = (*pages)[0];
    QString &article = (*pages)[1];
    QString &supplement = (*pages)[2];
    if (run.mode != QLatin1String("C") && run.mode != QLatin1String("E")) {
        supplement.clear();
        article.replace(QLatin1String("<p class=\"tabledata\">"), QLatin1String("<p class=\"tabledata\" align=\"justify\">"));
        article.replace(QLatin1String("<p class=\"firstlineindent\">"),
                        QLatin1String("<p class=\"firstlineindent\" align=\"justify\">"));
        article.replace(QLatin1String("<p>"), QLatin1String("<p align=\"justify\">"));
    }
    windowWork::letEventsRun();
    for (QString &text : *pages)
        text = tidyHtmlC(text);
    if (run.guiMode) {
        equationImages(&article, false);
        equationImages(&supplement, false);
        equationImages(&page, true);
    }
    interactiveText::progress(this, QStringLiteral("Preparing preview..."));

    const auto insensitive = QRegularExpression::CaseInsensitiveOption;
    const QRegularExpression checkDiv(QStringLiteral("<div\\s+class=\"trovcheck[^>]+>.*</div>"),
                                      insensitive | QRegularExpression::DotMatchesEverythingOption |
                                          QRegularExpression::InvertedGreedinessOption);
    const QRegularExpression link(QStringLiteral("<a\\s+[^>]+>"), insensitive);
    const QRegularExpression linkEnd(QStringLiteral("</a>"), insensitive);
    QRegExp divTag(QStringLiteral("<div\\b[^>]*>"), Qt::CaseInsensitive);
    const QRegExp existingClass(QStringLiteral("\\sclass=\"([^\"]*)\""), Qt::CaseInsensitive);
    const QRegExp idAttribute(QStringLiteral("(\\s)id=(\"[^\"]*\"|'[^']*'|[^\\s>]+)"), Qt::CaseInsensitive);
    for (QString *print : {&article, &supplement}) {
        print->remove(QStringLiteral("<span class=\"toplink\"><a class=\"buttons\" href=\"#top\">top</a></span>"));
        print->remove(QStringLiteral("<!-- endtoplinkspan -->"));
        print->remove(checkDiv);
        print->remove(link);
        print->remove(linkEnd);
        for (int at = 0; (at = divTag.indexIn(*print, at)) >= 0;) {
            QString tag = divTag.cap(0);
            QRegExp id = idAttribute;
            const int found = id.indexIn(tag);
            if (found >= 0) {
                QString value = id.cap(2);
                if (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\'')))
                    value = value.mid(1, value.size() - 2);
                // A tag with a class already gets the id as one more class:
                // a second class attribute would be dropped by the reader.
                QRegExp classAttribute = existingClass;
                if (classAttribute.indexIn(tag) >= 0) {
                    tag.remove(found, id.matchedLength());
                    classAttribute.indexIn(tag);
                    tag.insert(classAttribute.pos(1) + classAttribute.cap(1).size(), " id_" + value);
                } else {
                    tag.replace(found, id.matchedLength(), id.cap(1) + "class=\"id_" + value + "\"");
                }
                print->replace(at, divTag.matchedLength(), tag);
            }
            at += tag.size();
        }
    }
    article += QStringLiteral("<!-- Kestrow two column output -->");
    if (run.variant == QLatin1String("CE") || run.variant == QLatin1String("CB"))
        article += QStringLiteral("\n<!-- vexarunhead: research papers /vexarunhead -->");
    else if (run.variant == QLatin1String("EE"))
        article += QStringLiteral("\n<!-- vexarunhead: research communications /vexarunhead -->");
    else
        article += QStringLiteral("\n<!-- vexarunhead: data reports /vexarunhead -->");
    article += QStringLiteral("\n<!-- vexadoctype:art -->");
    supplement += QStringLiteral("\n<!-- vexadoctype:sup -->");
}

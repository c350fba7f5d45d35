#include "trovauthors/trovarticlebody.h"

#include "trovauthors/trovarticleforms.h"

#include <QRegularExpression>

namespace {

// The closing tags of `level` open divisions; in the appendices the outermost
// one is a top-level appendix and carries its end comment.
QString closingRun(int level, bool appendix)
{
    QString run = QStringLiteral("</div>").repeated(level);
    if (appendix && level > 0)
        run += QStringLiteral("<!-- app -->");
    return run;
}

// The level a heading style names by the digit at `position`; a style without
// one stands for a top-level heading.
int levelAt(const QString &elementClass, int position)
{
    const int digit = position < elementClass.size() ? elementClass.at(position).digitValue() : -1;
    return digit > 0 ? digit : 1;
}

// "a" to "z" for the first 26 appendices, then "aa" to "zz".
QString appendixLetters(int number)
{
    if (number <= 26)
        return QString(QChar(96 + number));
    return QString(QChar(70 + number)).repeated(2);
}

void removeAll(QString *text, const char *pattern)
{
    text->remove(QRegularExpression(QLatin1String(pattern)));
}

} // namespace

bool trovArticleBody::isHeadingClass(const QString &elementClass)
{
    return elementClass.startsWith(QLatin1String("Vexaheading")) ||
           elementClass.startsWith(QLatin1String("Vexaxheading")) ||
           elementClass.startsWith(QLatin1String("Vexaappendixheading"));
}

QString &trovArticleBody::target()
{
    return appendixMode ? appendixText : bodyText;
}

void trovArticleBody::listCheck(const QString &elementClass)
{
    if (!inList || elementClass.contains(QLatin1String("Vexalist")))
        return;
    target() += QStringLiteral("</l></p>");
    inList = false;
}

void trovArticleBody::plainParagraph(const QString &elementText)
{
    QString &text = target();
    // A paragraph whose style keeps the list open is a further paragraph of
    // its last item: a list holds items only.
    static const QLatin1String itemEnd("</li>");
    if (inList && text.endsWith(itemEnd)) {
        text.insert(text.size() - itemEnd.size(), QStringLiteral("<p>") + elementText + QStringLiteral("</p>"));
        return;
    }
    text += QStringLiteral("<p>") + elementText + QStringLiteral("</p>");
}

void trovArticleBody::headingAsParagraph(const QString &elementText)
{
    static const QRegularExpression references(QStringLiteral("^\\s*<b>\\s*References\\s*</b>"));
    if (!references.match(elementText).hasMatch())
        plainParagraph(elementText);
}

void trovArticleBody::closeDivisions(int count, int level)
{
    target() += QStringLiteral("</div>").repeated(count);
    if (appendixMode && level == 1)
        appendixText += QStringLiteral("<!-- app -->");
}

void trovArticleBody::heading(const QString &elementClass, const QString &elementText)
{
    // A section begins outside every list, whatever its style's name holds.
    if (inList && !elementClass.startsWith(QLatin1String("Vexaheading4"))) {
        target() += QStringLiteral("</l></p>");
        inList = false;
    }
    int level = 0;
    if (elementClass.startsWith(QLatin1String("Vexaappendixheading"))) {
        if (!appendixMode) {
            bodyText += closingRun(sectionLevel, false);
            sectionLevel = 0;
            sectionCounters.fill(0);
        }
        level = levelAt(elementClass, 19);
        appendixMode = true;
    } else if (elementClass.startsWith(QLatin1String("Vexaheading4"))) {
        headingAsParagraph(elementText);
        return;
    } else if (elementClass.startsWith(QLatin1String("Vexaxheading"))) {
        level = levelAt(elementClass, 12);
    } else {
        level = levelAt(elementClass, 11);
    }

    if (sectionLevel == 0) {
        sectionCounters[0] = 1;
        level = 1;
    } else {
        const int current = sectionLevel;
        if (level > 6) {
            headingAsParagraph(elementText);
            return;
        }
        int closed = 0;
        if (level == current)
            closed = 1;
        else if (level > current)
            level = current + 1;
        else
            closed = current - level + 1;
        ++sectionCounters[level - 1];
        for (int k = level; k < 6; ++k)
            sectionCounters[k] = 0;
        if (closed > 0)
            closeDivisions(closed, level);
    }

    QString text = elementText;
    // A heading holds no footnote: its reference stays, its text follows
    // the heading as a paragraph of its own.
    QString notes = trovArticleForms::takeFootnoteTexts(&text);
    if (!notes.isEmpty())
        notes = QStringLiteral("<p>") + notes + QStringLiteral("</p>");
    text.remove(QLatin1String("<b>"));
    text.remove(QLatin1String("</b>"));
    text = text.trimmed();
    const QString levelText = QString::number(level);
    if (!appendixMode) {
        QString number = QString::number(sectionCounters[0]);
        for (int k = 1; k < level; ++k)
            number += QLatin1Char('.') + QString::number(sectionCounters[k]);
        removeAll(&text, "^\\s*[\\d\\.\\s]+\\s");
        bodyText += QStringLiteral("<div class=\"sec\" id=\"sec") + number + QStringLiteral("\"><h") + levelText +
                    QLatin1Char('>') + text + QStringLiteral("</h") + levelText + QLatin1Char('>') + notes;
    } else {
        QString number = appendixLetters(sectionCounters[0]);
        if (level > 1)
            number += QString::number(sectionCounters[1]);
        for (int k = 2; k < level; ++k)
            number += QLatin1Char('.') + QString::number(sectionCounters[k]);
        removeAll(&text, "^\\s*Appendix");
        removeAll(&text, "^\\s*[\\d\\.\\s]+\\s");
        removeAll(&text, "^\\s*[A-Z][\\d\\.\\s]+\\s");
        const QString word = level == 1 ? QStringLiteral("app") : QStringLiteral("sec");
        appendixText += QStringLiteral("<div class=\"") + word + QStringLiteral("\" id=\"") + word + number +
                        QStringLiteral("\"><h") + levelText + QLatin1Char('>') + text + QStringLiteral("</h") +
                        levelText + QLatin1Char('>') + notes;
    }
    sectionLevel = level;
}

void trovArticleBody::listItem(const QString &elementText)
{
    QString &text = target();
    if (!inList) {
        ++listNumber;
        itemNumber = 1;
        inList = true;
        text += QStringLiteral("<p><l type=\"unord\" id=\"l%1\">").arg(listNumber);
    } else {
        ++itemNumber;
    }
    text += QStringLiteral("<li id=\"l%1li%2\"><p>").arg(listNumber).arg(itemNumber) + elementText +
            QStringLiteral("</p></li>");
}

void trovArticleBody::paragraph(const QString &elementClass, const QString &elementText, QStringList *references)
{
    // Appendix text outside every appendix has none to belong to: it gets one
    // of its own, numbered after those before it, so nothing written is lost.
    if (appendixMode && sectionLevel == 0) {
        ++sectionCounters[0];
        for (int k = 1; k < 6; ++k)
            sectionCounters[k] = 0;
        appendixText += QStringLiteral("<div class=\"app\" id=\"app") + appendixLetters(sectionCounters[0]) +
                        QStringLiteral("\"><h1>Missing heading</h1>");
        sectionLevel = 1;
    }
    if (inBibliography) {
        if (references)
            references->append(elementText);
        return;
    }
    if (elementClass.startsWith(QLatin1String("Vexalist")))
        listItem(elementText);
    else
        plainParagraph(elementText);
}

void trovArticleBody::finish()
{
    if (inList)
        target() += QStringLiteral("</l></p>");
    inList = false;
    target() += closingRun(sectionLevel, appendixMode);
    sectionLevel = 0;

    // A list shares its paragraph with the paragraphs right before and after it.
    static const QRegularExpression listAfterParagraph(QStringLiteral("</p>\\s*<p>(<l\\s[^>]+>)"));
    static const QRegularExpression paragraphAfterList(QStringLiteral("</l></p>\\s*<p>"));
    for (QString *text : {&bodyText, &appendixText}) {
        text->replace(listAfterParagraph, QStringLiteral("\\1"));
        text->replace(paragraphAfterList, QStringLiteral("</l>"));
    }
}

QString trovArticleBody::bodyElement(bool chapterMode) const
{
    if (chapterMode)
        return QStringLiteral("<bdy><subch>") + bodyText + QStringLiteral("</subch></bdy>");
    return QStringLiteral("<bdy>") + bodyText + QStringLiteral("</bdy>");
}

QString trovArticleBody::appendixElement() const
{
    if (appendixText.isEmpty())
        return QString();
    return QStringLiteral("<appm>") + appendixText + QStringLiteral("</appm>");
}

// The paper's reference list: numbered items while the article is assembled,
// then the online check and format through the reference checker.

#include "trovauthors/trovhtmldoc.h"

#include "common/asciichars.h"
#include "common/textescape.h"
#include "refs/trovrefs.h"
#include "trovauthors/reflogform.h"
#include "trovauthors/textfiles.h"

#include <QHash>
#include <QRegularExpression>
#include <QVector>
#include <QtDebug>

namespace {

// The article, rewritten when the check is done; the page has moved on by
// then, so a file that cannot be written is said on the error output.
void rewriteArticle(const QString &path, const QString &text)
{
    QString error;
    if (!textFiles::write(path, text, &error))
        qWarning().noquote() << textEscape::messageText(QStringLiteral("trovauthors: cannot write %1: %2").arg(path, error));
}

const QRegularExpression &colourStart()
{
    static const QRegularExpression pattern(QStringLiteral("<styled-content[^>]+>"));
    return pattern;
}

QString withoutColour(QString text)
{
    return text.remove(colourStart()).remove(QStringLiteral("</styled-content>"));
}

// Stand-ins for characters of the author's text that the checker would read
// as markup: it takes "<" for the start of a tag and undoes "&lt;" and
// "&amp;" written as text. Their fullwidth forms pass its conversions
// unchanged, and the converter folds those to the same ASCII characters in
// the article anyway.
const QChar lessThanStandIn(0xFF1C);
const QChar ampersandStandIn(0xFF06);

// The character of a numeric reference at "&#", and the index of its ";";
// 0 where none stands there or its number names no code point.
uint numericReference(const QString &text, int at, int *end)
{
    int first = at + 2;
    const bool hexadecimal = first < text.size() && (text.at(first).unicode() | 0x20) == 'x';
    if (hexadecimal)
        ++first;
    int i = first;
    while (i < text.size() && i - first < 8 &&
           (hexadecimal ? asciiChars::isHexDigit(text.at(i)) : asciiChars::isDigit(text.at(i))))
        ++i;
    if (i == first || i >= text.size() || text.at(i) != QLatin1Char(';'))
        return 0;
    const uint code = text.mid(first, i - first).toUInt(nullptr, hexadecimal ? 16 : 10);
    *end = i;
    return code <= 0x10FFFF ? code : 0;
}

// A reference of the converter's markup as the checker is to read it: the
// tags stay markup, every character reference and name of the article's
// table is its character (the whole code point, however far beyond the
// basic plane), and of the text that results a "<", and an "&" that would
// begin a reference, are stand-ins. "&" before a blank stays, for the
// checker finds the authors at it.
QString checkerText(const QString &markup, const trovRefs &checker)
{
    QString text;
    text.reserve(markup.size());
    QVector<int> ampersands;
    const auto put = [&text, &ampersands](const QString &characters) {
        for (const QChar c : characters) {
            if (c == QLatin1Char('&'))
                ampersands.append(text.size());
            text += c == QLatin1Char('<') ? lessThanStandIn : c;
        }
    };
    for (int at = 0; at < markup.size(); ++at) {
        const QChar c = markup.at(at);
        const int close = c == QLatin1Char('<') ? markup.indexOf(QLatin1Char('>'), at) : -1;
        if (close > at) {
            text += markup.midRef(at, close + 1 - at);
            at = close;
            continue;
        }
        if (c != QLatin1Char('&')) {
            put(c);
            continue;
        }
        int end = at;
        if (const uint code = markup.midRef(at, 2) == QLatin1String("&#") ? numericReference(markup, at, &end) : 0) {
            put(QString::fromUcs4(&code, 1));
            at = end;
            continue;
        }
        end = at + 1;
        while (end < markup.size() && (asciiChars::isLetter(markup.at(end)) || asciiChars::isDigit(markup.at(end))))
            ++end;
        const QString name = end < markup.size() && end > at + 1 && markup.at(end) == QLatin1Char(';')
                                 ? markup.mid(at + 1, end - at - 1)
                                 : QString();
        // The names of the markup characters are no characters of the
        // article's table.
        static const QHash<QString, QString> escapes{{QStringLiteral("lt"), QStringLiteral("<")},
                                                     {QStringLiteral("gt"), QStringLiteral(">")},
                                                     {QStringLiteral("amp"), QStringLiteral("&")},
                                                     {QStringLiteral("quot"), QStringLiteral("\"")},
                                                     {QStringLiteral("apos"), QStringLiteral("'")}};
        const QString reference = QLatin1Char('&') + name + QLatin1Char(';');
        const QString named = name.isEmpty()          ? QString()
                              : escapes.contains(name) ? escapes.value(name)
                                                       : checker.sgmlToUnicodeEntities(reference);
        if (!named.isEmpty() && named != reference) {
            put(named);
            at = end;
            continue;
        }
        // A name the table lacks stays the characters written.
        put(c);
    }
    for (const int at : qAsConst(ampersands)) {
        const QChar next = at + 1 < text.size() ? text.at(at + 1) : QChar();
        if (asciiChars::isLetter(next) || next == QLatin1Char('#'))
            text[at] = ampersandStandIn;
    }
    return text;
}

// The checker's answer with the stand-ins as the characters of the text.
QString typedText(QString answer)
{
    return answer.replace(lessThanStandIn, QLatin1String("&lt;")).replace(ampersandStandIn, QLatin1String("&amp;"));
}

// The reference elements of the article's bibliographies, one after another.
QString bibliographyItems(const QString &article)
{
    const QString start = QStringLiteral("<bibl>");
    const QString end = QStringLiteral("</bibl>");
    QString items;
    for (int at = article.indexOf(start); at != -1; at = article.indexOf(start, at)) {
        at += start.size();
        const int close = article.indexOf(end, at);
        if (close == -1)
            break;
        items += article.midRef(at, close - at);
        at = close + end.size();
    }
    return items;
}

} // namespace

QString trovHtmlDoc::parseReferences(const QStringList &refs)
{
    referenceList = refs;
    QString items;
    for (int i = 0; i < refs.size(); ++i)
        items += QStringLiteral("<bb id=\"bb%1\">").arg(i + 1) + refs.at(i) + QStringLiteral("</bb>");
    return items;
}

void trovHtmlDoc::fullReferenceParse(const QString &options)
{
    const QString articlePath = fileFolder + QLatin1Char('/') + fileBaseName + QStringLiteral(".sgml");
    colourDropped = !options.contains(QStringLiteral("-tagcolor"));
    bool coloured = false;
    if (colourDropped) {
        const QString before = sgmlText;
        sgmlText = withoutColour(sgmlText);
        coloured = sgmlText != before;
    }
    if (options.contains(QStringLiteral("-noparserefs"))) {
        if (colourDropped)
            rewriteArticle(articlePath, sgmlText);
        referenceCheckNote = QStringLiteral("The online check was skipped: the references are left as they are") +
                             (coloured ? QStringLiteral(", and the article's colour marks are taken out.")
                                       : QStringLiteral("."));
        emit referenceCheckFinished();
        return;
    }
    formattedReferences.clear();
    // Each run has its own checker and log window; both stay for the author
    // to read until the converter goes.
    refChecker = new trovRefs(QStringLiteral("/data"), this);
    refChecker->authorHelperRules = true;
    auto *log = new reflogForm;
    connect(refChecker, &trovRefs::logMessage, log, &reflogForm::appendMessage);
    connect(this, &QObject::destroyed, log, &QObject::deleteLater);
    log->show();
    QStringList runOptions(QStringLiteral("-retsgml"));
    if (!options.isEmpty())
        runOptions += options.split(QLatin1Char(' '));
    if (fileItMode == 1)
        runOptions << QStringLiteral("-rettitles");
    connect(refChecker, &trovRefs::trovRefsDone, this, &trovHtmlDoc::addFormattedReferences);
    // The checker reads characters, not the names of the paper's HTML:
    // "&ndash;" would be an ampersand and a word to it, and come back as
    // "&amp;ndash;" or lose its ampersand in a page range. A character it
    // has no code for comes back as itself, not as a code of CIF text.
    refChecker->unicodeCif = true;
    for (QString &text : referenceList)
        text = checkerText(withoutColour(text), *refChecker);
    refChecker->processStringList(referenceList, runOptions, citationList);
}

void trovHtmlDoc::addFormattedReferences(const QString &formatted)
{
    const QString articlePath = fileFolder + QLatin1Char('/') + fileBaseName + QStringLiteral(".sgml");
    auto *checker = qobject_cast<trovRefs *>(sender());
    const trovRefs::Lookup lookup = checker ? checker->lookup() : trovRefs::Lookup::Answered;
    if (lookup == trovRefs::Lookup::Unreached) {
        // Nothing was checked: the list the checker made offline is not
        // the author's better, and the references stay as they were.
        if (colourDropped)
            rewriteArticle(articlePath, sgmlText);
        referenceCheckNote = QStringLiteral("The reference service could not be reached: the references were not "
                                            "checked, and the article keeps them as they were.");
        if (checker)
            checker->reflogmsg(QStringLiteral("<p><b>") + referenceCheckNote + QStringLiteral("</b></p>"), 1);
    } else if (formatted.trimmed().isEmpty()) {
        referenceCheckNote = QStringLiteral("The check gave back no references: the article is left as it was.");
    } else {
        formattedReferences = QStringLiteral("<bibl>") + typedText(formatted) + QStringLiteral("</bibl>");
        rewriteArticle(articlePath, postProcessSgml());
        referenceCheckNote = lookup == trovRefs::Lookup::Answered
                                 ? QStringLiteral("The references are checked online and the article rewritten.")
                                 : QStringLiteral("None of the references could be looked up online: they are "
                                                  "formatted offline and the article rewritten.");
        if (checker) {
            for (const QString &note : qAsConst(identifierNotes))
                checker->reflogmsg(QStringLiteral("<p>") + note.toHtmlEscaped() + QStringLiteral("</p>"), 1);
        }
    }
    // The log lists the references as the article holds them, checked or kept.
    if (checker)
        checker->logIncludedReferences(bibliographyItems(sgmlText));
    emit referenceCheckFinished();
}

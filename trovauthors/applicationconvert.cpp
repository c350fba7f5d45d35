// The page's commands that drive the converter: start of a document, its
// pieces from the clipboard, the save of the article and its post-processing.

#include "trovauthors/application.h"

#include "common/articleentities.h"
#include "common/filewrite.h"
#include "common/textescape.h"
#include "convert/pageguard.h"
#include "services/prompter.h"
#include "trovauthors/mathmlentitytable.h"
#include "trovauthors/textfiles.h"
#include "trovauthors/trovauthorswidget.h"
#include "trovauthors/trovhtmldoc.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTextDocument>

#include <cstdio>

namespace {

QString articlePath(const trovHtmlDoc &doc)
{
    return doc.fileFolder + QLatin1Char('/') + doc.fileBaseName + QStringLiteral(".sgml");
}

// The file beside the article that holds every note of a command's run.
QString notesPath(const trovHtmlDoc &doc, const char *suffix)
{
    return doc.fileFolder + QLatin1Char('/') + doc.fileBaseName + QLatin1String(suffix);
}

} // namespace

bool Application::addHtmlElement(const QString &text)
{
    const QString folder = resourceFolder + QStringLiteral("/trovauthors/");
    const QString entsPath = folder + QStringLiteral("ents.txt");
    if (text == QLatin1String("SAVE")) {
        // With nothing of the paper there is no article: the one an earlier
        // save wrote stays on disk.
        if (!paperAdded())
            return false;
        bool opened = false;
        QString page = textFiles::read(folder + QStringLiteral("test.html"), &opened);
        if (!opened)
            return false;
        QString preview;
        const QString article = htmlDoc->getSgml(&preview);
        textFiles::write(entsPath, htmlDoc->charCodeList.join(QLatin1Char(',')));
        page.replace(QStringLiteral("<!-- KESTROW -->"), preview);
        // The preview opens in the desktop's browser, which runs scripts: it
        // leaves through the guard of every page that holds received text.
        QStringList intruders;
        page = pageGuard::checked(page, pageGuard::Exit::Page, {htmlDoc->fileFolder + QLatin1Char('/'), folder},
                                  &intruders);
        for (const QString &intruder : qAsConst(intruders))
            htmlDoc->articleNotes.append(pageGuard::intruderNote(intruder));
        fileWrite::whole(folder + QStringLiteral("tmptest.html"), "\xEF\xBB\xBF" + page.toUtf8(),
                         fileWrite::Named::ByProgram);
        // The article must not be skipped silently: the page would believe
        // a paper was written that is not on disk.
        const bool written = writeUserFile(articlePath(*htmlDoc), article);
        sayNotes(htmlDoc->articleNotes, notesPath(*htmlDoc, ".notes.txt"));
        return written;
    }
    if (text == QLatin1String("POSTPROCESS")) {
        const bool written = writeUserFile(articlePath(*htmlDoc), htmlDoc->postProcessSgml());
        sayNotes(htmlDoc->identifierNotes, notesPath(*htmlDoc, ".postprocess-notes.txt"));
        htmlDoc->clear();
        return written;
    }
    if (text.startsWith(QLatin1String("FILE:"))) {
        htmlDoc->clear();
        htmlDoc->setFilename(text.mid(5));
        htmlDoc->fileItMode = 0;
        submissionFolder = htmlDoc->fileFolder;
        bool opened = false;
        const QString codes = textFiles::read(entsPath, &opened);
        if (opened)
            htmlDoc->charCodeList += codes.split(QLatin1Char(','), Qt::SkipEmptyParts);
        return true;
    }
    if (text.startsWith(QLatin1String("FILE_IT:"))) {
        htmlDoc->clear();
        htmlDoc->setFilename(text.mid(8));
        htmlDoc->fileItMode = 1;
        return true;
    }
    htmlDoc->addElement(getClipboardHtml(text), text);
    return true;
}

bool Application::paperAdded() const
{
    return !htmlDoc->elementList.isEmpty() || !htmlDoc->tableList.isEmpty();
}

void Application::sayNotes(const QStringList &notes, const QString &path)
{
    // A box is read, not scrolled: the first few, and how many more. Those
    // the box leaves out are the author's to put right too (an equation to
    // put in by hand): every note stands in the notes file, written once
    // the box cannot show them all and kept to the last run once it exists,
    // so that it never tells of an earlier article. A file that cannot be
    // written leaves the box to show them all.
    const int shown = 10;
    const bool more = notes.size() > shown;
    QString refused;
    if (more || QFileInfo::exists(path)) {
        QString text;
        for (const QString &note : notes)
            text += textEscape::messageText(note) + QLatin1Char('\n');
        refused = fileWrite::wholeText(path, text, fileWrite::Named::ByProgram);
    }
    if (notes.isEmpty())
        return;
    QString said = QStringList(notes.mid(0, shown)).join(QLatin1Char('\n'));
    if (more && refused.isEmpty())
        said += QStringLiteral("\n... and %1 more: all %2 notes are in %3.")
                    .arg(notes.size() - shown)
                    .arg(notes.size())
                    .arg(path);
    else if (more)
        said += QLatin1Char('\n') + QStringList(notes.mid(shown)).join(QLatin1Char('\n')) +
                QStringLiteral("\nThe notes file %1 could not be written: %2.").arg(path, refused);
    else if (!refused.isEmpty())
        said += QStringLiteral("\nThe notes file %1 could not be written: %2.").arg(path, refused);
    say(said);
}

void Application::say(const QString &text)
{
    QString shown = textEscape::messageText(text);
    if (batchStore) {
        std::fprintf(stderr, "trovauthors: %s\n", shown.toLocal8Bit().constData());
        return;
    }
    // The notes are plain text that quotes the document. The box reads a
    // text that looks like markup as markup: such a text goes to it as the
    // markup that shows it as written.
    if (Qt::mightBeRichText(shown))
        shown = Qt::convertFromPlainText(shown, Qt::WhiteSpaceNormal);
    prompter::instance()->warning(authorsWindow, QStringLiteral("trovauthors"), shown);
}

QString Application::getParsedReferences(const QString &options)
{
    htmlDoc->fullReferenceParse(options);
    return QString();
}

QString Application::getParsedReferences()
{
    return getParsedReferences(QString());
}

QString Application::referenceCheckNote() const
{
    return htmlDoc->referenceCheckNote;
}

QString Application::sgmlToUnicode(const QString &text)
{
    static const QRegularExpression named(QStringLiteral("&([A-Za-z]+[A-Za-z1-9]+;)"));
    QString result = articleEntities::sgmlToUnicode(text);
    if (named.match(result).hasMatch())
        result = mathmlToUnicode(result);
    // A name neither table knows reaches the reader as plain text.
    if (named.match(result).hasMatch())
        result.replace(named, QStringLiteral("&#38;\\1"));
    return result;
}

QString Application::mathmlToUnicode(const QString &text)
{
    // One scan with a lookup gives what the rows applied in order give: no
    // replacement holds a name, and a name that stands twice keeps its
    // first row.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> rows;
        for (int i = 0; i < mathmlEntities::rowCount; ++i) {
            const QString name = QString::fromLatin1(mathmlEntities::rows[i].name);
            if (!rows.contains(name))
                rows.insert(name, QString::fromLatin1(mathmlEntities::rows[i].replacement));
        }
        return rows;
    }();
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString result;
    result.reserve(text.size());
    const int size = text.size();
    int i = 0;
    while (i < size) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('&')) {
            result.append(c);
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < size && text.at(end).unicode() < 128 && text.at(end).isLetterOrNumber())
            ++end;
        if (end < size && end > i + 1 && text.at(end) == QLatin1Char(';')) {
            const auto found = table.constFind(text.mid(i, end - i + 1));
            if (found != table.constEnd()) {
                result.append(found.value());
                i = end + 1;
                continue;
            }
        }
        result.append(c);
        ++i;
    }
    return result;
}

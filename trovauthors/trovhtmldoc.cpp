// The converter's state between the page's commands.

#include "trovauthors/trovhtmldoc.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

// Holds the small stateful parts of the converter: emptying what one document left behind, and
// deriving the article's folder and base name from a path. The name logic sits in a static
// function, so it works without a converter object.
trovHtmlDoc::trovHtmlDoc(QObject *parent) : QObject(parent) {}

void trovHtmlDoc::clear()
{
    elementList.clear();
    tableList.clear();
    citationList.clear();
    footnoteList.clear();
    nestedFootnoteNotes.clear();
    footnotePlaces.clear();
    leftOut.clear();
    readingNotes.clear();
    footnotesWritten.clear();
    verifiedVexaids.clear();
    verifiedOrcids.clear();
    vexaidChecks.clear();
    orcidChecks.clear();
    authorMarkup.clear();
    charCodeList.clear();
    articleNotes.clear();
}

void trovHtmlDoc::setFilename(const QString &path)
{
    splitFilename(path, &fileFolder, &fileBaseName);
}

void trovHtmlDoc::splitFilename(const QString &path, QString *folder, QString *baseName)
{
    const QFileInfo info(path);
    // The base name ends at the first dot, not the last: "paper.v2.docx" gives "paper".
    const QString fileName = info.fileName();
    *baseName = fileName.section(QLatin1Char('.'), 0, 0);
    *folder = info.canonicalPath();
    // canonicalPath resolves links and is empty for a file that does not exist; when it does not
    // lead back to the given path, the absolute path is used, with links left as they are.
    if (*folder + QLatin1Char('/') + fileName != path)
        *folder = info.absolutePath();
    // A name that begins with the paper code is cut to it: "ab1234_v2" is
    // the article ab1234.
    static const QRegularExpression code(QStringLiteral("[A-Za-z][A-Za-z]\\d\\d\\d\\d"));
    const QRegularExpressionMatch match = code.match(*baseName);
    if (match.hasMatch() && match.capturedStart() == 0)
        *baseName = baseName->left(6);
}

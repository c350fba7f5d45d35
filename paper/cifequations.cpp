#include "paper/cifequations.h"

#include "common/filewrite.h"
#include "common/cifloop.h"
#include "common/cifstringf.h"
#include "common/textescape.h"
#include "common/textfold.h"
#include "print/exportimages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegExp>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

cifEquations::cifEquations(QWidget *parent) : cifZuna(parent)
{
    followTexEngine(&texEngine);
}

cifEquations::~cifEquations() = default;

void cifEquations::followTexEngine(CifTexEngine *engine)
{
    // Why an equation has no image (a TeX error, an equation refused for
    // naming a file, the time run out) goes to the log, with the equation.
    QObject::connect(engine, &CifTexEngine::logMessage, [this](const QString &message) { logmsg(message, 2); });
    QObject::connect(engine, &CifTexEngine::unmadeEquation,
                     [this](const QString &line) { unmadeEquations.append(line); });
}

void cifEquations::nameEquationWithoutFile(const QString &id, const QString &tex)
{
    nameEquation(QStringLiteral("its identifier \"%1\" cannot name a file").arg(id), tex);
}

void cifEquations::nameEquation(const QString &reason, const QString &tex)
{
    const QString line = CifTexEngine::failureMessage(reason, tex);
    logmsg(textEscape::htmlText(line), 2);
    unmadeEquations.append(line.simplified());
}

bool cifEquations::shownIdentifier(const QString &id)
{
    // The paper's texts show a marker as its picture only when the marker
    // names a number (\\object_7_tex).
    return QRegExp(QStringLiteral("[0-9]+")).exactMatch(id);
}

QString cifEquations::equationMarker(const QString &id)
{
    return QStringLiteral("\\\\object_") + id + QStringLiteral("_tex");
}

QString cifEquations::imageFile(const QString &folder, const QString &id)
{
    // The identifier comes from the CIF: one holding a separator or a
    // parent step must not decide where a file is written. Without a
    // folder the name would be one of the root folder.
    if (folder.isEmpty() || !CifTexEngine::fileableIdentifier(id))
        return QString();
    return folder + QStringLiteral("/object_") + id + QStringLiteral("_tex.png");
}

QString cifEquations::equationImage(const QString &file, const QImage &image)
{
    // The folder is often the CIF's, which somebody else may have filled:
    // a link found under the image's name is replaced, never written through.
    return fileWrite::image(file, image, nullptr, -1, fileWrite::Named::ByProgram);
}

QString cifEquations::imageFolder()
{
    if (texEngine.workDir.isEmpty())
        texEngine.workDir = tmpDir;
    return texEngine.workDir;
}

QStringList cifEquations::equationImageFiles()
{
    QStringList files;
    for (const CifEquation &equation : qAsConst(equationList)) {
        const QString file = imageFile(imageFolder(), equation.id);
        if (!file.isEmpty())
            files.append(file);
    }
    return files;
}

QString cifEquations::withEquationFiles(const QString &page)
{
    if (imageFolder().isEmpty())
        return page;
    return QString(page).replace(QRegExp(QStringLiteral("tex\\d+://(object_\\d+_tex)")),
                                 imageFolder() + QStringLiteral("/\\1"));
}

QString cifEquations::rtfWithEquations(const QString &page, const QString &option, htmlToRtf::Source source,
                                       const QStringList &otherImages, const QStringList &linkFolders)
{
    QString note;
    const QString rtf = exportImages::rtf(withEquationFiles(page), option, source,
                                          otherImages + equationImageFiles(), linkFolders, &note);
    if (!note.isEmpty())
        logmsg(note.toHtmlEscaped(), 2);
    return rtf;
}

void cifEquations::registerSearchPath(const QString &id)
{
    if (!imageFile(imageFolder(), id).isEmpty())
        QDir::addSearchPath(QStringLiteral("tex") + id, imageFolder());
}

void cifEquations::getEquationsFromCif()
{
    // The equations belong to the CIF they came from: a newly read CIF starts
    // afresh, so none of the earlier one's can be written into it.
    equationList.clear();
    equationLoopText.clear();
    unmadeEquations.clear();
    // The loop is read whole whatever its length: a lookup that gave up on
    // a long one would leave every equation out without a word.
    const CifDataItem item =
        getCifData(QStringLiteral("BRELK"), QStringLiteral("_vexa_publ_object.id"), QString(), QString(), 1, 1, 2);
    if (cifStringF::nullvalue(item.value))
        return;
    QList<QStringList> rows;
    if (item.looped) {
        const CifLoop loop(item, QStringLiteral("nodots"));
        equationLoopText = loop.printLoop();
        rows = loop.getRows({QStringLiteral("_vexa_publ_object.id"), QStringLiteral("_vexa_publ_object.content")},
                            QStringList(), 0);
    } else {
        equationLoopText = QStringLiteral("_vexa_publ_object.id ") + item.value + QLatin1Char('\n');
        rows.append({item.value, QString()});
    }
    QSet<QString> seen;
    // All the equations of the CIF render within one bound of time.
    texEngine.startBudget();
    for (const QStringList &row : qAsConst(rows)) {
        const QString id = row.value(0);
        // The line end after the opening ";" belongs to the delimiter; kept, it
        // would grow by one line at every save.
        QString tex = row.value(1);
        if (tex.startsWith(QLatin1Char('\n')))
            tex.remove(0, 1);
        // An equation whose picture could have no file of its own, or which
        // no page would show, is named and not rendered: its picture would
        // be left in the folder under a name nobody reads.
        if (!CifTexEngine::fileableIdentifier(id) || !shownIdentifier(id)) {
            if (!CifTexEngine::fileableIdentifier(id))
                nameEquationWithoutFile(id, tex);
            else
                nameEquation(QStringLiteral("its identifier \"%1\" is no number, and the paper shows the "
                                            "pictures of numbered equations only")
                                 .arg(id),
                             tex);
            if (!seen.contains(id)) {
                seen.insert(id);
                CifEquation kept(id, tex, nullptr);
                kept.engine = &texEngine;
                equationList.append(kept);
            }
            continue;
        }
        // A marker names one equation; a second row under the same
        // identifier could never be told apart from the first.
        if (seen.contains(id)) {
            logmsg(QStringLiteral("Equation identifier used twice, the later equation is left out: ") + id, 2);
            continue;
        }
        seen.insert(id);
        const CifEquation equation(id, tex, &texEngine);
        if (!texEngine.lastUnwritten.isEmpty())
            unwrittenFiles.append(texEngine.lastUnwritten);
        equationList.append(equation);
        registerSearchPath(id);
        // Without a folder the record alone holds the picture.
        const QString file = imageFile(imageFolder(), id);
        if (file.isEmpty())
            continue;
        if (equation.image.isNull()) {
            // The picture of an earlier run beside the CIF would stand for
            // the equation in the pages, which may have changed since.
            QFile::remove(file);
        } else if (const QString error = equationImage(file, equation.image); !error.isEmpty()) {
            logmsg(QStringLiteral("Cannot write file %1: %2").arg(file.toHtmlEscaped(), error.toHtmlEscaped()), 2);
            unwrittenFiles.append(QStringLiteral("cannot write %1: %2").arg(file, error));
        }
    }
    texEngine.endBudget();
    QTextCursor cursor;
    replaceEntireCifItem(QStringLiteral("BRELK"), QStringLiteral("_vexa_publ_object.id"), QString(), &cursor);
}

void cifEquations::refreshSearchPaths(QTextDocument *document)
{
    Q_UNUSED(document);
    for (const CifEquation &equation : qAsConst(equationList)) {
        registerSearchPath(equation.id);
        const QString folder = equation.engine ? equation.engine->workDir : imageFolder();
        logmsg(QStringLiteral("adding: tex") + equation.id + QStringLiteral("://object_") + equation.id +
                   QStringLiteral("_tex.png from ") + imageFile(folder, equation.id),
               1);
    }
}

void cifEquations::insertEquationInPreprint(QTextDocument *document, QTextCursor &cursor, CifEquation *equation)
{
    // Identifiers are seconds; a second insertion within the same second
    // takes the next free number.
    qint64 seconds = QDateTime::currentSecsSinceEpoch();
    auto taken = [this](const QString &id) {
        for (const CifEquation &held : qAsConst(equationList)) {
            if (held.id == id)
                return true;
        }
        return false;
    };
    while (taken(QString::number(seconds)))
        ++seconds;
    const QString id = QString::number(seconds);
    const QImage image = equation->image.copy();
    const QString folder = equation->engine ? equation->engine->workDir : imageFolder();
    const QString file = imageFile(folder, id);
    if (const QString error = image.isNull() ? QString() : equationImage(file, image); !error.isEmpty())
        logmsg(QStringLiteral("Cannot write file %1: %2").arg(file.toHtmlEscaped(), error.toHtmlEscaped()), 2);
    const QString name = QStringLiteral("tex") + id + QStringLiteral("://object_") + id + QStringLiteral("_tex.png");
    logmsg(QStringLiteral("adding res:") + name, 1);
    document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(image.width());
    format.setHeight(image.height());
    cursor.insertImage(format);
    CifEquation record;
    record.id = id;
    record.tex = equation->tex;
    record.image = image;
    record.engine = equation->engine;
    equationList.append(record);
}

QString cifEquations::saveEquationsInLoop()
{
    if (equationList.isEmpty())
        return QString();
    // Markers may stand in any text item of any block, not only the body:
    // an equation whose marker is anywhere in the pane is kept.
    const QString text = cifDocument ? cifDocument->toPlainText() : QString();
    QSet<QString> written;
    QString rows;
    for (const CifEquation &equation : qAsConst(equationList)) {
        if (written.contains(equation.id) || !text.contains(equationMarker(equation.id)))
            continue;
        written.insert(equation.id);
        // A line opening with ";" would close the text field early; a blank
        // in front keeps the field whole and means nothing to TeX.
        QStringList lines = cifStringF::spliteigthy(equation.tex).split(QLatin1Char('\n'));
        for (QString &line : lines) {
            if (line.startsWith(QLatin1Char(';')))
                line.prepend(QLatin1Char(' '));
        }
        rows += QLatin1Char('\'') + equation.id + QStringLiteral("' 'tex'\n;") +
                textFold::fieldBody(lines.join(QLatin1Char('\n'))) + QStringLiteral("\n;\n");
    }
    if (rows.isEmpty())
        return QString();
    equationLoopText = QStringLiteral("loop_\n_vexa_publ_object.id\n_vexa_publ_object.type\n"
                                      "_vexa_publ_object.content\n") +
                       rows;
    return equationLoopText;
}

void cifEquations::storeEquationsInCif()
{
    if (equationLoopText.isEmpty())
        return;
    QTextCursor cursor;
    replaceEntireCifItem(QStringLiteral("BRELK"), QStringLiteral("_vexa_publ_object.id"), equationLoopText, &cursor);
}

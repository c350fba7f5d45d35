// RTF and HTML export of the print preview; the RTF comes from the
// program's one HTML-to-RTF converter.
#include "print/trovhtmx.h"

#include "common/filewrite.h"
#include "print/exportimages.h"
#include "print/htmltortf.h"

#include "services/prompter.h"

QString trovHtmX::htmToRtf(const QString &html, const QString &option) const
{
    return htmlToRtf::convert(html, option, htmlToRtf::Source::PrintPreview);
}

bool trovHtmX::writeTextFile(const QString &fileName, const QString &text)
{
    // A full disk leaves an earlier file as it was.
    const QString error = fileWrite::wholeText(fileName, text);
    if (!error.isEmpty()) {
        lastError = QStringLiteral("Cannot write file %1:\n%2.").arg(fileName, error);
        prompter::instance()->warning(this, QStringLiteral("Kestrow"), lastError);
    }
    return error.isEmpty();
}

void trovHtmX::exportRtf()
{
    const QString name = askFileName(QStringLiteral("Export RTF"), {QStringLiteral(".rtf")}, QStringLiteral("RTF files (*.rtf)"));
    if (name.isEmpty())
        return;
    // The figures go into the file itself: an RTF naming the working
    // folder's pictures would lose them with the CIF.
    QString note;
    const QString rtf = exportImages::rtf(htmlTexts.join(QLatin1String("<!-- pagebreak -->")), QStringLiteral("equalcols"),
                                          htmlToRtf::Source::PrintPreview, paperImages, QStringList(), &note);
    if (writeTextFile(name, rtf) && !note.isEmpty())
        emit exportNote(note);
}

void trovHtmX::exportHtm()
{
    const QString name = askFileName(QStringLiteral("Export HTML"), {QStringLiteral(".htm"), QStringLiteral(".html")},
                                     QStringLiteral("HTML files (*.htm *.html)"));
    if (name.isEmpty())
        return;
    // The figures are copied beside the page, which names the copies: the
    // working folder's pictures go with the CIF.
    QStringList failed;
    const QString page = exportImages::copiedBeside(htmlExportText, name, paperImages, &failed, pictureFolder);
    if (writeTextFile(name, page) && !failed.isEmpty())
        prompter::instance()->warning(this, QStringLiteral("Kestrow"),
                                      QStringLiteral("These images could not be copied beside %1:\n%2")
                                          .arg(name, failed.join(QLatin1Char('\n'))));
}

// RTF and HTML export of the print preview; the RTF comes from the
// program's one HTML-to-RTF converter.
#include "print/trovhtmx.h"

#include "print/exportimages.h"
#include "print/htmltortf.h"

#include "services/prompter.h"

#include <QSaveFile>
#include <QTextStream>

QString trovHtmX::htmToRtf(const QString &html, const QString &option) const
{
    return htmlToRtf::convert(html, option, htmlToRtf::Source::PrintPreview);
}

bool trovHtmX::writeTextFile(const QString &fileName, const QString &text)
{
    // Written beside the target and renamed over it when complete: a full
    // disk leaves an earlier file as it was.
    QSaveFile file(fileName);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Text);
    if (ok) {
        QTextStream out(&file);
        out.setCodec("UTF-8");
        out << text;
        out.flush();
        ok = out.status() == QTextStream::Ok && file.commit();
    }
    if (!ok) {
        lastError = QStringLiteral("Cannot write file %1:\n%2.").arg(fileName, file.errorString());
        prompter::instance()->warning(this, QStringLiteral("Kestrow"), lastError);
    }
    return ok;
}

QString trovHtmX::rtfDocument() const
{
    // The figures go into the file itself: an RTF naming the working
    // folder's pictures would lose them with the CIF.
    QStringList pictures;
    const QString html =
        exportImages::markedForRtf(htmlTexts.join(QLatin1String("<!-- pagebreak -->")), paperImages, &pictures);
    return exportImages::withPictures(htmToRtf(html, QStringLiteral("equalcols")), pictures);
}

void trovHtmX::exportRtf()
{
    const QString name = askFileName(QStringLiteral("Export RTF"), {QStringLiteral(".rtf")}, QStringLiteral("RTF files (*.rtf)"));
    if (!name.isEmpty())
        writeTextFile(name, rtfDocument());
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
    const QString page = exportImages::copiedBeside(htmlExportText, name, paperImages, &failed);
    if (writeTextFile(name, page) && !failed.isEmpty())
        prompter::instance()->warning(this, QStringLiteral("Kestrow"),
                                      QStringLiteral("These images could not be copied beside %1:\n%2")
                                          .arg(name, failed.join(QLatin1Char('\n'))));
}

// The list of a paper's supporting files: the files of one folder named
// after the paper's stem (and a block name), each described by its note
// file beside it or by its extension.
#include "preprint/cifpreprints.h"

#include "common/textescape.h"
#include "common/fileread.h"

#include <QDir>
#include <QFileInfo>
#include <QRegExp>

namespace
{

// Lookup rows of lower-case extension and description. The search below takes the first row whose
// key equals the extension exactly, so a new key must be in lower case and is reached only if no
// earlier row has it.
const char *const extensionRows[][2] = {
    {"cif", "Crystallographic Information File"},
    {"fcf", "Structure factors"},
    {"hkl", "Structure factors"},
    {"rtv", "Rietveld powder data"},
    {"mcf", "Macromolecular Crystallographic Information File (mmCIF)"},
    {"ent", "Structure factor file (mmCIF format)"},
    {"mol", "MDL mol file"},
    {"chm", "Chemdraw file"},
    {"cdx", "Chemdraw file"},
    {"smi", "Smiles format file"},
    {"cml", "Chemical Markup Language (CML) file"},
    {"pdf", "Portable Document Format (PDF) file"},
    {"txt", "Text file"},
    {"html", "Hyper-Text Markup Language (HTML) file"},
    {"sgml", "Standard Generalized Markup Language (SGML) file"},
    {"xml", "Extensible Markup Language (XML) file"},
    {"rtf", "Rich Text Format (RTF) file"},
    {"doc", "Microsoft Word (DOC) file"},
    {"docx", "Microsoft Word (DOCX) file"},
    {"odt", "Open Document Text (ODT) file"},
    {"ppt", "Powerpoint (PPT) file"},
    {"pptx", "Powerpoint (PPTX) file"},
    {"odp", "Open Presentation Text (ODP) file"},
    {"xls", "Microsoft Excel (XLS) file"},
    {"xlsx", "Microsoft Excel (XLSX) file"},
    {"ods", "Open Spreadsheet Text (ODS) file"},
    {"ps", "PostScript (PS) file"},
    {"eps", "Encapsulated PostScript (EPS) file"},
    {"jpg", "Joint Photographic Experts Group (JPEG) image"},
    {"jpeg", "Joint Photographic Experts Group (JPEG) image"},
    {"gif", "Graphic Interchange Format (GIF) image"},
    {"bmp", "PC bitmap image"},
    {"tif", "Tagged Image Format File (TIFF) image"},
    {"png", "Portable Network Graphics (PNG) image"},
    {"mpeg", "Moving Picture Experts Group (MPEG) video file"},
    {"mp4", "Moving Picture (MP4) video file"},
    {"wmv", "Windows Media Video (WMV) file"},
    {"avi", "AVI video file"},
    {"qt", "Quicktime video file"},
    {"vrml", "Virtual Reality Modeling Language (VRML) file"},
    {"au", "Audio (AU) file"},
    {"wav", "Audio (WAV) file"},
    {"bin", "Binary (BIN) file"},
    {"exe", "Executable (EXE) file"},
    {"hqx", "Macintosh binhex file transfer format (HQX) file"},
    {"zip", "Zip compressed (ZIP) file"},
    {"gz", "Gzipped compressed (GZ) file"},
    {"tar", "Tape ARchive (TAR) file"},
    {"tgz", "Gzipped tape archive (TGZ) file"},
    {"pdb", "Protein Data Bank (PDB) file"},
};

// Every result ends in a full stop and a blank, "Structure factors. " for hkl, because the caller
// puts the file's name behind it. An extension that the table lacks gets the general wording.
QString extensionDescription(const QString &extension)
{
    const QString kind = cifPreprints::supportingFileKind(extension);
    return kind.isEmpty() ? QStringLiteral("Supporting information file. ") : kind + QLatin1String(". ");
}

// The description of one supporting file: its note, when the hidden note
// file beside it exists, else its extension's. The folder may be a
// received one: the note is read only as a plain file inside it.
QString describe(const QString &folder, const QString &name, const QString &extension)
{
    // The note of "ab1234sup2.pdf" is ".ab1234sup2.pdf_note" in the same folder.
    const QString note = folder + QLatin1String("/.") + name + QLatin1String("_note");
    // The extension was captured without regard to case, while the table compares exactly: "HKL"
    // finds its row only as "hkl".
    if (!QFileInfo::exists(note))
        return extensionDescription(extension.toLower());
    QString text;
    // A non-empty result is the reader's failure. A note that exists but can't be read gives the
    // general wording, not the extension's description.
    if (!fileRead::text(note, &text, fileRead::recordLimit, folder).isEmpty())
        return QStringLiteral("Supporting information file. ");
    // A note of several lines becomes running text, since it goes into one paragraph.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("Supporting information file: ") + text.trimmed();
}

// The name is escaped here for the attribute, but the text goes in as it stands: callers must pass
// it already escaped as HTML.
QString entry(const QString &name, const QString &text)
{
    return QStringLiteral("<p class=\"") + textEscape::htmlAttribute(name) + QStringLiteral("\">") + text +
           QStringLiteral("</p>");
}

} // namespace

// An empty result means the key is unknown, and extensionDescription relies on that. The
// comparison is case-sensitive.
QString cifPreprints::supportingFileKind(const QString &key)
{
    for (const auto &row : extensionRows) {
        if (key == QLatin1String(row[0]))
            return QLatin1String(row[1]);
    }
    return QString();
}

// Builds one group of entries per data block and joins them under a heading. The first two
// arguments are ignored. The result is empty when there are no blocks or no file matches, so the
// heading never stands alone.
QString cifPreprints::getSupFileList(const QString &, const QString &, const QString &stem, const QString &folder)
{
    if (datablocks.isEmpty())
        return QString();
    // The stem and the block names are names, not patterns: they enter the
    // patterns escaped, so a "+" or "(" in a name matches only itself.
    const QString stemPattern = QRegExp::escape(stem);
    // The folder is read once and the same names are tried against every block. Folders count as
    // well as files, and a missing folder gives an empty list.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    int total = 0;
    bool structureCif = false;
    QString body;
    for (const Cifblock &block : qAsConst(datablocks)) {
        const QString blockPattern = QRegExp::escape(block.name);
        const QString optionalBlock = stemPattern + QStringLiteral("(?:") + blockPattern + QStringLiteral(")?");
        // With a single block its name may be left out: "ab1234sup2.hkl" and "ab1234Isup2.hkl"
        // both match for block I. With several blocks the name is required, and as "sup" must
        // follow it directly, "ab1234IIsup2.hkl" goes to block II and not to I.
        const QString stemPart = datablocks.size() == 1 ? optionalBlock : stemPattern + blockPattern;
        QRegExp supporting(QStringLiteral("^") + stemPart + QStringLiteral("sup\\d*[\\.]([A-Za-z]{2,4})$"),
                           Qt::CaseInsensitive);
        const QRegExp structure(optionalBlock + QStringLiteral("sup1.cif$"));
        QStringList group;
        for (const QString &name : names) {
            // This test comes first because a structure file such as "ab1234sup1.cif" fits the
            // general pattern too, and would then be described by its note or extension.
            if (structure.indexIn(name) >= 0) {
                group << entry(name, QStringLiteral("Crystal structure: ") + textEscape::htmlText(name));
                structureCif = true;
            } else if (supporting.indexIn(name) >= 0) {
                // cap(1) is the extension captured by the indexIn call just above, so no other
                // match with this pattern may come between.
                const QString description = describe(folder, name, supporting.cap(1));
                group << entry(name, textEscape::htmlText(description + QLatin1Char(' ') + name));
            }
        }
        // Every entry begins with the same markup and then the name, so this orders by name,
        // character by character: "sup10" comes before "sup2".
        group.sort(Qt::CaseSensitive);
        if (!group.isEmpty()) {
            body += group.join(QLatin1Char('\n'));
            total += group.size();
        }
    }
    if (total == 0)
        return QString();
    QString list = QStringLiteral("<p style=\"margin-top:720px;font-family:Optima,Cosmetica;font-size:20pt;color:#666;\">"
                                  "<b>other supporting information</b><br /></p>\n");
    // When no structure file was listed, the paper's own CIF is named first in the list.
    if (!structureCif)
        list += QStringLiteral("<p>Crystallographic Information File. ") + textEscape::htmlText(stem) +
                QStringLiteral(".cif</p>\n");
    return list + body;
}

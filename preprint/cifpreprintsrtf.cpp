#include "preprint/cifpreprints.h"

#include "print/htmltortf.h"

QString cifPreprints::htmToRtf(const QString &html, const QString &option, const QStringList &linkFolders)
{
    return htmlToRtf::convert(html, option, htmlToRtf::Source::Preprint, linkFolders);
}

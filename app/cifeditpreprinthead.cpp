// The head of the paper (title and its footnote, authors, contact e-mail,
// keywords, synopsis, abstract) and the preparation that the text sections
// need after it.
#include "app/cifedit.h"

#include "services/cifeditsettings.h"
#include "app/preprintbuild.h"

#include <QRegExp>

namespace
{

// Given to getCifData as the block for the items of the paper's head; preprintPrepare reads the
// text sections from build.pubBlock instead.
const QString anyBlock = QStringLiteral("BRELK");

// True when an item gives nothing to print. The three markers must match the whole value, and only
// the last test ignores white space, so "?" and a value of blanks count as null while "? yes" does
// not.
bool nullValue(const QString &value)
{
    return value == QLatin1String("NOT FOUND") || value == QLatin1String("?") || value == QLatin1String(".") ||
           value.trimmed().isEmpty();
}

} // namespace

// Fills the head frames from top to bottom. The frames must already stand, and datablocks must
// already hold the blocks, because the keyword fallback reads their flags. build.titleFootnote is
// carried from the first step to the footnote frame, which is written after the authors and the
// e-mail.
void cifedit::preprintHead(preprintBuild &build)
{
    const auto item = [this](const char *name) {
        return getCifData(anyBlock, QLatin1String(name), QString(), QString(), 1, 0, 1);
    };

    // The footnote is read first: the title carries its dagger.
    const CifDataItem footnote = item("_publ_section_title_footnote");
    // Emptied first because the title tests this string: text left from an earlier build would put
    // a dagger on a title that has no footnote.
    build.texFound = false;
    build.titleFootnote.clear();
    if (footnote.texTag == QLatin1String("TeX")) {
        preprintText(build, footnote, QString(), QString(), false, false);
    } else if (!nullValue(footnote.value)) {
        QString text = footnote.value;
        // Bonds are formatted in the raw CIF text, before the dagger code is put in front and the
        // whole is converted.
        if (build.option == QLatin1String("fullformat"))
            text = formatBonds(text);
        // "\\dagger" is the CIF code of the dagger; "\\d" alone is a delta.
        build.titleFootnote = preprintConvert(build, QStringLiteral("\\\\dagger ") + text, build.option,
                                              footnote.dataname);
    }

    logmsg(QStringLiteral("Looking for _publ_section_title"), 2);
    QString title = QStringLiteral("<b>") +
                    preprintText(build, item("_publ_section_title"), QStringLiteral("&nbsp;"),
                                 QStringLiteral("Title (type here to add)"), true, true) +
                    QStringLiteral("</b>");
    // Has to come before the dagger is added and after the text is converted, since it removes
    // HTML entities and images.
    title = titleWithoutSpacing(title);
    // Emptiness decides the dagger here. Without a footnote the string becomes a non-breaking
    // space, so from this point on it is never empty and can't serve as the test again.
    if (!build.titleFootnote.isEmpty())
        title += QStringLiteral("&dagger;");
    else
        build.titleFootnote = QStringLiteral("&nbsp;");
    writeToFrame(titleFrame, title, 0);

    preprintProgress(build, 2, tr("Getting author details..."));
    logmsg(QStringLiteral("Looking for _publ_author_name loop"), 2);
    QString authors = preprintAuthorBlock();
    if (authors.isEmpty()) {
        authors = QStringLiteral("Author details");
        logmsg(QStringLiteral("Author details not found"), 2);
    }
    writeToFrame(authorsFrame, authors, 0);

    preprintProgress(build, 4, tr("Getting correspondence email"));
    logmsg(QStringLiteral("Looking for _publ_contact_author_email"), 2);
    // The raw value decides whether there is an address, but the html form is what gets converted,
    // and with an empty option instead of build.option.
    const CifDataItem email = item("_publ_contact_author_email");
    // No address, no line: a lone "?" under the authors says nothing.
    writeToFrame(contactEmailFrame,
                 nullValue(email.value) ? QString() : preprintConvert(build, email.html, QString(), email.dataname), 0);
    writeToFrame(titleFootnoteFrame, QStringLiteral("<p>") + build.titleFootnote + QStringLiteral("</p>"), 0);

    logmsg(QStringLiteral("Looking for _publ_section_keywords"), 2);
    const CifDataItem keywordItem = item("_publ_section_keywords");
    QString keywords;
    // A TeX item goes through preprintText whatever its value is; the fallback is for items that
    // are neither TeX nor filled.
    if (keywordItem.texTag == QLatin1String("TeX") || !nullValue(keywordItem.value)) {
        keywords = preprintText(build, keywordItem, QStringLiteral("&nbsp;"), QString(), false, true);
    } else {
        // A paper without keywords gets the kind of study its blocks show.
        bool powder = false, modulated = false, density = false;
        for (const Cifblock &block : qAsConst(datablocks)) {
            powder = powder || block.powder;
            modulated = modulated || block.modulated;
            density = density || block.density;
        }
        // Powder replaces the basic keyword, the other two kinds are appended. One powder block
        // and one modulated block give "powder diffraction; modulated structure"; no blocks at all
        // give "crystal structure".
        keywords = powder ? QStringLiteral("powder diffraction") : QStringLiteral("crystal structure");
        if (modulated)
            keywords += QStringLiteral("; modulated structure");
        if (density)
            keywords += QStringLiteral("; multipole refinement; electron density");
    }
    writeToFrame(keywordsFrame, QStringLiteral("<p>") + keywords + QStringLiteral("</p>"), 0);

    logmsg(QStringLiteral("Looking for _publ_section_synopsis"), 2);
    writeToFrame(synopsisFrame,
                 QStringLiteral("<p>") +
                     preprintText(build, item("_publ_section_synopsis"), QStringLiteral("&nbsp;"),
                                  QStringLiteral("&nbsp;"), false, true) +
                     QStringLiteral("</p>"),
                 0);

    preprintProgress(build, 5, tr("Getting abstract..."));
    logmsg(QStringLiteral("Looking for _publ_section_abstract"), 2);
    writeToFrame(abstractFrame,
                 QStringLiteral("<p>") +
                     preprintText(build, item("_publ_section_abstract"), QStringLiteral("&nbsp;"),
                                  QStringLiteral("(type here to add)"), true, true) +
                     QStringLiteral("</p>"),
                 0);
}

// Collects in build what the text sections need. The steps depend on each other: the block list is
// renewed before the links between blocks are looked up, and the publication block is known before
// any section is read.
void cifedit::preprintPrepare(preprintBuild &build)
{
    if (schemeList.isEmpty() && figSearch == 1)
        getFigLinks(&schemeList, currentFile, 1, 0);
    writeSchemes();
    datablocks = getDatablocks();
    build.blockLinks = getBlockLinkData(&datablocks);
    // Must precede the item calls below, which read build.pubBlock at the moment they run.
    build.pubBlock = publicationBlock(&build.pubBlockText);
    const auto item = [&](const char *name) {
        return getCifData(build.pubBlock, QLatin1String(name), QString(), QString(), 1, 0, 1);
    };
    build.comment = item("_publ_section_comment");
    build.synthesis = item("_publ_section_exptl_prep");
    build.refinement = item("_publ_section_exptl_refinement");
    build.relatedLit = item("_publ_section_related_literature");
    // A TeX section does not count as found, nor does an absent one. A value of "?" does count,
    // unlike in nullValue, because only "NOT FOUND" is tested.
    build.synthesisFound =
        build.synthesis.texTag != QLatin1String("TeX") && build.synthesis.value != QLatin1String("NOT FOUND");
    build.refinementFound =
        build.refinement.texTag != QLatin1String("TeX") && build.refinement.value != QLatin1String("NOT FOUND");
    build.sectionCounter = 0;
}

QString cifedit::titleWithoutSpacing(QString title)
{
    // Spacing of standard uncertainties and thin spaces has no place in a title.
    title.remove(QRegExp(QStringLiteral("<img\\s+[^>]+src=[^>]+(?:esdsp|thinsp)[^>]+>")));
    // "&nbsp;" is not in the list, so a title that consists of this placeholder keeps it.
    for (const char *entity : {"&esdsp;", "&thinsp;", "&#8201;", "&#160;"})
        title.remove(QLatin1String(entity));
    return title;
}

// Reads the footnote from the CIF itself rather than from build.titleFootnote, so it needs no
// build in progress. An item without a value gives an empty string.
QString cifedit::titleFootnoteSign()
{
    const QString footnote =
        getCifData(anyBlock, QStringLiteral("_publ_section_title_footnote"), QString(), QString(), 1, 1, 0).value;
    return nullvalue(footnote) ? QString() : QStringLiteral("&dagger;");
}

#include "app/cifedit.h"

#include <QDesktopServices>
#include <QRegExp>
#include <QUrl>
#include <QWhatsThis>

void cifedit::setHelpInfo()
{
    helpInfo[QStringLiteral("_publ_body_")] = QStringLiteral(
        "<p>Recommended section titles are:</p><p><b>Introduction</b> <br /> Background of the current study, the "
        "origins of the compound(s) reported and their relationship to earlier research. <br /><b>Synthesis and "
        "crystallization</b> <br /> information on the isolation or synthesis of the compound, crystal preparation "
        "(method, solvents and their ratios) and identification (e.g. melting points, optical rotation). "
        "<br /><b>Refinement</b> <br /> Any non-routine procedures, specific details of any constraints or "
        "restraints, treatment of disorder, excluded solvent molecules or twinning. <br /><b>Results and "
        "discussion</b> <br /> Interesting or unusual aspects of the molecular structure and/or the extended "
        "connectivity (coordination geometry, molecular geometry, modes of association, conformation, "
        "configuration, crystal packing, intermolecular interactions, hydrogen bonding, contents of the "
        "asymmetric unit, any crystallographic symmetry, disorder, etc.) </p>");
    helpInfo[QStringLiteral("_publ_body_e")] = QStringLiteral(
        "<p>Specified section titles are:</p><p><b>Chemical context</b> <br /> Background of the current study, "
        "the origins of the compound(s) reported and their relationship to earlier research. <br /><b>Structural "
        "commentary</b> <br /> Interesting or unusual aspects of the molecular structure and/or the extended "
        "connectivity (coordination geometry, molecular geometry, modes of association, conformation, "
        "configuration, contents of the asymmetric unit, any crystallographic symmetry, disorder, etc.) "
        "<br /><b>Supramolecular features</b> <br /> Significant aspects of crystal packing, intermolecular "
        "interactions and hydrogen bonding (motifs and networks generated). <br /><b>Database survey "
        "(optional)</b> <br /> Results of searches for comparable structures and analysis of geometric parameters "
        "in terms of literature ranges.<br /><b>Synthesis and crystallization</b> <br /> information on the "
        "isolation or synthesis of the compound, crystal preparation (method, solvents and their ratios) and "
        "identification (e.g. melting points, optical rotation). <br /><b>Refinement</b> <br /> Any non-routine "
        "procedures, specific details of any constraints or restraints, treatment of disorder, excluded solvent "
        "molecules or twinning. </p>");
    helpInfo[QStringLiteral("_publ_section_keywords")] = QStringLiteral(
        "<p>Three or four key words or phrases separated by semi-colons (<i>e.g.</i> crystal structure; polymer; "
        "coordination compound; amino acid;...).</p>");
    helpInfo[QStringLiteral("_publ_section_synopsis")] = QStringLiteral(
        "<p>One or two sentences suitable for inclusion in the <i>Contents</i> listing of the journal.</p>");
    helpInfo[QStringLiteral("_publ_section_abstract")] = QStringLiteral(
        "<p>Clear and brief summary of the most important aspects and results of the study. The abstract should "
        "be capable of being understood on its own without access to the text or figures.</p>");
    helpInfo[QStringLiteral("_publ_section_comment")] = QStringLiteral(
        "<p>Informative but concise discussion that goes beyond the reported data, with analysis and discussion "
        "of how the observations help the understanding of the chemical, physical or structural properties of "
        "the compound, plus comparison with any closely related published structures.</p>");
    helpInfo[QStringLiteral("_publ_manuscript_text")] = QStringLiteral(
        "<p>Brief description of the compound with salient features; brief summary of the packing features; "
        "related structure(s); the relevance of the compound or background to the study.</p>");
    helpInfo[QStringLiteral("_publ_section_exptl_prep")] = QStringLiteral(
        "<p>Sufficient information on the isolation or synthesis of the compound, crystal preparation (method, "
        "solvents and their ratios) and identification (e.g. melting points, optical rotation) to reproduce the "
        "experiment.</p>");
    helpInfo[QStringLiteral("_publ_section_exptl_refinement")] = QStringLiteral(
        "<p>Any non-routine procedures, specific details of any constraints or restraints, treatment of disorder, "
        "excluded solvent molecules or twinning.</p>");
    helpInfo[QStringLiteral("_publ_section_related_literature")] = QStringLiteral(
        "<p>The related literature item can be generated from references cited in the text and experimental "
        "sections.</p><p>Use 'Get related literature' from the 'Tools' menu or run 'Check citations' to "
        "create/update this section.</p>");
    helpInfo[QStringLiteral("_publ_section_acknowledgements")] = QStringLiteral(
        "<p>The contribution of non-authors, declarations of interests, etc. should be given here. Details of "
        "funding should be given in the Funding section.</p>");
    helpInfo[QStringLiteral("_funding")] =
        QStringLiteral("<p>Please include details of funders and award numbers associated with your article.</p>");
    helpInfo[QStringLiteral("_publ_section_figure_captions")] =
        QStringLiteral("<p>See 'Figures...' (right-mouse menu) to add images to the preprint.</p>");
    helpInfo[QStringLiteral("_publ_section_references")] = QStringLiteral(
        "<p>Run 'Check citations' ('Tools' menu) for assistance with formatting your reference list and ensuring "
        "that all references are cited.</p>");
    helpInfo[QStringLiteral("_computing")] =
        QStringLiteral("<p>Please ensure that published references are provided where available.</p>");
}

void cifedit::textEditV_anchorClicked(QPoint position, QString href)
{
    // Info links: "zunaCifINFO", a blank and the key of the advice; web
    // links; citation links and the version toggles of the reference check.
    // The preprint's action links are not followed yet.
    const QStringList words = href.split(QLatin1Char(' '));
    if (words.value(0) != QLatin1String("zunaCifINFO")) {
        // Web links in the section texts open in the browser, secure ones
        // as plain ones.
        if (href.startsWith(QLatin1String("http:")) || href.startsWith(QLatin1String("https:")))
            QDesktopServices::openUrl(QUrl(href));
        else if (words.value(0) == QLatin1String("toggleRef"))
            toggleRefVersion(words.value(1));
        else if (refCheckActive && QRegExp(QStringLiteral("bbr[0-9][0-9][0-9]")).indexIn(href) == 0)
            gotoCifItem(QStringLiteral("BRELK _publ_section_references"));
        return;
    }
    QString key = words.value(1);
    if (helpInfo.isEmpty())
        setHelpInfo();
    if (modeEE && key == QLatin1String("_publ_body_"))
        key = QStringLiteral("_publ_body_e");
    const auto advice = helpInfo.constFind(key);
    if (advice != helpInfo.constEnd())
        QWhatsThis::showText(position, *advice);
}

// The start of the paper-writing wizard: what its pages show, gathered from
// the open CIF (title, correspondence and submission items, the authors,
// and a summary of every structure block for the abstract), and the wizard
// itself, whose answers go to writeTemplate.
#include "app/cifedit.h"

#include "dialogs/authorform.h"
#include "dialogs/finalwizform.h"
#include "dialogs/trovwiz.h"

#include <QApplication>
#include <QRegExp>

namespace
{

const QString anyBlock = QStringLiteral("BRELK");

// An occupancy below one (standard uncertainty aside) shows a site that is
// only partly occupied; "1", "1.0" or "1.000" do not.
bool partialOccupancy(const QStringList &values)
{
    for (QString value : values) {
        value = value.trimmed().remove(QRegExp(QStringLiteral("\\(\\d*\\)$")));
        bool number = false;
        const double occupancy = value.toDouble(&number);
        if (number && occupancy < 1.0)
            return true;
    }
    return false;
}

// The names joined for a title: "A", "A and B", "A, B and C".
QString joinedNames(const QStringList &names)
{
    if (names.size() < 2)
        return names.value(0);
    return QStringList(names.mid(0, names.size() - 1)).join(QLatin1String(", ")) + QLatin1String(" and ") +
           names.last();
}

} // namespace

QString cifedit::disorderCode(const QString &assembly, const QString &group, const QStringList &occupancies)
{
    QString code;
    code += assembly.contains(QLatin1Char('A')) ? QLatin1Char('A') : QLatin1Char('0');
    code += assembly.contains(QLatin1Char('B')) ? QLatin1Char('B') : QLatin1Char('0');
    code += assembly.contains(QLatin1Char('S')) ? QLatin1Char('S') : QLatin1Char('0');
    code += group.contains(QLatin1Char('-')) ? QLatin1Char('-')
                                               : group.contains(QLatin1Char('1')) ? QLatin1Char('+') : QLatin1Char('0');
    code += partialOccupancy(occupancies) ? QLatin1Char('%') : QLatin1Char('0');
    return code;
}

bool cifedit::formulaHasHydrogen(const QString &formula)
{
    // An H not followed by a small letter, also at the end of the formula.
    return QRegExp(QStringLiteral("H(?![a-z])")).indexIn(formula) != -1;
}

QString cifedit::tidiedAddress(QString address)
{
    // Blanks are made single inside each line; the lines stay.
    const QString marker = QStringLiteral("\x01");
    address = address.trimmed();
    address.replace(QLatin1Char('\n'), marker);
    address = address.simplified();
    address.replace(marker, QStringLiteral("\n"));
    address.replace(QStringLiteral(" \n"), QStringLiteral("\n"));
    address.replace(QStringLiteral("\n "), QStringLiteral("\n"));
    return address.remove(QLatin1Char('?'));
}

void cifedit::requestTrovData()
{
    QString current;
    listDatablocks(&current);
    // Read only: the dictionary check of the values is the checker's job,
    // and would report items that the CIF lacks.
    const auto read = [this](const QString &block, const char *name, const char *second = nullptr,
                             const char *third = nullptr) {
        return getCifData(block, QLatin1String(name), second ? QLatin1String(second) : QString(),
                          third ? QLatin1String(third) : QString(), 1, 1, 1);
    };
    // What a block lacks or leaves unknown is left empty, so that no
    // look-up marker reaches a page of the wizard or the abstract.
    const auto formatted = [this](const CifDataItem &item) {
        return nullvalue(item.value) ? QString()
                                     : StandardFormatting(item.dataname, item.value)
                                           .replace(QLatin1String("&unitsp;"), QLatin1String(" "));
    };
    QStringList names;
    for (Cifblock &block : datablocks) {
        if (!block.structure)
            continue;
        block.chemName = read(block.name, "_chemical_name_systematic", "_chemical_name_common").value;
        if (nullvalue(block.chemName))
            block.chemName.clear();
        else
            names.append(block.chemName);
        const CifDataItem formula =
            read(block.name, "_chemical_formula_iupac", "_chemical_formula_moiety", "_chemical_formula_sum");
        block.hasHydrogen = formulaHasHydrogen(formula.value);
        block.chemFormula = formatted(formula).replace(QLatin1String("&middot;"), QLatin1String("."));
        block.temperature = formatted(read(block.name, "_cell_measurement_temperature"));
        QString system = read(block.name, "_symmetry_cell_setting", "_space_group_crystal_system").value;
        if (nullvalue(system))
            system.clear();
        const QString group =
            formatted(read(block.name, "_symmetry_space_group_name_H-M", "_space_group_name_H-M_alt"));
        block.symmetry = system.isEmpty() || group.isEmpty() ? system + group
                                                            : system + QStringLiteral(" (") + group + QLatin1Char(')');
        // The occupancies are taken from the loop one by one: the joined
        // value would glue a separator to every one but the last.
        const CifDataItem occupancy = read(block.name, "_atom_site_occupancy");
        block.disorderSentence = disorderCode(
            read(block.name, "_atom_site_disorder_assembly").value, read(block.name, "_atom_site_disorder_group").value,
            occupancy.looped ? getDataFromList(occupancy.loopList, occupancy.dataname, 0)
                             : QStringList{occupancy.value});
        block.compoundKeyword.clear();
        block.interestKeyword.clear();
        if (findDataname(block.name, QStringLiteral("_geom_hbond_atom_site_label_D")) > 0) {
            QList<CifAtomSite> sites;
            if (getAtomSiteData(block.name, &sites))
                block.atomSites = sites;
            block.hbondSentence = QStringLiteral("YES");
        }
        if (findDataname(block.name, QStringLiteral("_geom_contact_atom_site_label_1")) > 0)
            block.contactSentence = QStringLiteral("YES");
    }

    wizTitle = read(anyBlock, "_publ_section_title").value;
    if (wizTitle == QLatin1String("NOT FOUND") || wizTitle == QLatin1String("?"))
        wizTitle = joinedNames(names);
    wizTitle.remove(QStringLiteral("NOT FOUND")).remove(QLatin1Char('?'));
    wizContactEmail = read(anyBlock, "_publ_contact_author_email").value;
    wizContactPhone = read(anyBlock, "_publ_contact_author_phone").value;
    wizContactFax = read(anyBlock, "_publ_contact_author_fax").value;
    wizRequestedJournal = read(anyBlock, "_publ_requested_journal").value;
    wizRequestedCategory = read(anyBlock, "_publ_requested_category").value;
    wizContactLetter = read(anyBlock, "_publ_contact_letter").value;
    QString name = read(anyBlock, "_publ_contact_author_name").value;
    QString address = read(anyBlock, "_publ_contact_author_address").value;
    // The older single item holds the contact author's name on its first
    // line and the address on the others.
    const QString contact = read(anyBlock, "_publ_contact_author").value;
    if (name == QLatin1String("NOT FOUND") && address == QLatin1String("NOT FOUND") && !nullvalue(contact)) {
        QStringList lines = contact.trimmed().split(QLatin1Char('\n'));
        name = lines.takeFirst();
        address = lines.join(QLatin1Char('\n'));
    }
    wizContactName = name.trimmed().remove(QStringLiteral("NOT FOUND")).remove(QLatin1Char('?'));
    wizContactPostalAddress = tidiedAddress(address == QLatin1String("NOT FOUND") ? QString() : address);
    wizRelatedLitLabel = QStringLiteral("Related literature");
}

void cifedit::trovwizAction_activated()
{
    if (currentFile.isEmpty())
        return explain(tr("Forms to assist in writing a paper in the style of <i>Zuna Cryst. Sect. E</i>"));
    if (refusedForReferenceCheck())
        return;
    if (comparisonTableView || mmCifView)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    requestTrovData();
    paperAuthors = editableAuthors();
    QApplication::restoreOverrideCursor();

    auto *wizard = new trovWiz(this, userDir, paperAuthors, datablocks, wizTitle, wizContactEmail, wizContactPhone,
                               wizContactFax, wizRequestedJournal, wizRequestedCategory, wizContactLetter,
                               wizContactName, wizContactPostalAddress, wizRelatedLitLabel);
    trovWizWindow = wizard;
    wizard->authorPage->setUnicodeCif(unicodeCif);
    // An abstract the authors wrote is replaced only when they ask for it.
    if (!nullvalue(getCifData(QStringLiteral("BRELK"), QStringLiteral("_publ_section_abstract"), QString(), QString(), 1,
                              1, 1)
                       .value))
        wizard->finalPage->keepCifAbstract();
    connect(wizard, &trovWiz::writeWizData, this, &cifedit::writeTemplate);
}

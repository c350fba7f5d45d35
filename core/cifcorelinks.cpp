#include "core/cifcore.h"

#include <QRegExp>

// Cifblock keeps the link data in its generic fields:
//   linkRole   the block's type among linked blocks
//   linkListA  links set aside (not followed)
//   linkListB  the blocks this block belongs to (its parents)
//   linkListC  the blocks that belong to it (its parts)
//   powderLink whether items missing in the block are looked up in those
//
// Every record is worked on as a copy that is written back at the end of its
// turn; a reverse link to another block is written into the list at once.
// The lookups go through getCifData, whose linked-block fallback reads the
// datablocks member, so when that member is the list given, later lookups
// follow the links made so far.

namespace
{

bool startsPartOrParent(const QString &type)
{
    return type == QLatin1String("_MOD_") || type == QLatin1String("_MOD") || type == QLatin1String("_REF_") ||
           type == QLatin1String("_REF") || type == QLatin1String("_REFRNCE_") || type == QLatin1String("_REFRNCE");
}

// The type that a block code's suffix gives, or an empty text.
QString typeOfCode(const QString &code)
{
    if (QRegExp(QStringLiteral("_COM(\\b|$)")).indexIn(code) != -1)
        return QStringLiteral("COM");
    const QStringList suffixes{"_MOD", "_REF", "_REFRNCE"};
    for (const QString &suffix : suffixes) {
        if (code.contains(suffix + QLatin1Char('_')))
            return suffix + QLatin1Char('_');
        if (code.endsWith(suffix))
            return suffix;
    }
    return QString();
}

int indexOfName(const QList<Cifblock> &blocks, const QString &name, int from = 0)
{
    for (int i = from; i < blocks.size(); ++i) {
        if (blocks.at(i).name == name)
            return i;
    }
    return -1;
}

} // namespace

bool cifCore::getBlockLinkData(QList<Cifblock> *blocks)
{
    if (!blocks || blocks->isEmpty())
        return false;
    QList<Cifblock> &list = *blocks;

    // The lookups find each block's record at once: no record changes its
    // name or place here.
    QHash<QString, int> firstRecord;
    for (int i = datablocks.size() - 1; i >= 0; --i)
        firstRecord.insert(datablocks.at(i).name, i);
    auto valueOf = [&](const QString &block, const QString &name, const QString &alternative = QString()) {
        return getCifData(block, name, alternative, QString(), 1, 1, 1, &firstRecord);
    };
    // The values of a data name: one for a single item, the column of a loop.
    auto valuesOf = [&](const QString &block, const QString &name, bool ownOnly = false) {
        QStringList values;
        const CifLoop loop(ownOnly ? blockCifData(block, name, QString(), QString(), 1, 1, 1) : valueOf(block, name),
                           QString());
        for (const QStringList &row : loop.getRows(QStringList(name), QStringList(), 0))
            values.append(row.value(0));
        return values;
    };
    auto noValues = [&](const QStringList &values) {
        return values.isEmpty() || (values.size() == 1 && nullvalue(values.first()));
    };

    QHash<QString, QString> nameOfCode;
    QStringList phases;
    bool powderSeen = false;
    bool partOrParent = false;
    bool phaseNotFound = false;
    bool follow = false;

    // Codes and types.
    for (int i = 0; i < list.size(); ++i) {
        Cifblock block = list.at(i);
        block.linkListB.clear();
        block.linkListC.clear();
        bool powderBlock = false;
        QString code = valueOf(block.name, QStringLiteral("_audit_block_code")).value.replace(' ', '_');
        if (nullvalue(code)) {
            code = valueOf(block.name, QStringLiteral("_pd_block_id")).value.replace(' ', '_');
            powderBlock = !nullvalue(code);
            if (!powderBlock) {
                code = block.name;
                powderBlock = !nullvalue(valueOf(block.name, QStringLiteral("_pd_phase_block_id"),
                                                 QStringLiteral("_pd_block_diffractogram_id"))
                                             .value);
            }
        }
        block.blockCode = code;
        nameOfCode.insert(code, block.name);
        if (powderBlock) {
            block.linkRole = QStringLiteral("_POWDER_");
            powderSeen = true;
        } else {
            const QString type = typeOfCode(code);
            if (!type.isEmpty())
                block.linkRole = type;
            if (startsPartOrParent(type)) {
                block.structure = true;
                partOrParent = true;
            }
        }
        block.powderLink = powderSeen;
        list[i] = block;
    }

    if (powderSeen) {
        // Powder blocks: phases and diffraction patterns.
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i).linkRole != QLatin1String("_POWDER_"))
                continue;
            Cifblock powder = list.at(i);
            powder.powder = true;
            // The phases a block names are those it lists itself. A phase
            // that took its overall block's list for its own became the
            // parent of every other phase, which then read the items they
            // lack (a whole angle loop, say) from a sibling.
            const QStringList phaseIds = valuesOf(powder.name, QStringLiteral("_pd_phase_block_id"), true);
            if (!noValues(phaseIds)) {
                for (const QString &id : phaseIds) {
                    const QString name = nameOfCode.value(id);
                    if (name.isEmpty()) {
                        logmsg(QStringLiteral("WARNING: block with _pd_phase_block_id = ") + id.toHtmlEscaped() +
                                   QStringLiteral(" not found"),
                               2);
                        phaseNotFound = true;
                        continue;
                    }
                    phases.append(name);
                    const int phase = indexOfName(list, name);
                    if (!list.at(phase).linkListB.contains(powder.name))
                        list[phase].linkListB.append(powder.name);
                }
            }
            const QStringList patternIds = valuesOf(powder.name, QStringLiteral("_pd_block_diffractogram_id"));
            if (!noValues(patternIds)) {
                for (const QString &id : patternIds)
                    powder.linkListC.append(nameOfCode.value(id));
            }
            list[i] = powder;
        }
        if (!phases.isEmpty()) {
            for (int i = 0; i < list.size(); ++i) {
                Cifblock block = list.at(i);
                if (phases.contains(block.name)) {
                    block.structure = true;
                    if (block.linkListC.isEmpty()) {
                        for (const Cifblock &other : qAsConst(list)) {
                            if (block.linkListB.contains(other.name))
                                block.linkListC += other.linkListC;
                        }
                    }
                } else if (block.linkRole == QLatin1String("_POWDER_")) {
                    block.structure = phaseNotFound;
                }
                list[i] = block;
            }
        }
        return true;
    }
    if (!partOrParent)
        return false;

    // Links between modulated, composite and reference blocks.
    const QRegExp linkSuffix(QStringLiteral("_(MOD|REF|REFRNCE)(_|\\b|$)"));
    for (int i = 0; i < list.size(); ++i) {
        Cifblock block = list.at(i);
        QStringList links = valuesOf(block.name, QStringLiteral("_audit_link_block_code"));
        if (noValues(links)) {
            // Without link items the parts are the blocks whose codes begin
            // with this block's code.
            QStringList form{"1", "_audit_link_block_code", "."};
            for (const Cifblock &other : qAsConst(list)) {
                if (other.blockCode.startsWith(block.blockCode + QLatin1Char('_')))
                    form.append(other.blockCode);
            }
            links.clear();
            for (const QStringList &row : CifLoop(form, QString()).getRows(QStringList(form.at(1)), {}, 0))
                links.append(row.value(0));
        }
        for (QString link : qAsConst(links)) {
            link.replace(' ', '_');
            if (link == QLatin1String(".") || link == block.blockCode)
                continue;
            const QString name = nameOfCode.value(link);
            if (linkSuffix.indexIn(link) == -1) {
                if (!block.linkListB.contains(name))
                    block.linkListB.append(name);
                continue;
            }
            const QString type = block.linkRole;
            const bool parent = type.isEmpty() || type == QLatin1String("COM") ||
                                ((type == QLatin1String("_MOD") || type == QLatin1String("_REF") ||
                                  type == QLatin1String("_REFRNCE")) &&
                                 link.contains(type + QLatin1Char('_')));
            if (parent) {
                if (!block.linkListC.contains(name))
                    block.linkListC.append(name);
                for (int j = 0; j < list.size(); ++j) {
                    if (list.at(j).name == name && !list.at(j).linkListB.contains(block.name)) {
                        list[j].linkListB.append(block.name);
                        break;
                    }
                }
            } else if (type.endsWith(QLatin1Char('_')) &&
                       QRegExp(type.left(type.size() - 1) + QLatin1Char('$')).indexIn(link) != -1) {
                if (!block.linkListB.contains(name))
                    block.linkListB.append(name);
                for (int j = 0; j < list.size(); ++j) {
                    if (list.at(j).name == name && !list.at(j).linkListC.contains(block.name)) {
                        list[j].linkListC.append(block.name);
                        break;
                    }
                }
            }
        }
        list[i] = block;
    }

    // Modulated and composite structures known by their data names.
    const QStringList modulationNames{"_space_group_ssg_name",
                                      "_space_group_ssg_name_it",
                                      "_exptl_crystal_type_of_structure",
                                      "_cell_subsystems_number",
                                      "_cell_modulation_dimension",
                                      "_cell_reciprocal_basis_vect_number",
                                      "_cell_reciprocal_basis_description",
                                      "_diffrn_symmetry_description",
                                      "_cell_wave_vectors_meas_details",
                                      "_cell_subsystem_code",
                                      "_cell_subsystem_description",
                                      "_cell_subsystem_matrix_W_1_1"};
    for (int i = 0; i < list.size(); ++i) {
        Cifblock block = list.at(i);
        if (block.structure)
            continue;
        bool present = false;
        for (const QString &name : modulationNames) {
            if (findDataname(block.name, name) >= 0) {
                present = true;
                break;
            }
        }
        if (!present)
            continue;
        block.structure = true;
        const QString kind = valueOf(block.name, QStringLiteral("_exptl_crystal_type_of_structure")).value;
        if (kind == QLatin1String("mod") || kind == QLatin1String("comp"))
            block.linkRole = kind;
        else if (QRegExp(QStringLiteral("^\\d+$"))
                     .indexIn(valueOf(block.name, QStringLiteral("_cell_subsystems_number")).value) != -1)
            block.linkRole = QStringLiteral("comp");
        else
            block.linkRole = QStringLiteral("mod");
        list[i] = block;
    }

    // Which blocks look missing items up in their linked blocks.
    for (int i = 0; i < list.size(); ++i) {
        const QString type = list.at(i).linkRole;
        const bool reference = type == QLatin1String("_REF") || type == QLatin1String("_REFRNCE");
        if (type == QLatin1String("_MOD") || (reference && list.at(i).linkListC.isEmpty()) ||
            type == QLatin1String("_REF_") || type == QLatin1String("_REFRNCE_")) {
            list[i].powderLink = true;
            follow = true;
        }
    }
    if (!follow)
        return true;

    // Which linked blocks carry a structure of their own.
    for (int i = 0; i < list.size(); ++i) {
        Cifblock block = list.at(i);
        const QString type = block.linkRole;
        if (type == QLatin1String("_MOD")) {
            block.structure = true;
        } else if (type == QLatin1String("_REF") || type == QLatin1String("_REFRNCE")) {
            block.structure = block.linkListC.isEmpty();
            block.linkListA = block.linkListB;
            block.linkListB.clear();
        } else if (type == QLatin1String("_REF_") || type == QLatin1String("_REFRNCE_")) {
            block.structure = true;
            QStringList references;
            QStringList others;
            for (const QString &entry : qAsConst(block.linkListB)) {
                for (int j = indexOfName(list, entry); j != -1; j = indexOfName(list, entry, j + 1)) {
                    const QString otherType = list.at(j).linkRole;
                    if (otherType == QLatin1String("_REF") || otherType == QLatin1String("_REFRNCE"))
                        references.append(entry);
                    else
                        others.append(entry);
                }
            }
            block.linkListB = references;
            block.linkListA = others;
        } else {
            block.structure = false;
        }
        list[i] = block;
    }
    return true;
}

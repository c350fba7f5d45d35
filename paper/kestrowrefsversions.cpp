#include "paper/kestrowrefs.h"

#include <QTextCursor>
#include <QTextDocument>

// Switching a checked reference between its typed and its corrected text, and
// the markers that a reference check in house mode leaves in the CIF text.

QString kestrowRefs::toggleRefVersion(const QString &id)
{
    const QString digits = id.mid(3, 3);
    const QString marker = QStringLiteral("\\\\bb") + digits;
    CifReference *reference = nullptr;
    for (CifReference &candidate : paperRefs) {
        if (candidate.id == id) {
            reference = &candidate;
            break;
        }
    }
    if (!reference) {
        logmsg(QStringLiteral("Unable to locate reference ") + digits, 1);
        return QString();
    }

    const QString newText =
        reference->correctedText == reference->text ? reference->originalText : reference->correctedText;
    // A reference the check did not correct has no second version: switching
    // to its empty corrected text would leave only the marker in the list.
    if (newText.trimmed().isEmpty()) {
        logmsg(QStringLiteral("No other version of reference ") + digits + QStringLiteral(" to switch to"), 1);
        return QString();
    }
    reference->text = newText;
    const QString paragraph = marker + QLatin1Char(' ') + newText.trimmed();

    QString dataName;
    const QString list = referenceListText(&dataName);
    QString rewritten;
    for (const QString &piece : list.split(QStringLiteral("\n\n")))
        rewritten += (piece.trimmed().startsWith(marker) ? paragraph : piece) + QStringLiteral("\n\n");

    // Written back under the name it was read from, so that an mmCIF's list
    // is rewritten rather than reported missing.
    QTextCursor cursor;
    replaceCifItem(QStringLiteral("BRELK"), dataName, rewritten, QStringLiteral(";"), &cursor);
    return paragraph;
}

void kestrowRefs::removeBbrTags()
{
    if (!inHouseMode)
        return;
    const QString original = fileText(cifDocument);
    QString text = original;
    // A doubtful citation marker goes whole before the citation pattern could
    // leave its last digit behind.
    for (const char *pattern : {"\\\\\\\\bbr9[0-9][0-9][0-9]", "\\\\\\\\bbr[0-9][0-9][0-9]",
                                "\\\\\\\\bb[0-9][0-9][0-9]\\s*", "\\\\\\\\sch[0-9]"})
        text = findreplaceRex(text, QLatin1String(pattern), QString(), 1);
    // Setting an unchanged text again would only cost the pane its undo steps.
    if (text != original)
        cifDocument->setPlainText(text);
}

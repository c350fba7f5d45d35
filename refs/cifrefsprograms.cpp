#include "refs/cifrefs.h"

#include "common/refaddresses.h"

// Programs cited in a reference, written in their standard spelling and in
// italics.

void cifRefs::loadProgramList()
{
    // A missing list is tried again at the next call.
    if (programPatterns.isEmpty())
        getComProgRegExps(dataDir + QLatin1String("/prog.map"), &programPatterns, &programNames);
    if (programFinders.size() == programPatterns.size())
        return;
    programFinders.clear();
    programItalics.clear();
    programLineStarts.clear();
    for (const QString &pattern : qAsConst(programPatterns)) {
        // The name as a whole word, the version number kept as written.
        programFinders.append(QRegExp(QLatin1String("\\b") + pattern + QLatin1String("(\\-*[0-9]*)\\b")));
        programItalics.append(QRegExp(QLatin1String("\\b") + pattern + QLatin1String("\\-*([0-9]*)\\b")));
        programLineStarts.append(QRegExp(QLatin1String("^(") + pattern + QLatin1String(")\\-*[0-9]*\\b")));
    }
}

QStringList cifRefs::programRef(const QString &reference)
{
    loadProgramList();

    QString text = reference;
    QStringList found;
    for (int i = 0; i < programPatterns.size(); ++i) {
        const QString &name = programNames.at(i);
        const QRegExp &finding = programFinders.at(i);
        if (finding.indexIn(text) == -1)
            continue;
        found.append(name);
        // An address that holds the name keeps it as written.
        QRegExp &italic = programItalics[i];
        text = refAddresses::outside(text, [&](QString piece) {
            piece.replace(finding, name + QLatin1String("\\1"));
            int position = 0;
            while ((position = italic.indexIn(piece, position)) != -1) {
                const int length = italic.matchedLength();
                if (position >= 3 && piece.midRef(position - 3, 3) == QLatin1String("<i>")) {
                    // Already in italics.
                    position += qMax(1, length);
                    continue;
                }
                const QString inserted = QLatin1String("<i>") + name + italic.cap(1) + QLatin1String("</i>");
                piece.replace(position, length, inserted);
                position += inserted.length();
            }
            return piece;
        });
    }
    // The company of that name stays in roman type.
    text.replace(QLatin1String("<i>CrystalMaker</i> software"), QLatin1String("CrystalMaker Software"),
                 Qt::CaseInsensitive);
    found.prepend(text);
    return found;
}

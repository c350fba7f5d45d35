#include "refs/cifrefs.h"

// Programs cited in a reference, written in their standard spelling and in
// italics.

void cifRefs::loadProgramList()
{
    // A missing list is tried again at the next call.
    if (programPatterns.isEmpty())
        getComProgRegExps(dataDir + QLatin1String("/prog.map"), &programPatterns, &programNames);
}

QStringList cifRefs::programRef(const QString &reference)
{
    loadProgramList();

    QString text = reference;
    QStringList found;
    for (int i = 0; i < programPatterns.size(); ++i) {
        const QString &pattern = programPatterns.at(i);
        const QString &name = programNames.at(i);
        // The name as a whole word, the version number kept as written.
        const QRegExp finding(QLatin1String("\\b") + pattern + QLatin1String("(\\-*[0-9]*)\\b"));
        if (finding.indexIn(text) == -1)
            continue;
        found.append(name);
        text.replace(finding, name + QLatin1String("\\1"));

        QRegExp italic(QLatin1String("\\b") + pattern + QLatin1String("\\-*([0-9]*)\\b"));
        int position = 0;
        while ((position = italic.indexIn(text, position)) != -1) {
            const int length = italic.matchedLength();
            if (position >= 3 && text.midRef(position - 3, 3) == QLatin1String("<i>")) {
                // Already in italics.
                position += qMax(1, length);
                continue;
            }
            const QString inserted = QLatin1String("<i>") + name + italic.cap(1) + QLatin1String("</i>");
            text.replace(position, length, inserted);
            position += inserted.length();
        }
    }
    // The company of that name stays in roman type.
    text.replace(QLatin1String("<i>CrystalMaker</i> software"), QLatin1String("CrystalMaker Software"),
                 Qt::CaseInsensitive);
    found.prepend(text);
    return found;
}

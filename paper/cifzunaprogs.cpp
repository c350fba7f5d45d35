#include "paper/cifzunaprogs.h"

#include "common/cifloop.h"
#include "convert/ciftohtm.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

cifZunaProgs::cifZunaProgs(QWidget *parent) : cifEquations(parent) {}

cifZunaProgs::~cifZunaProgs() = default;

void cifZunaProgs::getCompProgRefLists(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    const QString text = in.readAll();
    file.close();
    // Syntax faults of the file are logged by the loop parser itself.
    const CifLoop loop(findDatavalueLoopFromString(text, nullptr), QString());
    QStringList names;
    for (const QStringList &row : loop.rows) {
        // Rows of fewer than three columns cannot be cited; taking them would
        // break the parallel lists.
        if (row.size() < 3)
            continue;
        names.append(row.at(0));
        progReferences.append(row.at(1));
        progCitations.append(row.at(2));
    }
    // The name must stand at a word start (or behind a tag) and be followed by
    // a non-letter, so XSOLVE matches XSOLVE97 and XSOLVE-2.1 but not XSOLVER;
    // a version after a blank joins the match so the citation follows it.
    for (const QString &name : qAsConst(names)) {
        progPatterns.append(QRegExp("(^|\\b|>)" + QRegExp::escape(name) + "[^A-Za-z][^\\s]*(\\s+[\\d\\.]*|$)",
                                    Qt::CaseInsensitive, QRegExp::RegExp));
    }
}

QString cifZunaProgs::addCompProgRefs(const QString &text, QStringList *references)
{
    const QString appDir = QCoreApplication::applicationDirPath();
    if (progPatterns.isEmpty())
        getCompProgRefLists(appDir + "/py/progrefs.cif");

    QString t = formatComProgs(text, appDir + "/py/prog.map");
    // Doubled blanks: the blank after a name is taken by the pattern's
    // non-letter, the second one by its white space, so the next word stays
    // outside the match while a version number after one blank joins it.
    t.replace(QLatin1String(" "), QLatin1String("  "));
    t.replace(QRegExp(",(\\s+[^,]+$)"), QStringLiteral(" and \\1"));

    for (int i = 0; i < progPatterns.size(); ++i) {
        QRegExp pattern = progPatterns.at(i);
        const int position = pattern.indexIn(t);
        if (position < 0)
            continue;
        const int end = position + pattern.matchedLength();
        QString citation = progCitations.at(i);
        QString head = t.left(end).trimmed();
        // Punctuation after the name goes behind the citation.
        if (head.contains(QRegExp("[\\.\\,;:]$"))) {
            citation += head.right(1);
            head.chop(1);
        }
        t = head + " " + citation + " " + t.mid(end);
        if (!references->contains(progReferences.at(i)))
            references->append(progReferences.at(i));
    }
    return t.replace(QRegExp("\\s+"), QStringLiteral(" ")).trimmed();
}

QString cifZunaProgs::formatProgValue(const QString &value)
{
    QString t = value;
    t.replace(QLatin1String("&"), QLatin1String("&amp;"));
    bool ok = false;
    return italicMercury(cifToHtmStr(t, QStringLiteral("progformat"), &ok));
}

QString cifZunaProgs::italicMercury(QString text)
{
    text.replace(QRegExp("\\b[Mm]ercury\\b"), QStringLiteral("Mercury"));
    // No look-behind in the pattern engine: the "<i>" in front is checked by hand.
    QRegExp mercury("[Mm]ercury\\b");
    int from = 0;
    while ((from = mercury.indexIn(text, from)) >= 0) {
        if (from >= 3 && text.mid(from - 3, 3) == QLatin1String("<i>")) {
            from += mercury.matchedLength();
            continue;
        }
        text.replace(from, mercury.matchedLength(), QStringLiteral("<i>Mercury</i>"));
        from += 14;
    }
    return text;
}

QString cifZunaProgs::itemLink(const CifDataItem &item, const QString &shown)
{
    return "<A href=\"" + cifToHtm::datablockIdToHtm(item.blockName) + " " + item.dataname + "\">" + shown + "</A>";
}

QString cifZunaProgs::programLine(const QStringList &programs)
{
    // An entry that stands inside a later one is dropped; the later one says more.
    QStringList kept;
    for (int i = 0; i < programs.size(); ++i) {
        bool inLater = false;
        for (int j = i + 1; j < programs.size() && !inLater; ++j)
            inLater = programs.at(j).contains(programs.at(i));
        if (!inLater)
            kept.append(programs.at(i));
    }
    // Each program once: the entries split at the commas and at the "and"
    // after a citation, outside the citations' parentheses; a program named
    // again, with or without its citation, keeps its first place and the
    // citation any of its mentions gives.
    QStringList parts;
    QStringList names;
    const auto add = [&parts, &names](QString part) {
        part = part.trimmed();
        if (part.isEmpty())
            return;
        QString name = part;
        name.remove(QRegExp(QStringLiteral("\\s*\\([^()]*\\)\\s*$")));
        name.remove(QRegExp(QStringLiteral("<[^>]+>")));
        name = name.simplified().toLower();
        const int known = names.indexOf(name);
        if (known < 0) {
            parts.append(part);
            names.append(name);
        } else if (!parts.at(known).endsWith(QLatin1Char(')')) && part.endsWith(QLatin1Char(')'))) {
            parts[known] = part;
        }
    };
    for (const QString &entry : qAsConst(kept)) {
        int depth = 0;
        int start = 0;
        for (int k = 0; k < entry.size(); ++k) {
            const QChar c = entry.at(k);
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')'))
                depth = qMax(0, depth - 1);
            if (depth > 0)
                continue;
            // The comma before a year belongs to a citation, not to the list.
            static const QRegExp year(QStringLiteral("^\\s*\\d\\d\\d\\d"));
            if (c == QLatin1Char(',') && year.indexIn(entry, k + 1, QRegExp::CaretAtOffset) < 0) {
                add(entry.mid(start, k - start));
                start = k + 1;
            } else if (c == QLatin1Char(')') && entry.midRef(k + 1).startsWith(QLatin1String(" and "))) {
                add(entry.mid(start, k + 1 - start));
                start = k + 6;
            }
        }
        add(entry.mid(start));
    }
    if (parts.isEmpty())
        return QString();
    return "Computer programs: " + parts.join(QStringLiteral(", ")) + ".";
}

/*
 * Brings references given as text into the form the parser expects and starts a run with them. The
 * entries set the options first, since normalisedReference reads them, then fill the reference
 * list and end in checkRefs, which takes over from there. processTextFiles decodes its list file
 * instead of normalising single references, and can also load the text items whose citations are
 * checked later.
 */
#include "refs/trovrefs.h"

#include "common/cifencoding.h"
#include "common/cifstringf.h"
#include "common/refaddresses.h"

#include <QFile>
#include <QRegExp>

// The entries that take references as text: one reference, a list of
// reference texts, and a reference-list file with an optional file of
// text items.

namespace
{

QStringList withSort(const QStringList &given)
{
    QStringList options = given;
    if (!given.contains(QStringLiteral("-nosort")))
        options.append(QStringLiteral("-sort"));
    return options;
}

} // namespace

// The spacing of commas comes before the conversion to CIF codes, so that commas which the
// conversion itself writes into a code get no blank.
QString trovRefs::normalisedReference(QString text, bool toCifCodes)
{
    static const QRegExp digitRange(QStringLiteral("(\\d)\\s*\\-\\s*(\\d)"));
    static const QRegExp commaInBold(QStringLiteral(",\\s*</b>"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    // Closes up page ranges written with a hyphen: "12 - 15" becomes "12-15".
    text.replace(digitRange, QStringLiteral("\\1-\\2"));
    text.replace(commaInBold, QStringLiteral("</b>, "));
    // Every comma gets a blank after it, but for the comma of a CIF code
    // (the cedilla of "Ye\,silel"), which is a letter of its word, and
    // those of an address, which is kept as written.
    text = refAddresses::outside(text, [](const QString &piece) {
        QString spaced;
        spaced.reserve(piece.size() + piece.size() / 8);
        for (int at = 0; at < piece.size(); ++at) {
            spaced += piece.at(at);
            if (piece.at(at) == QLatin1Char(',') && !cifStringF::codeComma(piece, at))
                spaced += QLatin1Char(' ');
        }
        return spaced;
    });
    if (toCifCodes)
        text = unicodeToCif(text, options.contains(QStringLiteral("-kestrow")) ? 0 : 1);
    // Dashes that are still there become two hyphens, so a range with an en dash reads "12--15";
    // firstPage cuts at the first hyphen and still finds 12.
    text.replace(QChar(0x2014), QLatin1String("--"));
    text.replace(QChar(0x2013), QLatin1String("--"));
    return text;
}

// Replaces the options of an earlier run by the two database options, which makes checkRefs use
// the wide search. The text is not converted to CIF codes.
void trovRefs::lookupReference(const QString &text)
{
    options = QStringList{QStringLiteral("-pubmed"), QStringLiteral("-crossref")};
    referenceStrings = QStringList{normalisedReference(text, false)};
    references = getReferenceListL(referenceStrings, {});
    checkRefs();
}

void trovRefs::processStringList(const QStringList &strings, const QStringList &runOptions,
                                 const QStringList &extraRecords)
{
    options = withSort(runOptions);
    referenceStrings.clear();
    for (const QString &text : strings)
        referenceStrings.append(normalisedReference(text, true));
    references = getReferenceListL(referenceStrings, extraRecords);
    checkRefs();
}

// Without a readable list file the run ends with status 1. An items file that cannot be opened is
// passed over and the references are checked alone; with more than two files none is read as
// items.
void trovRefs::processTextFiles(const QStringList &files, const QStringList &runOptions)
{
    options = withSort(runOptions);
    textItems.clear();
    const QString inputError = QStringLiteral("<p><b>File input error</b></p>");
    QFile list(files.value(0));
    if (files.isEmpty() || !list.open(QIODevice::ReadOnly)) {
        finished(inputError, 1);
        return;
    }
    references = getReferenceList(CifEncoding::decode(list.readAll()), {});
    if (files.size() == 2) {
        QFile itemFile(files.at(1));
        if (itemFile.open(QIODevice::ReadOnly)) {
            const QString items = CifEncoding::decode(itemFile.readAll());
            for (const QString &part : items.split(QLatin1Char('\t'), Qt::SkipEmptyParts)) {
                const QString trimmed = part.trimmed();
                const int blank = trimmed.indexOf(QLatin1Char(' '));
                cifRefTextItem item;
                // The first blank ends the name: "abstract As shown" gives the name "abstract" and
                // the text " As shown", blank included. A part without a blank is text as a whole.
                item.name = blank == -1 ? QStringLiteral("noname") : trimmed.left(blank);
                item.text = blank == -1 ? trimmed : trimmed.mid(blank);
                textItems.append(item);
            }
        }
    }
    checkRefs();
}

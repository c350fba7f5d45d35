// Accented Latin letters and Greek letters to the CIF markup codes. Each
// table maps single UTF-16 units to ASCII text; no code holds a character
// that a table maps, so one pass that looks each character up gives what
// row-by-row replacement would.
#include "convert/ciffromhtm.h"

#include "common/cifcodetables.h"

#include <QChar>
#include <QHash>

namespace {

using CodeTable = QHash<ushort, QString>;

QString accentCode(const cifCodes::AccentCode &row)
{
    return QString(QLatin1Char('\\')) + QLatin1Char(row.mark) + QLatin1Char(row.letter);
}

// The capital A with caron stands with its small letter in the small-letter
// table, so that the capitals step alone leaves it.
bool inCapitalsTable(const cifCodes::AccentCode &row)
{
    return QChar(row.character).isUpper() && row.character != 0x01CD;
}

const CodeTable &capitals()
{
    static const CodeTable table = []() {
        CodeTable codes;
        for (int i = 0; i < cifCodes::accentCodeCount; ++i) {
            if (inCapitalsTable(cifCodes::accentCodes[i]))
                codes.insert(cifCodes::accentCodes[i].character, accentCode(cifCodes::accentCodes[i]));
        }
        codes.insert(0x00C6, QStringLiteral("AE"));
        codes.insert(0x0132, QStringLiteral("IJ"));
        codes.insert(0x0152, QStringLiteral("OE"));
        codes.insert(0x00D7, QStringLiteral("\\\\times"));
        // A no-break space is dropped, not made an ordinary blank.
        codes.insert(0x00A0, QString());
        return codes;
    }();
    return table;
}

const CodeTable &smallLetters()
{
    static const CodeTable table = []() {
        CodeTable codes;
        for (int i = 0; i < cifCodes::accentCodeCount; ++i) {
            if (!inCapitalsTable(cifCodes::accentCodes[i]))
                codes.insert(cifCodes::accentCodes[i].character, accentCode(cifCodes::accentCodes[i]));
        }
        codes.insert(0x00E6, QStringLiteral("ae"));
        codes.insert(0x0133, QStringLiteral("ij"));
        codes.insert(0x0153, QStringLiteral("oe"));
        // The characters by which the preview shows "\.l" and "\.o", and a
        // form of the small epsilon.
        codes.insert(0x22D6, QStringLiteral("\\.l"));
        codes.insert(0x2299, QStringLiteral("\\.o"));
        codes.insert(0x220A, QStringLiteral("\\e"));
        return codes;
    }();
    return table;
}

const CodeTable &greekLetters()
{
    static const CodeTable table = []() {
        CodeTable codes;
        for (int i = 0; i < cifCodes::greekCodeCount; ++i)
            codes.insert(cifCodes::greekCodes[i].character, QString(QLatin1Char('\\')) + QLatin1Char(cifCodes::greekCodes[i].letter));
        codes.insert(0x03C2, QStringLiteral("&sigmav;"));
        codes.insert(0x03D2, QStringLiteral("\\U"));
        codes.insert(0x2126, QStringLiteral("\\W"));
        return codes;
    }();
    return table;
}

QString applyTable(const QString &text, const CodeTable &codes)
{
    QString written;
    for (int i = 0; i < text.size(); ++i) {
        const auto code = text.at(i).unicode() < 0x80 ? codes.constEnd() : codes.constFind(text.at(i).unicode());
        if (code == codes.constEnd()) {
            if (!written.isNull())
                written += text.at(i);
            continue;
        }
        if (written.isNull()) {
            written.reserve(text.size() + 16);
            written.append(text.constData(), i);
        }
        written += *code;
    }
    return written.isNull() ? text : written;
}

} // namespace

QString cifFromHtm::repCifAccentsUC(const QString &text)
{
    return applyTable(text, capitals());
}

QString cifFromHtm::repCifAccentsLC(const QString &text)
{
    return applyTable(text, smallLetters());
}

QString cifFromHtm::repCifSymbolsGrk(const QString &text)
{
    return applyTable(text, greekLetters());
}

// The value checker: requested replacements first, then the dictionary
// definition of the data name (type, permitted values, range).

#include "reader/zcifparser.h"

#include "reader/zcifnumber.h"

#include <QRegExp>

#include <algorithm>
#include <cmath>

namespace {

// Tests one value against the requested replacements and the dictionary, and answers with a text
// for the caller. An alias is first followed to its defining name, and the rules and the
// definition are both fetched under that key; checkResolved then applies them and passes numeric
// types on to checkNumber. An empty answer means there is nothing to report, while a leading
// REPLACE: or ERROR: tells the caller how to treat the rest. Value and delimiter are corrected in
// place, so an answer that quotes the old delimiter has to be built before it is cleared.
QString bound(double value)
{
    return QString::number(value, 'g', 6);
}

// The first permitted value equal to the text when case is ignored.
int caseInsensitiveMatch(const QStringList &permitted, const QString &text)
{
    // The index, not a yes or no, goes back so that the caller can put the dictionary's own
    // spelling in place of the text.
    for (int k = 0; k < permitted.size(); ++k) {
        if (permitted.at(k).compare(text, Qt::CaseInsensitive) == 0)
            return k;
    }
    return -1;
}

// Whether a definition's type code is the four-letter code given. The
// checker asks it for every value, so it compares in place.
bool typeIs(const QString &type, const char *code)
{
    // The length test keeps at(k) in range for a shorter type and stops a longer one from passing
    // on its first four letters.
    if (type.size() != 4)
        return false;
    for (int k = 0; k < 4; ++k) {
        if (type.at(k) != QLatin1Char(code[k]))
            return false;
    }
    return true;
}

// The s.u. in the number's own units: a count of units in the last decimal
// place of the mantissa unless it carries its own decimal point. The s.u.
// text is a parenthesised run of digits, points and plus signs, or empty.
double suValue(const QStringRef &suText, const QStringRef &mantissa, const QStringRef &exponent)
{
    // An empty text or bare "()" gives 0, which leaves the range test without any tolerance.
    if (suText.size() < 3)
        return 0;
    const QStringRef su = suText.mid(1, suText.size() - 2);
    if (su.contains(QLatin1Char('.')))
        return su.toDouble();
    double value = su.toDouble();
    // For 1.234(5) the point is at 1 and the mantissa has 5 characters, so the factor is
    // 10^(1+1-5) = 0.001 and the s.u. is 0.005.
    const int point = mantissa.indexOf(QLatin1Char('.'));
    if (point >= 1)
        value *= std::pow(10.0, point + 1 - mantissa.size());
    // The first character of the exponent is its letter and is skipped: 1.5(2)E3 has an s.u. of
    // 0.2 * 1000 = 200.
    if (!exponent.isEmpty())
        value *= std::pow(10.0, exponent.mid(1).toInt());
    return value;
}

} // namespace

QString zCifParser::checkDataValue(const QString &name, QString *value, QString *delimiter)
{
    // The messages keep the name as it was given, even where an alias led to another key.
    const QString key = keyOf(name);
    return checkResolved(name, key, rulesOf(key), definitionOf(key), value, delimiter);
}

QString zCifParser::keyOf(const QString &name) const
{
    // One step only: an alias of an alias is not followed further. The lookup is case sensitive,
    // and the dictionary reader stores its aliases in lower case, so the name must come in lower
    // case.
    const auto alias = aliases.constFind(name);
    return alias == aliases.constEnd() ? name : alias.value();
}

QList<zCifValueReplacement> zCifParser::rulesOf(const QString &key) const
{
    // values() lists the latest insertion first. Order matters because each rule works on the text
    // that the rule before it left.
    QList<zCifValueReplacement> rules = valueReplacements.values(key);
    std::reverse(rules.begin(), rules.end()); // the order of the rule file
    return rules;
}

const pDicData *zCifParser::definitionOf(const QString &key) const
{
    // Of several definitions under one key, the one inserted last is found. The pointer leads into
    // the hash itself, so it holds only until the dictionary is next changed.
    const auto found = dictionary.constFind(key);
    return found == dictionary.constEnd() ? nullptr : &found.value();
}

QString zCifParser::checkResolved(const QString &name, const QString &key, const QList<zCifValueReplacement> &rules,
                                  const pDicData *definition, QString *value, QString *delimiter)
{
    const QString trimmed = value->trimmed();
    auto quoted = [&]() { return *delimiter + trimmed + *delimiter; };

    // Rules run before the definition is looked at, so they also work for names without one. Once
    // a rule has fired, the method returns and the new text is not tested against the definition.
    if (!rules.isEmpty()) {
        QString text = trimmed;
        QString applied;
        for (const zCifValueReplacement &rule : rules) {
            QRegExp pattern = rule.pattern;
            // The first match must start at the first character, but replace() then changes every
            // match: a rule for "ab" turns both in "abcab" and leaves "cab" alone.
            if (pattern.indexIn(text) == 0) {
                text.replace(pattern, rule.replacement);
                applied += QLatin1Char('\n') + pattern.pattern();
            }
        }
        // The list of fired rules decides, not a comparison of texts, so a rule that puts back the
        // same text is still reported.
        if (!applied.isEmpty()) {
            *value = text;
            // Without a delimiter the replacement is written exactly as the rule gives it,
            // including any quotes of its own.
            delimiter->clear();
            return QStringLiteral("REPLACE:Requested replacement of values of ") + name + QStringLiteral(" that match ")
                   + applied;
        }
    }

    if (!definition)
        return QString();
    const bool isChar = typeIs(definition->type, "char");
    if (!isChar && !typeIs(definition->type, "numb"))
        return QString();

    // The two placeholders must be handled before the number test, which would otherwise report
    // them as not being numbers.
    if (trimmed == QLatin1String("?") || trimmed == QLatin1String(".")) {
        if (delimiter->isEmpty())
            return QString();
        // The caller recognises the words "REPLACE:Unnecessary delimiters" and gives such answers
        // a report level of their own, so this wording must stay in step with readItem.
        const QString answer = QStringLiteral("REPLACE:Unnecessary delimiters (replace ") + quoted()
                               + QStringLiteral(" with ") + trimmed + QLatin1Char(')');
        *value = trimmed;
        delimiter->clear();
        return answer;
    }
    if (!isChar)
        return checkNumber(name, *definition, value, delimiter, trimmed);

    const QStringList &permitted = definition->enumeration;
    // A definition without a list of permitted values accepts any text.
    if (permitted.isEmpty())
        return QString();
    auto list = [&]() { return permitted.join(QStringLiteral(", ")); };
    // These flags are written run together, so each character is looked up by itself: with R and D
    // permitted, "RD" passes and "RX" fails. Empty text passes.
    if (key == QLatin1String("_atom_site_refinement_flags") || key == QLatin1String("_atom_site.refinement_flags")) {
        for (const QChar c : trimmed) {
            if (!permitted.contains(QString(c)))
                return QStringLiteral("ERROR:") + trimmed + QStringLiteral(" not a permitted value for ") + name
                       + QStringLiteral(" (concatenation of ") + list() + QLatin1Char(')');
        }
        return QString();
    }
    if (permitted.contains(trimmed)) {
        // A permitted value with a space in it needs its delimiters to remain one value, so only
        // those without a space lose them.
        if (!delimiter->isEmpty() && !trimmed.contains(QLatin1Char(' '))) {
            const QString answer = QStringLiteral("REPLACE:Unnecessary delimiters for permitted value of ") + name
                                   + QStringLiteral(" (replace ") + quoted() + QStringLiteral(" with ") + trimmed
                                   + QLatin1Char(')');
            *value = trimmed;
            delimiter->clear();
            return answer;
        }
        return QString();
    }
    // Used once the exact comparison has failed. A quoted 'full' where "Full" is permitted becomes
    // Full without quotes; a permitted value containing a space keeps them.
    auto caseCorrection = [&](const QString &permittedValue) {
        *value = permittedValue;
        if (!delimiter->isEmpty() && !permittedValue.contains(QLatin1Char(' ')))
            delimiter->clear();
        return QStringLiteral("REPLACE:Permitted value of ") + name + QStringLiteral(" is case sensitive (replace ")
               + trimmed + QStringLiteral(" with ") + permittedValue + QLatin1Char(')');
    };
    int match = caseInsensitiveMatch(permitted, trimmed);
    if (match >= 0)
        return caseCorrection(permitted.at(match));
    if (std::any_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isSpace(); })) {
        // A run of white space counts as one underscore. Where "by_hand" is permitted, "by hand"
        // is accepted unchanged, while "By Hand" is corrected to by_hand.
        const QString underscored = QString(trimmed).replace(QRegExp(QStringLiteral("\\s+")), QStringLiteral("_"));
        if (permitted.contains(underscored))
            return QString();
        match = caseInsensitiveMatch(permitted, underscored);
        if (match >= 0)
            return caseCorrection(permitted.at(match));
    }
    return QStringLiteral("ERROR:") + trimmed + QStringLiteral(" not a permitted value for ") + name
           + QStringLiteral(" (") + list() + QLatin1Char(')');
}

QString zCifParser::checkNumber(const QString &name, const pDicData &definition, QString *value,
                                QString *delimiter, const QString &trimmed)
{
    auto notANumber = [&]() {
        return QStringLiteral("ERROR:Value of ") + name + QStringLiteral(" (") + trimmed
               + QStringLiteral(") should be a number");
    };

    // The parts are references into this string, so it must stay unchanged for as long as they are
    // used.
    QString v = trimmed;
    ZCifNumber::Parts parts;
    if (!ZCifNumber::split(v, &parts)) {
        QString rewritten = v;
        // White space goes first because the patterns below allow none: "2.5 x 10^-3^" becomes
        // "2.5x10^-3^" and then "2.5E-3". The last pattern does the same for two backslashes
        // followed by "times10".
        rewritten.remove(QRegExp(QStringLiteral("\\s+")));
        rewritten.replace(QRegExp(QStringLiteral("[xX\\*]10\\^([\\+\\-]?\\d{1,3})\\^")), QStringLiteral("E\\1"));
        rewritten.replace(QRegExp(QStringLiteral("\\\\\\\\times10\\^([\\+\\-]?\\d{1,3})\\^")), QStringLiteral("E\\1"));
        if (!ZCifNumber::split(rewritten, &parts))
            return notANumber();
        // The string "rewritten" ends with this block, so the parts taken from it must be replaced
        // by parts of v.
        v = rewritten;
        ZCifNumber::split(v, &parts); // the parts refer to v from here on
    }

    // The pattern lets through texts such as "1.2.3" that are no number:
    // they fail here rather than counting as 0 in the range test.
    bool isNumber = false;
    const double number = ZCifNumber::toDouble(parts.mantissa, parts.exponent, &isNumber);
    if (!isNumber)
        return notANumber();
    QString message;
    // The texts differ only after a rewrite. A quoted number that could be split as it stood keeps
    // its delimiters without a message.
    if (v != trimmed) {
        message = QStringLiteral("REPLACE:") + trimmed + QStringLiteral(" should be ") + v + QLatin1Char('\n');
        *value = v;
        delimiter->clear();
    }

    // An s.u. may stand before or after the exponent; when both are present, the one before it is
    // used for the range test.
    QStringRef suText = parts.lastUncertainty;
    if (!parts.uncertainty.isEmpty()) {
        suText = parts.uncertainty;
        if (!parts.exponent.isEmpty()) {
            message += QStringLiteral("s.u. should follow exponent: ") + name + QLatin1Char(' ') + v
                       + QStringLiteral("?\n");
            if (!parts.lastUncertainty.isEmpty())
                message += QStringLiteral("Two s.u.'s in ") + v + QStringLiteral("?\n");
        }
    }
    if (suText.contains(QLatin1Char('.')))
        message += QStringLiteral("s.u. contains decimal point: ") + name + QLatin1Char(' ') + v + QLatin1Char('\n');

    if (!definition.min.isEmpty() || !definition.max.isEmpty()) {
        const double su = suValue(suText, parts.mantissa, parts.exponent);
        // A limit that is no number sets no bound.
        bool hasLimit = false;
        const double minimum = definition.min.toDouble(&hasLimit);
        // Three s.u.'s of tolerance: with a minimum of 0, -0.02(1) passes because the bound is
        // -0.03, and -0.04(1) is reported. The error goes in front of earlier messages because the
        // caller judges the answer by its beginning.
        if (hasLimit && number < minimum - 3 * su)
            message = QStringLiteral("ERROR:") + name + QStringLiteral(" value (") + v +
                      QStringLiteral(") below minimum (") + bound(minimum - 3 * su) + QStringLiteral(")\n") + message;
        const double maximum = definition.max.toDouble(&hasLimit);
        // An open range such as "0:" has an empty maximum, which fails to convert and so sets no
        // bound.
        if (hasLimit && number > maximum + 3 * su)
            message = QStringLiteral("ERROR:") + name + QStringLiteral(" value (") + v
                      + QStringLiteral(") above maximum (") + bound(maximum + 3 * su) + QStringLiteral(")\n")
                      + message;
    }
    return message;
}

bool zCifParser::dictionaryException(const QString &name)
{
    // Entries must be in lower case, since they are compared with the lower-cased name.
    static const char *const prefixes[] = {"_vexa_",      "_kestrow",   "_geom_extra_table", "_geom_table_headnote",
                                           "_geom_table_footnote", "_publ_vrn_", "_vrf_", "_shelx",
                                           "_oxford",     "_crystals",  "_jana",             "_platon"};
    const QString lower = name.trimmed().toLower();
    for (const char *prefix : prefixes) {
        if (lower.startsWith(QLatin1String(prefix)))
            return true;
    }
    return lower.contains(QLatin1String("_oxdiff_"));
}

bool zCifParser::nullvalue(const QString &value)
{
    // Only the text is examined, not its delimiter, so a quoted question mark counts as null too.
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() || trimmed == QLatin1String("?") || trimmed == QLatin1String(".");
}

// The wizard's check of a value against its dictionary definition, and the
// form in which an accepted value goes into the CIF.

#include "dialogs/inputwizform.h"

#include "common/cifstringf.h"
#include "reader/zcifnumber.h"
#include "reader/zcifvaluetext.h"

#include <QRegExp>

#include <cmath>

namespace
{

const QString noValue = QStringLiteral("<p>No value entered</p> ");

QString delimiterOf(const QString &text)
{
    if (text.isEmpty())
        return QString();
    for (const QChar mark : {QLatin1Char('\''), QLatin1Char('"'), QLatin1Char(';')}) {
        if (text.startsWith(mark) && text.endsWith(mark))
            return QString(mark);
    }
    return QString();
}

bool permitted(const QString &dataName, const QString &text, const QString &enumeration)
{
    const QString name = dataName.toLower();
    if (name == QLatin1String("_atom_site_refinement_flags") || name == QLatin1String("_atom_site.refinement_flags")) {
        // Flags are letters written one after another.
        for (const QChar c : text) {
            if (!enumeration.contains(c))
                return false;
        }
        return true;
    }
    const QStringList values = enumeration.split(QStringLiteral(",\t"));
    if (values.size() < 2)
        return text.toUpper() == enumeration.toUpper();
    for (const QString &value : values) {
        if (value.toUpper() == text.toUpper())
            return true;
    }
    return false;
}

// The text as CIF must carry it to be read back as the same value: bare when
// it can stand alone, quoted when it fits on one line, else a text field.
QString writable(const QString &text)
{
    if (text == QLatin1String("?") || text == QLatin1String("."))
        return text;
    // The content starts on the opening line, so that no line feed is added
    // in front of the value; a folded content starts there with its mark.
    const auto textField = [&]() {
        return QLatin1Char(';') + inputWizForm::wrapAtEighty(text) + QStringLiteral("\n;\n");
    };
    if (text.length() > 60 || ZCifValueText::holdsLineEnd(text))
        return textField();
    if (!ZCifValueText::needsDelimiters(text))
        return text;
    const QChar quote = ZCifValueText::quoteFor(text);
    return quote.isNull() ? textField() : quote + text + quote;
}

// The s.u. in the units of the number: 1.234(5) gives 0.005, 2.5E3(4) 400.
double uncertaintyOf(const QString &su, const QString &mantissa, const QString &exponent)
{
    if (su.isEmpty())
        return 0.0;
    QString digits = su;
    digits.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    double u = digits.toDouble();
    if (su.contains(QLatin1Char('.')))
        return u;
    const int point = mantissa.indexOf(QLatin1Char('.'));
    if (point >= 0)
        u *= std::pow(10.0, -(mantissa.length() - point - 1));
    if (!exponent.isEmpty()) {
        QString power = exponent;
        power.remove(QLatin1Char('E')).remove(QLatin1Char('e'));
        u *= std::pow(10.0, power.toInt());
    }
    return u;
}

} // namespace

QString inputWizForm::checkInput(const dicDataItem &definition, const CifDataItem &item, bool *accepted)
{
    Q_UNUSED(item)
    *accepted = true;
    QString messages;
    const auto refuse = [&](const QString &message) {
        *accepted = false;
        return messages + message;
    };
    QString text = inputBox->currentText().trimmed();
    const QString delimiter = delimiterOf(text);

    if (definition.type.toUpper() != QLatin1String("NUMB")) {
        if (!delimiter.isEmpty()) {
            text.chop(1);
            text.remove(0, 1);
        }
        if (text.isEmpty())
            return refuse(noValue);
        if (text != QLatin1String("?") && text != QLatin1String(".") && definition.enumeration != QLatin1String("null") &&
            !permitted(dataName, text, definition.enumeration))
            return refuse(QStringLiteral("<p>Not a permitted value (") + definition.enumeration +
                          QStringLiteral(")</p>"));
        const QString special = specialCheck(dataName, text);
        if (!special.isEmpty())
            return refuse(special);
        return writable(text.trimmed());
    }

    if (!delimiter.isEmpty()) {
        text.chop(1);
        text.remove(0, 1);
        text.remove(QRegExp(QStringLiteral("\\s+")));
    }
    if (text.isEmpty())
        return refuse(noValue);
    if (text == QLatin1String("?") || text == QLatin1String("."))
        return text;

    // The pattern alone lets "1.2.3" and ".." through; a number must also
    // read as one.
    ZCifNumber::Parts parts;
    bool isNumber = ZCifNumber::split(text, &parts);
    const QString mantissa = parts.mantissa.toString();
    const QString exponent = parts.exponent.toString();
    const double number = isNumber ? (mantissa + exponent).toDouble(&isNumber) : 0.0;
    if (!isNumber) {
        messages += QStringLiteral("<p>") + dataName + QStringLiteral(" should be a number</p>");
        if (text.contains(QRegExp(QStringLiteral("\\s"))))
            messages += QStringLiteral("<p>(There should not be any spaces)</p>");
        *accepted = false;
        return messages;
    }
    bool failed = false;
    QString su = parts.lastUncertainty.toString();
    if (!parts.uncertainty.isEmpty()) {
        su = parts.uncertainty.toString();
        if (!exponent.isEmpty()) {
            messages += QStringLiteral("<p>The s.u. should follow exponent?</p> ");
            if (!parts.lastUncertainty.isEmpty())
                messages += QStringLiteral("<p>Two s.u.'s in ") + text + QStringLiteral("?</p>");
            failed = true;
        }
    }
    if (su.contains(QLatin1Char('.'))) {
        messages += QStringLiteral("<p>The s.u. should not contain a decimal point</p>");
        failed = true;
    }
    const QString &range = definition.enumerationRange;
    const int colon = range.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        const double u = uncertaintyOf(su, mantissa, exponent);
        const QString lower = range.left(colon);
        const QString upper = range.mid(colon + 1);
        if (!lower.isEmpty()) {
            const double bound = lower.toDouble() - 3 * u;
            if (bound > number) {
                messages += QStringLiteral("<p>Value below minimum (") + QString::number(bound, 'g', 6) +
                            QStringLiteral(")</p>");
                failed = true;
            }
        }
        if (!upper.isEmpty()) {
            const double bound = upper.toDouble() + 3 * u;
            if (number > bound) {
                messages += QStringLiteral("<p>Value above maximum (") + QString::number(bound, 'g', 6) +
                            QStringLiteral(")</p>");
                failed = true;
            }
        }
    }
    if (failed) {
        *accepted = false;
        return messages;
    }
    return text;
}

QString inputWizForm::specialCheck(const QString &dataName, const QString &value)
{
    const QString name = dataName.toLower();
    if (name == QLatin1String("_exptl_crystal_colour")) {
        static const QString word = QStringLiteral(
            "(metallic|dull|clear|light|dark|whitish|blackish|grayish|brownish|reddish|pinkish|orangish|yellowish|"
            "greenish|bluish)");
        static const QRegExp colour(QStringLiteral("^") + word + QStringLiteral("?(\\s+|-)?") + word +
                                    QStringLiteral("?(\\s+|\\-)?(colourless|white|black|gray|brown|red|pink|orange|"
                                                   "yellow|green|blue|violet)$"));
        if (!QRegExp(colour).exactMatch(value.toLower().trimmed()))
            return QStringLiteral("<p>Value does not conform to dictionary</p>");
        return QString();
    }
    if (name.startsWith(QLatin1String("_chemical_formula_")) &&
        (value.contains(QLatin1Char('~')) || value.contains(QLatin1Char('^'))))
        return QStringLiteral("<p>Formula should not contain ~ or ^");
    return QString();
}

QString inputWizForm::specialInfo(const QString &dataName)
{
    if (dataName.toLower() != QLatin1String("_exptl_crystal_colour"))
        return QString();
    return QStringLiteral("<br>Should be the combination of _exptl_crystal_colour_modifier with "
                          "_exptl_crystal_colour_primary (as in dark-green, bluish-violet), if necessary combined "
                          "with _exptl_crystal_colour_lustre (as in 'metallic-green').");
}

QString inputWizForm::wrapAtEighty(const QString &text)
{
    // The program folds text fields in one way everywhere.
    return cifStringF::spliteigthy(text);
}

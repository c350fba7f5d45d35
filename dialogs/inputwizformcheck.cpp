// The wizard's check of a value against its dictionary definition, and the
// form in which an accepted value goes into the CIF.

#include "dialogs/inputwizform.h"

#include "common/textfold.h"
#include "dialogs/valuecheck.h"
#include "reader/zcifvaluetext.h"

#include <QRegExp>

namespace
{

const QString noValue = QStringLiteral("<p>No value entered</p> ");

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
    const QChar delimiter = valueCheck::delimiter(text);

    if (definition.type.toUpper() != QLatin1String("NUMB")) {
        if (!delimiter.isNull()) {
            text.chop(1);
            text.remove(0, 1);
        }
        if (text.isEmpty())
            return refuse(noValue);
        if (text != QLatin1String("?") && text != QLatin1String(".") && definition.enumeration != QLatin1String("null") &&
            !valueCheck::permitted(dataName, text, definition.enumeration))
            return refuse(QStringLiteral("<p>Not a permitted value (") + definition.enumeration +
                          QStringLiteral(")</p>"));
        const QString special = specialCheck(dataName, text);
        if (!special.isEmpty())
            return refuse(special);
        return writable(text.trimmed());
    }

    if (!delimiter.isNull()) {
        text.chop(1);
        text.remove(0, 1);
        text.remove(QRegExp(QStringLiteral("\\s+")));
    }
    if (text.isEmpty())
        return refuse(noValue);
    if (text == QLatin1String("?") || text == QLatin1String("."))
        return text;

    bool isNumber = false;
    messages = valueCheck::number(dataName, text, definition.enumerationRange, &isNumber);
    if (!isNumber) {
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
    // The program folds text fields in one way everywhere; this one stands
    // right after the opening ";", where the line-folding protocol reads it.
    return textFold::foldTextField(text);
}

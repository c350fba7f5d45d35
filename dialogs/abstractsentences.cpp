// The abstract's sentences: the first sentence of each structure block
// (what was determined, the compound's name and formula, the temperature
// when it was low, the symmetry) and the optional sentences the author
// chose. The text is CIF text: the formula and symmetry keep the markup the
// journal-style formatting gave them.
#include "dialogs/abstractform.h"

#include <QRegExp>

namespace
{

QString withPlainBlanks(QString text)
{
    text.replace(QLatin1String("&unitsp;"), QLatin1String(" "));
    return text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
}

} // namespace

QString abstractForm::initLc(const QString &text)
{
    const int at = QRegExp(QStringLiteral("[A-Z][a-z]")).indexIn(text);
    if (at < 0)
        return text;
    QString lowered = text;
    lowered[at] = lowered.at(at).toLower();
    return lowered;
}

QString abstractForm::writeFirstSentence(const int &block)
{
    if (block < 0 || block >= blocks.size())
        return QString();
    const Cifblock &record = blocks.at(block);
    QString kind;
    if (record.redetermined)
        kind = QStringLiteral("redetermined");
    if (record.powder)
        kind += QStringLiteral(" powder");
    // What the CIF does not give is left out of the sentence: the name and
    // the formula in apposition where there are both, the temperature
    // clause, the symmetry.
    QStringList subject;
    if (!record.chemName.trimmed().isEmpty())
        subject << initLc(record.chemName);
    if (!record.chemFormula.trimmed().isEmpty())
        subject << record.chemFormula;
    QString text = QStringLiteral(" The ") + kind + QStringLiteral(" structure");
    if (!subject.isEmpty())
        text += QStringLiteral(" of ") + subject.join(QLatin1String(", "));
    if (subject.size() == 2)
        text += QLatin1Char(',');
    QString test = record.temperature;
    test.remove(QLatin1Char('K'));
    test.remove(QRegExp(QStringLiteral("\\(\\d+\\)")));
    bool whole = false;
    const int kelvin = test.trimmed().toInt(&whole);
    if (!record.temperature.trimmed().isEmpty() && !(whole && kelvin > 199))
        text += QStringLiteral(" at ") + record.temperature + QStringLiteral(" K");
    text += record.symmetry.trimmed().isEmpty()
                ? QStringLiteral(" was determined. ")
                : QStringLiteral(" has ") + initLc(record.symmetry) + QStringLiteral(" symmetry. ");
    return withPlainBlanks(text);
}

QString abstractForm::writeExtraSentences(const int &block)
{
    if (block < 0 || block >= blocks.size())
        return QString();
    const Cifblock &record = blocks.at(block);
    QString text;
    if (!record.compoundKeyword.trimmed().isEmpty())
        text += QStringLiteral("The compound has a ") + record.compoundKeyword + QLatin1Char('.');
    if (!record.interestKeyword.trimmed().isEmpty())
        text += QStringLiteral(" It is of interest with respect to ") + record.interestKeyword + QLatin1Char('.');
    if (record.hbondSentence.startsWith(QLatin1String("YES")))
        text += QStringLiteral(" The structure displays ") + record.hbondSentence.mid(3) +
                QStringLiteral(" hydrogen bonding.");
    if (record.contactSentence.startsWith(QLatin1String("YES")))
        text += QStringLiteral(" Contact distances are given.");
    if (!record.disorderSentence.isEmpty()) {
        if (record.disorderSentence.size() <= 5)
            text += QStringLiteral(" The structure exhibits disorder.");
        else
            text += QStringLiteral(" The structure exhibits disorder of the ") + record.disorderSentence.mid(5) +
                    QLatin1Char('.');
    }
    return withPlainBlanks(text);
}

QString abstractForm::writeAbstract()
{
    storeData(currentBlock);
    QString text;
    for (int block = 0; block < blocks.size(); ++block)
        text += QLatin1Char(' ') + writeFirstSentence(block) + QLatin1Char(' ') + writeExtraSentences(block);
    return text;
}

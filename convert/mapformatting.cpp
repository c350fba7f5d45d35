// House-style rules that live outside the program: regular-expression rules
// of the formatting maps, applied in file and line order.

#include "convert/ciftohtm.h"
#include "convert/formattingrules.h"
#include "convert/writtentext.h"

void cifToHtm::getHtmRegExps(const QString &path)
{
    FormattingRules rules;
    if (!readFormattingMap(path, &rules))
        return;
    htmRegExps += rules.patterns;
    htmReplacements += rules.replacements;
    if (!rules.patterns.isEmpty())
        formattingMapsByFile.insert(path, rules);
}

QString cifToHtm::formatGeneral(const QString &text, const QStringList &mapFiles)
{
    // The rules are kept per map file: the preview and the article each get
    // the rules of the files they name, whichever of them runs first. A file
    // that yielded no rule is read again at the next call.
    QString result = text;
    // The maps' words and signs are no part of an address.
    const writtenText::aside written(&result);
    for (const QString &path : mapFiles) {
        if (!formattingMapsByFile.contains(path))
            getHtmRegExps(path);
        const FormattingRules rules = formattingMapsByFile.value(path);
        for (int i = 0; i < rules.patterns.size(); ++i)
            result = findreplaceRexPy(result, rules.patterns.at(i), rules.replacements.at(i), 1);
    }
    cleanupHtml(&result);
    return written.back(result);
}

// The author editor shows the characters for which the CIF's markup codes
// stand ("M\"uller" as "Müller") and writes codes back. A text the user
// leaves as it was goes back exactly as it came, whatever codes it used;
// only an edited text is written anew.
#include "dialogs/authorform.h"

#include "common/uncodedcharacters.h"

namespace
{

const int allCodes = 1; // accented letters, Greek letters and symbols alike

} // namespace

QString authorForm::shownText(const QString &cifForm)
{
    const QString shown = codes.cifToUnicode(cifForm, allCodes);
    if (shown != cifForm)
        cifForms.insert(shown.trimmed(), cifForm.trimmed());
    return shown;
}

QString authorForm::cifText(const QString &shown)
{
    const QString text = shown.trimmed();
    const auto known = cifForms.constFind(text);
    if (known != cifForms.constEnd())
        return known.value();
    codes.logText.clear();
    const QString written = codes.unicodeToCif(text, allCodes);
    // A text with a character that has no code at all goes into the CIF as
    // the user typed it.
    return uncodedCharacters::holdsNote(codes.logText) ? text : written;
}

void authorForm::showCharacters(Cifauthor *author)
{
    for (QString *text : {&author->name, &author->forename, &author->surname, &author->addressText, &author->note,
                          &author->email})
        *text = shownText(*text);
}

Cifauthor authorForm::cifAuthor(const Cifauthor &author)
{
    Cifauthor written = author;
    for (QString *text : {&written.name, &written.forename, &written.surname, &written.addressText, &written.note,
                          &written.email})
        *text = cifText(*text);
    return written;
}

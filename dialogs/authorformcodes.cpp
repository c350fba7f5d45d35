// The author editor shows the characters for which the CIF's markup codes
// stand ("M\"uller" as "Müller") and writes codes back. A text the user
// leaves as it was goes back exactly as it came, whatever codes it used;
// only an edited text is written anew. A character without any code is a
// numeric code in a CIF 1.1 file, and shown as itself.
#include "dialogs/authorform.h"

#include <QRegularExpression>

namespace
{

const int allCodes = 1; // accented letters, Greek letters and symbols alike

// A numeric code ("\\u008364") as the character it stands for.
QString numericCodesShown(const QString &cifForm)
{
    static const QRegularExpression numericCode(QStringLiteral(R"(\\\\u(\d{6}))"));
    if (!cifForm.contains(QLatin1String("\\\\u")))
        return cifForm;
    QString shown;
    int copied = 0;
    for (QRegularExpressionMatchIterator it = numericCode.globalMatch(cifForm); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const uint codePoint = match.capturedRef(1).toUInt();
        if (!QChar::isPrint(codePoint))
            continue;
        shown += cifForm.midRef(copied, match.capturedStart() - copied);
        shown += QString::fromUcs4(&codePoint, 1);
        copied = match.capturedEnd();
    }
    return shown + cifForm.midRef(copied);
}

} // namespace

void authorForm::setUnicodeCif(bool unicode)
{
    codes.unicodeCif = unicode;
}

QString authorForm::shownText(const QString &cifForm)
{
    const QString shown = codes.cifToUnicode(numericCodesShown(cifForm), allCodes);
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
    // A character without a code becomes its numeric code in a CIF 1.1
    // file, so that the file stays ASCII; the reader and the pages show it
    // as the character. The notes it logs are not shown here.
    codes.logText.clear();
    return codes.unicodeToCif(text, allCodes);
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

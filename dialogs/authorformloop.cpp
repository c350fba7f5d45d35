// The author loop that the editor hands back: the core items name,
// address, footnote and e-mail, one row per complete record.
#include "dialogs/authorform.h"

#include "common/textfold.h"
#include "reader/zcifvaluetext.h"

QString authorForm::loopValue(const QString &value, bool quoted)
{
    const QChar quote = ZCifValueText::cif1QuoteFor(value);
    if (quoted && value.size() <= 78 && !quote.isNull())
        return quote + value + quote + QLatin1Char('\n');
    // No line of the field may begin with ";", which would end it early.
    return QLatin1Char(';') + ZCifValueText::guardedTextField(textFold::fieldBody(spliteighty(value)), false) +
           QStringLiteral("\n;\n");
}

bool authorForm::buildAuLoop()
{
    loopText.clear();
    if (authorList.isEmpty())
        return false;
    QString text = QStringLiteral(
        "loop_\n_publ_author_name\n_publ_author_address\n_publ_author_footnote\n_publ_author_email\n");
    const auto optional = [](const QString &value) {
        return value.isEmpty() || value == QLatin1String(".") ? QStringLiteral(".\n") : loopValue(value, false);
    };
    int written = 0;
    for (const Cifauthor &author : qAsConst(authorList)) {
        const QString surname = author.surname.trimmed();
        const QString address = author.addressText.trimmed();
        // A record without a surname is a blank one; an author the CIF gave
        // without an address stays an author, the address unknown ("?"),
        // so that no author goes without the user's say.
        if (surname.isEmpty())
            continue;
        text += loopValue(recordName(cifText(surname), cifText(author.forename)), true);
        text += address.isEmpty() ? QStringLiteral("?\n") : loopValue(cifText(address), false);
        text += optional(cifText(author.note));
        text += optional(cifText(author.email));
        ++written;
    }
    if (written == 0)
        return false;
    loopText = text;
    return true;
}

#include "paper/cifzunaau.h"

#include "common/cifloop.h"
#include "paper/authortext.h"

bool cifZunaAu::createVexaAuLoopsFromMMData(CifLoop *authorLoop, CifLoop *addressLoop)
{
    // With no CIF open there is no block to read the names from.
    if (datablocks.isEmpty())
        return false;
    const QString nameTag = QStringLiteral("_audit_author.name");
    const CifDataItem names = getCifData(datablocks.first().name, nameTag, QString(), QString(), 1, 1, 1);
    if (cifStringF::nullvalue(names.value))
        return false;

    const QString question = QStringLiteral("?");
    QStringList authorList{QStringLiteral("12"),
                           QStringLiteral("_vexa_publ_author.id"),
                           QStringLiteral("_vexa_publ_author.forename"),
                           QStringLiteral("_vexa_publ_author.surname"),
                           QStringLiteral("_vexa_publ_author.name_suffix"),
                           QStringLiteral("_vexa_publ_author.name_prefix"),
                           QStringLiteral("_vexa_publ_author.phone"),
                           QStringLiteral("_vexa_publ_author.fax"),
                           QStringLiteral("_vexa_publ_author.email"),
                           QStringLiteral("_vexa_publ_author.note"),
                           QStringLiteral("_vexa_publ_author.contact_author"),
                           QStringLiteral("_vexa_publ_author.contact_author_primary"),
                           QStringLiteral("_vexa_publ_author.vexaid")};
    for (const QStringList &row : CifLoop(names, QStringLiteral("nodots")).getRows({nameTag}, QStringList(), 0)) {
        QString surname;
        QString forename;
        authorText::splitName(row.at(0), &surname, &forename);
        authorList << question << forename << surname;
        for (int i = 0; i < 9; ++i)
            authorList << question;
    }

    QStringList addressList{QStringLiteral("10"),
                            QStringLiteral("_vexa_publ_author_address.id"),
                            QStringLiteral("_vexa_publ_author_address.author_id"),
                            QStringLiteral("_vexa_publ_author_address.department"),
                            QStringLiteral("_vexa_publ_author_address.organization"),
                            QStringLiteral("_vexa_publ_author_address.street"),
                            QStringLiteral("_vexa_publ_author_address.city"),
                            QStringLiteral("_vexa_publ_author_address.province"),
                            QStringLiteral("_vexa_publ_author_address.code"),
                            QStringLiteral("_vexa_publ_author_address.country"),
                            QStringLiteral("_vexa_publ_author_address.country_code")};
    for (int i = 0; i < 10; ++i)
        addressList << question;
    authorLoop->setLoop(authorList, QString());
    addressLoop->setLoop(addressList, QString());
    return true;
}

#include "paper/cifzunaau.h"

#include "common/cifloop.h"
#include "paper/authortext.h"

bool cifZunaAu::createVexaAuLoopsFromMMData(CifLoop *authorLoop, CifLoop *addressLoop)
{
    // With no CIF open there is no block to read the names from.
    if (datablocks.isEmpty())
        return false;
    // The mmCIF name, or the core dictionary's form of the same item. The
    // core item names who wrote the file, which stands for the paper's
    // authors only in a CIF without author items of its own: an author loop
    // that a template left unfilled means no authors, whatever name (a
    // placeholder of the program that wrote the CIF) the file gives itself.
    const QString anyBlock = QStringLiteral("BRELK");
    const bool authorItems = findDataname(anyBlock, QStringLiteral("_publ_author_name")) >= 0 ||
                             findDataname(anyBlock, QStringLiteral("_publ_author.name")) >= 0;
    const CifDataItem names =
        getCifData(datablocks.first().name, QStringLiteral("_audit_author.name"),
                   authorItems ? QString() : QStringLiteral("_audit_author_name"), QString(), 1, 1, 1);
    if (cifStringF::nullvalue(names.value))
        return false;
    const QString nameTag = names.dataname;

    const QString question = QStringLiteral("?");
    QStringList authorList = QStringList{QStringLiteral("12")} + authorText::structuredAuthorNames();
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

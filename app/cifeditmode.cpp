#include "app/cifedit.h"

#include "services/prompter.h"
#include "app/webdialog.h"

#include <QApplication>
#include <QRegExp>
#include <QUrl>
#include <QWebView>

void cifedit::chooseModeOnLoad()
{
    const auto matches = [](const QString &pattern, const QString &text) {
        return QRegExp(pattern).indexIn(text) != -1;
    };
    // The journal asked for, or else the journal that published the paper
    // (the journal items of a CIF taken from a database).
    QString journal;
    for (const char *name : {"_publ_requested_journal", "_journal_name_full"}) {
        journal = getCifData(QStringLiteral("BRELK"), QLatin1String(name), QString(), QString(), 0, 1, 1).value;
        if (journal != QLatin1String("NOT FOUND") && !nullvalue(journal))
            break;
    }
    journal = journal.toUpper();
    // The order of the tests is the order of precedence: section E wins, and
    // the data journal is tested before sections C and B.
    if (matches(QStringLiteral("ZUNA.*\\bE(\\b|$)"), journal)) {
        reformatTrovBody(QStringLiteral("EE"));
        buildCPreprint(QStringLiteral("EE"), QString());
        return;
    }
    if (matches(QStringLiteral("VEXA\\s*DATA(\\b|$)"), journal))
        return buildCPreprint(QStringLiteral("EX"), QString());
    if (matches(QStringLiteral("ZUNA.*\\bC(\\b|$)"), journal))
        return buildCPreprint(QStringLiteral("CE"), QString());
    if (matches(QStringLiteral("ZUNA.*\\bB(\\b|$)"), journal))
        return buildCPreprint(QStringLiteral("CB"), QString());

    const QString paperType =
        getCifData(QStringLiteral("BRELK"), QStringLiteral("_kestrow_info_cif.paper_type"), QString(), QString(), 1,
                   1, 1)
            .value.trimmed();
    if (matches(QStringLiteral("^(CB|CE|EE|EX|E)$"), paperType))
        return buildCPreprint(paperType, QString());
    if (paperType == QLatin1String("?"))
        return buildCPreprint(QStringLiteral("C+"), QString());

    auto *page = new webDialog(this);
    page->view()->load(QUrl(QLatin1String("file://") + QCoreApplication::applicationDirPath() +
                            QLatin1String("/jswidgets/prefs_paper.html")));
    QApplication::restoreOverrideCursor();
    const int choice = prompter::instance()->exec(page);
    delete page; // asked anew at every load of such a CIF
    switch (choice) {
    case 1:
        return buildCPreprint(QStringLiteral("CE"), QString());
    case 2:
        reformatTrovBody(QStringLiteral("EE"));
        return buildCPreprint(QStringLiteral("EE"), QString());
    case 3:
        return buildCPreprint(QStringLiteral("EX"), QString());
    case 4:
        return buildCPreprint(QStringLiteral("CB"), QString());
    default:
        return buildCPreprint(QStringLiteral("C+"), QString());
    }
}

#include "app/cifedit.h"

#include "services/prompter.h"
#include "app/webdialog.h"

#include <QApplication>
#include <QRegExp>
#include <QUrl>
#include <QWebView>

void cifedit::chooseModeOnLoad()
{
    // The journal asked for, or else the journal that published the paper
    // (the journal items of a CIF taken from a database); then the style
    // recorded at the last build.
    const QString named = namedJournalStyle();
    if (named == QLatin1String("EE"))
        reformatTrovBody(named);
    if (!named.isEmpty())
        return buildCPreprint(named, QString());

    const QString paperType = recordedPaperType();
    if (QRegExp(QStringLiteral("^(CB|CE|EE|EX|E)$")).indexIn(paperType) != -1)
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

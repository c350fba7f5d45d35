// The paper's funding statement: HTML held by the main window while the
// paper is open (saving writes it back as the CIF's last item), edited on
// the funding form page and shown in the preprint as one sentence.
#include "app/cifedit.h"

#include "app/fundingpage.h"
#include "app/pagescript.h"
#include "app/webdialog.h"
#include "convert/safehtml.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QUrl>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

namespace
{

const QString fundingName = QStringLiteral("_kestrow_funding_html");

} // namespace

QString cifedit::extractFundingDataFromCif(const QString &cifPath)
{
    Q_UNUSED(cifPath);
    // The funding text lives outside the pane while the paper is open and is
    // written back as one item when the CIF is saved. Statements of several
    // blocks are kept together, each once, so that none is lost.
    QStringList statements;
    for (const Cifblock &block : qAsConst(datablocks)) {
        const CifDataItem item = getCifData(block.name, fundingName, QString(), QString(), 1, 1, 0);
        if (!nullvalue(item.value) && !statements.contains(item.value))
            statements.append(item.value);
        QTextCursor cursor;
        replaceEntireCifItem(block.name, fundingName, QString(), &cursor);
    }
    return statements.join(QLatin1Char(' '));
}

QString cifedit::fundingStatementHtml() const
{
    // The statement comes from the CIF: the pane shows its text and the
    // form's spans, and loads nothing it names.
    return fundingHtml.isEmpty() ? QStringLiteral("&#160;")
                                 : QStringLiteral("Funding for this research was provided by: ") +
                                       safeHtml::withTextMarkupOnly(fundingHtml);
}

void cifedit::getFundingData()
{
    // The dialog belongs to the open paper: before a CIF is loaded there is
    // no statement to edit.
    if (!fundingDialog)
        return;
    const QString folder = QCoreApplication::applicationDirPath() + QLatin1String("/jswidgets/fundref/");
    const QString page = pageScript::readPage(folder + QLatin1String("widget.html"));
    // The form reads the statement as one line; the stored text keeps that.
    fundingHtml.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    // The authors are offered as recipients of a first statement as well.
    QStringList recipients;
    QStringList affiliations;
    QStringList notes;
    for (const Cifauthor &author : getAuthorsVexa(&affiliations, &notes, 0, QString())) {
        const QString name =
            (author.initials.isEmpty() ? author.forename : author.initials).trimmed() + QLatin1Char(' ') +
            author.surname;
        bool converted = true;
        recipients.append(ciftohtmEnts(name.trimmed(), appDir, &converted));
    }
    fundingDialog->view()->setHtml(fundingPage::filledPage(page, fundingHtml, recipients), QUrl::fromLocalFile(folder));
    fundingDialog->resize(600, 500);
    fundingDialog->show();
}

void cifedit::updateFundingData(int result)
{
    if (result != 1 || !fundingDialog)
        return;
    fundingHtml = fundingDialog->view()->page()->mainFrame()->evaluateJavaScript(QStringLiteral("getFundingDataHtml();"))
                      .toString();
    const bool guard = htmInsertGuard;
    htmInsertGuard = true;
    writeToFrame(fundingFrame, fundingStatementHtml(), 0);
    htmInsertGuard = guard;
}

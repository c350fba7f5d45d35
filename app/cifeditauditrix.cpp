// The online validation: the command that sends the CIF to the validation
// service, and the reply form that the service's client hands back, placed
// in the CIF after the first block's data_ line.
#include "app/cifedit.h"

#include "app/httpinfo.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/logform.h"
#include "net/httpauditrix.h"

#include <QDateTime>
#include <QTextCursor>

void cifedit::onlineAuditrixAction_activated()
{
    if (currentFile.isEmpty())
        return explain(tr("Submit the open CIF for online checking"));
    // A client opened earlier stays open beside the new one; the newest is
    // the one that "Check CIF" submits through.
    auto *client = new HttpAuditrix(userDir + QLatin1String("tmp/"), this);
    auditrixWindow = client;
    connect(client, &HttpAuditrix::recheckRequested, this, &cifedit::onlineSubmitAuditrix);
    connect(client, &HttpAuditrix::checkDone, this, &cifedit::onlineAuditrixVrf);
    writeCheckCopy();
    client->show();
    client->submitKestrow(currentFile + QLatin1String(".tmp"));
    dropUneditedCopy();
    if (checkVersion == 1) {
        versionNotice = new HttpInfo(QString(), nullptr);
        connect(versionNotice, &HttpInfo::showMe, this, &cifedit::versionAlert);
        connect(versionNotice, &HttpInfo::setcheckversion, this, &cifedit::setCheckVersion);
    }
}

void cifedit::onlineSubmitAuditrix()
{
    auto *client = qobject_cast<HttpAuditrix *>(auditrixWindow.data());
    if (!client || currentFile.isEmpty())
        return;
    writeCheckCopy();
    client->submitKestrow(currentFile + QLatin1String(".tmp"));
    dropUneditedCopy();
}

void cifedit::onlineAuditrixVrf(const QString &form)
{
    if (!form.startsWith(QLatin1String("# start Validation Reply Form")))
        return;
    const QString text = QLatin1String("\n") + form + QLatin1String("\n\n#Added by Kestrow (") +
                         QDateTime::currentDateTime().toString(Qt::TextDate) + QLatin1String(")\n\n");
    // The blocks as the text holds them now: the list kept since the last
    // load may name a block that has been renamed since.
    const QList<Cifblock> blocks = getDatablocks();
    const QTextCursor added = blocks.isEmpty() ? QTextCursor() : insertAfterDataLine(blocks.first().name, text);
    if (added.isNull()) {
        // The form is the author's answer to the service: never dropped.
        logmsg(tr("The validation reply form could not be added: the CIF has no data block to hold it. "
                  "The form follows; copy it into the CIF by hand."),
               1);
        logmsg(QLatin1String("<pre>") + form.toHtmlEscaped() + QLatin1String("</pre>"), 3);
        logWindow->setVisible(true);
        return;
    }
    QTextCursor shown(textEdit->document());
    shown.setPosition(added.selectionEnd());
    textEdit->setTextCursor(shown);
}

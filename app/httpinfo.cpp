/*
 * Fetches a version text and decides from it whether the user gets a notice. The constructor
 * builds the dialog hidden and starts the request; control comes back in httpRequestFinished,
 * which has newerVersion judge the text and emits showMe when it is newer. Closing hands the value
 * from silenceValue to whatever is connected to setcheckversion.
 */
#include "app/httpinfo.h"

#include "services/cifeditsettings.h"
#include "net/urlthread.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QRegExp>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

// The constructor wraps the address in this pair and eventFilter strips the same pair to get it
// back, so the label's text doubles as the store of the address.
const char linkStart[] = "<font color=\"blue\">";
const char linkEnd[] = "</font>";

} // namespace

HttpInfo::HttpInfo(QString base, QWidget *parent) : QDialog(parent)
{
    if (base.isEmpty())
        base = cifeditSettings::versionsitejournal();
    message = new QLabel(tr("A new version of Kestrow is now available"), this);
    link = new QLabel(QLatin1String(linkStart) + base + QLatin1String(linkEnd), this);
    link->installEventFilter(this);
    closeButton = new QPushButton(tr("Close"), this);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    silenceBox = new QCheckBox(tr("Don't show this again"), this);
    http = new QNetworkAccessManager(this);

    auto *layout = new QVBoxLayout(this);
    auto *textRow = new QHBoxLayout;
    auto *textColumn = new QVBoxLayout;
    textColumn->addWidget(message);
    textColumn->addWidget(link);
    textRow->addLayout(textColumn);
    layout->addLayout(textRow);
    auto *silenceRow = new QHBoxLayout;
    silenceRow->addWidget(silenceBox);
    layout->addLayout(silenceRow);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(closeButton);
    layout->addLayout(buttonRow);
    setWindowTitle(tr("Kestrow"));
    setWindowFlags(Qt::Tool);

    // The file name is appended as it stands, so base has to end with a slash.
    requestInfo(base + QLatin1String("version1.txt"));
}

void HttpInfo::requestInfo(const QString &address)
{
    reply = http->get(QNetworkRequest(QUrl(address)));
    connect(reply, &QNetworkReply::finished, this, &HttpInfo::httpRequestFinished);
}

void HttpInfo::httpRequestFinished()
{
    // The reply is still emitting finished here, hence deleteLater; it stays readable until
    // control is back in the event loop, and the early returns below free it too.
    QNetworkReply *answer = reply;
    reply = nullptr;
    answer->deleteLater();
    const int status = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (answer->error() != QNetworkReply::NoError || status != 200)
        return;
    QByteArray bytes = answer->readAll();
    const int zero = bytes.indexOf('\0');
    if (zero != -1)
        bytes.truncate(zero);
    QString note;
    if (!newerVersion(QString::fromLatin1(bytes), &note))
        return;
    // The line break makes the label rich text, so the note is escaped: a "<" in it shows as
    // itself.
    if (!note.isEmpty())
        message->setText(message->text() + QLatin1String("<br />") + note.toHtmlEscaped());
    emit showMe();
    // The journal site's notice is shown by its owner; this one shows itself.
    if (!link->text().contains(QLatin1String("vexa")))
        show();
}

bool HttpInfo::newerVersion(const QString &versionText, QString *note)
{
    QRegExp line(QStringLiteral("MAC:(\\d\\.)(\\d)\\.?(\\d+)?\\t?(.+)?(\\n|\\r|$)"));
    line.setMinimal(true);
    if (line.indexIn(versionText) == -1)
        return false;
    // Both sides are floats, so "1.9" equals runningVersion exactly and the patch decides; a
    // missing patch counts as 0. Thus 2.0 is newer whatever its patch, while a bare 1.9 is not.
    const float version = (line.cap(1) + line.cap(2)).toFloat();
    const int patch = line.cap(3).toInt();
    // The engine hands the tab and the line end over to the note; the note
    // itself is what lies between them.
    *note = line.cap(4).trimmed();
    return version > runningVersion || (version == runningVersion && patch > runningPatch);
}

// 1 means not silenced; silenced values run from 2 (January) to 13 (December). From the 27th the
// next month's value is taken: 28 January gives 3, and 28 December gives 14, which wraps to 2.
int HttpInfo::silenceValue(const QDate &date, bool silenced)
{
    if (!silenced)
        return 1;
    int value = date.month() + 1;
    if (date.day() >= 27)
        ++value;
    return value >= 14 ? 2 : value;
}

bool HttpInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != link)
        return QDialog::eventFilter(watched, event);
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    browser = new urlThread(this);
    QString address = link->text();
    address.remove(QLatin1String(linkStart));
    address.remove(QLatin1String(linkEnd));
    browser->openurl(address);
    return true;
}

void HttpInfo::closeEvent(QCloseEvent *event)
{
    emit setcheckversion(silenceValue(QDate::currentDate(), silenceBox->isChecked()));
    event->accept();
}

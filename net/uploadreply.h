#ifndef KESTROW_NET_UPLOADREPLY_H
#define KESTROW_NET_UPLOADREPLY_H

#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressDialog>
#include <QTextEdit>
#include <QVariant>

#include <climits>

// How the service dialogs follow the reply to an upload: a refusal shown in
// the dialog's results, and the download shown in its progress dialog.
namespace uploadReply
{

// True when the header of answer reports that the service refused the
// upload (any status but 200): the reason is shown in results, progress is
// hidden and the reply given up. Nothing happens once aborted is set.
inline bool refused(QNetworkReply *answer, bool *aborted, QTextEdit *results, QProgressDialog *progress)
{
    const QVariant status = answer ? answer->attribute(QNetworkRequest::HttpStatusCodeAttribute) : QVariant();
    if (!status.isValid() || status.toInt() == 200 || *aborted)
        return false;
    *aborted = true;
    results->append(QObject::tr("Upload failed: %1")
                        .arg(answer->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
    progress->hide();
    // Not from inside the reply's own report: the reply ends once it is back.
    QMetaObject::invokeMethod(answer, "abort", Qt::QueuedConnection);
    return true;
}

inline void showProgress(QProgressDialog *progress, bool aborted, qint64 done, qint64 total)
{
    if (aborted)
        return;
    progress->setMaximum(int(qMin<qint64>(total, INT_MAX)));
    progress->setValue(int(qMin<qint64>(done, INT_MAX)));
}

} // namespace uploadReply

#endif

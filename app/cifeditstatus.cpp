#include "app/cifedit.h"

#include "app/httpinfo.h"

#include <QLabel>
#include <QRegExp>
#include <QStatusBar>
#include <QTimer>

void cifedit::createStatusBar()
{
    statusBar()->showMessage(tr("Ready"));
    statusLabel = new QLabel(statusBar());
    statusLabel->setTextFormat(Qt::RichText);
    statusLabel->setFixedHeight(30);
    statusLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    statusBar()->addPermanentWidget(statusLabel, 0);
    logLinkLabel = new QLabel(QStringLiteral("<font color=blue>&nbsp;View log&nbsp;</font>"), statusBar());
    logLinkLabel->setTextFormat(Qt::RichText);
    logLinkLabel->setFixedHeight(30);
    statusBar()->addPermanentWidget(logLinkLabel, 0);
    statusTimer = new QTimer(this);
    connect(statusTimer, &QTimer::timeout, this, &cifedit::clearStatusLabelMsg);
}

void cifedit::showStatusLogMsg()
{
    statusTimer->stop();
    statusLabel->setText(statusText);
    statusTimer->start(statusInterval);
}

void cifedit::clearStatusLabelMsg()
{
    statusTimer->stop();
    statusLabel->setText(QString());
}

void cifedit::statusTextCleared(const QString &was)
{
    if (statusLabel->text() == was)
        clearStatusLabelMsg();
}

void cifedit::statusClicked()
{
    statusTimer->stop();
    QRegExp positionLink(QStringLiteral("<[Aa] href=\"(\\d+)\">"));
    if (positionLink.indexIn(statusLabel->text()) != -1)
        gotoCifPosNumber(positionLink.cap(1).toInt());
    statusTimer->start(statusInterval);
}

void cifedit::versionAlert()
{
    if (versionNotice)
        versionNotice->show();
}

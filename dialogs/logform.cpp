#include "dialogs/logform.h"

#include "app/kestrowresources.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QRegExp>
#include <QTextCursor>
#include <QTextDocument>

logForm::logForm(QWidget *parent) : QDialog(parent)
{
    kestrowResources::init();
    setupUi(this);
    setWindowTitle(tr("Kestrow - log messages"));
    logText->setReadOnly(true);
    connect(logText, &QTextEdit::cursorPositionChanged, this, &logForm::logclicked);
    connect(ShowAllMsgs, &QPushButton::clicked, this, &logForm::showAllMsgsClicked);
    connect(ClearMsgs, &QPushButton::clicked, this, &logForm::clearMsgsClicked);
    connect(zoominButton, &QPushButton::clicked, logText, [this]() { logText->zoomIn(); });
    connect(zoomoutButton, &QPushButton::clicked, logText, [this]() { logText->zoomOut(); });

    copyAction = new QAction(QIcon(QStringLiteral(":/images/editcopy.png")), tr("&Copy"), this);
    copyAction->setShortcut(QKeySequence(tr("Ctrl+C")));
    connect(copyAction, &QAction::triggered, logText, &QTextEdit::copy);
    addAction(copyAction);

    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
    defaultFormat = logText->currentCharFormat();
}

void logForm::addMessage(const QString &message)
{
    storedLog += message + QLatin1String("<br>");
    logText->setCurrentCharFormat(defaultFormat);
    logText->append(message);
    QTextCursor end(logText->document());
    end.movePosition(QTextCursor::End);
    logText->setTextCursor(end);
    emit logchanged();
}

void logForm::setMessage(const QString &html)
{
    storedLog += html;
    logText->setHtml(html);
}

void logForm::delMessages()
{
    logText->setHtml(QString());
    storedLog.clear();
}

void logForm::scrollToTop()
{
    QTextCursor start(logText->document());
    start.movePosition(QTextCursor::Start);
    logText->setTextCursor(start);
}

void logForm::showAllMsgsClicked()
{
    logText->setHtml(storedLog);
}

void logForm::clearMsgsClicked()
{
    logText->clear();
}

void logForm::logclicked()
{
    // Only a click of the user moves the cursor while the view has the
    // focus; the moves of addMessage and scrollToTop must not jump anywhere.
    if (!logText->hasFocus())
        return;
    const QString href = logText->textCursor().charFormat().anchorHref().trimmed();
    if (href.isEmpty())
        return;
    static const QRegExp position(QStringLiteral("^\\d+$"));
    static const QRegExp line(QStringLiteral("line \\d+$"));
    if (position.indexIn(href) != -1)
        emit lineposclicked(href.toInt());
    else if (line.indexIn(href) == 0)
        emit lineclicked(href.mid(5).toInt());
    else if (href.startsWith(QLatin1String("item ")))
        emit hrefclicked(href.mid(5));
    else if (href.startsWith(QLatin1String("block ")))
        emit hrefclicked(href.mid(6));
}

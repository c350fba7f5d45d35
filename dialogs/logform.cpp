#include "dialogs/logform.h"

#include "app/kestrowresources.h"
#include "ui_logform.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QRegExp>
#include <QTextCursor>
#include <QTextDocument>

logForm::logForm(QWidget *parent) : QDialog(parent), form(new Ui_logForm)
{
    kestrowResources::init();
    form->setupUi(this);
    setWindowTitle(tr("Kestrow - log messages"));
    form->logText->setReadOnly(true);
    connect(form->logText, &QTextEdit::cursorPositionChanged, this, &logForm::logclicked);
    connect(form->ShowAllMsgs, &QPushButton::clicked, this, &logForm::showAllMsgsClicked);
    connect(form->ClearMsgs, &QPushButton::clicked, this, &logForm::clearMsgsClicked);
    connect(form->zoominButton, &QPushButton::clicked, form->logText, [this]() { form->logText->zoomIn(); });
    connect(form->zoomoutButton, &QPushButton::clicked, form->logText, [this]() { form->logText->zoomOut(); });

    copyAction = new QAction(QIcon(QStringLiteral(":/images/editcopy.png")), tr("&Copy"), this);
    copyAction->setShortcut(QKeySequence(tr("Ctrl+C")));
    connect(copyAction, &QAction::triggered, form->logText, &QTextEdit::copy);
    addAction(copyAction);

    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
    defaultFormat = form->logText->currentCharFormat();
}

logForm::~logForm()
{
    delete form;
}

QTextEdit *logForm::view() const
{
    return form->logText;
}

void logForm::addMessage(const QString &message)
{
    storedLog += message + QLatin1String("<br>");
    form->logText->setCurrentCharFormat(defaultFormat);
    form->logText->append(message);
    QTextCursor end(form->logText->document());
    end.movePosition(QTextCursor::End);
    form->logText->setTextCursor(end);
    emit logchanged();
}

void logForm::setMessage(const QString &html)
{
    storedLog += html;
    form->logText->setHtml(html);
}

void logForm::delMessages()
{
    form->logText->setHtml(QString());
    storedLog.clear();
}

void logForm::scrollToTop()
{
    QTextCursor start(form->logText->document());
    start.movePosition(QTextCursor::Start);
    form->logText->setTextCursor(start);
}

void logForm::showAllMsgsClicked()
{
    form->logText->setHtml(storedLog);
}

void logForm::clearMsgsClicked()
{
    form->logText->clear();
}

void logForm::logclicked()
{
    // Only a click of the user moves the cursor while the view has the
    // focus; the moves of addMessage and scrollToTop must not jump anywhere.
    if (!form->logText->hasFocus())
        return;
    const QString href = form->logText->textCursor().charFormat().anchorHref().trimmed();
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

#include "dialogs/logform.h"

#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

logForm::logForm(QWidget *parent) : QDialog(parent), view(new QTextEdit(this))
{
    setWindowTitle(QStringLiteral("Kestrow - log messages"));
    view->setReadOnly(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(view);
    defaultFormat = view->currentCharFormat();
}

void logForm::addMessage(const QString &message)
{
    storedLog += message + QLatin1String("<br>");
    view->setCurrentCharFormat(defaultFormat);
    view->append(message);
    view->moveCursor(QTextCursor::End);
    view->ensureCursorVisible();
    emit logchanged();
}

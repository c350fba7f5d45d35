#include "dialogs/helpform.h"

#include <QFont>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

helpForm::helpForm(QWidget *parent, const QString &folder, const QString &page, const QString &fontFamily,
                   const int &fontSize)
    : QDialog(parent), pageView(new QTextBrowser(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pageView);
    pageView->setFont(QFont(fontFamily, fontSize));
    pageView->setSearchPaths({folder});
    pageView->setSource(QUrl::fromLocalFile(folder + page));
    setWindowTitle(tr("Kestrow help"));
    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
    resize(640, 480);
}

#include "dialogs/aboutform.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

aboutForm::aboutForm(QWidget *parent) : QDialog(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("<b>Kestrow</b> %1<br />Qt %2").arg(QStringLiteral("1.9.21"), QLatin1String(qVersion())),
                                 this));
    auto *close = new QPushButton(tr("Close"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(close);
    setWindowTitle(tr("About Kestrow"));
    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
}

#include "dialogs/symform.h"

#include <QGridLayout>
#include <QPushButton>

symForm::symForm(QWidget *parent) : QDialog(parent)
{
    auto *grid = new QGridLayout(this);
    int cell = 0;
    for (ushort code = 0x03B1; code <= 0x03C9; ++code) {
        if (code == 0x03C2) // final sigma has no CIF code
            continue;
        const QString character(QChar{code});
        auto *button = new QPushButton(character, this);
        connect(button, &QPushButton::clicked, this, [this, code]() {
            emit insertSymbol(QStringLiteral("&#%1;").arg(code));
        });
        grid->addWidget(button, cell / 8, cell % 8);
        ++cell;
    }
    setWindowTitle(tr("Kestrow - symbols"));
    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
}

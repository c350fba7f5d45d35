/*
 * Lets the user give references a keyword from drop-down boxes, one box for each reference. The
 * constructor builds the rows, typeChanged writes a choice straight into the caller's list, and
 * askLiteratureKeywords runs the dialog and returns whether it was accepted. Boxes and list are
 * tied by position, so the list must keep its order and size while the dialog is open.
 */
#include "dialogs/refinfofm.h"

#include "dialogs/helpbutton.h"
#include "services/prompter.h"

#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWhatsThis>

refInfoFm::refInfoFm(QList<CifReference> *references, const QStringList &keywords, QWidget *parent)
    : QDialog(parent), references(references)
{
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("<b>For each reference, please select an appropriate keyword</b>"), this));
    top->addStretch(1);
    QPushButton *help = makeHelpButton(this);
    // okClicked shows the help text; the OK button below goes straight to accept.
    connect(help, &QPushButton::clicked, this, &refInfoFm::okClicked);
    top->addWidget(help);
    layout->addLayout(top);

    // Every item of a row's box carries the row's position in the list, so
    // that two references with the same text still each get their own choice.
    for (int i = 0; i < references->size(); ++i) {
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(references->at(i).text, this);
        label->setMinimumWidth(400);
        label->setWordWrap(true);
        row->addWidget(label);
        row->addStretch(1);
        auto *box = new QComboBox(this);
        // The box starts on the empty item whatever keyword the reference has, and that keyword
        // stays until the user picks an item.
        box->addItem(QString(), i);
        for (const QString &keyword : keywords)
            box->addItem(keyword, i);
        box->addItem(QStringLiteral("other"), i);
        // activated comes only from a choice by the user, so filling the boxes writes nothing into
        // the list.
        connect(box, QOverload<int>::of(&QComboBox::activated), this, &refInfoFm::typeChanged);
        row->addWidget(box);
        layout->addLayout(row);
    }

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(ok);
    auto *quit = new QPushButton(QStringLiteral("Quit"), this);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(quit);
    layout->addLayout(bottom);

    setWindowTitle(tr("Kestrow - select reference types"));
    setWindowFlags(Qt::Tool);
}

void refInfoFm::typeChanged(int index)
{
    const auto *box = qobject_cast<QComboBox *>(sender());
    if (!box)
        return;
    // In the box of the third reference each item carries 2, so any choice there changes entry 2
    // of the list.
    const int position = box->itemData(index).toInt();
    if (position < 0 || position >= references->size())
        return;
    // "other" stands for a kind of literature without a keyword of its own.
    const QString chosen = box->itemText(index);
    (*references)[position].litKeyword = chosen == QLatin1String("other") ? QString() : chosen;
}

void refInfoFm::okClicked()
{
    QWhatsThis::showText(QCursor::pos(),
                         QStringLiteral("<p>The drop-down lists provide examples of keywords that can be used to "
                                        "categorize references in the related literature section.</p><p>Essential "
                                        "references should be cited more specifically, but again with very brief "
                                        "explanatory text.</p>"));
}

// The dialog works on the caller's list itself, so false does not mean that the list is unchanged.
bool askLiteratureKeywords(QList<CifReference> *references, const QStringList &keywords)
{
    refInfoFm dialog(references, keywords, nullptr);
    return prompter::instance()->exec(&dialog) == QDialog::Accepted;
}

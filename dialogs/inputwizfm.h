/*
 * Creates the wizard's widgets and layouts and leaves their behaviour to the form class that uses
 * it. setupUi has to run before any of the pointers is used, since nothing sets them earlier; it
 * calls retranslateUi near its end for the texts. Widgets are children of the dialog and the
 * layouts hang from its top layout, so no destructor is needed here.
 */
#ifndef KESTROW_DIALOGS_INPUTWIZFM_H
#define KESTROW_DIALOGS_INPUTWIZFM_H

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

// The widgets of the single-value input wizard, laid out in code in the
// shape a form file would give them.
class Ui_inputWizFm
{
public:
    QVBoxLayout *vboxLayout;
    QVBoxLayout *vboxLayout1;
    QHBoxLayout *hboxLayout;
    QLabel *dnLabel;
    QPushButton *helpButton;
    QHBoxLayout *hboxLayout1;
    QLabel *label_2;
    QComboBox *inputBox;
    QHBoxLayout *hboxLayout2;
    QLabel *typeLabel;
    QPushButton *dicButton;
    QHBoxLayout *hboxLayout3;
    QPushButton *okButton;
    QPushButton *cancelButton;

    void setupUi(QDialog *dialog)
    {
        // A name the caller has already given the dialog is kept.
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("inputWizFm"));
        dialog->resize(400, 164);
        dialog->setWindowIcon(QIcon(QStringLiteral(":/images/scheme.xpm")));
        vboxLayout = new QVBoxLayout(dialog);
        vboxLayout->setContentsMargins(8, 8, 8, 8);
        vboxLayout1 = new QVBoxLayout;
        vboxLayout->addLayout(vboxLayout1);

        hboxLayout = new QHBoxLayout;
        dnLabel = new QLabel(dialog);
        dnLabel->setObjectName(QStringLiteral("dnLabel"));
        setPolicy(dnLabel, QSizePolicy::Expanding, QSizePolicy::Preferred);
        QFont font(QStringLiteral("Sans Serif"), 9);
        // 75 is Bold on the Qt 5 weight scale.
        font.setWeight(75);
        font.setItalic(false);
        font.setUnderline(false);
        font.setStrikeOut(false);
        dnLabel->setFont(font);
        helpButton = iconButton(dialog, "helpButton", ":/images/infowiz.png");
        hboxLayout->addWidget(dnLabel);
        hboxLayout->addWidget(helpButton);
        vboxLayout1->addLayout(hboxLayout);

        hboxLayout1 = new QHBoxLayout;
        hboxLayout1->setContentsMargins(0, 0, 0, 0);
        label_2 = new QLabel(dialog);
        label_2->setObjectName(QStringLiteral("label_2"));
        setPolicy(label_2, QSizePolicy::Preferred, QSizePolicy::Preferred);
        inputBox = new QComboBox(dialog);
        inputBox->setObjectName(QStringLiteral("inputBox"));
        setPolicy(inputBox, QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The form class relies on this: setEditText, clearEditText and setCompleter act on the
        // line edit that only an editable box has.
        inputBox->setEditable(true);
        hboxLayout1->addWidget(label_2);
        hboxLayout1->addWidget(inputBox);
        vboxLayout1->addLayout(hboxLayout1);

        hboxLayout2 = new QHBoxLayout;
        hboxLayout2->setContentsMargins(0, 0, 0, 0);
        typeLabel = new QLabel(dialog);
        typeLabel->setObjectName(QStringLiteral("typeLabel"));
        setPolicy(typeLabel, QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Wrapping makes the label's height depend on its width, which is why inputWizForm asks
        // the layout for totalHeightForWidth once the hint is set.
        typeLabel->setWordWrap(true);
        dicButton = iconButton(dialog, "dicButton", ":/images/cifdic.png");
        setPolicy(dicButton, QSizePolicy::Preferred, QSizePolicy::Fixed);
        hboxLayout2->addWidget(typeLabel);
        hboxLayout2->addWidget(dicButton);
        vboxLayout1->addLayout(hboxLayout2);

        hboxLayout3 = new QHBoxLayout;
        hboxLayout3->setContentsMargins(0, 0, 0, 0);
        okButton = new QPushButton(dialog);
        okButton->setObjectName(QStringLiteral("okButton"));
        // Return in the value box inserts the value.
        okButton->setDefault(true);
        cancelButton = new QPushButton(dialog);
        cancelButton->setObjectName(QStringLiteral("cancelButton"));
        // Three equally stretching spacers spread the two buttons evenly across the row.
        hboxLayout3->addItem(spacer());
        hboxLayout3->addWidget(okButton);
        hboxLayout3->addItem(spacer());
        hboxLayout3->addWidget(cancelButton);
        hboxLayout3->addItem(spacer());
        vboxLayout1->addLayout(hboxLayout3);

        // Comes after the last widget is made, because retranslateUi writes to them without
        // checking for null.
        retranslateUi(dialog);
        // Matches slots by name, such as on_okButton_clicked, so the object names must be set by
        // now.
        QMetaObject::connectSlotsByName(dialog);
    }

    void retranslateUi(QDialog *dialog)
    {
        // The context string is part of the lookup key; changing it would cut the form off from
        // its translations.
        const auto tr = [](const char *text) { return QCoreApplication::translate("inputWizFm", text); };
        dialog->setWindowTitle(tr("Kestrow data input wizard"));
        // The constructor of inputWizForm replaces this text and that of typeLabel, so a later
        // call of retranslateUi would put the placeholders back.
        dnLabel->setText(tr("data_name"));
        label_2->setText(tr("Value:"));
        typeLabel->setText(tr("Type:"));
        okButton->setText(tr("Insert"));
        cancelButton->setText(tr("Cancel"));
        helpButton->setText(QString());
        dicButton->setText(QString());
    }

private:
    static void setPolicy(QWidget *widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
    {
        QSizePolicy policy(horizontal, vertical);
        // A fresh policy has this flag off, so the widget's own setting is carried over before its
        // policy is replaced.
        policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
        widget->setSizePolicy(policy);
    }

    static QPushButton *iconButton(QDialog *dialog, const char *name, const char *icon)
    {
        auto *button = new QPushButton(dialog);
        button->setObjectName(QLatin1String(name));
        button->setFlat(true);
        button->setIcon(QIcon(QLatin1String(icon)));
        button->setIconSize(QSize(22, 22));
        return button;
    }

    // Returns a new item on each call, because a layout takes ownership of what is added to it.
    static QSpacerItem *spacer() { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }
};

namespace Ui
{
class inputWizFm : public Ui_inputWizFm
{
};
} // namespace Ui

#endif

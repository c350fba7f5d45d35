#ifndef KESTROW_DIALOGS_TROVWIZ_H
#define KESTROW_DIALOGS_TROVWIZ_H

#include "common/cifblock.h"
#include "paper/cifauthor.h"

#include <QList>
#include <QString>
#include <QWidget>

class abstractForm;
class authorForm;
class corrAuForm;
class finalWizForm;
class titleForm;

// The paper-writing wizard: its five pages (title, authors, correspondence
// and submission, abstract, final choice) shown one at a time, and what each
// returned, handed to the main window in one signal when the author
// finishes. The controller itself is never shown; its pages are its
// children and stay, hidden, as long as it does. Nothing is written into the
// CIF here, and a cancelled page ends the wizard without a signal.
class trovWiz : public QWidget
{
    Q_OBJECT

public:
    trovWiz(QWidget *parent, const QString &userFolder, const QList<Cifauthor> &authors,
            const QList<Cifblock> &blocks, const QString &title, const QString &email, const QString &phone,
            const QString &fax, const QString &journal, const QString &category, const QString &letter,
            const QString &name, const QString &address, const QString &relatedLiterature);

    titleForm *titlePage;
    authorForm *authorPage;
    corrAuForm *correspondencePage;
    abstractForm *abstractPage;
    finalWizForm *finalPage;

    QString title, authorLoop, email, address, name, phone, fax, journal, category, letter, abstract,
        relatedLiterature;

signals:
    // Title, author loop, correspondence name, address, e-mail, phone, fax,
    // journal, category, letter, abstract, and whether to write the related
    // literature. An empty text leaves its item as it is.
    void writeWizData(QString title, QString authorLoop, QString name, QString address, QString email,
                      QString phone, QString fax, QString journal, QString category, QString letter,
                      QString abstract, bool relatedLiterature);

private slots:
    void editTitleFinished(const QString &text);
    void editAuthorsFinished(const QString &text);
    void editCorrauFinished(const QString &newName, const QString &newAddress, const QString &newEmail,
                            const QString &newPhone, const QString &newFax, const QString &newJournal,
                            const QString &newCategory, const QString &newLetter);
    void editCorrauDone(const QString &newName, const QString &newAddress, const QString &newEmail,
                        const QString &newPhone, const QString &newFax, const QString &newJournal,
                        const QString &newCategory, const QString &newLetter);
    void editAbstractFinished(const QString &text);
    void finalFinished(bool titleBox, bool authorsBox, bool abstractBox, bool relatedBox);
    void finalBack();

private:
    void keepCorrespondence(const QString &newName, const QString &newAddress, const QString &newEmail,
                            const QString &newPhone, const QString &newFax, const QString &newJournal,
                            const QString &newCategory, const QString &newLetter);
};

#endif

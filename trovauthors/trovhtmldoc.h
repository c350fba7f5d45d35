#ifndef KESTROW_TROVAUTHORS_TROVHTMLDOC_H
#define KESTROW_TROVAUTHORS_TROVHTMLDOC_H

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class QNetworkReply;

// The helper's converter of the paper into the SGML article. Here: the
// article's author group built from the author editor's lists, with online
// checks of the member and ORCID identifiers it names.
class trovHtmlDoc : public QObject
{
    Q_OBJECT

public:
    explicit trovHtmlDoc(QObject *parent = nullptr);

    // Builds the author group ("<aug>...</aug>" and, unless the document is a
    // book chapter, "<shortaug>...</shortaug>"), keeps it in authorMarkup and
    // returns it; sends one check per member id and per ORCID.
    QString setAuthors(const QString &authors, const QString &addresses);
    // Forgets the document: author group and identifier answers.
    void clear();

    QString authorMarkup;
    QMap<QString, QString> countryCodes;
    QStringList verifiedVexaids;
    QStringList verifiedOrcids;
    int fileItMode = 0;

private slots:
    void pelmRequestFinished(QNetworkReply *reply);
    void orcidRequestFinished(QNetworkReply *reply);

private:
    void loadCountryCodes();
    void sendCheck(const QString &path, const QString &idKey, const QString &id, const QString &nameKey,
                   const QString &surname, bool member);
};

#endif

#ifndef KESTROW_TROVAUTHORS_TROVHTMLDOC_H
#define KESTROW_TROVAUTHORS_TROVHTMLDOC_H

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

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
    // The same author group from the CIF's author and author-address loops
    // (list forms), always with the short group; getAuthorsCif leaves
    // authorMarkup alone.
    QString getAuthorsCif(const QStringList &authorLoop, const QStringList &addressLoop);
    QString setAuthorsCif(const QStringList &authorLoop, const QStringList &addressLoop);
    // Forgets the document: author group and identifier answers.
    void clear();

    // The article markup's form of a converted text: decimal references above
    // ">" as characters, then the characters of the entity table as entity
    // names (a few as plain text), fullwidth ASCII folded, "&degrees;" as
    // "&deg;". Depends on the text alone.
    static QString htmtosgmlEnts(const QString &text);

    QString authorMarkup;
    QMap<QString, QString> countryCodes;
    QStringList verifiedVexaids;
    QStringList verifiedOrcids;
    int fileItMode = 0;

private slots:
    void pelmRequestFinished(QNetworkReply *reply);
    void orcidRequestFinished(QNetworkReply *reply);

private:
    struct AuthorValues {
        QString forename, surname, suffix, email, phone, fax, vexaid, orcid, note, corrauthor, contactauthor;
    };
    // One author's block; sends the checks of its identifiers.
    QString authorBlock(const AuthorValues &author, const QString &initials, const QStringList &letters);
    // The structured address text from its parts (department to country).
    QString structuredAddress(const std::function<QString(const char *)> &part) const;
    static QString shortGroup(const QStringList &surnames, const QString &etAl);
    void loadCountryCodes();
    void sendCheck(const QString &path, const QString &idKey, const QString &id, const QString &nameKey,
                   const QString &surname, bool member);
};

#endif

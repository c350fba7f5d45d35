#ifndef KESTROW_TROVAUTHORS_TROVHTMLDOC_H
#define KESTROW_TROVAUTHORS_TROVHTMLDOC_H

#include <QColor>
#include <QDate>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class trovRefs;

// The helper's converter of the paper into the SGML article: the state of one
// conversion between the page's commands (pieces of the paper's HTML parsed
// into paragraphs, tables, footnotes and citations), the passes that turn them
// into article markup, the reference check and the article's author group
// with online checks of the member and ORCID identifiers it names.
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
    // Forgets the document: parsed lists, author group, identifier answers
    // and the collected character codes.
    void clear();
    // The article file's folder and base name (cut to the paper code when the
    // name begins with one) from the document's path.
    void setFilename(const QString &path);
    // The folder and base name setFilename takes from a path.
    static void splitFilename(const QString &path, QString *folder, QString *baseName);

    // The article markup's form of a converted text: decimal references above
    // ">" as characters, hexadecimal ones as the decimal reference of the
    // same number would be, then the characters of the entity table as entity
    // names (a few as plain text), fullwidth ASCII folded, "&degrees;" as
    // "&deg;". Inside a quoted value of a start tag the table's forms stay
    // characters of the value: its quote as the quote's reference, and a
    // character the table writes as markup as itself; a "<" the folding
    // makes is "&#60;" everywhere. Depends on the text alone.
    static QString htmtosgmlEnts(const QString &text);
    // The text with each named reference of HTML that the article's document
    // type does not declare ("&ldquo;") as the hexadecimal references of its
    // characters, which htmtosgmlEnts reads as it reads those characters.
    // Inside a formula a name stays, to become a control word of TeX.
    static QString undeclaredNamesAsReferences(const QString &text);
    // The article markup with every "&" that the article's parser would read
    // as the start of a reference the article cannot hold (an entity name its
    // document type does not declare, with or without ";", a character number
    // beyond Unicode, a function name) written "&amp;", so that what follows
    // reads as the characters written.
    static QString undeclaredReferencesAsText(const QString &text);

    // One piece of the paper's HTML: cls is "html" for a whole document or the
    // paragraph class every paragraph of the piece takes.
    void addElement(const QString &html, const QString &cls);
    void parseHtml(const QString &html, const QString &cls);
    QStringList parsePara(const QString &block);
    QString parseTable(const QString &table);
    QString parseFootnotes(const QString &html, QStringList *footnotes);
    // Reduces word-processor HTML to the inline tags; keys name the block
    // tags ("p", "table") that are kept.
    QString tidyHtml(const QString &html, const QStringList &keys);

    // The entry's paragraph class; the entry is cut to its inline content
    // with its footnotes attached. A footnote is attached at its first
    // reference of the article only (see footnotesWritten): a later one
    // refers to the same note.
    QString normalizeAndGetElementClass(QString *element);

    QString getNearestNamedColor(const QString &color);
    QString replaceColorSpans(const QString &html);

    // 0: open access agreement beside the article; 1: none; 2: see note.
    int checkCopyrightSgml(const QString &code, const QString &articlePath, QString *note);
    void entityrep(QString *table, const QString &reference, const QString &name);

    QString htmtosgml(const QString &text);
    QString htmTableToSgml(const QString &html, const QString &mode);

    // The whole article from the lists; the preview page's body goes to preview.
    QString getSgml(QString *preview);
    // The day the article head reckons the coming issue from; today when
    // not set.
    QDate articleDate;
    QString postProcessSgml();

    QString parseReferences(const QStringList &refs);
    void fullReferenceParse(const QString &options);

    QString fileFolder;
    QString fileBaseName;
    QStringList charCodeList;
    int fileItMode = 0;
    QStringList elementList;
    QStringList tableList;
    QStringList footnoteList;
    // The footnotes of footnoteList whose text the article holds already;
    // emptied when an article begins.
    QSet<int> footnotesWritten;
    QStringList citationList;
    // A line for each note whose text the footnote parse wrote into another
    // note's, where that note referred to it; emptied with the lists.
    QStringList nestedFootnoteNotes;
    // Where the footnote parse put back each note it took out of the text,
    // by the note's index in footnoteList: at its marks, the first of which
    // has its link's end or has none (such a mark is its start tag and the
    // word processor's number of the note after it), into another note's
    // text, or nowhere. The article writes a note that it holds
    // nowhere at the end of the body, and names it. Emptied with the lists.
    enum class FootnotePlace { Marks, OpenMarks, InNote, Nowhere };
    QHash<int, FootnotePlace> footnotePlaces;
    // What the document holds that the article leaves out, each as the
    // notes name it (trovLeftOut::inDocument), in the document's order;
    // emptied with the lists.
    QStringList leftOut;
    // What the reading of the document said of its text that the article
    // holds as written though it may read otherwise (characters of the
    // Symbol font that its table names none for); emptied with the lists.
    QStringList readingNotes;
    // The citation comments of the piece being parsed, as the document's
    // reading wrote them; the piece's text holds "<!--trov_field N-->" for
    // entry N until its paragraphs and tables take them.
    QStringList citationFields;
    QString authorMarkup;
    QMap<QString, QString> countryCodes;
    QStringList verifiedVexaids;
    QStringList verifiedOrcids;
    // What became of each identifier sent for checking, by kind (member id
    // or ORCID) and value. Only one the service answered for and did not
    // confirm leaves the article; one whose check is still out or did not
    // reach the service stays, unchecked.
    enum class CheckState { Waiting, Answered, Unreached };
    QHash<QString, CheckState> vexaidChecks;
    QHash<QString, CheckState> orcidChecks;
    // What the last post-processing did with the identifiers: each one it
    // took out, and each one it kept unchecked.
    QStringList identifierNotes;
    QStringList referenceList;
    // The checker's list as it answered, in its bibliography element; the
    // post-processing puts the article's form of it into the article.
    QString formattedReferences;
    // What the last reference run came to, in the words of the page's
    // status line.
    QString referenceCheckNote;
    QString sgmlText;
    // What the last article had to say to the author: files beside the
    // document that were not used, markup of the preview shown as text.
    QStringList articleNotes;
    QNetworkAccessManager *networkManager = nullptr;
    trovRefs *refChecker = nullptr;
    // Kept in order: of two named colours equally near, the first wins.
    QVector<QPair<QString, QColor>> namedColors;
    QHash<QString, QString> nearestColorCache;

signals:
    void referenceCheckFinished();

private slots:
    void pelmRequestFinished(QNetworkReply *reply);
    void orcidRequestFinished(QNetworkReply *reply);
    void addFormattedReferences(const QString &formatted);

private:
    // The document's citation comments into citationFields, each replaced
    // by its stand-in.
    QString takeFields(const QString &markup);
    // The passes over the whole article once its head is in front: markup,
    // unconfirmed member ids, table footnote numbers, the entity log's codes.
    QString finishArticle(const QString &article);
    // The article without the member ids (or ORCIDs) the service answered
    // for and did not confirm; removed gets a line for each id taken out,
    // unchecked (when given) one for each kept without an answer.
    QString withoutRefusedIdentifiers(const QString &article, bool member, QStringList *removed,
                                      QStringList *unchecked) const;
    // Whether the last reference run took the colour marks out of the
    // article: a run that ends without a list writes that much.
    bool colourDropped = false;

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

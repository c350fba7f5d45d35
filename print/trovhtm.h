#ifndef KESTROW_PRINT_TROVHTM_H
#define KESTROW_PRINT_TROVHTM_H

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QColor;
class QIODevice;
class QNetworkReply;
namespace Hyphenate
{
class Hyphenator;
}

// The print-ready paper builder: cuts the HTML preprint of a paper into its
// sections and structure tables, sets them in the journal's print layout
// (hyphenated, justified, numbered, with linked references) and exports the
// paper and its supporting information as PostScript and/or PDF through a
// hidden print preview. The whole job runs inside the working constructor;
// the caller then looks for the files (named after the input path, see
// trovhtmoutput.cpp). The dialog is never shown.
//
// The option list: element 0 is ignored, element 1 is the path of the .htm
// file the page belongs to (only its name and folder are used), the rest are
// options (trovhtmoptions.cpp).
class trovHtm : public QDialog
{
    Q_OBJECT

public:
    explicit trovHtm(QWidget *parent = nullptr);
    // With fewer than two options an empty dialog that does nothing. The
    // page of a long paper runs to megabytes: a caller that needs it no
    // more moves it in, and the builder lets it go once cut up.
    trovHtm(QString html, const QStringList &options, QWidget *parent = nullptr);
    ~trovHtm() override;

    void processHtml(QString html, const QStringList &options);
    // The same job from the program's own command line: reads the file named
    // by argument 1 and ends the process.
    void run();

    // Why an output file is missing after the job; empty when all were written.
    QStringList problems() const { return jobProblems; }
    // What the print changed in its documents to stay within the bounds of
    // its layout (trovHtmX::boundedNotes), one log line each.
    QStringList notes() const { return jobNotes; }

    // Soft hyphens ("&shy;") in systematic chemical names; in the mode "full"
    // also in long words, by the pattern hyphenator. Only the page's text
    // gets them, never a tag, a value or a comment.
    QString hyphenFormat(const QString &text, const QString &mode) const;
    // Hyphenation by mode ("full", "hy", else none), justified paragraphs when
    // justify is set, indented follow-on paragraphs in the mode "full" and
    // upright hyphens in italic runs.
    QString justifiedFormat(const QString &text, bool justify, const QString &mode) const;
    // The hyphens of the text in each italic run stand upright between two
    // italic runs ("<i>a</i>-<i>b</i>").
    static QString hyphensOutOfItalics(const QString &text);
    // The page with the listing of the paper's data files in the comment
    // before "</body>" that the builder reads back; the listing names files
    // and blocks, written so that nothing of theirs ends the comment.
    static QString withDataFiles(QString page, const QString &listing);
    // The paper HTML cleaned for printing: every comment goes. The paper
    // holds CIF text: each step edits text as text and tags as tags
    // (printTidy), so that none reaches into a value it does not own.
    static QString tidyHtml(const QString &text);
    static QString sgmlToUnicode(const QString &text);

    // An older-layout title in article markup turned into print HTML.
    static QString convertTitleMarkup(const QString &title, const QString &inputFolder);
    // The outside image converter; true when target exists afterwards.
    static bool convertImageToJpg(const QString &source, const QString &target);
    // folder/name.png typeset from tex by TeX; true when it was made.
    static bool createTexImage(const QString &tex, const QString &folder, const QString &name);

    // The job state, worked on step by step (trovhtmjob.h).
    struct Job;

public slots:
    // Saves a downloaded image into the image cache folder.
    void netReplyFinished(QNetworkReply *reply);

private:
    // The soft hyphens of one text without markup.
    QString hyphenedText(const QString &text, const QString &mode) const;
    friend class TrovHtmTest;

    // The English hyphenator; none when its patterns are missing (problems says why).
    static std::unique_ptr<Hyphenate::Hyphenator> makeHyphenator(QStringList *problems);
    static void readOptions(Job &job, const QStringList &options);
    static void readDataFiles(Job &job);
    static void cutSections(Job &job);
    static void prepareTables(Job &job);
    void formatText(Job &job) const;
    void writeDocuments(Job &job);
    // Copies a PostScript file from in to out line by line, its coloured
    // links made live link annotations; false when out takes no more.
    static bool rewritePostScript(QIODevice &in, QIODevice &out, const QStringList &targets, const QString &journalCode);
    static QString linkColour(int number);
    // The colour a journal's links print in ("c", "e", "x"); black for any
    // other code.
    static QColor journalLinkColour(const QString &journalCode);
    // The style attribute (with its blank) of a link in a job without
    // PostScript, whose links are live in the PDF as they are: the
    // journal's colour, or "" where that is black.
    static QString pdfLinkStyle(const QString &journalCode);

    std::unique_ptr<Hyphenate::Hyphenator> hyphenator;
    QStringList jobProblems;
    QStringList jobNotes;
};

#endif

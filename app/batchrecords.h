#ifndef KESTROW_APP_BATCHRECORDS_H
#define KESTROW_APP_BATCHRECORDS_H

#include <QString>

// The texts the batch jobs write for the preprint service: the preview
// page around a fragment, and the records, report page and article
// skeleton that a macromolecular production run leaves for the service's
// submission system. Plain functions of their inputs, so that what the
// submission system reads can be checked without a run.
namespace batchRecords
{

// The XHTML preview page ("pellora preview") around body, styled by the
// stylesheet at stylesheetAddress.
QString previewPage(const QString &body, const QString &stylesheetAddress);

// The submitting user's details, read from the service's user record file.
struct userRecord {
    QString title, firstName, initials, surname, dynasty, email, memberId, postalAddress;
};
userRecord readUserRecord(const QString &xml);

// A macromolecular production run for the preprint service: what it is
// given (the submission folder, counted only when "/submit/" stands inside
// it, the journal and the submitting user), and what the preprint builder
// leaves besides its page: the records as it extends them, its reports and
// the pieces of the article skeleton.
struct production {
    bool submission = false;
    QString folder, journal;
    userRecord user;
    QString articleRecord, authorRecord, mainReport, authorReport;
    QString front, body, tables, figures, back;
};
// A production run's start for the options of "-htmmo" (the output files,
// the submission folder and the journal code from position 1); the user
// record is read from userRecordXml.
production startProduction(const QString &folder, const QString &journal, const QString &userRecordXml);

// The production file beside the submission folder: every "/submit/" of
// folder replaced by "/" + name.
QString besideSubmission(const QString &folder, const QString &name);

// The article record (its head and the builder's key lines) closed with
// the journal, the language and the store line; the author record with
// the member id filled in and its store line. Every value is written as
// the inside of a single-quoted Perl string.
QString finishedArticleRecord(const QString &record, const QString &journalCode, const QString &folder);
QString finishedAuthorRecord(QString record, const QString &memberId, const QString &folder);

// The report page: the main and the author report, each in its own div
// when it is not empty.
QString reportPage(const QString &mainReport, const QString &authorReport);

// The article skeleton from the builder's pieces; the tables and figures
// paragraphs join the last section of the body. Written in ASCII: every
// other character as an entity name or a character reference.
struct skeletonPieces {
    QString front, body, tables, figures, back;
    QString coden, editor, issn;
};
QString articleSkeleton(const skeletonPieces &pieces);

} // namespace batchRecords

#endif

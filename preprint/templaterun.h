#ifndef KESTROW_PREPRINT_TEMPLATERUN_H
#define KESTROW_PREPRINT_TEMPLATERUN_H

#include <QString>
#include <QStringList>

// One filling of a paper template: the page as its markers are filled, what
// the run reads from its arguments, and the texts its steps hand on. A plain
// value that lives for one run.
struct TemplateRun {
    QString text;     // the template, then the filled page
    QString format;   // "fullformat" or empty
    QString baseName; // output file name without folder, less its last four characters
    bool word = false;      // a word-processor template (name holds "_word")
    bool folioview = false; // a print-ready template (name holds "folioview")
    QString *scriptData = nullptr;

    // --- texts of the abstract and body step for the body template ---
    QString synthesisParagraph;
    QString refinementParagraph;
    QString commentParagraph;
    QString relatedLiteratureParagraph;
    QString preparationText;
    QString refinementText;
    QString sectionText;
    QStringList bodyElements;
    QStringList bodyTitles;
    QStringList bodyContents;
};

#endif

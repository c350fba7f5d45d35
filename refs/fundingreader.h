#ifndef KESTROW_REFS_FUNDINGREADER_H
#define KESTROW_REFS_FUNDINGREADER_H

#include <QString>
#include <QStringList>

// Reads the funding HTML of a submission (spans of the classes "funder",
// "fundref-name", "fundref-subname", "fundref-grant" and
// "fundref-grant-group") into the funder groups of the article markup.
class FundingReader
{
public:
    // doiResolver: the resolver address in front of the funder registry's
    // DOI prefix in funder identifiers.
    explicit FundingReader(const QString &doiResolver);

    // One "<fundgroup>" element per funder span, in order; empty when the
    // HTML has no funder span.
    QStringList groups(const QString &html);

private:
    void closeFunder();
    // The grant group whose open tag ends at tagEnd; returns where reading
    // goes on.
    int grantGroup(const QString &html, int position, int tagEnd);

    QString resolver;
    QStringList funderGroups;
    QString name;
    QString nameId;
    QString subname;
    QString subnameId;
    QString awards;
    int funders = 0;
};

#endif

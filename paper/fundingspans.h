#ifndef KESTROW_PAPER_FUNDINGSPANS_H
#define KESTROW_PAPER_FUNDINGSPANS_H

#include <QList>
#include <QString>
#include <QStringList>

// The funding statement is HTML whose span elements carry the funders:
// "funder" opens a funder, "fundref-name" and "fundref-subname" name it
// (their data-id attributes hold the registry identifiers), "fundref-grant"
// is a plain award number and "fundref-grant-group" a grant with spans of
// its number ("fundref-grant-id"), kind ("fundref-grant-type") and
// recipients ("fundref-grant-recipient"). Text outside spans is ignored.
// The article markup and the funding page both read the statement so.

struct fundingGrant {
    QString number;
    QString type; // empty when the grant names none
    QStringList recipients;
    bool grouped = false; // read from a grant group, not a plain grant span
};

struct fundingFunder {
    QString name;
    QString nameId;
    QString subname;
    QString subnameId;
    QList<fundingGrant> grants;
};

// The funders in order, their texts exactly as the spans hold them. Each
// funder span starts a new funder and drops what came before the first one;
// the last funder is always in the list, so a statement without funder
// spans gives one funder with whatever name and grant spans it has.
// *funderSpans counts the funder spans.
QList<fundingFunder> readFundingSpans(const QString &html, int *funderSpans);

#endif

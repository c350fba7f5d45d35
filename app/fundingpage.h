#ifndef KESTROW_APP_FUNDINGPAGE_H
#define KESTROW_APP_FUNDINGPAGE_H

#include <QString>
#include <QStringList>

// The data that fills the funding form page: the funders read from the
// funding statement (see paper/fundingspans.h) and the paper's authors as
// the recipients a grant can name. Both go into the page's script as JSON
// whose texts are plain text, every "<" written as an escape so that no
// "</script>" or "<!--" can end the page's script element.
namespace fundingPage
{

// HTML text with its entities ("&gt;", "&lt;", "&apos;", "&quot;", "&amp;",
// in this order) and its numeric character references as characters; a
// reference that names no character stays as it is.
QString plainText(const QString &html);
// The funders as a JSON array of {"name", "id", "subname", "subid",
// "grants"}, each grant {"id", "type", "recipients"}; a plain grant has the
// type "award" and no recipients, a grant group at least one recipient.
QString funderData(const QString &fundingHtml);
// "recipients=" and a JSON array of {"id", "value"}: the position counted
// from 0 and the name, for each name in order.
QString recipientData(const QStringList &names);
// The page with "/*fdata*/" replaced by "fdata=" and the funders (only
// when the statement is not empty) and "/*recipients*/" by the recipients
// (only when there are names).
QString filledPage(QString page, const QString &fundingHtml, const QStringList &names);

} // namespace fundingPage

#endif

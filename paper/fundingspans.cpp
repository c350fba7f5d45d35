/*
 * Walks the opening span tags of an HTML string from left to right and sorts what they hold into
 * funders and their grants. The walk keeps one current funder, which later name and grant spans
 * fill until the next funder tag or the end of the text. Grant groups go to a nested reader that
 * follows tag depth and says where the walk resumes. Both share two QRegExp members whose captures
 * belong to the latest search, so captures are copied out before another search runs.
 */
#include "paper/fundingspans.h"

#include <QRegExp>

namespace
{

// The class of a span, found with its quotes so that "fundref-grant" is not
// taken for one of the longer names that begin with it.
QString spanClass(const QString &attributes, const QStringList &classes)
{
    // Tag names match in either case, but class names match exactly. The name has to fill the
    // quotes: class="funder" matches, class="big funder" does not.
    for (const QString &name : classes)
        if (attributes.contains(QLatin1Char('"') + name + QLatin1Char('"')))
            return name;
    // An empty kind fits no branch in run, so such a span is passed over and the walk goes on
    // behind its tag.
    return QString();
}

class spanScan
{
public:
    explicit spanScan(const QString &text) : text(text) {}
    QList<fundingFunder> run(int *funderSpans);

private:
    // The grant group whose opening tag stands at position; returns where
    // the scan goes on.
    int readGroup(int position, int length, fundingFunder *funder);

    // Held by reference, so the caller's string must outlive the scan; the results are strings cut
    // out with mid().
    const QString &text;
    QRegExp opening{QStringLiteral("<span\\s([^>]+)>"), Qt::CaseInsensitive};
    QRegExp closing{QStringLiteral("</span\\s*>"), Qt::CaseInsensitive};
};

QList<fundingFunder> spanScan::run(int *funderSpans)
{
    static const QStringList classes = {QStringLiteral("funder"), QStringLiteral("fundref-name"),
                                        QStringLiteral("fundref-subname"), QStringLiteral("fundref-grant"),
                                        QStringLiteral("fundref-grant-group")};
    QRegExp dataId(QStringLiteral("data-id=\"([^\"]+)\""), Qt::CaseInsensitive);
    QList<fundingFunder> funders;
    fundingFunder current;
    int count = 0;
    int position = opening.indexIn(text, 0);
    while (position >= 0) {
        // Copied at once because readGroup searches with the same expression and replaces its
        // captures.
        const QString attributes = opening.cap(1);
        const int length = opening.matchedLength();
        const QString kind = spanClass(attributes, classes);
        int next = position + length;
        if (kind == QLatin1String("funder")) {
            if (count > 0)
                funders.append(current);
            ++count;
            current = fundingFunder();
            // Goes on just behind "<span" and its blank; the rest of this tag cannot match again,
            // and the spans nested in the funder are still found.
            next = position + 6;
        } else if (kind == QLatin1String("fundref-name") || kind == QLatin1String("fundref-subname")) {
            const bool main = kind == QLatin1String("fundref-name");
            // Without a data-id the identifier already stored stays as it is.
            if (dataId.indexIn(attributes) >= 0)
                (main ? current.nameId : current.subnameId) = dataId.cap(1);
            // The text ends at the first closing tag, and without one the name is left unchanged.
            const int end = closing.indexIn(text, position);
            if (end >= 0)
                (main ? current.name : current.subname) = text.mid(position + length, end - position - length);
        } else if (kind == QLatin1String("fundref-grant")) {
            const int end = closing.indexIn(text, position);
            if (end >= 0) {
                fundingGrant grant;
                grant.number = text.mid(position + length, end - position - length);
                current.grants.append(grant);
            }
        } else if (kind == QLatin1String("fundref-grant-group")) {
            next = readGroup(position, length, &current);
        }
        position = opening.indexIn(text, next);
    }
    funders.append(current);
    *funderSpans = count;
    return funders;
}

// A group is appended only once its own closing tag is reached.
int spanScan::readGroup(int position, int length, fundingFunder *funder)
{
    const int firstClose = closing.indexIn(text, position);
    const int firstOpen = opening.indexIn(text, position + length);
    // A closing tag before the next opening one means the group has no inner spans, so no grant is
    // made and the walk resumes behind the group's tag.
    if (firstOpen < 0 || (firstClose >= 0 && firstClose < firstOpen))
        return position + length;
    static const QStringList inner = {QStringLiteral("fundref-grant-id"), QStringLiteral("fundref-grant-type"),
                                      QStringLiteral("fundref-grant-recipient")};
    fundingGrant grant;
    grant.grouped = true;
    // Depth counts the open spans, the group itself included. With one inner id span it runs 1, 2,
    // 1, 0, and the last closing tag ends the group.
    int depth = 1;
    int at = position + length;
    while (true) {
        const int open = opening.indexIn(text, at);
        const QString attributes = opening.cap(1);
        const int openLength = opening.matchedLength();
        const int close = closing.indexIn(text, at);
        // The text ran out before the group closed: the half-read grant is dropped, and the walk
        // resumes behind the last tag handled.
        if (close < 0)
            return at;
        if (open >= 0 && open < close) {
            const QString kind = spanClass(attributes, inner);
            const QString value = text.mid(open + openLength, close - open - openLength);
            if (kind == inner.at(0))
                grant.number = value;
            else if (kind == inner.at(1))
                grant.type = value;
            else if (kind == inner.at(2))
                grant.recipients << value;
            // Steps behind the opening tag only, so the closing tag that ended the value is met
            // again and lowers the depth.
            at = open + openLength;
            ++depth;
            continue;
        }
        at = close + closing.matchedLength();
        if (--depth == 0)
            break;
    }
    funder->grants.append(grant);
    return at;
}

} // namespace

QList<fundingFunder> readFundingSpans(const QString &html, int *funderSpans)
{
    return spanScan(html).run(funderSpans);
}

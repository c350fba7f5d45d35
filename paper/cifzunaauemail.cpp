/*
 * Looks up an author's e-mail in the submission record that belongs to a CIF, comparing surnames
 * without regard to letter case; the answer is empty unless one e-mail with an "@" can be settled
 * on.
 */
#include "paper/cifzunaau.h"

#include "convert/ciffromhtm.h"
#include "paper/authortext.h"

#include <QRegExp>

namespace
{

QString element(const QString &record, const QString &tag)
{
    QRegExp finder(QStringLiteral("<%1>(.+)</%1>").arg(tag));
    finder.setMinimal(true);
    return finder.indexIn(record) >= 0 ? finder.cap(1).trimmed() : QString();
}

} // namespace

// The submission system writes one <author> record per author; only the
// surname decides, because the forenames there are often shortened.
QString cifZunaAu::findEmail(const QString &surname, const QString &forename, const QString &cifPath)
{
    Q_UNUSED(forename);
    const QString wanted = surname.trimmed().toLower();
    if (wanted.isEmpty())
        return QString();
    const QString text = authorText::submissionRecord(cifPath, QStringLiteral(".submission_info"));
    if (text.isEmpty())
        return QString();

    cifFromHtm converter(nullptr);
    QRegExp record(QStringLiteral("(<author>.*</author>)"));
    // Without minimal matching, one match would run from the first opening tag to the last closing
    // one.
    record.setMinimal(true);
    QString email;
    bool taken = false;
    int position = 0;
    while ((position = record.indexIn(text, position)) >= 0) {
        const QString found = record.cap(1);
        position += record.matchedLength();
        if (converter.findreplaceUnicode(element(found, QStringLiteral("surname"))).toLower() != wanted)
            continue;
        // A second record with this surname, after one that gave an e-mail, leaves the choice
        // open, so none is returned. A first namesake without an e-mail leaves taken false, and
        // the next may still supply it.
        if (taken) {
            email.clear();
            break;
        }
        email = element(found, QStringLiteral("email"));
        taken = !email.isEmpty();
    }
    if (!email.contains(QLatin1Char('@')))
        return QString();
    return email.trimmed();
}

#include "markup/cifsgml.h"

#include "common/fileread.h"

#include <QFileInfo>

namespace
{

// Reads an agreement file beside the CIF whole; false when it cannot be
// read. The CIF's folder may be a received one: the file is read only as a
// plain file inside it.
bool readAgreement(const QString &path, QString *text)
{
    return fileRead::text(path, text, fileRead::recordLimit, QFileInfo(path).absolutePath()).isEmpty();
}

} // namespace

int cifSgml::checkCopyright(const QString &journal, const QString &cifPath, QString *messages)
{
    // Only the maker's production staff have the agreement files; everyone
    // else publishes open access.
    if (!inHouseMode)
        return 0;
    const QString stem = cifPath.left(cifPath.length() - 4);
    const QString copyrightPath = stem + QLatin1String("copyright.txt");
    const QString warrantyPath = stem + QLatin1String("warranty.txt");
    const QString openAccessPath = stem + QLatin1String("openaccess.txt");

    QString copyright;
    QString warranty;
    QString openAccess;
    const bool copyrightFound = readAgreement(copyrightPath, &copyright);
    if (!copyrightFound)
        logmsg(QLatin1String("Unable to open ") + copyrightPath, 2);
    if (!readAgreement(warrantyPath, &warranty))
        logmsg(QLatin1String("Unable to open ") + warrantyPath, 2);
    if (readAgreement(openAccessPath, &openAccess)) {
        logmsg(QStringLiteral("openaccess file found"), 2);
        if (!openAccess.trimmed().isEmpty())
            return 0;
        logmsg(QStringLiteral("openaccess file is empty"), 2);
    } else {
        logmsg(QLatin1String("Unable to open ") + openAccessPath, 2);
    }
    const bool journalC = journal == QLatin1String("c");
    if (copyrightFound) {
        logmsg(QStringLiteral("copyright file found"), 2);
        if (!copyright.trimmed().isEmpty()) {
            if (!journalC)
                *messages = QStringLiteral(
                    "<p>Note: copyright transferred for Zuna E paper - Check if it should be open access?</p>");
            return 1;
        }
        logmsg(QStringLiteral("copyright file is empty"), 2);
    }
    *messages = QStringLiteral("<p>Note: no copyright or license agreement - \n Check that a request appears on the proof</p>");
    return journalC ? 2 : 3;
}

// The supporting-information cover page of a paper, built from its article
// file and put on the clipboard, with the journal record for the pages.

#include "trovauthors/application.h"

#include "common/fileread.h"
#include "trovauthors/textfiles.h"
#include "trovauthors/trovauthorssettings.h"
#include "trovauthors/trovhtmldoc.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRegularExpression>

namespace {

QString firstMatch(const QString &text, const QString &pattern, int group = 1)
{
    return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).match(text).captured(group);
}

QString authorNames(const QString &article)
{
    static const QRegularExpression author(QStringLiteral("<au[^>]*>(.*?)</au>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QStringList names;
    for (QRegularExpressionMatchIterator it = author.globalMatch(article); it.hasNext();) {
        const QString text = it.next().captured(1);
        QString name = firstMatch(text, QStringLiteral("<fnm[^>]*>(.*)</fnm>"));
        const QString surname = firstMatch(text, QStringLiteral("<snm[^>]*index=\"([^\"]+)\"[^>]*>(.*)</snm>"), 2);
        if (!surname.isEmpty())
            name += QLatin1Char(' ') + surname;
        const QString suffix = firstMatch(text, QStringLiteral("<jnr[^>]*>(.*)</jnr>"));
        if (!suffix.isEmpty())
            name += QLatin1Char(' ') + suffix;
        names << name.trimmed();
    }
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

struct JournalStyle {
    char code;
    const char *colour;
    bool zuna;
};

const JournalStyle journalStyles[] = {
    {'a', "#003366", true}, {'b', "#263a15", true}, {'c', "#c30f00", true},  {'d', "#4d3f00", true},
    {'e', "#401434", true}, {'f', "#1f481d", true}, {'j', "#43260a", false}, {'s', "#162d41", false},
    {'m', "#990000", false},
};

} // namespace

bool Application::getSupData(const QString &path)
{
    QString folder, baseName;
    trovHtmlDoc::splitFilename(path, &folder, &baseName);
    QString refused;
    const QString article = textFiles::read(folder + QLatin1Char('/') + baseName + QStringLiteral(".sgml"), folder,
                                            fileRead::listLimit, &refused);
    if (!refused.isEmpty())
        return false;

    const QString title = firstMatch(article, QStringLiteral("<atl>(.*?)</atl>"));
    auto info = [&article](const char *name) {
        return firstMatch(article, QStringLiteral("<jnlinfo[^>]+%1=\"([^\"]+)\"").arg(QLatin1String(name)));
    };
    const QString journalName = info("name");
    QString abbreviation = info("abbrtitle");
    const QString year = info("yr");
    const QString volume = info("volume");
    QString firstPage = info("fpage");
    const QString lastPage = info("lpage");
    QString doi = info("doi");
    const QString rootDoi = firstMatch(article, QStringLiteral("<vexa\\-art[^>]+doi=\"([^\"]+)\""));
    if (!rootDoi.isEmpty())
        doi = rootDoi;

    QString code = abbreviation.right(1).toLower();
    if (abbreviation == QLatin1String("VexaJ"))
        code = QStringLiteral("m");
    else if (abbreviation.contains(QStringLiteral("Rad")))
        code = QStringLiteral("s");
    else if (abbreviation.contains(QStringLiteral("Ostrel")))
        code = QStringLiteral("j");

    QSettings settings = trovAuthorsSettings::store();
    const QString site = settings.value(trovAuthorsSettings::journalSite, trovAuthorsSettings::journalSiteDefault).toString();
    const QString resolver = settings.value(trovAuthorsSettings::doiResolver, trovAuthorsSettings::doiResolverDefault).toString();
    const QString space = settings.value(trovAuthorsSettings::journalRecordNamespace,
                                         trovAuthorsSettings::journalRecordNamespaceDefault).toString();

    QString banner = QStringLiteral("<img src=\"") + site + QStringLiteral("logos/jicons/logobanner_") + code +
                     QStringLiteral(".png\" height=\"94\" style=\"border:0;\" >");
    QString colour = QStringLiteral("#000000");
    QString section;
    const JournalStyle *style = nullptr;
    for (const JournalStyle &entry : journalStyles)
        if (code == QLatin1Char(entry.code))
            style = &entry;
    if (style) {
        colour = QLatin1String(style->colour);
        if (style->zuna) {
            abbreviation = QStringLiteral("Zuna Cryst.");
            section = code.toUpper();
        }
        if (style->code == 'm')
            banner = journalName;
    } else {
        code.clear();
    }

    if (firstPage == QLatin1String("0"))
        firstPage.clear();
    QString pages = firstPage;
    if (!firstPage.isEmpty() && !lastPage.isEmpty() && firstPage != lastPage)
        pages += QLatin1Char('-') + lastPage;

    const QString font = QStringLiteral("font-family:Arial, Optima;");
    const QString ink = QStringLiteral(" color:") + colour + QLatin1Char(';');
    QString shownTitle = sgmlToUnicode(title);
    shownTitle.replace(QStringLiteral("<it>"), QStringLiteral("<i>")).replace(QStringLiteral("</it>"), QStringLiteral("</i>"));
    const QString page =
        QStringLiteral("<p style=\"font-size:36pt;font-weight:bold;") + font + ink + QStringLiteral("margin-top:72pt;\">") +
        QStringLiteral("<a style=\"color:") + colour + QStringLiteral(";text-decoration:none;\" href=\"") + site + code +
        QStringLiteral("\">") + banner + QStringLiteral("</a></p>") +
        QStringLiteral("<p style=\"font-size:12pt;font-weight:bold;") + font + ink + QStringLiteral("\">Volume ") + volume +
        QStringLiteral(" (") + year + QStringLiteral(")</p>") + QStringLiteral("<p style=\"font-size:12pt;") + font + ink +
        QStringLiteral("\"> </p>") + QStringLiteral("<p style=\"font-size:12pt;font-weight:bold;") + font +
        QStringLiteral("\">Supporting information for article:</p>") +
        QStringLiteral("<p style=\"font-size:14pt;margin-top:36pt;font-weight:bold;") + font +
        QStringLiteral(" color:#595959;\"><a style=\"color:#595959;text-decoration:none;\" href=\"") + resolver + doi +
        QStringLiteral("\">") + shownTitle + QStringLiteral("</a></p>") +
        QStringLiteral("<p style=\"font-size:12pt;font-weight:bold;") + font + ink + QStringLiteral("\">") +
        sgmlToUnicode(authorNames(article)) + QStringLiteral("</p>");

    const QString record = QStringLiteral("<vexa:trovjnl xmlns:vexa=\"") + space + QStringLiteral("\"><jnlname>") +
                           journalName + QStringLiteral("</jnlname><jnlabbr>") + abbreviation +
                           QStringLiteral("</jnlabbr><jnlabbrsec>") + section +
                           QStringLiteral("</jnlabbrsec><jnlcategory>supporting information</jnlcategory><jnlyear>") +
                           year + QStringLiteral("</jnlyear><jnlvolume>") + volume + QStringLiteral("</jnlvolume><jnlpages>") +
                           pages + QStringLiteral("</jnlpages><jnldoi>") + doi + QStringLiteral("</jnldoi></vexa:trovjnl>");

    auto *data = new QMimeData;
    data->setHtml(page + QStringLiteral("<o:p></o:p>"));
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    emit supDataXml(record);
    return true;
}

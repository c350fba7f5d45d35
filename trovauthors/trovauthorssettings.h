#ifndef KESTROW_TROVAUTHORS_TROVAUTHORSSETTINGS_H
#define KESTROW_TROVAUTHORS_TROVAUTHORSSETTINGS_H

#include <QSettings>

// The author helper's part of the platform settings store. It shares the
// application name with the word-processor templates that start it, so the
// templates and the helper see one store.
namespace trovAuthorsSettings {

inline constexpr char organisation[] = "kestrow.example.org";
inline constexpr char application[] = "vexaword";

// Full path of the user's master author database; empty until one is made.
inline constexpr char authorsXml[] = "authorsxml";
// The command that hands the update script to the word processor (the script's
// path is appended as its last argument). Empty: the script is only written.
inline constexpr char wordBridge[] = "wordbridge";
// Hosts of the ORCID and member-directory searches: their result pages call
// back into the helper, so only they and the local pages get the bridge.
// Empty (the default): no search service is set up.
inline constexpr char orcidSearchHost[] = "orcidsearchhost";
inline constexpr char pelmSearchHost[] = "pelmsearchhost";

// Scheme and host of the member-id and ORCID checks of the author group.
inline constexpr char identifierCheckHost[] = "identifiercheckhost";
inline constexpr char identifierCheckHostDefault[] = "https://journals.vexa.example.org";

// Addresses of the supporting-information cover page: the journals' web site
// and the DOI resolver (both end in "/"), and the journal record's namespace.
inline constexpr char journalSite[] = "journalsite";
inline constexpr char journalSiteDefault[] = "https://journals.vexa.example.org/";
inline constexpr char doiResolver[] = "doiresolver";
inline constexpr char doiResolverDefault[] = "https://doi.example.org/";
inline constexpr char journalRecordNamespace[] = "journalrecordnamespace";
inline constexpr char journalRecordNamespaceDefault[] = "https://journals.vexa.example.org/trovjnl";

// The publisher's DOI prefix ("/" included), which the article's pii leaves out.
inline constexpr char doiPrefix[] = "doiprefix";
inline constexpr char doiPrefixDefault[] = "10.9999/";

inline QSettings store()
{
    return QSettings(QLatin1String(organisation), QLatin1String(application));
}

// The site of a search service from its host setting: a host name stands
// for its https site; a value with a scheme (and a port) is the site itself.
// Empty when no service is set up.
inline QString searchSite(const char *hostKey)
{
    QString site = store().value(QLatin1String(hostKey)).toString().trimmed();
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    if (!site.isEmpty() && !site.contains(QLatin1String("://")))
        site.prepend(QLatin1String("https://"));
    return site;
}

} // namespace trovAuthorsSettings

#endif

/*
 * Reads and writes the program's persistent settings, one key at a time. The accessors pass a key
 * and, when reading, a default to read() and write(), then convert the result to the type the
 * caller wants. No value is cached here: each call opens the store under the same organisation and
 * application name, and Qt shares changes between such objects in one process, so a value just set
 * is seen by the next read. Defaults are returned but not stored.
 */
#include "services/cifeditsettings.h"

#include <QSettings>
#include <QVariant>

// The fallback serves only a key that is absent. A key stored with an empty string returns that
// empty string, so clearing a setting is not the same as going back to its default.
QVariant cifeditSettings::read(const char *key, const QVariant &fallback)
{
    // Both names are given here, so the store does not depend on the names set on the application
    // object.
    const QSettings store{QLatin1String(cifeditSettings::organisation), QLatin1String(cifeditSettings::application)};
    return store.value(QLatin1String(key), fallback);
}

void cifeditSettings::write(const char *key, const QVariant &value)
{
    QSettings store{QLatin1String(cifeditSettings::organisation), QLatin1String(cifeditSettings::application)};
    // A value the store holds already is not written again: a write makes
    // the store save itself to disk, and windows write their settings often
    // (every dictionary browser at every load).
    const QString name = QLatin1String(key);
    // The contains() test makes sure that an absent key is written even when the new value equals
    // the accessor's default. From then on the stored value holds, whatever default the code
    // supplies later.
    if (store.contains(name) && store.value(name) == value)
        return;
    store.setValue(name, value);
}

QString cifeditSettings::appdir()
{
    return read(key::appdir, QString()).toString();
}

void cifeditSettings::setAppdir(const QString &value)
{
    write(key::appdir, value);
}

QString cifeditSettings::usrfilepath()
{
    return read(key::usrfilepath, QString()).toString();
}

void cifeditSettings::setUsrfilepath(const QString &value)
{
    write(key::usrfilepath, value);
}

// Some store formats give a list of one entry back as a plain string; toStringList() turns that
// into a list of one again.
QStringList cifeditSettings::recentcifs()
{
    return read(key::recentcifs, QStringList()).toStringList();
}

void cifeditSettings::setRecentcifs(const QStringList &value)
{
    write(key::recentcifs, value);
}

QString cifeditSettings::workingdir()
{
    return read(key::workingdir, QString()).toString();
}

void cifeditSettings::setWorkingdir(const QString &value)
{
    write(key::workingdir, value);
}

// With the default of 1, a first start counts the version check as due until another value is
// stored.
int cifeditSettings::checkversion()
{
    return read(key::checkversion, 1).toInt();
}

void cifeditSettings::setCheckversion(int value)
{
    write(key::checkversion, value);
}

// Without a stored value, items are corrected when a CIF is opened. As in the other integer
// accessors, stored text that is not a number converts to 0, not to the default.
int cifeditSettings::lexvetfparsetype()
{
    return read(key::lexvetfparsetype, 2).toInt();
}

void cifeditSettings::setLexvetfparsetype(int value)
{
    write(key::lexvetfparsetype, value);
}

int cifeditSettings::prefsConvert()
{
    return read(key::prefsConvert, 0).toInt();
}

void cifeditSettings::setPrefsConvert(int value)
{
    write(key::prefsConvert, value);
}

int cifeditSettings::prefsSpellLang()
{
    return read(key::prefsSpellLang, 0).toInt();
}

void cifeditSettings::setPrefsSpellLang(int value)
{
    write(key::prefsSpellLang, value);
}

int cifeditSettings::cifsyntaxhighlighting()
{
    return read(key::cifsyntaxhighlighting, 1).toInt();
}

void cifeditSettings::setCifsyntaxhighlighting(int value)
{
    write(key::cifsyntaxhighlighting, value);
}

int cifeditSettings::figsearch()
{
    return read(key::figsearch, 0).toInt();
}

void cifeditSettings::setFigsearch(int value)
{
    write(key::figsearch, value);
}

// Empty stands for no choice made. The family to use instead is defaultSymbolFont in the header,
// and the other two font settings work the same way with their own constants.
QString cifeditSettings::symfont()
{
    return read(key::symfont, QString()).toString();
}

void cifeditSettings::setSymfont(const QString &value)
{
    write(key::symfont, value);
}

QString cifeditSettings::ciffont()
{
    return read(key::ciffont, QString()).toString();
}

void cifeditSettings::setCiffont(const QString &value)
{
    write(key::ciffont, value);
}

QString cifeditSettings::htmfont()
{
    return read(key::htmfont, QString()).toString();
}

void cifeditSettings::setHtmfont(const QString &value)
{
    write(key::htmfont, value);
}

// The preprint starts at 12 points and the CIF text at 10. Neither accessor limits the range, so
// callers get the stored number as it is.
int cifeditSettings::htmfontsize()
{
    return read(key::htmfontsize, 12).toInt();
}

void cifeditSettings::setHtmfontsize(int value)
{
    write(key::htmfontsize, value);
}

int cifeditSettings::ciffontsize()
{
    return read(key::ciffontsize, 10).toInt();
}

void cifeditSettings::setCiffontsize(int value)
{
    write(key::ciffontsize, value);
}

// size() answers 600 by 500 for an absent key, so its result cannot tell a first start from a
// window stored at just that size. This asks the store directly.
bool cifeditSettings::hasSize()
{
    const QSettings store{QLatin1String(cifeditSettings::organisation), QLatin1String(cifeditSettings::application)};
    return store.contains(QLatin1String(key::size));
}

QSize cifeditSettings::size()
{
    return read(key::size, QSize(600, 500)).toSize();
}

void cifeditSettings::setSize(const QSize &value)
{
    write(key::size, value);
}

QPoint cifeditSettings::pos()
{
    return read(key::pos, QPoint(100, 100)).toPoint();
}

void cifeditSettings::setPos(const QPoint &value)
{
    write(key::pos, value);
}

QString cifeditSettings::userfname()
{
    return read(key::userfname, QString()).toString();
}

void cifeditSettings::setUserfname(const QString &value)
{
    write(key::userfname, value);
}

QString cifeditSettings::usersname()
{
    return read(key::usersname, QString()).toString();
}

void cifeditSettings::setUsersname(const QString &value)
{
    write(key::usersname, value);
}

QString cifeditSettings::useraddr()
{
    return read(key::useraddr, QString()).toString();
}

void cifeditSettings::setUseraddr(const QString &value)
{
    write(key::useraddr, value);
}

QString cifeditSettings::lexvetprogram()
{
    return read(key::lexvetprogram, QString()).toString();
}

void cifeditSettings::setLexvetprogram(const QString &value)
{
    write(key::lexvetprogram, value);
}

// This default ends in a slash, as do those of the journal version page, the DOI resolver, the
// script host and the journal site. The ORCID, citation, equation and reference-check defaults do
// not. A new value should keep the ending of the default it replaces.
QString cifeditSettings::versionsite()
{
    return read(key::versionsite, QStringLiteral("http://kestrow.example.org/kestrow/")).toString();
}

void cifeditSettings::setVersionsite(const QString &value)
{
    write(key::versionsite, value);
}

QString cifeditSettings::versionsitejournal()
{
    return read(key::versionsitejournal, QStringLiteral("http://journals.vexa.example.org/services/cif/kestrow/")).toString();
}

void cifeditSettings::setVersionsitejournal(const QString &value)
{
    write(key::versionsitejournal, value);
}

// Scheme and host without a closing slash, unlike the version pages above.
QString cifeditSettings::orcidsite()
{
    return read(key::orcidsite, QStringLiteral("https://submission.vexa.example.org")).toString();
}

void cifeditSettings::setOrcidsite(const QString &value)
{
    write(key::orcidsite, value);
}

QString cifeditSettings::citedinsite()
{
    return read(key::citedinsite, QStringLiteral("https://journals.vexa.example.org")).toString();
}

void cifeditSettings::setCitedinsite(const QString &value)
{
    write(key::citedinsite, value);
}

QString cifeditSettings::doiresolver()
{
    return read(key::doiresolver, QStringLiteral("https://doi.org/")).toString();
}

void cifeditSettings::setDoiresolver(const QString &value)
{
    write(key::doiresolver, value);
}

QString cifeditSettings::xmlnamespace()
{
    return read(key::xmlnamespace, QStringLiteral("http://vexa.example.org")).toString();
}

void cifeditSettings::setXmlnamespace(const QString &value)
{
    write(key::xmlnamespace, value);
}

QString cifeditSettings::pelmsite()
{
    // No directory is reachable out of the box: the search says so.
    return read(key::pelmsite, QString()).toString();
}

void cifeditSettings::setPelmsite(const QString &address)
{
    write(key::pelmsite, address);
}

QString cifeditSettings::scripthost()
{
    return read(key::scripthost, QStringLiteral("https://scripts.vexa.example.org/")).toString();
}

void cifeditSettings::setScripthost(const QString &address)
{
    write(key::scripthost, address);
}

QString cifeditSettings::journalsite()
{
    return read(key::journalsite, QStringLiteral("https://journals.vexa.example.org/")).toString();
}

void cifeditSettings::setJournalsite(const QString &address)
{
    write(key::journalsite, address);
}

// The closing blank is part of the value, since the year is put directly behind it. A replacement
// without the blank would run into the year.
QString cifeditSettings::copyrightnotice()
{
    return read(key::copyrightnotice, QStringLiteral("(c) Vexa ")).toString();
}

void cifeditSettings::setCopyrightnotice(const QString &notice)
{
    write(key::copyrightnotice, notice);
}

QString cifeditSettings::copyrightstatement()
{
    return read(key::copyrightstatement,
                QStringLiteral("Copyright &#169; Vexa. For permission to reproduce this article, please contact the "
                               "publisher."))
        .toString();
}

void cifeditSettings::setCopyrightstatement(const QString &statement)
{
    write(key::copyrightstatement, statement);
}

QString cifeditSettings::equationsite()
{
    return read(key::equationsite, QStringLiteral("https://tex.vexa.example.org")).toString();
}

void cifeditSettings::setEquationsite(const QString &address)
{
    write(key::equationsite, address);
}

// The path brings its own leading slash, so a site stored with a closing slash would give two in a
// row. The address has no key of its own and follows every change of equationsite.
QString cifeditSettings::equationservice()
{
    return equationsite() + QStringLiteral("/pellora/opentex.php");
}

int cifeditSettings::texequationtime()
{
    // A negative value becomes 0, and so does text that is not a number: -5 gives 0, while an
    // absent key gives 15000, that is 15 seconds.
    return qMax(0, read(key::texequationtime, 15000).toInt());
}

QString cifeditSettings::refchecksite()
{
    return read(key::refchecksite, QStringLiteral("http://refcheck.vexa.example.org")).toString();
}

void cifeditSettings::setRefchecksite(const QString &address)
{
    write(key::refchecksite, address);
}

// The default is a full path, whereas the other program and script settings here default to empty
// and leave the choice of a fallback to the caller.
QString cifeditSettings::rurudiprogram()
{
    return read(key::rurudiprogram, QStringLiteral("/usr/local/bin/rurudi")).toString();
}

void cifeditSettings::setRurudiprogram(const QString &program)
{
    write(key::rurudiprogram, program);
}

QString cifeditSettings::trovtexprogram()
{
    return read(key::trovtexprogram, QString()).toString();
}

void cifeditSettings::setTrovtexprogram(const QString &program)
{
    write(key::trovtexprogram, program);
}

QString cifeditSettings::sgmldonescript()
{
    return read(key::sgmldonescript, QString()).toString();
}

void cifeditSettings::setSgmldonescript(const QString &script)
{
    write(key::sgmldonescript, script);
}

QString cifeditSettings::cif2sgmscript()
{
    return read(key::cif2sgmscript, QString()).toString();
}

void cifeditSettings::setCif2sgmscript(const QString &script)
{
    write(key::cif2sgmscript, script);
}

QString cifeditSettings::validationsite()
{
    return read(key::validationsite, QStringLiteral("https://auditrix.vexa.example.org/")).toString();
}

void cifeditSettings::setValidationsite(const QString &address)
{
    write(key::validationsite, address);
}

// A bare host without a scheme, which the user of the value has to add. This and the following
// accessors read keys of the "batch" group and have no setter, so a change goes through write() or
// the store itself.
QString cifeditSettings::previewhost()
{
    return read(key::previewhost, QStringLiteral("pellora.vexa.example.org")).toString();
}

QString cifeditSettings::submissionhost()
{
    return read(key::submissionhost, QStringLiteral("ostrane.vexa.example.org")).toString();
}

QString cifeditSettings::localsubmissionpath()
{
    return read(key::localsubmissionpath, QStringLiteral("localhost/ostrane")).toString();
}

// A complete address of its own: changing journalsite does not move this stylesheet.
QString cifeditSettings::supstylesheet()
{
    return read(key::supstylesheet, QStringLiteral("https://journals.vexa.example.org/e/styles/kestrow-sub.css"))
        .toString();
}

QString cifeditSettings::supcopyright()
{
    return read(key::supcopyright, QStringLiteral("&#169; Vexa ")).toString();
}

// The coden, editor and issn of the article skeleton are three independent keys; an installation
// that replaces one keeps the defaults of the other two.
QString cifeditSettings::skeletoncoden()
{
    return read(key::skeletoncoden, QStringLiteral("ZCSFAA")).toString();
}

QString cifeditSettings::skeletoneditor()
{
    return read(key::skeletoneditor, QStringLiteral("Production Editor")).toString();
}

QString cifeditSettings::skeletonissn()
{
    return read(key::skeletonissn, QStringLiteral("0000-0000")).toString();
}

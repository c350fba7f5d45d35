#ifndef KESTROW_SERVICES_CIFEDITSETTINGS_H
#define KESTROW_SERVICES_CIFEDITSETTINGS_H

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

// The main window's part of the platform settings store: organisation and
// application name, every key of the group "cifedit" as a constant, and one
// accessor per key that supplies the key's default. Everything that reads or
// writes these keys goes through here, so a key is spelt in one place only.
namespace cifeditSettings
{

inline constexpr char organisation[] = "kestrow.example.org";
inline constexpr char application[] = "kestrow";

// "Group/key" strings of the group "cifedit".
namespace key
{
inline constexpr char appdir[] = "cifedit/appdir";
inline constexpr char usrfilepath[] = "cifedit/usrfilepath";
inline constexpr char recentcifs[] = "cifedit/recentcifs";
inline constexpr char workingdir[] = "cifedit/workingdir";
inline constexpr char checkversion[] = "cifedit/checkversion";
inline constexpr char lexvetfparsetype[] = "cifedit/lexvetfparsetype";
inline constexpr char prefsConvert[] = "cifedit/prefs_convert";
inline constexpr char prefsSpellLang[] = "cifedit/prefs_spell_lang";
inline constexpr char cifsyntaxhighlighting[] = "cifedit/cifsyntaxhighlighting";
inline constexpr char figsearch[] = "cifedit/figsearch";
inline constexpr char symfont[] = "cifedit/symfont";
inline constexpr char ciffont[] = "cifedit/ciffont";
inline constexpr char htmfont[] = "cifedit/htmfont";
inline constexpr char htmfontsize[] = "cifedit/htmfontsize";
inline constexpr char ciffontsize[] = "cifedit/ciffontsize";
inline constexpr char size[] = "cifedit/size";
inline constexpr char pos[] = "cifedit/pos";
inline constexpr char userfname[] = "cifedit/userfname";
inline constexpr char usersname[] = "cifedit/usersname";
inline constexpr char useraddr[] = "cifedit/useraddr";
// The outside syntax checker; empty means "lexvet" in the program folder.
inline constexpr char lexvetprogram[] = "cifedit/lexvetprogram";
// Base addresses of the version file: the product site's program page
// (start-up notice) and the journal site's (the validation action's notice).
inline constexpr char versionsite[] = "cifedit/versionsite";
inline constexpr char versionsitejournal[] = "cifedit/versionsitejournal";
// Base addresses (scheme and host) of the author services: the ORCID
// look-up, the author-citation search page, the public DOI resolver (ends
// in "/") and the namespaces of the XML author lists.
inline constexpr char orcidsite[] = "cifedit/orcidsite";
inline constexpr char citedinsite[] = "cifedit/citedinsite";
inline constexpr char doiresolver[] = "cifedit/doiresolver";
inline constexpr char xmlnamespace[] = "cifedit/xmlnamespace";
// Base address (scheme and host) of the crystallographer directory, whose
// search page the author editor opens.
inline constexpr char pelmsite[] = "cifedit/pelmsite";
// The static HTML preprint: the journal site (ends in "/"; the default
// stylesheet lies below it), the copyright notice of the page head (the
// year follows it) and the equation service (scheme and host) whose image
// addresses the page turns into local TeX images.
inline constexpr char journalsite[] = "cifedit/journalsite";
inline constexpr char copyrightnotice[] = "cifedit/copyrightnotice";
// The publisher's copyright and permissions notice (one sentence) of an
// accepted article whose copyright was transferred to the publisher.
inline constexpr char copyrightstatement[] = "cifedit/copyrightstatement";
inline constexpr char equationsite[] = "cifedit/equationsite";
// How long the TeX equations of one build of the paper may take together,
// in milliseconds: those the time runs out for get no picture and are named.
inline constexpr char texequationtime[] = "cifedit/texequationtime";
// The citation of the published reporting guidelines for small-angle
// scattering that the word-processor form of the scattering table names.
inline constexpr char sasguidelines[] = "cifedit/sasguidelines";
// The batch jobs: the preprint service's web server (a host, possibly with
// a path) whose stylesheets and images the preview pages use; the
// submission service's host and its path on a local web server, which an
// installation on those machines uses instead; the default stylesheet and
// the copyright meta text (the year follows it) of the supporting-
// information page; and the CODEN, editor and ISSN of the macromolecular
// article skeleton.
inline constexpr char previewhost[] = "batch/previewhost";
inline constexpr char submissionhost[] = "batch/submissionhost";
inline constexpr char localsubmissionpath[] = "batch/localsubmissionpath";
inline constexpr char supstylesheet[] = "batch/supstylesheet";
inline constexpr char supcopyright[] = "batch/supcopyright";
inline constexpr char skeletoncoden[] = "batch/skeletoncoden";
inline constexpr char skeletoneditor[] = "batch/skeletoneditor";
inline constexpr char skeletonissn[] = "batch/skeletonissn";
// The publisher's script host (ends in "/"), which serves the database
// records and supporting files that the supporting-files page links to.
inline constexpr char scripthost[] = "cifedit/scripthost";

// The highlighter's options (colour names, and 1 or 0 for the two
// rendering switches), read and written by its options dialog.
inline constexpr char staxhldataname[] = "cifedit/staxhldataname";
inline constexpr char staxhldelimiter[] = "cifedit/staxhldelimiter";
inline constexpr char staxhlcomment[] = "cifedit/staxhlcomment";
inline constexpr char staxhlcode[] = "cifedit/staxhlcode";
inline constexpr char staxhltagss[] = "cifedit/staxhltagss";
inline constexpr char staxhltagib[] = "cifedit/staxhltagib";
inline constexpr char staxhlapplyib[] = "cifedit/staxhlapplyib";
inline constexpr char staxhlapplyss[] = "cifedit/staxhlapplyss";
// The online validation service that the dictionary check's closing lines name.
inline constexpr char validationsite[] = "cifedit/validationsite";
// The reference-check service (scheme and host) whose search page every
// reference of the print-ready paper links to. Only "http:" links survive
// the print path's tidy step.
inline constexpr char refchecksite[] = "cifedit/refchecksite";
// The production workflow's absorption-scaling program.
inline constexpr char rurudiprogram[] = "cifedit/rurudiprogram";
// The TeX runner of the TeX test; empty means "trovtex" in the program's py folder.
inline constexpr char trovtexprogram[] = "cifedit/trovtexprogram";
// The production workflow's post-processing of a new article markup; empty
// means "sgmlDone.sh" in the program folder.
inline constexpr char sgmldonescript[] = "cifedit/sgmldonescript";
// The production workflow's conversion script from CIF to article markup,
// run by "python"; empty means "py/cif2sgm.py" in the program folder.
inline constexpr char cif2sgmscript[] = "cifedit/cif2sgmscript";
} // namespace key

// One key ("group/key") of the program's settings store; the dialogs'
// groups read and write theirs through these as well.
QVariant read(const char *key, const QVariant &fallback);
void write(const char *key, const QVariant &value);

QString validationsite();
void setValidationsite(const QString &address);

QString appdir();
void setAppdir(const QString &folder);
QString usrfilepath();
void setUsrfilepath(const QString &folder);
QStringList recentcifs();
void setRecentcifs(const QStringList &paths);
QString workingdir();
void setWorkingdir(const QString &folder);
int checkversion(); // 1: the version check is due
void setCheckversion(int value);
int lexvetfparsetype(); // 2: correct items when a CIF is opened, 1: only report
void setLexvetfparsetype(int value);
int prefsConvert(); // 0 ask, 1 convert, -1 neither
void setPrefsConvert(int value);
int prefsSpellLang(); // 0 American English
void setPrefsSpellLang(int value);
int cifsyntaxhighlighting();
void setCifsyntaxhighlighting(int value);
int figsearch();
void setFigsearch(int value);
QString symfont();
void setSymfont(const QString &family);
QString ciffont();
void setCiffont(const QString &family);
QString htmfont();
void setHtmfont(const QString &family);
int htmfontsize();
void setHtmfontsize(int points);
int ciffontsize();
void setCiffontsize(int points);
// False until the window has stored its size once (a first start).
bool hasSize();
QSize size();
void setSize(const QSize &size);
QPoint pos();
void setPos(const QPoint &position);
QString userfname();
void setUserfname(const QString &name);
QString usersname();
void setUsersname(const QString &name);
QString useraddr();
void setUseraddr(const QString &address);
QString lexvetprogram();
void setLexvetprogram(const QString &program);
QString versionsite();
void setVersionsite(const QString &address);
QString versionsitejournal();
void setVersionsitejournal(const QString &address);
QString orcidsite();
void setOrcidsite(const QString &address);
QString citedinsite();
void setCitedinsite(const QString &address);
QString doiresolver();
void setDoiresolver(const QString &address);
QString xmlnamespace();
void setXmlnamespace(const QString &address);
QString pelmsite();
void setPelmsite(const QString &address);
QString journalsite();
void setJournalsite(const QString &address);
QString scripthost();
void setScripthost(const QString &address);
QString copyrightnotice();
void setCopyrightnotice(const QString &notice);
QString copyrightstatement();
void setCopyrightstatement(const QString &statement);
QString equationsite();
void setEquationsite(const QString &address);
// The address on the equation site of its pictures of TeX equations, to
// which the pages add the query.
QString equationservice();
int texequationtime();
QString refchecksite();
void setRefchecksite(const QString &address);
QString rurudiprogram();
void setRurudiprogram(const QString &program);
QString trovtexprogram();
void setTrovtexprogram(const QString &program);
QString sgmldonescript();
void setSgmldonescript(const QString &script);
QString cif2sgmscript();
void setCif2sgmscript(const QString &script);
QString previewhost();
QString submissionhost();
QString localsubmissionpath();
QString supstylesheet();
QString supcopyright();
QString skeletoncoden();
QString skeletoneditor();
QString skeletonissn();

// The font families the window uses for an empty setting.
inline constexpr char defaultSymbolFont[] = "Times New Roman";
inline constexpr char defaultCifFont[] = "Courier New";
inline constexpr char defaultPreprintFont[] = "Times New Roman";

} // namespace cifeditSettings

#endif

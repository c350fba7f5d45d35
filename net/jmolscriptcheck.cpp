#include "net/jmolscriptcheck.h"

#include <QRegExp>
#include <QSet>
#include <QStringList>

namespace
{

// The commands a view is made of. Everything else (file, script, output,
// variable, flow and object commands among them) is refused.
const QSet<QString> viewCommands = {
    // selection and the atoms shown
    QStringLiteral("select"), QStringLiteral("restrict"), QStringLiteral("display"), QStringLiteral("hide"),
    QStringLiteral("define"),
    // orientation
    QStringLiteral("rotate"), QStringLiteral("zoom"), QStringLiteral("zoomto"), QStringLiteral("moveto"),
    QStringLiteral("translate"), QStringLiteral("center"), QStringLiteral("centre"), QStringLiteral("spin"),
    QStringLiteral("reset"), QStringLiteral("slab"), QStringLiteral("depth"),
    // frame and model
    QStringLiteral("frame"), QStringLiteral("model"),
    // colours, sizes and the ways atoms, bonds and chains are drawn
    QStringLiteral("background"), QStringLiteral("color"), QStringLiteral("colour"), QStringLiteral("spacefill"),
    QStringLiteral("cpk"), QStringLiteral("wireframe"), QStringLiteral("ellipsoid"), QStringLiteral("ellipsoids"),
    QStringLiteral("font"), QStringLiteral("axes"), QStringLiteral("unitcell"), QStringLiteral("boundbox"),
    QStringLiteral("connect"), QStringLiteral("polyhedra"), QStringLiteral("cartoon"), QStringLiteral("cartoons"),
    QStringLiteral("trace"), QStringLiteral("backbone"), QStringLiteral("ribbon"), QStringLiteral("ribbons"),
    QStringLiteral("rocket"), QStringLiteral("rockets"), QStringLiteral("strand"), QStringLiteral("strands"),
    QStringLiteral("meshribbon"), QStringLiteral("meshribbons"), QStringLiteral("dots"), QStringLiteral("halo"),
    QStringLiteral("halos"), QStringLiteral("star"), QStringLiteral("stars"), QStringLiteral("vector"),
    QStringLiteral("vectors"), QStringLiteral("hbond"), QStringLiteral("hbonds"), QStringLiteral("ssbond"),
    QStringLiteral("ssbonds"), QStringLiteral("measure"), QStringLiteral("measures"), QStringLiteral("monitor"),
    QStringLiteral("monitors"),
    // text
    QStringLiteral("label"), QStringLiteral("labels"), QStringLiteral("echo"), QStringLiteral("hover"),
    // display settings (the setting itself is checked below)
    QStringLiteral("set")};

// The commands whose argument may be a quoted text: it is shown, never read
// as a name.
const QSet<QString> textCommands = {QStringLiteral("label"), QStringLiteral("labels"), QStringLiteral("echo"),
                                    QStringLiteral("hover")};

// The settings of "set" that only change how the view is drawn.
const QSet<QString> viewSettings = {
    QStringLiteral("allowembeddedscripts"), QStringLiteral("fontscaling"), QStringLiteral("axes"),
    QStringLiteral("axesmode"), QStringLiteral("unitcell"), QStringLiteral("labeloffset"),
    QStringLiteral("labelfront"), QStringLiteral("displaycellparameters"), QStringLiteral("ellipsoidfill"),
    QStringLiteral("ellipsoidball"), QStringLiteral("ellipsoidaxes"), QStringLiteral("ellipsoidarcs"),
    QStringLiteral("ellipsoiddots"), QStringLiteral("ellipsoidaxisdiameter"), QStringLiteral("frank"),
    QStringLiteral("antialiasimages"), QStringLiteral("antialiasdisplay"), QStringLiteral("antialiastranslucent"),
    QStringLiteral("perspectivedepth"), QStringLiteral("showhydrogens"), QStringLiteral("showmultiplebonds"),
    QStringLiteral("bondmode"), QStringLiteral("hbondsbackbone"), QStringLiteral("ssbondsbackbone"),
    QStringLiteral("cartoonrockets"), QStringLiteral("ribbonborder"), QStringLiteral("specular"),
    QStringLiteral("specularpercent"), QStringLiteral("ambientpercent"), QStringLiteral("diffusepercent"),
    QStringLiteral("zshade"), QStringLiteral("zoomlarge"), QStringLiteral("echo"), QStringLiteral("spin"),
    QStringLiteral("defaultcolors")};

// Functions that only name atoms.
const QSet<QString> atomFunctions = {QStringLiteral("within"), QStringLiteral("connected")};

// Words that name a file, an output or an evaluation wherever they stand
// (as a keyword of an otherwise allowed command: "background image",
// "select load").
const QSet<QString> refusedWords = {
    QStringLiteral("load"),    QStringLiteral("script"), QStringLiteral("javascript"), QStringLiteral("write"),
    QStringLiteral("capture"), QStringLiteral("image"),  QStringLiteral("file"),       QStringLiteral("files"),
    QStringLiteral("url"),     QStringLiteral("eval"),   QStringLiteral("getproperty"), QStringLiteral("inline")};

// The statements of a script: split at ";" and line ends outside quoted
// strings.
QStringList statements(const QString &script)
{
    QStringList parts;
    QString current;
    QChar quote;
    for (const QChar character : script) {
        if (!quote.isNull()) {
            current += character;
            if (character == quote)
                quote = QChar();
            continue;
        }
        if (character == QLatin1Char('"') || character == QLatin1Char('\'')) {
            quote = character;
            current += character;
        } else if (character == QLatin1Char(';') || character == QLatin1Char('\n') ||
                   character == QLatin1Char('\r')) {
            parts.append(current.trimmed());
            current.clear();
        } else {
            current += character;
        }
    }
    parts.append(current.trimmed());
    parts.removeAll(QString());
    return parts;
}

// Whether a shown text could make the viewer evaluate something: "@{...}"
// and "@name" substitute values, "%{...}" and "%[...]" atom properties,
// "$" names objects and files. A text that could end elsewhere than this
// check reads it is refused too: "\" escapes a quote inside it, and a ";",
// "#" or line end would end the statement where the viewer does not take
// the quotes for a text's.
bool evaluates(const QString &text)
{
    static const QRegExp ends(QStringLiteral("[\\\\;#\\r\\n]"));
    return text.contains(QLatin1Char('@')) || text.contains(QLatin1String("%{")) ||
           text.contains(QLatin1String("%[")) || text.contains(QLatin1Char('$')) || ends.indexIn(text) != -1;
}

bool identifierStart(QChar character)
{
    return (character >= QLatin1Char('a') && character <= QLatin1Char('z')) ||
           (character >= QLatin1Char('A') && character <= QLatin1Char('Z')) || character == QLatin1Char('_');
}

bool identifierPart(QChar character)
{
    return identifierStart(character) || character.isDigit();
}

// Characters that stand between words in a view's arguments: numbers,
// percentages, atom names with their wildcards and chains, comparisons and
// the operators of atom sets.
bool plainCharacter(QChar character)
{
    static const QString others = QStringLiteral(" \t.,*~%+-:=<>!&|?");
    return character.isDigit() || others.contains(character);
}

// Whether one statement is a view's.
bool viewStatement(const QString &statement)
{
    int at = 0;
    while (at < statement.size() && identifierPart(statement.at(at)))
        ++at;
    const QString command = statement.left(at).toLower();
    if (command.isEmpty() || !identifierStart(statement.at(0)) || !viewCommands.contains(command))
        return false;
    const QString arguments = statement.mid(at);
    // An assignment to a variable of that name evaluates its right side.
    if (arguments.trimmed().startsWith(QLatin1Char('=')))
        return false;
    if (command == QLatin1String("set")) {
        const QString setting = arguments.trimmed().section(QRegExp(QStringLiteral("[^A-Za-z0-9_]")), 0, 0);
        if (!viewSettings.contains(setting.toLower()) || arguments.contains(QLatin1Char('=')))
            return false;
    }
    const bool text = textCommands.contains(command);
    int depth = 0;
    for (int i = 0; i < arguments.size(); ++i) {
        const QChar character = arguments.at(i);
        if (character == QLatin1Char('"') || character == QLatin1Char('\'')) {
            const int end = arguments.indexOf(character, i + 1);
            if (!text || end < 0 || evaluates(arguments.mid(i + 1, end - i - 1)))
                return false;
            i = end;
        } else if (character == QLatin1Char('{') || character == QLatin1Char('[')) {
            // Braces hold a point or a cell ("{1 1 1}", "{1/2 0 0}"), brackets
            // a colour ("[xffffff]", "[235,255,255]") or a residue name.
            const QChar closing = character == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char(']');
            const int end = arguments.indexOf(closing, i + 1);
            if (end < 0)
                return false;
            static const QRegExp point(QStringLiteral("[0-9.,/\\s+-]*"));
            static const QRegExp colour(QStringLiteral("[A-Za-z0-9.,\\s+-]*"));
            if (!(character == QLatin1Char('{') ? point : colour).exactMatch(arguments.mid(i + 1, end - i - 1)))
                return false;
            i = end;
        } else if (character == QLatin1Char('(')) {
            ++depth;
        } else if (character == QLatin1Char(')')) {
            if (--depth < 0)
                return false;
        } else if (identifierStart(character)) {
            int end = i;
            while (end < arguments.size() && identifierPart(arguments.at(end)))
                ++end;
            const QString word = arguments.mid(i, end - i).toLower();
            if (refusedWords.contains(word))
                return false;
            // A name right before "(" calls a function ("within(..."); one
            // with a blank between names a set ("define ~cations (...").
            if (end < arguments.size() && arguments.at(end) == QLatin1Char('(') && !atomFunctions.contains(word))
                return false;
            i = end - 1;
        } else if (character == QLatin1Char('%') && i + 1 < arguments.size() &&
                   (arguments.at(i + 1) == QLatin1Char('{') || arguments.at(i + 1) == QLatin1Char('['))) {
            return false;
        } else if (!plainCharacter(character)) {
            // "@" and "$" evaluate, "#" and "/" begin comments that would hide
            // what follows, "\" escapes, and nothing else belongs to a view.
            return false;
        }
    }
    return depth == 0;
}

} // namespace

QString jmolScriptCheck::refusal(const QString &script)
{
    for (const QString &statement : statements(script)) {
        if (!viewStatement(statement))
            return statement;
    }
    return QString();
}

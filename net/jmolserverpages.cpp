// The viewer pages: an editing page and a figure page for one structure,
// model type and figure, written into the working folder from the page
// templates of the viewer folder and the figure's rows of the script loop.
// Everything taken from the CIF or a posted form is escaped for the place it
// goes: page text, a text area, an attribute or a script string.
#include "net/jmolserver.h"

#include "common/filewrite.h"
#include "common/textescape.h"

#include <QFile>
#include <QRegExp>
#include <QTcpServer>
#include <QTextStream>

#include <functional>

namespace
{

// The order must match the enumeration below, whose values index this array. The longest names
// have 30 characters, which with the closing zero take 31 of the 32 places.
const char scriptNames[][32] = {"_kestrow_jmolscript.group", "_kestrow_jmolscript.id", "_kestrow_jmolscript.model",
                                "_kestrow_jmolscript.model_type", "_kestrow_jmolscript.type",
                                "_kestrow_jmolscript.type_group", "_kestrow_jmolscript.caption",
                                "_kestrow_jmolscript.script"};

QString column(int index)
{
    return QLatin1String(scriptNames[index]);
}

// These are indexes into scriptNames, not into the rows that getRows returns: a row has its values
// in the order of the names asked for. A local variable of the same name hides the enumerator.
enum { group, id, model, modelType, type, typeGroup, caption, script };

// In a CIF a question mark stands for an unknown value and a point for one that does not apply, so
// both count as no value, like an empty one.
bool valid(const QString &value)
{
    return !value.isEmpty() && value != QLatin1String("?") && value != QLatin1String(".");
}

// Every match of pattern in text replaced by what make builds from it. The
// inserted text is taken literally: a "\\1" in a script stays as it is.
QString substitute(const QString &text, QRegExp pattern, const std::function<QString(const QRegExp &)> &make)
{
    QString out;
    int from = 0;
    int at;
    // The search goes on behind the match in the source text, so what make inserted is never
    // searched again. The end position itself is still tried, for patterns that can match nothing.
    while (from <= text.size() && (at = pattern.indexIn(text, from)) != -1) {
        out += text.mid(from, at - from);
        out += make(pattern);
        const int length = pattern.matchedLength();
        if (length > 0) {
            from = at + length;
        } else {
            // An empty match would be found at the same place for ever. One character is copied
            // and stepped over instead.
            out += text.mid(at, 1);
            from = at + 1;
        }
    }
    out += text.mid(from);
    return out;
}

QString minimalSubstitute(const QString &text, const QString &pattern,
                          const std::function<QString(const QRegExp &)> &make)
{
    QRegExp expression(pattern);
    // The dot of QRegExp also matches line ends. A greedy ".*</textarea>" would run on to the last
    // text area of the page and swallow all those between; the minimal match stops at the first
    // closing tag.
    expression.setMinimal(true);
    return substitute(text, expression, make);
}

// A script as the pages' script calls take it: on one line.
QString oneLine(QString text)
{
    // A line end inside a quoted JavaScript string would break the script of the page. Each such
    // character becomes one space, so a carriage return with a line feed leaves two.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QRegExp(QStringLiteral("[\\n\\r\\t]")), QStringLiteral(" "));
    return text;
}

QString html(const QString &text)
{
    return textEscape::htmlText(text);
}

// A caption already in script-string form made safe inside a page as well.
QString pageSafe(QString text)
{
    // The JavaScript escapes read back as the same characters, but the HTML parser no longer sees
    // a tag: a caption with "</script>" cannot end the script block. Quotation marks and
    // backslashes are not handled here and must have been escaped before.
    text.replace(QLatin1Char('<'), QLatin1String("\\u003c"));
    text.replace(QLatin1Char('>'), QLatin1String("\\u003e"));
    text.replace(QLatin1Char('&'), QLatin1String("\\u0026"));
    text.replace(QLatin1Char('\''), QLatin1String("\\u0027"));
    return text;
}

// The flag tells a file that could not be opened from one that is empty, since both give an empty
// text.
QString readWhole(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly | QIODevice::Text);
    if (!*ok)
        return QString();
    QTextStream in(&file);
    // Without this the text stream would decode by the locale of the machine.
    in.setCodec("UTF-8");
    return in.readAll();
}

} // namespace

// Returns the display statements that follow the load and model statements. 2 draws a cartoon
// without bonds, 0 the unit cell with coordination polyhedra, and every other number the ellipsoid
// view. The string pieces are cut in the middle of words, so an edit must keep their joins intact.
QString jmolServer::viewerStyle(int modelType)
{
    if (modelType == 2)
        return QStringLiteral(
        "set fontScaling TRUE;background white; set axes 1;set unitcell .02;axes off;unitcell off;color axes "
        "black;color labels black;font labels 20 serif bold;font measurements 16 serif bold;set labeloffset 1"
        "2 12;spacefill 0; connect (all) (all) delete; colour cartoon group; cartoon on; set frank off;");
    // The order of the statements matters. The element sets are defined before they are used; then
    // all contacts from 0.75 to 2.75 are bonded, those within a set or to ~nobonds are deleted,
    // and short ones such as carbon to hydrogen up to 1.45 are put back. Nitrogen is in both sets,
    // which is why nitrogen to nitrogen has its own rule. The polyhedra come last because they
    // count the bonds of each cation, 4 to 6.
    if (modelType == 0)
        return QStringLiteral(
        "set fontScaling TRUE;background white;restrict cell={ 1 1 1 };spacefill 25%;set axes 1;set unitcell "
        ".02;color axes black;color labels black;font labels 20 serif bold;font measurements 16 serif bold;se"
        "t labeloffset 12 12;set displaycellparameters false;color unitcell black;center visible;connect dele"
        "te;connect 0.75 2.75;unitcell {0 0 0}; define ~cations (lithium or beryllium or boron or carbon or  "
        "nitrogen or sodium or magnesium or aluminium or silicon or  phosphorus or sulphur or selenium or pot"
        "assium or calcium  or scandium or titanium or vanadium or chromium or manganese  or iron or cobalt o"
        "r nickel or copper or zinc or gallium or  germanium or arsenic or rubidium or strontium or yttrium o"
        "r  zirconium or niobium or molybdenum or technetium or ruthenium  or rhodium or palladium or silver "
        "or cadmium or indium or tin  or antimony or cesium or barium or hafnium or tantalum or  tungsten or "
        "rhenium or osmium or iridium or platinum or gold  or mercury or thallium or lead or bismuth or polon"
        "ium or  francium or radium or lawrencium or rutherfordium or dubnium  or seaborgium or lanthanum or "
        "cerium or praseodymium or  neodymium or promethium or samarium or europium or gadolinium  or terbium"
        " or dysprosium or holmium or erbium or thulium or  ytterbium or lutetium or actinium or thorium or p"
        "rotactinium  or uranium  or neptunium or plutonium or americium or curium  or berkelium or californi"
        "um or einsteinium or fermium or  mendelevium or nobelium);define ~anions (oxygen or nitrogen or fluo"
        "rine or sulphur  or chlorine or selenium or bromine or tellurium or iodine);define ~nobonds (hydroge"
        "n or sodium or potassium or francium  or radium or lawrencium or rutherfordium or dubnium or  seabor"
        "gium or lanthanum or cerium or praseodymium or  neodymium or promethium or samarium or europium or  "
        "gadolinium or terbium  or dysprosium or holmium or erbium  or thulium or ytterbium or lutetium or ac"
        "tinium or thorium  or protactinium or uranium or neptunium or plutonium or  americium or curium or b"
        "erkelium or californium or einsteinium  or fermium or mendelevium or nobelium);color copper SpringGr"
        "een;color deuterium [235,255,255];center visible;connect delete;connect 0.75 2.75;connect (~anions) "
        "(~anions) delete;connect (~cations) (~cations) delete;connect (~nobonds) (*) delete;polyhedra delete"
        ";  connect 1.8 (phosphorus) (oxygen or nitrogen) and visible;connect 1.8 (sulphur) (oxygen or nitrog"
        "en) and visible;connect 1.8 (selenium) (oxygen) and visible;connect 2.2 (nitrogen) (carbon) and visi"
        "ble;connect 2.0 (silicon) (carbon) and visible;connect 2.0 (selenium) (carbon) and visible;connect 1"
        ".45 (hydrogen) (carbon) and visible;connect 1.45 (hydrogen) (nitrogen) and visible;connect 1.45 (hyd"
        "rogen) (phosphorus) and visible;connect 1.80 (carbon) (carbon) and visible;  connect 1.45 (carbon) ("
        "hydrogen) and visible;connect 1.50 (nitrogen) (nitrogen) and visible;connect 0.5 1.44 (oxygen) (hydr"
        "ogen) and visible;polyhedra bonds (~cations and (connected(4) or connected(5)  or connected(6)) and "
        "visible) distanceFactor 1.85;polyhedra off;zoom 300;color bonds gray;set frank off;");
    // Hydrogen atoms are selected on their own, to become small spheres without ellipsoids or
    // labels. The closing "select all" makes statements added later act on every atom again.
    return QStringLiteral(
        "set fontScaling TRUE;background white;set axes 1;set unitcell .02;unitcell off;color axes black;axes"
        " off;color labels black;color bonds gray;font labels 20 serif bold;font measurements 16 serif bold;s"
        "et labeloffset 12 12;set displaycellparameters false;centre within(molecule,atomno=1);select all;cpk"
        " 0%;wireframe 0.07;ellipsoids on;set ellipsoidFill on;set ellipsoidBall on;set ellipsoidAxes on;set "
        "ellipsoidArcs on;set ellipsoidDots off;select (hydrogen); ellipsoids off; cpk 0.15;labels off;select"
        " all;set frank off;");
}

// Fills two templates side by side: pageText is the editing page of the model type, figText the
// figure page. Returns the text of the editing page, or a plain message when a template cannot be
// read. The steps build on each other: addresses first, then scripts and controls, and the model
// number only after these are in place.
QString jmolServer::writeJmolPages(const int &modelNumber, const int &typeNumber, const QString &figId)
{
    const QString address = pageAddress();
    const QString prefix = typeNumber == 0 ? QStringLiteral("jmoli.")
                           : typeNumber == 2 ? QStringLiteral("jmolm.")
                                             : QStringLiteral("jmolo.");
    QString figureText;
    // fig3 gives 3. Without a figure the number of captions is taken, so the last figure is the
    // one preselected in the list further down.
    if (!figId.isEmpty())
        figureText = QString(figId).remove(QLatin1String("fig"));
    else
        figureText = figureCaptions.isEmpty() ? QStringLiteral("1") : QString::number(figureCaptions.size());
    // Settles the type in the same way as the prefix above: everything but 0 and 2 becomes 1.
    const int style = typeNumber == 0 || typeNumber == 2 ? typeNumber : 1;
    // The "model 1" in here only holds the place; the substitution near the end puts in the wanted
    // model. For type 0 the load also asks for a block of 3 by 3 by 3 cells.
    const QString defaultScript = QLatin1String("set allowEmbeddedScripts FALSE;load ") + address +
                                  QLatin1String("/tmp/test.cif") +
                                  (style == 0 ? QLatin1String(" {3 3 3}") : QLatin1String("")) +
                                  QLatin1String("; model 1;") + (style == 2 ? QLatin1String(" ") : QLatin1String("")) +
                                  viewerStyle(style);

    bool read = false;
    // Both templates are read before anything is written, so a failure leaves the pages of an
    // earlier call as they were.
    QString pageText = readWhole(viewerFolder + QLatin1String("cif/") + prefix + QLatin1String("htm"), &read);
    if (!read)
        return QStringLiteral("Unable to write Jmol page");
    QString figText = readWhole(viewerFolder + QLatin1String("cif/jmolp.htm"), &read);
    if (!read)
        return QStringLiteral("Unable to write Jmol page");

    // The templates' addresses of the server become this start's.
    const QRegExp templateAddress(QStringLiteral("http://127\\.0\\.0\\.1:[\\d\\.]+/"));
    // The pattern takes the slash after the port along, so it is added again behind the new
    // address.
    pageText.replace(templateAddress, address + QLatin1Char('/'));
    figText.replace(templateAddress, address + QLatin1Char('/'));
    const QRegExp loadCif(QStringLiteral("load\\s+test.cif"));
    const QString served = QLatin1String("load ") + address + QLatin1String("/tmp/test.cif");
    pageText.replace(loadCif, served);
    figText.replace(loadCif, served);

    const QString modelText = QString::number(modelNumber);
    const bool figureMode = !figId.isEmpty();
    // This order sets the row indexes used below: the script is at 3 and the caption at 4, unlike
    // the enumeration's 7 and 6.
    const QStringList names{column(group), column(model), column(type), column(script), column(caption)};
    const QList<QStringList> mainRows =
        scriptLoop.getRows(names,
                           figureMode ? QStringList{figId, QString(), QStringLiteral("jmolApplet")}
                                      : QStringList{QString(), modelText, QStringLiteral("jmolApplet")},
                           0);
    const QString mainRowScript = mainRows.isEmpty() ? QString() : mainRows.first().at(3);
    QString captionText = mainRows.isEmpty() ? QString() : mainRows.first().at(4);

    // The first group stops before the ">" of the opening tag, so that the handler can still be
    // added inside the tag; captionCopy brings the ">" itself. The handler stores an edited
    // caption in the page's list, so it survives a change to another figure and back.
    const QString captionArea = QStringLiteral("(<textarea\\s+name=\"Qcaption\"[^>]+)>.*(</textarea>)");
    const QString captionCopy =
        QStringLiteral(" onchange=\"cifCaps[document.getElementById('fignum').selectedIndex]=this.value;\" >");
    if (valid(captionText)) {
        pageText = minimalSubstitute(pageText, captionArea, [&](const QRegExp &match) {
            return match.cap(1) + captionCopy + html(captionText) + match.cap(2);
        });
        figText.replace(QLatin1String("<!-- caption -->"),
                        QLatin1String("<b>Figure ") + html(figureText) + QLatin1String("</b> ") + html(captionText));
    } else {
        // Without a caption the text area is emptied of the template's content but still gets the
        // handler.
        pageText = minimalSubstitute(pageText, captionArea,
                                     [&](const QRegExp &match) { return match.cap(1) + captionCopy + match.cap(2); });
        captionText.clear();
    }

    const QString applet = QStringLiteral("<script\\s+type=\"text/javascript\">jmolApplet\\(.+</script>");
    // This is replaced as plain text, so it must agree with the templates character by character.
    const QString reset = QStringLiteral("onClick='jmolScript(\"zap; \");'");
    int pageNumber = modelNumber;
    if (valid(mainRowScript)) {
        const QString cleaned = oneLine(mainRowScript);
        // A script that shows a certain frame decides the page number: " frame 1.3;" gives 3 and "
        // frame 0;" gives 0, whatever modelNumber says. The pattern wants white space before the
        // word, which oneLine also provides for a statement that began a new line.
        QRegExp dotted(QStringLiteral("\\sframe\\s+\\d\\.(\\d+)\\s*;"));
        if (dotted.indexIn(cleaned) > 0)
            pageNumber = dotted.cap(1).toInt();
        else if (cleaned.contains(QRegExp(QStringLiteral("\\sframe\\s+0\\s*;"))))
            pageNumber = 0;
        // Only the stored script needs escaping for the quoted string; the statements around it
        // contain no quotation marks. The finished text serves both the applet and the reset
        // button, which clears the view and then loads it anew.
        const QString load = QLatin1String("set allowEmbeddedScripts FALSE; load ") + address +
                             QLatin1String("/tmp/test.cif; model 1; ") + scriptLiteral(cleaned) + QLatin1Char(';');
        const auto call = [&](const QRegExp &) {
            return QLatin1String("<script type=\"text/javascript\">jmolApplet(\"95%\", \"") + load +
                   QLatin1String("\")</script>");
        };
        pageText = minimalSubstitute(pageText, applet, call);
        figText = minimalSubstitute(figText, applet, call);
        const QString zap = QLatin1String("onClick='jmolScript(\"zap; ") + load + QLatin1String("\")'");
        pageText.replace(reset, zap);
        figText.replace(reset, zap);
    } else {
        const QString safeDefault = scriptLiteral(defaultScript);
        // Only the figure page gets a new applet call here. It has one template for all model
        // types, so the style must come from the default script, while the editing page has a
        // template for each type.
        figText = minimalSubstitute(figText, applet, [&](const QRegExp &) {
            return QLatin1String("<script type=\"text/javascript\">jmolApplet(\"95%\", \"") + safeDefault +
                   QLatin1String(";\")</script>");
        });
        const QString zap = QLatin1String("onClick='jmolScript(\"zap; ") + safeDefault + QLatin1String("\")'");
        figText.replace(reset, zap);
        pageText.replace(reset, zap);
    }

    // The form is sent to the page that is about to be written, so its number is pageNumber, which
    // the frame statement may have changed.
    pageText = substitute(pageText, QRegExp(QStringLiteral("action=\"http://127\\.0\\.0\\.1:[\\d\\.]+/[^\"]+\"")),
                          [&](const QRegExp &) {
                              return QLatin1String("action=\"") + address + QLatin1String("/tmp/") + prefix +
                                     QString::number(pageNumber) + QLatin1String(".htm\"");
                          });

    if (figureMode) {
        // The templates name their fields with these words, such as Qbutton_one, whereas the
        // loop's rows are counted in digits.
        const QStringList words{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                                QStringLiteral("four")};
        const QStringList rowNames{column(group), column(id),     column(model),
                                   column(type),  column(script), column(caption)};
        const QStringList groupedNames{column(group), column(id),        column(model),  column(type),
                                       column(typeGroup), column(script), column(caption)};
        // A pattern passed here must end its first group with the ">" of the opening tag and go on
        // to the closing tag, which is written anew. If the template has no such field, the page
        // stays unchanged.
        const auto textArea = [&](const QString &pattern, const QString &value) {
            pageText = minimalSubstitute(pageText, pattern, [&](const QRegExp &match) {
                return match.cap(1) + html(value) + QLatin1String("</textarea>");
            });
        };
        QString buttons;
        for (int i = 0; i < 4; ++i) {
            const QList<QStringList> rows = scriptLoop.getRows(
                rowNames, {figId, QString::number(i + 1), modelText, QStringLiteral("jmolButton")}, 0);
            const QString buttonScript = rows.isEmpty() ? QString() : rows.first().at(4);
            const QString label = rows.isEmpty() ? QString() : rows.first().at(5);
            // A button without a script is left out, but the others keep their letters: with only
            // the first and third set, the page shows (a) and (c).
            if (!valid(buttonScript))
                continue;
            textArea(QLatin1String("(id=\"Qbutton_") + words.at(i) + QLatin1String("\">).*</textarea>"), buttonScript);
            if (valid(label))
                textArea(QLatin1String("(name=\"Qbutton_") + words.at(i) + QLatin1String("cap\"[^>]+>).*</textarea>"),
                         label);
            buttons += QLatin1String("<p><script type=\"text/javascript\">jmolButton(\"") +
                       scriptLiteral(oneLine(buttonScript)) + QLatin1String("\", \"(") + QChar('a' + i) +
                       QLatin1String(")\")</script> ") + html(label) + QLatin1String("</p>");
        }
        QString checkboxes;
        for (int j = 0; j < 4; ++j) {
            const QList<QStringList> rows =
                scriptLoop.getRows(groupedNames,
                                   {figId, QString(), modelText, QStringLiteral("jmolCheckbox"),
                                    QStringLiteral("c%1").arg(j + 1)},
                                   0);
            QString ticked, cleared, label;
            // The order of the rows carries the meaning: the first is the script for the ticked
            // box, the second for the cleared one. A first row without a script is skipped but
            // still counted, so the second does not move up.
            for (int r = 0; r < qMin(2, rows.size()); ++r) {
                const QString boxScript = rows.at(r).at(5);
                const QString boxLabel = rows.at(r).at(6);
                if (!valid(boxScript))
                    continue;
                textArea(QLatin1String("(id=\"Qscript") + words.at(j) +
                             (r == 0 ? QLatin1String("_on") : QLatin1String("_off")) +
                             QLatin1String("\"[^>]*>).*</textarea>"),
                         boxScript);
                if (valid(boxLabel)) {
                    textArea(QLatin1String("(name=\"Qscap") + words.at(j) + QLatin1String("\"[^>]+>).*</textarea>"),
                             boxLabel);
                    // Both rows may have a label; the second valid one replaces the first.
                    label = boxLabel;
                }
                (r == 0 ? ticked : cleared) = oneLine(boxScript);
            }
            // The script for ticking decides whether the box appears. The one for clearing may be
            // missing and is then passed as an empty string.
            if (!ticked.isEmpty())
                checkboxes += QLatin1String("\n<p><script type=\"text/javascript\">jmolCheckbox(\"") +
                              scriptLiteral(ticked) + QLatin1String("\", \"") + scriptLiteral(cleared) +
                              QLatin1String("\", \"") + scriptLiteral(label) + QLatin1String("\")</script></p>");
        }
        QString groups[2];
        QString titles[2];
        for (int g = 0; g < 2; ++g) {
            const QString kindGroup = QStringLiteral("g%1").arg(g + 1);
            QString items;
            // Up to six choices in each group; the row number becomes a letter in the field name,
            // so number 3 of the first group is Qradioone_c.
            for (int l = 1; l <= 6; ++l) {
                const QList<QStringList> rows = scriptLoop.getRows(
                    groupedNames, {figId, QString::number(l), modelText, QStringLiteral("jmolRadio"), kindGroup}, 0);
                const QString radioScript = rows.isEmpty() ? QString() : rows.first().at(5);
                QString label = rows.isEmpty() ? QString() : rows.first().at(6);
                if (!valid(radioScript))
                    continue;
                const QString name = QLatin1String("Qradio") + words.at(g) + QLatin1Char('_') + QChar('a' + l - 1);
                textArea(QLatin1String("(id=\"") + name + QLatin1String("\">).*</textarea>"), radioScript);
                // The label belongs to an input element, not a text area, so it goes into a value
                // attribute and is escaped for that. The match ends at "/>", which is written
                // again after the attribute.
                if (valid(label))
                    pageText = minimalSubstitute(
                        pageText, QLatin1String("(name=\"") + name + QLatin1String("cap\".*)/>"),
                        [&](const QRegExp &match) {
                            return match.cap(1) + QLatin1String(" value=\"") + textEscape::htmlAttribute(label) +
                                   QLatin1String("\" />");
                        });
                else
                    label.clear();
                // Each choice is a pair of script and label for the radio group call. The comma
                // after the last pair adds no element to a JavaScript array.
                items += QLatin1String("[\"") + scriptLiteral(oneLine(radioScript)) + QLatin1String("\", \"") +
                         scriptLiteral(label) + QLatin1String("\"],\n");
            }
            if (!items.isEmpty())
                groups[g] = QLatin1String("<p><script type=\"text/javascript\">jmolRadioGroup([\n") + items +
                            QLatin1String("],\"<br />\");</script></p>\n");
            // Row number 0 of a group holds no choice; its caption is the group's title.
            const QList<QStringList> title = scriptLoop.getRows(
                groupedNames, {figId, QStringLiteral("0"), modelText, QStringLiteral("jmolRadio"), kindGroup}, 0);
            titles[g] = title.isEmpty() ? QString() : title.first().at(6);
            if (valid(titles[g]))
                textArea(QLatin1String("(id=\"Qradio") + words.at(g) + QLatin1String("_title\"[^>]*>).*</textarea>"),
                         titles[g]);
            else
                titles[g].clear();
        }
        // The members are set only when a figure is written; a call without one leaves the titles
        // of the last figure in place.
        radioTitle1 = titles[0];
        radioTitle2 = titles[1];
        QString controls = buttons + QLatin1Char('\n') + checkboxes;
        if (!radioTitle1.isEmpty())
            controls += QLatin1String("\n<p>") + html(radioTitle1) + QLatin1String("</p>\n");
        controls += QLatin1Char('\n') + groups[0];
        if (!radioTitle2.isEmpty())
            controls += QLatin1String("\n<p>") + html(radioTitle2) + QLatin1String("</p>\n");
        controls += QLatin1Char('\n') + groups[1];
        const auto block = [&](const QRegExp &) {
            return QLatin1String("<div id=\"userbutts\">") + controls + QLatin1String("</div>");
        };
        // Both pages get the same controls. The match ends at the first closing div, so the block
        // in a template must not contain another div.
        pageText = minimalSubstitute(pageText, QStringLiteral("<div id=\"userbutts\">.*</div>"), block);
        figText = minimalSubstitute(figText, QStringLiteral("<div id=\"userbutts\">.*</div>"), block);
    }

    // This has to follow the insertion of the scripts, because it turns the "model 1" they were
    // given into the wanted number: for model 2 the text "model 1;" becomes "model 2;". For type 2
    // the statement is removed and only its semicolon stays.
    const QRegExp modelStatement(QStringLiteral("\\bmodel\\s+\\d+"));
    const QString statement = style == 2 ? QString() : QLatin1String("model ") + modelText;
    pageText = substitute(pageText, modelStatement, [&](const QRegExp &) { return statement; });
    figText = substitute(figText, modelStatement, [&](const QRegExp &) { return statement; });

    // A text that is not a number gives 0, and then no entry is preselected.
    const int figureNumber = figureText.toInt();
    QString options;
    QString captionLines;
    // The options and the caption list are built in one loop because the page finds a caption by
    // the index of the selected option. Figure 3 is option index 2 and also cifCaps[2], so neither
    // may skip an entry on its own.
    for (int m = 1; m <= figureCaptions.size(); ++m) {
        options += m == figureNumber
                       ? QStringLiteral("<option value=\"%1\" selected=\"selected\" >Fig. %1</option>\n").arg(m)
                       : QStringLiteral("<option value=\"%1\">Fig. %1</option>\n").arg(m);
        captionLines += QLatin1String("cifCaps.push(\"") + pageSafe(figureCaptions.at(m - 1)) +
                        QLatin1String("\");\n");
    }
    const QString selector =
        QLatin1String("<script language=\"javascript\">\n") + captionLines +
        QLatin1String("</script>\n\n<select onchange=\"document.getElementsByName('Qcaption')[0].value="
                      "cifCaps[this.selectedIndex];\" name=\"fignum\" id=\"fignum\">") +
        options + QLatin1String("</select>");
    pageText = minimalSubstitute(pageText, QStringLiteral("<select\\s+name=\"fignum\"\\s+id=\"fignum\".*</select>"),
                                 [&](const QRegExp &) { return selector; });
    fileWrite::wholeText(workFolder + prefix + QString::number(pageNumber) + QLatin1String(".htm"), pageText);
    // Kept because the number may have come from a frame statement and so differ from the one the
    // caller passed.
    writtenPageNumber = pageNumber;

    QString cells;
    // Figure numbers without an applet row are passed over and the rest keep their own: with fig1
    // and fig3 there are two cells, labelled Fig. 1 and Fig. 3.
    for (int n = 1; n <= newFigureNumber; ++n) {
        const QString group = QStringLiteral("fig%1").arg(n);
        // The local variable group hides the enumerator here, hence the bare 0 for that column.
        const QList<QStringList> rows =
            scriptLoop.getRows({column(0), column(type), column(model), column(modelType)},
                               {group, QStringLiteral("jmolApplet")}, 0);
        if (rows.isEmpty())
            continue;
        const QString letter = rows.first().at(3) == QLatin1String("i")   ? QStringLiteral("i")
                               : rows.first().at(3) == QLatin1String("m") ? QStringLiteral("m")
                                                                          : QStringLiteral("o");
        // Only a value made of digits alone goes into the link; a placeholder or other text falls
        // back to model 1.
        const QString rowModel = QRegExp(QStringLiteral("\\d+")).exactMatch(rows.first().at(2)) ? rows.first().at(2)
                                                                                                 : QStringLiteral("1");
        cells += QLatin1String("<td><p align=\"center\"><a style=\"text-decoration:none;border:0;\" href=\"") +
                 address + QLatin1String("/tmp/jmol") + letter + QLatin1Char('.') + rowModel +
                 QLatin1String(".htm?id=") + group + QLatin1String("\"><img style=\"border:none;\" src=\"") +
                 address + QLatin1String("/tmp/") + group +
                 QLatin1String(".png\" height=\"100\" width=\"100\" /><br />Fig. ") + QString::number(n) +
                 QLatin1String("</a></p></td>");
    }
    QString links;
    QString download;
    // Without any figure both texts stay empty, and the replacements below then simply remove the
    // template's markers.
    if (!cells.isEmpty()) {
        links = QLatin1String("<br /><br /><table cellpadding=\"5\"><tr>") + cells + QLatin1String("</tr></table>");
        // The hidden fields send back the page number, the type as the caller passed it and the
        // figure id, which is escaped because it stands in an attribute.
        download = QLatin1String("<form method=\"post\" action=\"") + address +
                   QLatin1String("/tmp/sendfig\" enctype=\"multipart/form-data\"><input type=\"hidden\" "
                                 "name=\"model\" value=\"") +
                   QString::number(pageNumber) +
                   QLatin1String("\" />\n<input type=\"hidden\" name=\"type\" value=\"") +
                   QString::number(typeNumber) +
                   QLatin1String("\" />\n<input type=\"hidden\" name=\"id\" value=\"") + html(figId) +
                   QLatin1String("\" />\n<input type=\"submit\" name=\"Download static image\" value=\"Download static "
                                 "image\" />\n</form>");
    }
    figText.replace(QLatin1String("<!-- figlinks -->"), links);
    figText.replace(QLatin1String("<!-- downloadbutton -->"), download);
    // The template's fixed link is pointed at the editing page written above, with the figure id
    // added so that it opens for the same figure.
    figText.replace(QLatin1String("href=\"./jmolo.1.htm\""), QLatin1String("href=\"") + address + QLatin1String("/tmp/") +
                                                                 prefix + QString::number(pageNumber) +
                                                                 QLatin1String(".htm?id=") + html(figId) +
                                                                 QLatin1Char('"'));
    // The name holds neither the type nor the figure, so a later call with the same page number
    // replaces this page.
    fileWrite::wholeText(workFolder + QLatin1String("jmolp.") + QString::number(pageNumber) + QLatin1String(".htm"),
                         figText);
    return pageText;
}

// The posted controls of a viewer page merged into the viewer-script loop:
// one row per control, found again by its figure, kind and place and
// overwritten, or appended when the loop has none.
#include "net/jmolserver.h"

#include <QRegExp>

namespace
{

// The order matches enum column and the row lists built in scriptsToLoop, because name() and
// row.at() take the same index. A further column needs a place in all three, and the count handed
// to setLoop in mergeRow has to follow.
const QStringList loopNames = {
    QStringLiteral("_kestrow_jmolscript.group"),      QStringLiteral("_kestrow_jmolscript.id"),
    QStringLiteral("_kestrow_jmolscript.model"),      QStringLiteral("_kestrow_jmolscript.model_type"),
    QStringLiteral("_kestrow_jmolscript.type"),       QStringLiteral("_kestrow_jmolscript.type_group"),
    QStringLiteral("_kestrow_jmolscript.caption"),    QStringLiteral("_kestrow_jmolscript.script")};

QString name(int column)
{
    return loopNames.at(column);
}

enum column { group, id, model, modelType, type, typeGroup, caption, script };

// Line breaks and tabs before a semicolon become one blank.
void normalise(QString *text)
{
    text->replace(QRegExp(QStringLiteral("[\\n\\r\\t]+\\s*;")), QStringLiteral(" ;"));
}

// The model a script shows: N of its first "frame f.N;", 0 for "frame 0;",
// else 1.
QString modelOf(const QString &text)
{
    // This pattern is tried on the whole text before the one for "frame 0;", so "load a; frame 0;
    // frame 1.3;" gives "3" although the 0 comes earlier.
    QRegExp dotted(QStringLiteral("\\sframe\\s+\\d\\.(\\d+)\\s*;"));
    if (dotted.indexIn(text) > 0)
        return dotted.cap(1);
    if (text.contains(QRegExp(QStringLiteral("\\sframe\\s+0\\s*;"))))
        return QStringLiteral("0");
    return QStringLiteral("1");
}

// One control's row: its place (figure, kind, id, group) is the key; the
// model is replaced with the rest, so that a figure whose view moved to
// another model keeps one row.
void mergeRow(CifLoop *loop, const QStringList &row, bool withTypeGroup, bool keepScript)
{
    QStringList keyNames{name(group), name(type)};
    QStringList keyValues{row.at(group), row.at(type)};
    // An id of "." stands for none and is left out of the key: the main script is found by figure
    // and kind alone.
    if (row.at(id) != QLatin1String(".")) {
        keyNames.append(name(id));
        keyValues.append(row.at(id));
    }
    // Checkboxes and radio buttons reuse ids across their groups; with the group in the key, radio
    // 1 of g1 stays apart from radio 1 of g2.
    if (withTypeGroup) {
        keyNames.append(name(typeGroup));
        keyValues.append(row.at(typeGroup));
    }
    QStringList names{name(caption), name(model), name(modelType)};
    QStringList values{row.at(caption), row.at(model), row.at(modelType)};
    // Radio titles come with "." in place of a script. An existing row keeps the script it has,
    // while an appended one takes the ".".
    if (!keepScript) {
        names.append(name(script));
        values.append(row.at(script));
    }
    bool changed = false;
    const CifLoop merged = loop->replaceInRows(keyNames, keyValues, names, values, &changed, 1);
    if (changed) {
        *loop = merged;
        return;
    }
    CifLoop added;
    added.setLoop(QStringList{QStringLiteral("8")} + loopNames + row, QString());
    *loop = loop->datanames.isEmpty() ? added : loop->addLoop(added);
}

} // namespace

// Gives the lists the lengths that scriptsToLoop relies on: it indexes four buttons, four
// checkboxes and twelve radio buttons without looking at the sizes. scriptLoop is left alone, so
// rows merged earlier remain.
void jmolServer::resetPostedControls()
{
    const QStringList four{QString(), QString(), QString(), QString()};
    QStringList fourteen;
    for (int i = 0; i < 14; ++i)
        fourteen.append(QString());
    buttonScripts = buttonCaptions = checkboxOnScripts = checkboxOffScripts = checkboxCaptions = four;
    radioScripts = radioCaptions = fourteen;
    mainScript = QString();
    mainCaption = QString();
    figureId.clear();
    radioTitle1.clear();
    radioTitle2.clear();
    pageModelType = QStringLiteral("o");
}

// A control posted without a script is passed over, so a row the loop already holds for it stays.
// Scripts are normalised in place, before modelOf reads them and before they are stored.
void jmolServer::scriptsToLoop()
{
    const auto row = [this](const QString &rowId, const QString &model, const QString &kind,
                            const QString &kindGroup, const QString &text, const QString &code) {
        return QStringList{figureId, rowId, model, pageModelType, kind, kindGroup, text, code};
    };
    if (!mainScript.isEmpty()) {
        normalise(&mainScript);
        mergeRow(&scriptLoop,
                 row(QStringLiteral("."), modelOf(mainScript), QStringLiteral("jmolApplet"), QStringLiteral("."),
                     mainCaption, mainScript),
                 false, false);
    }
    for (int k = 0; k < 4; ++k) {
        if (buttonScripts.at(k).isEmpty())
            continue;
        normalise(&buttonScripts[k]);
        mergeRow(&scriptLoop,
                 row(QString::number(k + 1), modelOf(buttonScripts.at(k)), QStringLiteral("jmolButton"),
                     QStringLiteral("."), buttonCaptions.at(k), buttonScripts.at(k)),
                 false, false);
    }
    // The first checkbox with both scripts decides the model for all of them, through its on
    // script.
    QString checkboxModel;
    for (int k = 0; k < 4; ++k) {
        if (checkboxOnScripts.at(k).isEmpty() || checkboxOffScripts.at(k).isEmpty())
            continue;
        normalise(&checkboxOnScripts[k]);
        normalise(&checkboxOffScripts[k]);
        if (checkboxModel.isEmpty())
            checkboxModel = modelOf(checkboxOnScripts.at(k));
        // A checkbox takes two rows, on and off, in a group of its own. For k = 0 they are ids 1
        // and 2 of c1, for k = 1 ids 2 and 3 of c2: id 2 occurs in both, and the group tells the
        // rows apart.
        const QString kindGroup = QStringLiteral("c%1").arg(k + 1);
        mergeRow(&scriptLoop,
                 row(QString::number(k + 1), checkboxModel, QStringLiteral("jmolCheckbox"), kindGroup,
                     checkboxCaptions.at(k), checkboxOnScripts.at(k)),
                 true, false);
        mergeRow(&scriptLoop,
                 row(QString::number(k + 2), checkboxModel, QStringLiteral("jmolCheckbox"), kindGroup,
                     QStringLiteral("."), checkboxOffScripts.at(k)),
                 true, false);
    }
    QString radioModel;
    for (int i = 0; i < 12; ++i) {
        if (radioScripts.at(i).isEmpty())
            continue;
        normalise(&radioScripts[i]);
        if (radioModel.isEmpty())
            radioModel = modelOf(radioScripts.at(i));
        // The twelve places are two groups of six: i = 7 gives id 7 % 6 + 1 = 2 in g2.
        mergeRow(&scriptLoop,
                 row(QString::number(i % 6 + 1), radioModel, QStringLiteral("jmolRadio"),
                     i < 6 ? QStringLiteral("g1") : QStringLiteral("g2"), radioCaptions.at(i), radioScripts.at(i)),
                 true, false);
    }
    // A title is row 0 of its group, an id no button takes, since theirs run from 1 to 6.
    if (!radioTitle1.isEmpty()) {
        if (radioModel.isEmpty())
            radioModel = QStringLiteral("1");
        mergeRow(&scriptLoop,
                 row(QStringLiteral("0"), radioModel, QStringLiteral("jmolRadio"), QStringLiteral("g1"), radioTitle1,
                     QStringLiteral(".")),
                 true, true);
    }
    if (!radioTitle2.isEmpty()) {
        if (radioModel.isEmpty())
            radioModel = QStringLiteral("2");
        mergeRow(&scriptLoop,
                 row(QStringLiteral("0"), radioModel, QStringLiteral("jmolRadio"), QStringLiteral("g2"), radioTitle2,
                     QStringLiteral(".")),
                 true, true);
    }
}

// The paper's commands whose subsystems are still to come (wizards, tables,
// figures): each explains itself when no CIF is open and otherwise says
// that it is not available yet. The image dialog is built. The subsystems
// replace these bodies in place.
#include "app/cifedit.h"

#include "dialogs/ciftextedit.h"
#include "dialogs/insertfig.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

void cifedit::trovwizAction_activated()
{
    if (currentFile.isEmpty())
        return explain(tr("Forms to assist in writing a paper in the style of <i>Zuna Cryst. Sect. E</i>"));
    notBuiltYet(tr("Kestrow paper creation wizard"));
}

void cifedit::editAuthorsAction_activated()
{
    if (!currentFile.isEmpty())
        notBuiltYet(tr("Edit authors"));
}

void cifedit::saveAuthorsAction_activated()
{
    if (!currentFile.isEmpty())
        notBuiltYet(tr("Save authors in database"));
}

void cifedit::loopeditAction_activated()
{
    if (currentFile.isEmpty())
        return explain(tr("Table (loop) editor"));
    notBuiltYet(tr("Table wizard"));
}

void cifedit::tableWizAction_Activated()
{
    if (currentFile.isEmpty())
        return explain(tr("Table editor"));
    notBuiltYet(tr("Table wizard"));
}

void cifedit::tableWizSelectAction_activated()
{
    if (currentFile.isEmpty())
        return explain(tr("Table editor"));
    notBuiltYet(tr("Table wizard"));
}

void cifedit::addFigActionActivated()
{
    if (currentFile.isEmpty() || mmCifView || cifLoading || preprintBusy)
        return;
    // The molecular viewer's pages read this copy of the CIF; the dialog
    // goes on without it when it cannot be written.
    QFile copy(userDir + QLatin1String("tmp/test.cif"));
    if (copy.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        QTextStream out(&copy);
        out.setCodec("UTF-8");
        out << textEdit->toPlainText();
    }
    // The paper's figures: its captions, and figures given an image beyond
    // them in this session.
    const QString captions = getCifData(QStringLiteral("BRELK"), QStringLiteral("_publ_section_figure_captions"),
                                        QString(), QString(), 1, 0, 1)
                                 .value;
    int figures = nullvalue(captions) ? 0 : captionParagraphs(captions).size();
    if (!figureImageFiles.isEmpty())
        figures = qMax(figures, figureImageFiles.lastKey());

    auto *dialog = new insertFig(figures, QFileInfo(currentFile).absolutePath(), figSearch, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    insertFigWindow = dialog;
    connect(dialog, &insertFig::insertFigData, this, [this](const QString &file, int number) { addFig(file, number); });
    connect(dialog, &insertFig::setfigsearch, this, &cifedit::setFigSearch);
    connect(dialog, &insertFig::runjmol, this, [this] { runHttpJmol(); });
    dialog->show();
}

void cifedit::addFig(const QString &file, const int &number, const QString &caption)
{
    Q_UNUSED(caption);
    // Least form until the preprint's figure and scheme frames can hold
    // images: the file is kept in the figure or scheme list and the frame
    // is drawn again, with its captions; the log says what cannot be shown.
    if (number < 0)
        return;
    if (number == 0) {
        schemeImageFiles.append(file);
        writeSchemes();
        logmsg(tr("Scheme %1: image %2 added; scheme images are not shown in the preprint yet")
                   .arg(schemeImageFiles.size())
                   .arg(file.toHtmlEscaped()),
               1);
        return;
    }
    figureImageFiles[number].append(file);
    writeFigs(QString());
    logmsg(tr("Figure %1: image %2 added; figure images are not shown in the preprint yet")
               .arg(number)
               .arg(file.toHtmlEscaped()),
           1);
}

void cifedit::delFigActionActivated()
{
    if (!currentFile.isEmpty())
        notBuiltYet(tr("Remove image"));
}

void cifedit::resizeFigActionActivated(QAction *entry)
{
    Q_UNUSED(entry);
    if (!currentFile.isEmpty())
        notBuiltYet(tr("Scale image"));
}

void cifedit::getFundingData()
{
    // Least form until the funding page is built: the preprint's funding
    // section says so instead of opening it.
    if (!currentFile.isEmpty())
        notBuiltYet(tr("Funding information"));
}

// The preprint pane's states kept by the main window: the read-only colours
// and printing the preprint as the pane shows it.
#include "app/cifedit.h"

#include "services/cifeditsettings.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"
#include "print/preprintforprint.h"
#include "print/trovhtmx.h"

#include <QAction>
#include <QColor>
#include <QCursor>
#include <QMenu>
#include <QPalette>
#include <QSplitter>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

void cifedit::disableTextEditV(const bool &disable)
{
    // A read-only preprint is grey while it is shown; the disabled colours
    // stay Qt's own.
    QPalette palette = textEditV->palette();
    const QColor base = disable ? QColor(Qt::gray) : this->palette().color(QPalette::Active, QPalette::Base);
    palette.setColor(QPalette::Active, QPalette::Base, base);
    palette.setColor(QPalette::Inactive, QPalette::Base, base);
    textEditV->setPalette(palette);
    textEditV->setReadOnly(disable);
    preprintEditable = !disable;
    if (disable)
        preprintLive = false;
}

void cifedit::htmfilePrint()
{
    if (currentFile.isEmpty())
        return explain(tr("Print the preprint (to printer or PDF, HTML, RTF)"));
    // The preview prints the paper as the preprint shows it, without the
    // preprint's editing controls; it stays a child of the main window and
    // is not modal. Its HTML export is the journal's own page of a
    // small-molecule paper, built from a copy of the CIF, with its equation
    // images beside the CIF. The window's parsed references (with a
    // reference check's results) and block identifiers stay those of the
    // pane, not of the page's copy.
    const QString html = preprintForPrint::html(textEditV->document());
    QString exportText = html;
    if (mmCifView) {
        // The macromolecular paper as the page builds it, as a document of
        // its own.
        QString page = getMMCifPreprint(QStringList());
        page.replace(QLatin1String("cellpadding=5"), QLatin1String("cellpadding=\"5\""));
        page.replace(QLatin1String("<br>"), QLatin1String("<br />"));
        exportText = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
                                    "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<title> </title>\n"
                                    "<link rel=\"stylesheet\" type=\"text/css\" href=\"./preview.css\" />\n"
                                    "</head>\n<body>\n") +
                     page + QStringLiteral("\n</body>\n</html>\n");
    } else {
        const QList<CifReference> references = paperRefs;
        const QHash<QString, QString> namesById = blockNameById;
        const QHash<QString, QString> idsByName = blockIdByName;
        exportText = getZunaCPreprintHtml(QStringLiteral("Vexa"),
                                          currentFile.left(currentFile.size() - 4) + QStringLiteral(".htm"), QString());
        paperRefs = references;
        blockNameById = namesById;
        blockIdByName = idsByName;
    }
    auto *dialog = new trovHtmX(QStringList{html}, currentFile, exportText, this);
    dialog->show();
}

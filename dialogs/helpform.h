#ifndef KESTROW_DIALOGS_HELPFORM_H
#define KESTROW_DIALOGS_HELPFORM_H

#include <QDialog>
#include <QPointer>
#include <QString>

class QPushButton;
class QTextEdit;
class urlThread;

// The help browser: the index (folder + page + ".idx.htm") beside the help
// page (folder + page), both in the preprint font. A link in the index
// scrolls the page to its anchor; a link in the page scrolls within it or,
// for an "http" address, opens the desktop browser; "printhelp" prints the
// page. Back returns to where the page stood before the last link followed.
// A missing index or page leaves its pane empty.
class helpForm : public QDialog
{
    Q_OBJECT

public:
    helpForm(QWidget *parent, const QString &folder, const QString &page, const QString &fontFamily,
             const int &fontSize);

    QTextEdit *indexPane() const { return indexEdit; }
    QTextEdit *pagePane() const { return textBrowser; }
    // The page as it is printed: links made plain text, blanks that a
    // printer would drop drawn as the whitespace image.
    QString printableHtml() const;

public slots:
    void indexEdit_cursorPositionChanged();
    void textBrowser_cursorPositionChanged();
    void scrollBack();
    void printHelpDoc();

private:
    // The text of folder + name with every font family made the given one;
    // empty when the file cannot be read.
    QString readPage(const QString &name, const QString &fontFamily) const;
    void followAnchor(const QString &name);

    QTextEdit *indexEdit;
    QTextEdit *textBrowser;
    QPushButton *backButton;
    QPushButton *zoominButton;
    QPushButton *zoomoutButton;
    QString helpFolder;
    QString pageName;
    QString fontFamily;
    int rememberedScroll = 0;
    QPointer<urlThread> newestLink;
};

#endif

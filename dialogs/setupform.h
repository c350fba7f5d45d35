#ifndef KESTROW_DIALOGS_SETUPFORM_H
#define KESTROW_DIALOGS_SETUPFORM_H

#include <QDialog>
#include <QString>

class QCheckBox;
class QCloseEvent;
class QLineEdit;
class QTextEdit;

// The preferences dialog: the user's name and address, the fonts of the two
// panes and of symbols, autocorrection on opening, the text-section
// conversion and the spelling language. OK writes the settings and emits
// settingsChanged(); it does not close the dialog, its receiver does.
//
// For now the fonts are typed into plain fields; the font lists, the symbol
// sample and the help text of the full dialog come in place.
class setupForm : public QDialog
{
    Q_OBJECT

public:
    explicit setupForm(QWidget *parent);

    // What the main window reads after settingsChanged().
    QString symbolFont;
    QString preprintFont;
    QString cifFont;
    QString forename;
    QString surname;
    QString address;
    int checkMode = 2;          // 2 autocorrect when a CIF is opened, 1 only report
    int convertPreference = 0;  // 1 convert, 0 ask, -1 never
    int spellLanguage = 0;      // 0 American English, 1 British English (-ize)

signals:
    void settingsChanged();
    void ciffontSettingsChanged(QString family);
    void htmfontSettingsChanged(QString family);

public slots:
    void changeSettings();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLineEdit *forenameEdit;
    QLineEdit *surnameEdit;
    QTextEdit *addressEdit;
    QLineEdit *cifFontEdit;
    QLineEdit *preprintFontEdit;
    QLineEdit *symbolFontEdit;
    QCheckBox *autocorrectBox;
    QCheckBox *convertBox;
    QCheckBox *askBox;
    QCheckBox *americanBox;
};

#endif

#ifndef KESTROW_DIALOGS_SETUPFORM_H
#define KESTROW_DIALOGS_SETUPFORM_H

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QCloseEvent;
class QPoint;
class QRect;
class QSize;
class QLineEdit;
class QTextEdit;

// The preferences dialog: the user's name and address, the fonts of the two
// panes and of symbols, autocorrection on opening, the text-section
// conversion and the spelling language. OK writes the settings and emits
// settingsChanged(); it does not close the dialog, its receiver does.
//
// The font boxes list every family of the font database and also take a
// typed family; a CIF or preprint font picked there is shown in its pane at
// once and taken back by Cancel.
class setupForm : public QDialog
{
    Q_OBJECT

public:
    explicit setupForm(QWidget *parent);

    // Where a dialog of size opens for the window owner (its geometry
    // without the frame): centred on it, but whole on the screen, with room
    // for the title bar (titleHeight) above it.
    static QPoint placement(const QRect &owner, const QRect &screen, const QSize &size, int titleHeight);
    void setVisible(bool visible) override;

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
    QString symbolSample;       // the HTML of the sample box
    QString sampleSymbolFont;   // the family its symbol spans name now

signals:
    void settingsChanged();
    void ciffontSettingsChanged(QString family);
    void htmfontSettingsChanged(QString family);

public slots:
    void changeSettings();
    void changeFont(const QString &family);
    void changeCifFont(const QString &family);
    void changeHtmFont(const QString &family);
    void showHelp();

public:
    QComboBox *cifFontBox() const { return cifFontEdit; }
    QComboBox *preprintFontBox() const { return preprintFontEdit; }
    QComboBox *symbolFontBox() const { return symbolFontEdit; }
    QTextEdit *sampleBox() const { return sample; }
    QCheckBox *autocorrect() const { return autocorrectBox; }
    QCheckBox *convert() const { return convertBox; }
    QCheckBox *askFirst() const { return askBox; }
    QCheckBox *american() const { return americanBox; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLineEdit *forenameEdit;
    QLineEdit *surnameEdit;
    QTextEdit *addressEdit;
    QComboBox *cifFontEdit;
    QComboBox *preprintFontEdit;
    QComboBox *symbolFontEdit;
    QTextEdit *sample;
    QCheckBox *autocorrectBox;
    QCheckBox *convertBox;
    QCheckBox *askBox;
    QCheckBox *americanBox;
};

#endif

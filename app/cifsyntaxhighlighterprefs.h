#ifndef KESTROW_APP_CIFSYNTAXHIGHLIGHTERPREFS_H
#define KESTROW_APP_CIFSYNTAXHIGHLIGHTERPREFS_H

#include <QDialog>
#include <QPalette>
#include <QString>
#include <QStringList>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QFontComboBox;
class QPushButton;
class QToolButton;
class cifSyntaxHighlighter;

// The stored options of the CIF pane's highlighter and the dialog that
// changes them. Made without a parent it only reads the stored options and
// applies them; with one it is the dialog, whose every change shows in the
// pane at once. "OK" stores the shown options; every way of closing puts
// the stored ones back, so changes not confirmed are taken back.
class cifSyntaxHighlighterPrefs : public QDialog
{
    Q_OBJECT

public:
    explicit cifSyntaxHighlighterPrefs(cifSyntaxHighlighter *highlighter);
    cifSyntaxHighlighterPrefs(cifSyntaxHighlighter *highlighter, QWidget *parent);

    void getCifSyntaxHighlighterSettings();
    void setCifSyntaxHighlighterSettings();
    void writeCifSyntaxHighlighterSettings();

    // The widgets, for tests that drive the dialog.
    QComboBox *datanameBox = nullptr;
    QComboBox *delimiterBox = nullptr;
    QComboBox *commentBox = nullptr;
    QComboBox *codeBox = nullptr;
    QComboBox *tagSSBox = nullptr;
    QComboBox *tagIBBox = nullptr;
    QCheckBox *applyIBBox = nullptr;
    QCheckBox *applySSBox = nullptr;
    QFontComboBox *fontBox = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *closeButton = nullptr;

signals:
    void changedCifFontSettings(const QString family);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void setComboTextColour(const QString &name);
    void okClicked();
    void showHelp();

private:
    void setupUI();

    cifSyntaxHighlighter *highlighter;
    QStringList colourChoices;
    QToolButton *helpButton = nullptr;
    QPalette editPalette;
    QString datanameColour;
    QString delimiterColour;
    QString commentColour;
    QString codeColour;
    QString tagColourSS;
    QString tagColourIB;
    QString cifFontFamily;
    int applyIB = 1;
    int applySS = 1;
};

#endif

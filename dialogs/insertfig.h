#ifndef KESTROW_DIALOGS_INSERTFIG_H
#define KESTROW_DIALOGS_INSERTFIG_H

#include <QDialog>
#include <QString>

class QCheckBox;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QSpinBox;

// The tool window that adds image files to the paper one at a time, as the
// scheme (number 0) or as figure N, with a preview. It stays open for the
// next image and reports the "search for images" option whenever it closes.
class insertFig : public QDialog
{
    Q_OBJECT

public:
    // figureCount: the figures the paper has; figSearch 1 ticks the option.
    insertFig(const int &figureCount, const QString &folder, const int &figSearch, QWidget *parent);

    QSpinBox *numberBox() const { return number; }
    QLineEdit *fileField() const { return fileLine; }
    QLabel *preview() const { return pixmap; }
    QCheckBox *searchBox() const { return search; }
    QString imageFolder() const { return folder; }
    // The open-file filter built from the image formats Qt reads.
    static QString imageFilter(const QList<QByteArray> &formats);
    // Shows the image file in the preview.
    void showImage(const QString &fileName);

signals:
    void insertFigData(QString fileName, int number);
    void setfigsearch(int value);
    void runjmol();

public slots:
    void browse();
    void okClicked();
    void showHelp();
    void jmolrequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString folder;
    QSpinBox *number;
    QLineEdit *fileLine;
    QLabel *status;
    QLabel *pixmap;
    QCheckBox *search;
};

#endif

#ifndef KESTROW_PRINT_CIFEQUATION_H
#define KESTROW_PRINT_CIFEQUATION_H

#include <QImage>
#include <QMetaType>
#include <QString>

class CifTexEngine;

// One TeX equation of the paper: its identifier, its TeX source (the content
// of one display formula) and the image rendered from it. A plain value: the
// engine is shared by every copy and owned elsewhere; it must outlive them.
class CifEquation
{
public:
    CifEquation() = default;
    // Renders tex at once: image holds the result (null when it failed)
    // when the constructor returns.
    CifEquation(const QString &id, const QString &tex, CifTexEngine *engine);

    // Replaces the source and renders it anew with the record's engine,
    // waiting for at most about ten seconds.
    void settex(const QString &source);

    QString id;
    QString tex;
    QImage image;
    QString extra;
    CifTexEngine *engine = nullptr;

private:
    // The job whose image file this record left in the engine's folder, so
    // that the next rendering replaces it instead of adding one more.
    QString job;
};

Q_DECLARE_METATYPE(CifEquation)

#endif

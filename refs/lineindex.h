#ifndef KESTROW_REFS_LINEINDEX_H
#define KESTROW_REFS_LINEINDEX_H

#include <QHash>
#include <QStringList>
#include <QVector>

// An index of a table's lines by the runs of three characters they hold,
// for searches that want the lines holding given texts: a line holds a
// text only if it holds each run of three of the text, so only the lines
// listed under one such run need a look. The answers are the numbers of the
// lines that may hold the texts, in table order; the caller still tests
// each one, so that the index only spares it the lines that cannot.
class lineIndex
{
public:
    // Indexes lines unless they are what is indexed already (a table kept
    // by implicit sharing is recognised at once).
    void cover(const QStringList &lines);

    // The lines that may hold every one of texts: all lines when no text
    // has three characters.
    QVector<int> mayHoldAll(const QStringList &texts) const;
    // The lines that may hold at least one of texts: all lines when one of
    // them has fewer than three characters.
    QVector<int> mayHoldAny(const QStringList &texts) const;

private:
    static quint64 key(const QChar *run);
    // The shortest list of lines under a run of text; nullptr when text is
    // shorter than three characters.
    const QVector<int> *rarestRun(const QString &text, bool *absent) const;
    QVector<int> allLines() const;

    QStringList indexed;
    QHash<quint64, QVector<int>> linesByRun;
};

#endif

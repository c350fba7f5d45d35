#ifndef KESTROW_TESTS_CONVERT_GENERATEDTEXT_H
#define KESTROW_TESTS_CONVERT_GENERATEDTEXT_H

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// A text of one to pieceBound pieces drawn at random, for the tests that
// compare a fast form with a plain one on many texts.
inline QString generatedText(QRandomGenerator &random, const QStringList &pieces, int pieceBound)
{
    QString text;
    for (int n = random.bounded(pieceBound); n >= 0; --n)
        text += pieces.at(random.bounded(pieces.size()));
    return text;
}

#endif

#ifndef KESTROW_APP_TEXTPIECES_H
#define KESTROW_APP_TEXTPIECES_H

#include <QList>
#include <QString>

#include <condition_variable>
#include <mutex>

// Pieces of a text handed, in order, from the thread that makes them to the
// thread that shows them: the reader of a large CIF gives the pane its text
// while it reads on.
class textPieces
{
public:
    // The maker's side: a piece, and the end once the last is put.
    void put(QString piece);
    void close();
    // The taker's side: waits for the next piece; false once the maker
    // closed and every piece is taken.
    bool take(QString *piece);

private:
    std::mutex mutex;
    std::condition_variable arrived;
    QList<QString> waiting;
    bool closed = false;
};

#endif

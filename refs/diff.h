#ifndef KESTROW_REFS_DIFF_H
#define KESTROW_REFS_DIFF_H

#include <QString>

// What one record of a difference list does with its text.
enum Operation { DELETE = 0, INSERT = 1, EQUAL = 2 };

// One record of a difference list: a text deleted from the first text,
// inserted into the second, or kept by both. Records compare by value, which
// the clean-ups rely on to find a remembered record in a list again.
class Diff
{
public:
    Diff(Operation operation, const QString &text);
    // For containers only: the text is null.
    Diff() = default;

    // "Diff(EQUAL,\"text\")" with every line feed shown as a pilcrow; also
    // written to the debug log. Throws as strOperation does.
    QString toString() const;

    bool operator==(const Diff &other) const;
    bool operator!=(const Diff &other) const;

    // "DELETE", "INSERT" or "EQUAL"; any other value throws "Invalid operation.".
    static QString strOperation(Operation operation);

    // The percent-encoding of the delta and patch text forms: UTF-8 bytes,
    // upper-case hexadecimal, with the unreserved characters and
    // " !~*'();/?:@&=+$," and "#" left as they are.
    static QString encodeText(const QString &text);
    // The reverse; a "+" stays a "+", so callers that mean a literal plus
    // sign encode it first.
    static QString decodeText(const QString &text);

    Operation operation = EQUAL;
    QString text;
};

#endif

#ifndef KESTROW_DIALOGS_SPELLTHREAD_H
#define KESTROW_DIALOGS_SPELLTHREAD_H

#include <QObject>
#include <QString>
#include <QStringList>

class Hunspell;
class QTextCodec;

// The spelling checker: one Hunspell dictionary (American or British English
// by the setting "prefs_spell_lang") and the word lists around it. Despite
// its name it is a plain class used on the GUI thread.
//
// A word is a run of two or more ASCII letters, each of which may carry a
// CIF accent code ("\'e"), optionally followed by "'s"; it is looked up as
// written, accent codes included.
//
// Calling order: construct, start(), then lookup/ignore/store/tagSpellings,
// then stop() (which writes the user's word list "user.dic"), then destroy.
class spellThread
{
public:
    // Reads the user's word list (userFolder + "user.dic") and the chemical
    // word list (program folder + "/Aspell/chem.dic"); loads no dictionary.
    spellThread(const QString &userFolder, const QString &atomLabels, const QStringList &names,
                const QStringList &programNames, QObject *parent = nullptr);
    explicit spellThread(QObject *parent = nullptr);
    ~spellThread();

    // Loads the dictionary and adds the user's words to it. False when the
    // affix or dictionary file cannot be read: a checker without a
    // dictionary would pass or fail every word, which is worse than saying
    // that it cannot run.
    bool start();
    // Writes the user's word list back, with every line of the file that
    // reading kept out of the list; empty, or why the list could not be
    // written (the file then keeps its old list).
    QString stop();
    // True when the word is correct; for a rejected word with suggestions
    // the suggestions replace the contents of *suggestions.
    bool lookup(const QString &word, QStringList *suggestions);
    // Accepts the word for the engine's life.
    void ignore(const QString &word);
    // Accepts the word and adds it to the user's word list.
    void store(const QString &word);
    // The text with every misspelt word wrapped in a red wavy underline.
    QString tagSpellings(const QString &text);
    // Adds the word to the loaded dictionary for the engine's life.
    void put_word(const QString &word);

    // One word list: trimmed lines without empty ones, comment lines ("#")
    // and entries with two capitals before the affix flags. Lines kept out
    // of the list go to *skipped when it is given. Empty when the file
    // cannot be opened.
    QStringList loadDic(const QString &path, QStringList *skipped = nullptr);
    // Sorts *words in place and writes them to path, one a line; empty, or
    // why the file could not be written.
    QString saveDic(const QString &path, QStringList *words);

    // The folder whose "Aspell" folder holds the dictionaries and chem.dic
    // (the program folder, ending in "/"); rereads chem.dic.
    void setProgramFolder(const QString &folder);
    // The folder that engines made from now on take as the program folder;
    // empty (the default) means the program's own folder.
    static void setDefaultProgramFolder(const QString &folder);

    QString affixPath() const { return affix; }
    QString userListPath() const { return userListFile; }
    QStringList userWords() const { return userList; }
    QStringList acceptedWords() const { return accepted; }

private:
    bool matchesEntry(const QStringList &entries, const QString &word, bool anywhere) const;
    QByteArray encoded(const QString &word) const;

    QString userFolder;
    QStringList accepted;
    QStringList userList;
    QStringList chemicalList;
    QStringList programNames;
    QString atomLabels;
    QStringList names;
    Hunspell *dictionary = nullptr;
    QString userListFile;
    QString characterSet = QStringLiteral("ISO8859-1");
    QTextCodec *codec = nullptr;
    // Lines of "user.dic" that are not in the user list (comments, entries
    // with two capitals such as "NaCl"): written back so that none is lost.
    QStringList keptLines;
    QString programFolder;
    QString affix;
};

#endif

#ifndef KESTROW_NET_JMOLSCRIPTCHECK_H
#define KESTROW_NET_JMOLSCRIPTCHECK_H

#include <QString>

// Viewer scripts come from CIFs that others wrote, and the headless viewer
// runs them with the author's rights. The viewer's script language can read
// and write files, evaluate expressions and run other scripts, and any list
// of what to refuse misses something; so a script is run only when every
// statement is one that a view is made of: selection, rotation, zoom and
// orientation, colours, sizes, labels and echoes of literal text, the
// background, the centre, the frame or model, and the display settings the
// viewer pages write. No expression is evaluated ("@", "%{", "$", "{...}"
// other than numbers, functions other than the atom-set ones), no string
// stands anywhere but as the text of a label or an echo, and no file is
// named.
namespace jmolScriptCheck
{

// Why the script may not run (the first statement that is not a view's,
// as written), or an empty text when it may.
QString refusal(const QString &script);

} // namespace jmolScriptCheck

#endif

#ifndef KESTROW_CONVERT_SAFEHTML_H
#define KESTROW_CONVERT_SAFEHTML_H

#include <QString>

// CIF text may carry a few HTML tags of its own into the preview, and the
// preview's HTML reaches web pages that hold the program's script bridge.
namespace safeHtml {

// The HTML with every attribute that could run script taken out of its start
// tags: event handlers (names beginning "on") and values that are script
// addresses ("javascript:", "vbscript:", also when written with character
// references or with white space inside). Tags are read as a browser reads
// them: quoted values may hold ">", "/" separates attributes, comments are
// skipped up to where a browser ends them ("<!-->" and "--!>" included).
// Everything else stays as it is.
QString withoutScriptAttributes(const QString &html);

} // namespace safeHtml

#endif

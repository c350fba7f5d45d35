#include "convert/ciftohtm.h"

#include <QFont>
#include <QStringList>

namespace {

// The symbol-font spans name "Standard Symbols l". Where no font of that
// name is installed, the metric-compatible serif font or DejaVu shows them:
// both draw Greek letters, the minus sign and the arrows by their Unicode
// code points. Debian's URW "Standard Symbols PS" must not stand in: it is
// symbol-encoded and draws none of them, on screen or in a PDF.
void addSymbolFontFallback()
{
    static const bool added = [] {
        QFont::insertSubstitutions(QStringLiteral("Standard Symbols l"),
                                   {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif"),
                                    QStringLiteral("DejaVu Sans")});
        return true;
    }();
    Q_UNUSED(added)
}

} // namespace

cifToHtm::cifToHtm(QWidget *parent, logService *log) : cifStringF(parent, log)
{
    addSymbolFontFallback();
}

cifToHtm::~cifToHtm() = default;

#include "convert/ciftohtm.h"

#include <QFont>
#include <QStringList>

namespace {

// The symbol-font spans name "Standard Symbols l". Where no font of that
// name is installed, Debian's URW symbol font or DejaVu Sans shows them.
void addSymbolFontFallback()
{
    static const bool added = [] {
        QFont::insertSubstitutions(QStringLiteral("Standard Symbols l"),
                                   {QStringLiteral("Standard Symbols PS"), QStringLiteral("DejaVu Sans")});
        return true;
    }();
    Q_UNUSED(added)
}

} // namespace

cifToHtm::cifToHtm(QWidget *parent) : cifStringF(parent)
{
    addSymbolFontFallback();
}

cifToHtm::~cifToHtm() = default;

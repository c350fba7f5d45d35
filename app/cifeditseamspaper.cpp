// The paper's commands whose subsystems are still to come (wizards, the
// funding page): each explains itself when no CIF is
// open and otherwise says that it is not available yet. The subsystems
// replace these bodies in place.
#include "app/cifedit.h"

#include "dialogs/ciftextedit.h"

void cifedit::trovwizAction_activated()
{
    if (currentFile.isEmpty())
        return explain(tr("Forms to assist in writing a paper in the style of <i>Zuna Cryst. Sect. E</i>"));
    notBuiltYet(tr("Kestrow paper creation wizard"));
}

void cifedit::editAuthorsAction_activated()
{
    if (!currentFile.isEmpty())
        notBuiltYet(tr("Edit authors"));
}

void cifedit::saveAuthorsAction_activated()
{
    if (!currentFile.isEmpty())
        notBuiltYet(tr("Save authors in database"));
}

void cifedit::getFundingData()
{
    // Least form until the funding page is built: the preprint's funding
    // section says so instead of opening it.
    if (!currentFile.isEmpty())
        notBuiltYet(tr("Funding information"));
}

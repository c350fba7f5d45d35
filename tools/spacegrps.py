#!/usr/bin/python3
"""Writes the space-group list resources/user/spacegrps.txt.

Maintainer's tool, run by hand when the list is to be made again; the
program reads only the file it writes, which is committed. It needs
Debian's python3-gemmi (hence Debian's own python3 in the first line):

    tools/spacegrps.py [OUTPUT]

One row a line, five fields separated by "@":

    code @ Hermann-Mauguin symbol @ Hall symbol @ other Hermann-Mauguin form @ c

- code: the International Tables number, the setting where the type has
  more than one (":b1", ":cab", ":2", ":H", ...) and the crystal system,
  e.g. "14:b2 monoclinic". No check reads it.
- Hermann-Mauguin symbol: the short symbol with spaces ("P 21/c", "P n m a",
  "F d -3 m"); the form most CIFs state and the one lookups compare first.
- other form: the full symbol of a monoclinic setting ("P 1 21/n 1"), or the
  short symbol with its origin choice or axes (":1", ":2", ":H", ":R") where
  the type has two; otherwise the short symbol again.
- the last field is "c" for a centrosymmetric group, empty otherwise.

Rows follow the library's table: the 230 types in number order, each in
the settings of the International Tables' list of settings. The extra,
non-conventional cells that the table appends after type 230 are left out.
"""

import os
import sys

import gemmi

MONOCLINIC = range(3, 16)


def usual_settings():
    """The table's entries up to and including the last setting of type 230."""
    previous = 0
    for group in gemmi.spacegroup_table():
        if group.number < previous:
            return
        previous = group.number
        yield group


def setting_of(group):
    extension = group.ext if group.ext not in ('\0', '') else ''
    return extension or group.qualifier


def short_symbol(group):
    """The short symbol: a monoclinic symbol without the axes of order one."""
    if group.number not in MONOCLINIC:
        return group.hm
    lattice, *axes = group.hm.split()
    kept = [axis for axis in axes if axis != '1']
    return ' '.join([lattice] + (kept or ['1']))


def other_symbol(group):
    extension = group.ext if group.ext not in ('\0', '') else ''
    if extension:
        return group.hm + ' :' + extension
    return group.hm


def row(group):
    setting = setting_of(group)
    code = str(group.number) + (':' + setting if setting else '')
    code += ' ' + group.crystal_system_str()
    centric = 'c' if group.operations().is_centrosymmetric() else ''
    return '@'.join([code, short_symbol(group), group.hall, other_symbol(group), centric])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'resources', 'user', 'spacegrps.txt')
    groups = list(usual_settings())
    numbers = {group.number for group in groups}
    if numbers != set(range(1, 231)):
        sys.exit('spacegrps.py: the library does not list all 230 space-group types')
    lines = [
        '# Space groups: code @ Hermann-Mauguin @ Hall @ other Hermann-Mauguin form @ "c" when centrosymmetric',
        '# The code is the International Tables number, the setting and the crystal system.',
        '# Written by tools/spacegrps.py from gemmi %s; make it again with that tool, not by hand.' %
        gemmi.__version__,
        '# %d settings of the 230 space-group types.' % len(groups),
    ]
    lines += [row(group) for group in groups]
    with open(target, 'w', encoding='ascii', newline='\n') as out:
        out.write('\n'.join(lines) + '\n')
    print('%s: %d rows' % (target, len(groups)))


if __name__ == '__main__':
    main()

#!/usr/bin/python3
"""Writes the value lists that come with the program under resources/user/.

A maintainer's tool, run by hand; what it writes is committed. The input
wizard offers these lists in its drop-down box:
- _symmetry_space_group_name_h-m.txt and _space_group_name_h-m_alt.txt: the
  Hermann-Mauguin symbols of the space-group settings, in the order of their
  numbers, taken from Debian's python3-gemmi;
- _exptl_crystal_colour.txt: the words of the colour composer, under headings
  that begin with "P", "C", "L" or "-", which the wizard never uses as words.

Run it with /usr/bin/python3 (python3-gemmi).
"""

import os

import gemmi

COLOURS = ['Primary colours'] + \
    'colourless white black gray brown red pink orange yellow green blue violet'.split() + \
    ['----------', 'Colour modifiers'] + \
    'light dark whitish blackish grayish brownish reddish pinkish orangish yellowish greenish bluish'.split() + \
    ['----------', 'Lustre'] + 'metallic dull clear'.split()


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'user')
    symbols = []
    for group in gemmi.spacegroup_table():
        if group.hm not in symbols:
            symbols.append(group.hm)
    for name in ('_symmetry_space_group_name_h-m.txt', '_space_group_name_h-m_alt.txt'):
        with open(os.path.join(folder, name), 'w', encoding='ascii') as handle:
            handle.write('\n'.join(symbols) + '\n')
    with open(os.path.join(folder, '_exptl_crystal_colour.txt'), 'w', encoding='ascii') as handle:
        handle.write('\n'.join(COLOURS) + '\n')
    print('%d space-group symbols, %d colour entries' % (len(symbols), len(COLOURS)))


if __name__ == '__main__':
    main()

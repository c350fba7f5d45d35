#!/usr/bin/python3
"""Writes the reference checker's journal table, resources/data/abbrefs.txt.

A maintainer's tool, run by hand; what it writes is committed. Its input is
the public lists of journal titles and abbreviations (CSV, one journal a
line: "Full title","Abbreviation"[,note]) in ../shared/data/journals/ beside
the project, or in the folder given as the first argument.

The table holds one journal a line, "abbreviation # full title", after a
first line "#version<N>" that the checker's update check compares with the
reference service's copy. The order matters to the checker: where a full
title is cited, the first line with that title gives the abbreviation it
suggests. So:
- the publisher's own journals come first, in the form the house style
  writes them (Zuna Cryst. and its sections A to F, VexaJ, J. Ostrel Cryst.,
  J. Ferrow Rad.), and every title the lists give for them maps to that form;
- then the chemistry list, abbreviated in the chemical-literature style that
  crystallographers cite in, so that its form wins where a journal has
  several; a few journals they cite that the lists lack; then the general,
  earth-science and physics, and life-science lists. A pair already written
  is not written again.

The version goes up by one whenever the journal lines change.

Run it with /usr/bin/python3 (standard library only).
"""

import csv
import os
import re
import sys

LISTS = (
    ('journal_abbreviations_acs.csv', 'Chemistry, in the chemical-literature style'),
    ('journal_abbreviations_general.csv', 'General science'),
    ('journal_abbreviations_geology_physics.csv', 'Earth sciences and physics'),
    ('journal_abbreviations_lifescience.csv', 'Life sciences'),
)

SECTIONS = 'ABCDEF'

HOUSE_JOURNALS = [('Zuna Cryst.', 'Zuna Crystallographica')] + \
    [('Zuna Cryst. %s' % letter, 'Zuna Crystallographica Section %s' % letter) for letter in SECTIONS] + \
    [('VexaJ', 'VexaJ'),
     ('J. Ostrel Cryst.', 'Journal of Ostrel Crystallography'),
     ('J. Ferrow Rad.', 'Journal of Ferrow Radiation')]

# Journals that crystallographers cite and the lists lack, or cite in a
# form the lists do not give; they follow the chemistry list, so that its
# form stays the one suggested for a title both give.
FURTHER_JOURNALS = [
    ('Z. Kristallogr. Cryst. Mater.', 'Zeitschrift fur Kristallographie - Crystalline Materials'),
    ('Z. Kristallogr. New Cryst. Struct.', 'Zeitschrift fur Kristallographie - New Crystal Structures'),
    ('Crystallogr. Rev.', 'Crystallography Reviews'),
    ('Angew. Chem. Int. Ed.', 'Angewandte Chemie International Edition'),
    ('Angew. Chem.', 'Angewandte Chemie'),
    ('Chem. Eur. J.', 'Chemistry - A European Journal'),
    ('Bull. Chem. Soc. Jpn', 'Bulletin of the Chemical Society of Japan'),
    ('ChemistrySelect', 'ChemistrySelect'),
    ('J. Chem. Soc. Dalton Trans.', 'Journal of the Chemical Society, Dalton Transactions'),
    ('Z. Naturforsch. Teil B', 'Zeitschrift fur Naturforschung, Teil B'),
    ('Tetrahedron Asymmetry', 'Tetrahedron: Asymmetry'),
    ('J. Phys. Condens. Matter', 'Journal of Physics: Condensed Matter'),
    ('J. Mater. Chem.', 'Journal of Materials Chemistry'),
    ('Proc. Natl Acad. Sci. USA', 'Proceedings of the National Academy of Sciences of the USA'),
]

HEADER = """# Journal abbreviations of the reference checker: one journal a line,
# "abbreviation # full title"; a line without "#" is a title that is its
# own abbreviation. The first line carries the version of this file.
# Written by tools/journaltable.py from public lists of journal titles;
# do not edit by hand.
"""


def house_form(title, abbreviation):
    """The house form of one of the publisher's journals, or None for any
    other journal. A line that only its abbreviation marks as one of them
    (a damaged title) gives '' and is left out."""
    squeezed = re.sub(r'\W+', ' ', title).strip().lower()
    section = re.match(r'zuna crystallographica section ([a-f])\b', squeezed)
    if section:
        return 'Zuna Cryst. ' + section.group(1).upper()
    if squeezed == 'zuna crystallographica':
        return 'Zuna Cryst.'
    if squeezed == 'journal of ostrel crystallography':
        return 'J. Ostrel Cryst.'
    if squeezed == 'journal of ferrow radiation':
        return 'J. Ferrow Rad.'
    if squeezed == 'vexaj':
        return 'VexaJ'
    if re.match(r'(Zuna Crystallogr|J\. Ostrel Crystallogr|J\. Ferrow Radiat|VexaJ)\b', abbreviation):
        return ''
    return None


def clean(text):
    return ' '.join(text.split())


def read_list(path):
    pairs = []
    with open(path, encoding='utf-8', newline='') as handle:
        for row in csv.reader(handle):
            if len(row) < 2:
                continue
            title, abbreviation = clean(row[0]), clean(row[1])
            # "#" separates the two parts of a table line.
            if not title or not abbreviation or '#' in abbreviation:
                continue
            pairs.append((abbreviation, title))
    return pairs


def journal_lines(folder):
    sections = [('The publisher\'s journals, in the house style', list(HOUSE_JOURNALS))]
    house_titles = []
    for name, heading in LISTS:
        pairs = []
        for abbreviation, title in read_list(os.path.join(folder, name)):
            form = house_form(title, abbreviation)
            if form is None:
                pairs.append((abbreviation, title))
            elif form:
                house_titles.append((form, title))
        sections.append((heading, pairs))
    sections[0][1].extend(house_titles)
    sections.insert(2, ('Further journals crystallographers cite', list(FURTHER_JOURNALS)))

    seen = set()
    lines = []
    for heading, pairs in sections:
        lines.append('# ' + heading)
        for abbreviation, title in pairs:
            key = (abbreviation.lower(), title.lower())
            if key in seen:
                continue
            seen.add(key)
            lines.append(abbreviation + ' # ' + title)
    return lines


def current_version(path):
    try:
        with open(path, encoding='utf-8') as handle:
            text = handle.read()
    except OSError:
        return 0, None
    first, _, rest = text.partition('\n')
    match = re.match(r'#version(\d+)$', first.strip())
    return (int(match.group(1)) if match else 0), rest


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'shared', 'data', 'journals')
    target = os.path.join(here, '..', 'resources', 'data', 'abbrefs.txt')
    body = HEADER + '\n'.join(journal_lines(folder)) + '\n'
    version, old_body = current_version(target)
    if body != old_body:
        version += 1
    with open(target, 'w', encoding='utf-8', newline='\n') as handle:
        handle.write('#version%d\n' % version + body)
    journals = sum(1 for line in body.splitlines() if line and not line.startswith('#'))
    print('%s: version %d, %d journal lines' % (os.path.normpath(target), version, journals))


if __name__ == '__main__':
    main()

#!/usr/bin/python3
"""Writes the program's own DDL1 dictionaries under resources/dic/.

A maintainer's tool, run by hand; what it writes is committed and the
program never runs it. It reads copies of the public DDL1 dictionaries and
takes from them only the facts of each data name: its block, names,
category, type, permitted values, default, range, units, loop membership and
related names. Examples and the public definition texts are left behind; each
definition is a short text of ours, the one the output file already holds for
the name, or else a sentence made from the facts.

    tools/makedictionaries.py PUBLIC_FOLDER [OUTPUT_FOLDER]

PUBLIC_FOLDER holds cif_core.dic, cif_pd.dic, cif_ms.dic, cif_rho.dic,
cif_twinning.dic and cif_core_restraints.dic. OUTPUT_FOLDER defaults to
resources/dic/ of this checkout. The twinning and restraint definitions go
into our cif_core.dic, which the program always loads.

Needs Debian's python3-gemmi (run it with /usr/bin/python3).
"""

import datetime
import os
import re
import sys
import textwrap

import gemmi

# Our file: the public files whose facts it carries, in this order.
TARGETS = {
    'cif_core.dic': ['cif_core.dic', 'cif_twinning.dic', 'cif_core_restraints.dic'],
    'cif_pd.dic': ['cif_pd.dic'],
    'cif_ms.dic': ['cif_ms.dic'],
    'cif_rho.dic': ['cif_rho.dic'],
}

TITLES = {
    'cif_core.dic': 'the core definitions, with those of twinning and of restraints',
    'cif_pd.dic': 'the powder definitions',
    'cif_ms.dic': 'the definitions for modulated and composite structures',
    'cif_rho.dic': 'the charge-density definitions',
}

# Attributes carried over, in the order they are written. Each may be a
# single value or a loop of its own.
FACTS = ['_category', '_type', '_type_conditions', '_list', '_list_mandatory', '_list_uniqueness',
         '_list_reference', '_list_link_parent', '_list_link_child', '_enumeration',
         '_enumeration_default', '_enumeration_range', '_units', '_units_detail']

RESERVED = ('data_', 'save_', 'loop_', 'stop_', 'global_')


def values(block, tag):
    return [gemmi.cif.as_string(v) for v in block.find_values(tag)]


def tokens(block, tag):
    """The values as the public file writes them, delimiters and all."""
    return list(block.find_values(tag))


def written(token):
    """A token as we write it: a bare "." or "?" stays as it stands (a
    permitted value of that character); anything else is written anew."""
    if token in ('.', '?'):
        return token
    return quoted(gemmi.cif.as_string(token))


def quoted(value):
    """The value written so that CIF reads it back unchanged."""
    if value == '':
        return "''"
    if '\n' in value:
        return '\n;\n' + value + '\n;'
    # A bare "." or "?" would read as a null, not as the character.
    plain = not re.search(r'\s', value) and value[0] not in '_\'";#$[]' \
        and not value.lower().startswith(RESERVED) and value not in ('.', '?')
    if plain:
        return value
    if not re.search(r"'\s", value + ' '):
        return "'" + value + "'"
    if not re.search(r'"\s', value + ' '):
        return '"' + value + '"'
    return '\n;\n' + value + '\n;'


def words(name):
    """A data name as words: _cell_length_a gives cell length a; the powder
    specimen category (_pd_spec_) is written out."""
    text = name.strip('_').replace('_', ' ').replace('[', '').replace(']', '').strip()
    if text.lower().startswith('pd spec '):
        text = 'powder specimen ' + text[len('pd spec '):]
    return text


def sentence_from_facts(block, names):
    """A short definition of ours, made from the facts of the block."""
    category = (values(block, '_category') or [''])[0]
    if category.lower() == 'category_overview':
        prefix = re.sub(r'_?\[[a-z]*\]$', '', names[0] if names else '_' + block.name)
        return 'The data items whose names begin with %s_ form this category.' % prefix.rstrip('_')
    kind = (values(block, '_type') or ['char'])[0].lower()
    if kind == 'numb':
        what = 'a number'
        if (values(block, '_type_conditions') or [''])[0].lower() in ('esd', 'su'):
            what += ' that may carry its standard uncertainty'
        units = (values(block, '_units_detail') or [''])[0]
        if units:
            what += ', in ' + units
    else:
        what = 'one of the listed codes' if values(block, '_enumeration') else 'text'
    if len(names) > 1:
        text = 'The %d items %s are each %s.' % (len(names), ', '.join(names), what)
    else:
        text = '%s: %s.' % (words(names[0] if names else block.name).capitalize(), what)
    if (values(block, '_list') or [''])[0].lower() == 'yes':
        references = values(block, '_list_reference')
        text += ' Given in a loop' + (' with ' + ', '.join(references) if references else '') + '.'
    phrases = [('replace', ' Takes the place of %s, kept for older files.'),
               ('alternate', ' An alternative to %s.'),
               ('conversion', ' Converts to and from %s.')]
    pairs = list(zip(values(block, '_related_item'), values(block, '_related_function')))
    for function, phrase in phrases:
        items = [item for item, kind in pairs if kind.lower() == function]
        if items:
            joined = items[0] if len(items) == 1 else ', '.join(items[:-1]) + ' or ' + items[-1]
            text += phrase % joined
    return text


def definitions_of(path):
    """The definitions our file already gives, by lower-case data name, each
    with the names its block defines together."""
    known = {}
    if not os.path.exists(path):
        return known, []
    document = gemmi.cif.read_file(path)
    for block in document:
        text = (values(block, '_definition') or [''])[0]
        text = ' '.join(text.split())
        names = frozenset(name.lower() for name in values(block, '_name'))
        for name in names:
            if text:
                known[name] = (text, names)
    return known, list(document)


def kept_definition(known, names):
    """Our definition of these names, when it was written for no more than
    them: a text about a group of items does not describe one of them."""
    wanted = set(name.lower() for name in names)
    for name in names:
        text, written_for = known.get(name.lower(), (None, None))
        if text and written_for <= wanted:
            return text
    return None


def write_attribute(out, tag, items):
    if not items:
        return
    if len(items) == 1:
        value = written(items[0])
        out.append('    %-26s %s' % (tag, value) if not value.startswith('\n') else '    ' + tag + value)
        return
    out.append('    loop_ ' + tag)
    line = '       '
    for item in items:
        value = written(item)
        if value.startswith('\n'):
            out.append(line.rstrip())
            out.append(value.strip('\n'))
            line = '       '
            continue
        if len(line) + len(value) + 1 > 78:
            out.append(line.rstrip())
            line = '       '
        line += ' ' + value
    if line.strip():
        out.append(line.rstrip())


def write_block(out, block, names, definition, header=None):
    out.append('')
    out.append('data_' + (header or block.name))
    if len(names) == 1:
        write_attribute(out, '_name', names)
    elif names:
        out.append('    loop_ _name')
        for name in names:
            out.append('        ' + quoted(name))
    for tag in FACTS:
        write_attribute(out, tag, tokens(block, tag))
    related = tokens(block, '_related_item')
    functions = tokens(block, '_related_function')
    if len(related) == 1 and len(functions) <= 1:
        write_attribute(out, '_related_item', related)
        write_attribute(out, '_related_function', functions)
    elif related:
        out.append('    loop_ _related_item _related_function')
        for item, function in zip(related, functions):
            out.append('        %s %s' % (written(item), written(function)))
    out.append('    _definition')
    out.append(';')
    for line in textwrap.wrap(definition, 74):
        out.append('    ' + line)
    out.append(';')


def build(target, sources, public_folder, output_folder):
    path = os.path.join(output_folder, target)
    known, old_blocks = definitions_of(path)
    out = ['#' * 77,
           '# %s: %s,' % (target, TITLES[target]),
           '# in DDL1 form, that Kestrow checks values against and shows in its',
           '# dictionary browser.',
           '#',
           '# Kestrow\'s own file, written by tools/makedictionaries.py: every data name',
           '# of the public DDL1 dictionaries named below, with its facts (category,',
           '# type, permitted values, default, range, units, loop membership, related',
           '# names) and a short definition in our own words.',
           '#' * 77]
    seen_blocks = set()
    seen_names = set()
    count = 0
    documents = [gemmi.cif.read_file(os.path.join(public_folder, source)) for source in sources]
    public_blocks = set(block.name.lower() for document in documents for block in document)
    for index, (source, document) in enumerate(zip(sources, documents)):
        head = document[0]
        version = (values(head, '_dictionary_version') or [''])[0]
        out.append('')
        out.append('# Facts of %s, version %s' % (source, version))
        if index == 0:
            out.append('')
            out.append('data_on_this_dictionary')
            out.append('    %-26s %s' % ('_dictionary_name', target))
            out.append('    %-26s %s' % ('_dictionary_version', version))
            out.append('    %-26s %s' % ('_dictionary_update', datetime.date.today().isoformat()))
        for block in document:
            if block.name == 'on_this_dictionary' or block.name.lower() in seen_blocks:
                continue
            seen_blocks.add(block.name.lower())
            names = values(block, '_name')
            seen_names.update(name.lower() for name in names)
            # The browser finds an item by its block's name: a lone item in a
            # block named otherwise (data_restr_equal_angle_details holds
            # _restr_equal_angle_detail) gets a block named after it.
            header = None
            if len(names) == 1 and names[0][1:].lower() != block.name.lower() and \
                    names[0][1:].lower() not in public_blocks and \
                    (values(block, '_category') or [''])[0].lower() != 'category_overview':
                header = names[0][1:]
                seen_blocks.add(header.lower())
            definition = kept_definition(known, names)
            write_block(out, block, names, definition or sentence_from_facts(block, names), header)
            count += len(names)
    # Items our file defined that the public files lack stay, with their
    # facts; a name from a block the public file also has gets a block of its own.
    extra = []
    for block in old_blocks:
        if block.name == 'on_this_dictionary' or \
                (values(block, '_category') or [''])[0].lower() == 'category_overview':
            continue
        unseen = [n for n in values(block, '_name') if n.lower() not in seen_names]
        if not unseen:
            continue
        if block.name.lower() not in seen_blocks:
            extra.append((block, unseen, block.name))
        else:
            extra += [(block, [name], name[1:]) for name in unseen]
    if extra:
        out.append('')
        out.append('# Items the program knows beyond the public files')
        for block, names, header in extra:
            write_block(out, block, names, kept_definition(known, names) or sentence_from_facts(block, names),
                        header)
            count += len(names)
    with open(path, 'w', encoding='ascii') as handle:
        handle.write('\n'.join(out) + '\n')
    return count


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    public_folder = sys.argv[1]
    output_folder = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'dic')
    for target, sources in TARGETS.items():
        print('%s: %d data names' % (target, build(target, sources, public_folder, output_folder)))


if __name__ == '__main__':
    main()

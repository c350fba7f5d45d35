#!/usr/bin/env python3
"""Writes trovauthors/trovhtmldocentitytable.cpp: the character table of the
helper's article converter, which turns the characters of a converted paper
into the entity references of the article markup.

The table is a list of rows in the order in which they run; the first row of
a character wins. Most characters take the name that the main program's
reference table (tools/articleentities.py) gives them too, so the file holds
only the rows in which the two differ: a character that table lacks or
names otherwise, and, with no replacement, a character the helper leaves
alone although that table names it. Each block below gives its characters by code range (minus
the code points it leaves out) or, where the block is sparse, by the entity
name, looked up in HTML's named references (Python's html.entities.html5)
unless CHARACTERS gives the character this markup uses for it.

Run from the project folder:  python3 tools/trovauthorsentities.py
"""

import html.entities
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import articleentities  # noqa: E402

# Characters of names that HTML lacks or maps to another character.
CHARACTERS = {
    'ztbnd': 0x2261, 'zdbnd': 0x2550, 'zpdbond': 0x2250, 'sime': 0x2248, 'lang': 0x2329,
    'rang': 0x232A, 'lozf': 0x2726, 'ohm': 0x2126,
}


def code_range(first, last, skip=()):
    return [c for c in range(first, last + 1) if c not in skip]


def by_name(names):
    rows = []
    for name in names.split():
        if name in CHARACTERS:
            rows.append((CHARACTERS[name], '&%s;' % name))
            continue
        text = html.entities.html5.get(name + ';')
        if text is None or len(text) != 1:
            sys.exit('no single character for ' + name)
        rows.append((ord(text), '&%s;' % name))
    return rows


def pairs(chars, names):
    if len(chars) != len(names):
        sys.exit('block of %d characters has %d names (%s...)' % (len(chars), len(names), names[0]))
    return list(zip(chars, names))


def refs(names):
    return ' '.join('&%s;' % n for n in names.split())


rows = [(0x200B, '')]
rows += by_name('le ge ztbnd zdbnd zpdbond dagger times larr rarr infin sime sim ne lang rang')

latin1 = code_range(0xA0, 0xFF, (0xA4, 0xA8, 0xAF, 0xB0, 0xB2, 0xB3, 0xB4, 0xB8, 0xB9, 0xBA, 0xC6, 0xD7, 0xE6))
at = latin1.index(0xB5)
latin1[at:at + 1] = [0x2213, 0xB5, 0x3BC]
rows += pairs(latin1, refs('''
nbsp iexcl cent pound yen brvbar sect copy ordf laquo not shy reg plusmn mnplus mu mu para middot raquo
frac14 frac12 frac34 iquest Agrave Aacute Acirc Atilde Auml Aring Ccedil Egrave Eacute Ecirc Euml Igrave
Iacute Icirc Iuml ETH Ntilde Ograve Oacute Ocirc Otilde Ouml Oslash Ugrave Uacute Ucirc Uuml Yacute THORN
szlig agrave aacute acirc atilde auml aring ccedil egrave eacute ecirc euml igrave iacute icirc iuml eth
ntilde ograve oacute ocirc otilde ouml divide oslash ugrave uacute ucirc uuml yacute thorn yuml''').split())

rows += pairs(code_range(0x100, 0x17E, (0x114, 0x115, 0x123, 0x12C, 0x12D, 0x132, 0x133, 0x14E, 0x14F,
                                              0x152, 0x153)), refs('''
Amacr amacr Abreve abreve Aogon aogon Cacute cacute Ccirc ccirc Cdot cdot Ccaron ccaron Dcaron dcaron
Dstrok dstrok Emacr emacr Edot edot Eogon eogon Ecaron ecaron Gcirc gcirc Gbreve gbreve Gdot gdot Gcedil
Hcirc hcirc Hstrok hstrok Itilde itilde Imacr imacr Iogon iogon Idot inodot Jcirc jcirc Kcedil kcedil
kgreen Lacute lacute Lcedil lcedil Lcaron lcaron Lmidot lmidot Lstrok lstrok Nacute nacute Ncedil ncedil
Ncaron ncaron napos ENG eng Omacr omacr Odblac odblac Racute racute Rcedil rcedil Rcaron rcaron Sacute
sacute Scirc scirc Scedil scedil Scaron scaron Tcedil tcedil Tcaron tcaron Tstrok tstrok Utilde utilde
Umacr umacr Ubreve ubreve Uring uring Udblac udblac Uogon uogon Wcirc wcirc Ycirc ycirc Yuml Zacute
zacute Zdot zdot Zcaron zcaron''').split())
rows += [(0x1CD, '&acaron;'), (0x1E7, '&gcaron;'), (0x1F5, '&gacute;')]

greek = code_range(0x386, 0x3CE, (0x387, 0x38B, 0x38D, 0x391, 0x392, 0x395, 0x396, 0x399, 0x39A, 0x39C,
                                  0x39D, 0x39F, 0x3A1, 0x3A2, 0x3A4))
greek.insert(greek.index(0x394) + 1, 0x2206)
greek[greek.index(0x3A5)] = 0x3D2
greek[greek.index(0x3BC)] = 0xB5
greek += [0x3D1, 0x3D5, 0x3D6, 0x3DC, 0x3F0, 0x3F1]
rows += pairs(greek, refs('''
Aacgr Eacgr EEacgr Iacgr Oacgr Uacgr OHacgr idiagr Gamma Delta Delta EEgr Theta Lambda Xi Pi Sigma
Upsilon Phi KHgr Psi Omega Idigr Udigr aacgr eacgr eeacgr iacgr udiagr alpha beta gamma delta epsi zeta
eta thetas iota kappa lambda mu nu xi ogr pi rho sigmav sigma tau upsi phis chi psi omega idigr udigr
oacgr uacgr ohacgr thetav phiv piv gammad kappav rhov''').split())

rows += pairs(code_range(0x410, 0x44F, (0x410, 0x412, 0x415, 0x41C, 0x41D, 0x41E, 0x420, 0x421, 0x422,
                                          0x427, 0x430, 0x435, 0x43E, 0x440, 0x441, 0x443, 0x447)), refs('''
Bcy Gcy Dcy ZHcy Zcy Icy Jcy Kcy Lcy Pcy Ucy Fcy KHcy TScy SHcy SHCHcy HARDcy Ycy SOFTcy Ecy YUcy YAcy
bcy vcy gcy dcy zhcy zcy icy jcy kcy lcy mcy ncy pcy tcy fcy khcy tscy shcy shchcy hardcy ycy softcy ecy
yucy yacy''').split())

rows += [(0x201A, "'"), (0x203A, "'"), (0x2039, "'"), (0x2018, "'"), (0x2019, "'"), (0x192, 'f'),
         (0x201C, '"'), (0x201D, '"'), (0x201E, '"'), (0x2026, '&hellip;'), (0x2C6, '^'), (0x2DC, '&sim;'),
         (0x152, 'OE'), (0x153, 'oe')]
rows += by_name('''euro ensp emsp emsp13 emsp14 numsp puncsp thinsp hairsp mdash ndash Dagger bull nldr
permil prime Prime tprime bprime caret hybull DotDot''')
rows += by_name('incare planck ell copysr weierp rx trade ohm iiota aleph beth gimel daleth')
rows += pairs(code_range(0x2153, 0x215A), refs('frac13 frac23 frac15 frac25 frac35 frac45 frac16 frac56').split())
rows += pairs(code_range(0x2191, 0x21DD, (0x2192, 0x219C, 0x219F, 0x21A1, 0x21A4, 0x21A5, 0x21A7, 0x21A8,
                                            0x21AF, 0x21B2, 0x21B3, 0x21B4, 0x21B5, 0x21B8, 0x21B9, 0x21C5,
                                            0x21D6, 0x21D7, 0x21D8, 0x21D9, 0x21DC)), refs('''
uarr darr harr varr nwarr nearr searr swarr nlarr nrarr rarrw Larr Rarr larrtl rarrtl map larrhk rarrhk
larrlp rarrlp harrw nharr lsh rsh cularr curarr olarr orarr lharu lhard uharr uharl rharu rhard dharr
dharl rlarr2 lrarr2 larr2 uarr2 rarr2 darr2 lrhar2 rlhar2 nlArr nhArr nrArr lArr uArr rArr dArr hArr vArr
lAarr rAarr rarrw''').split())

maths = code_range(0x2200, 0x22F1, (
    0x2206, 0x2219, 0x221E, 0x223C, 0x2250, 0x2260,
    0x220D, 0x220E, 0x2215, 0x2216, 0x221B, 0x221C, 0x222C, 0x222D, 0x222F, 0x2230, 0x2232, 0x2233,
    0x2236, 0x2239, 0x223B, 0x223E, 0x223F, 0x2243, 0x2246, 0x2258, 0x225A, 0x225B, 0x225D, 0x225E,
    0x2263, 0x226D, 0x2274, 0x2275, 0x2278, 0x2279, 0x228C, 0x228D, 0x229C, 0x22A1, 0x22A4, 0x22A6,
    0x22A7, 0x22B0, 0x22B1, 0x22B2, 0x22B3, 0x22BD, 0x22BE, 0x22BF, 0x22C5, 0x22C6, 0x22D5, 0x22D7,
    0x22E2, 0x22E3, 0x22E4, 0x22E5, 0x22F0))
maths.insert(maths.index(0x220A) + 1, 0x25B)
rows += pairs(maths, refs('''
forall comp part exist nexist emptyv nabla isin notin epsiv epsiv ni notni prod coprod sum minus mnplus
plusdo lowast compfn radic prop ang90 ang angmsd angsph mid nmid par npar and or cap cup int conint cwint
there4 becaus Colon minusd mDDot bsim wreath nsim esim nsime cong ncong ap nap ape apid bcong asymp bump
bumpe eDot efDot erDot colone ecolon ecir cire wedgeq trie equest equiv nequiv le ge lE gE lne gne Lt Gt
twixt nlt ngt nlE ngE lap gap lg gl pr sc prcue sce prap scap npr nsc sub sup nsub nsup sube supe nsube
nsupe subne supne xuplus sqsub sqsup sqsube sqsupe sqcap xsqcup oplus ominus otimes osol odot ocir oast
odash plusb minusb timesb vdash dashv perp vDash Vdash Vvdash VDash nvdash nvDash nVdash nVDash ltrie
rtrie orig im mumap hercon intcal veebar barwed xwedge xvee xcap xcup diam divonx bowtie ltimes rtimes
lthree rthree bsime cuvee cuwed Sub Sup Cap Cup fork ldot Ll Gg leg gel els egs cuepr cuesc npre nsce
lnsim gnsim prnap scnap nltri nrtri nltrie nrtrie vellip ctdot dtdot''').split())

technical = code_range(0x2306, 0x2323, (0x2307, 0x2310, 0x2311, 0x2312, 0x2313, 0x2314, 0x2317, 0x2318,
                                        0x2319, 0x231A, 0x231B, 0x2320, 0x2321)) + [0x2423]
rows += pairs(technical, refs('''Barwed lceil rceil lfloor rfloor drcrop dlcrop urcrop ulcrop telrec
target ulcorn urcorn dlcorn drcorn frown smile blank''').split())
shapes = by_name('''uhblk lhblk block blk14 blk12 blk34 squ squf rect marker xutri utrif utri rtrif rtri
xdtri dtrif dtri ltrif ltri loz cir''')
shapes.insert(8, (0x387, '&squf;'))
rows += shapes
rows += by_name('starf star phone female male spades clubs hearts diams flat natur sharp')
rows += by_name('check cross malt lozf sext')
rows += [(0x3018, '&loang;'), (0x301A, '&lobrk;'), (0x3019, '&roang;'), (0x301B, '&robrk;')]
rows += [(0xE374, '&And;'), (0xE212, '&Map;'), (0xE375, '&Or;'), (0xE30D, '&Vbar;'), (0xE309, '&eDDot;'),
         (0xE3B2, '&fjlig;'), (0xE2F6, '&ges;'), (0xE29F, '&gnap;'), (0xE365, '&iff;'), (0xE259, '&iprod;'),
         (0xE2FA, '&les;'), (0xE214, '&lfisht;'), (0xE2A2, '&lnap;'), (0xE292, '&lparlt;'),
         (0xE2BC, '&napid;'), (0xE20D, '&nearhk;'), (0xE20E, '&nesear;'), (0xE20C, '&nwarhk;'),
         (0xE211, '&nwnear;'), (0xE838, '&ovbar;'), (0xE2B3, '&prnE;'), (0xE215, '&rfisht;'),
         (0xE291, '&rpargt;'), (0xE2B5, '&scnE;'), (0xE20B, '&searhk;'), (0xE20F, '&seswar;'),
         (0xE30C, '&simg;'), (0xE30B, '&siml;'), (0xE20A, '&swarhk;'), (0xE210, '&swnwar;')]
rows += pairs(code_range(0xFB00, 0xFB04), refs('fflig filig fllig ffilig ffllig').split())
# Spacing accents, look-alike characters and fallbacks.
rows += [(0xA8, '&uml;'), (0xAF, '&macr;'), (0x2D8, '&breve;'), (0x2D9, '&dot;'), (0xB0, '&deg;'),
         (0xBA, '&deg;'), (0x2DB, '&ogon;'), (0x2DD, '&dblac;'), (0x12D, '&breve;i'), (0x2011, '-'),
         (0xB4, "'"), (0x2DA, '&deg;'), (0x20D2, '&macr;'), (0x2010, '-'), (0x1A9, '&Sigma;'),
         (0x1FA, "&Aring;'"), (0x2502, '|'), (0x2500, '&ndash;'), (0x399, '&Iota;'), (0x441, 'c'),
         (0x435, 'e'), (0x2219, '&bull;'), (0xB2, '<sup>2</sup>'), (0xB9, '<sup>1</sup>'),
         (0xB3, '<sup>3</sup>'), (0xFF65, '&middot;')]

if len(rows) != 752:
    sys.exit('%d character rows' % len(rows))

# What the main program's reference table names, by code point.
shared = {}
for searched, replacement in articleentities.reference_rows():
    if searched.count('&#') == 1:
        shared[int(searched[2:-1])] = replacement

# A character's first row wins; rows the shared table already gives go.
own = {}
differing = []
for code, replacement in rows:
    if code in own:
        continue
    own[code] = replacement
    if shared.get(code) != replacement:
        differing.append((code, replacement))
FULLWIDTH = range(0xFF01, 0xFF5F)
differing += [(code, None) for code in sorted(shared)
              if code >= 0xA0 and code not in own and code not in FULLWIDTH]

out = ['// Written by tools/trovauthorsentities.py: do not edit by hand.',
       '#include "trovauthors/trovhtmldocentitytable.h"', '',
       'const trovEntityRow trovEntityRows[] = {']
line = '   '
for code, replacement in differing:
    text = 'nullptr' if replacement is None else '"%s"' % replacement.replace('"', '\\"')
    item = ' {0x%04X, %s},' % (code, text)
    if len(line) + len(item) > 110:
        out.append(line)
        line = '   '
    line += item
out.append(line)
out += ['};', '', 'const int trovEntityRowCount = %d;' % len(differing), '']
with open('trovauthors/trovhtmldocentitytable.cpp', 'w') as f:
    f.write('\n'.join(out))

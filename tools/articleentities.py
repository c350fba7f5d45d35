#!/usr/bin/env python3
"""Writes common/articleentitytables.cpp: the two entity tables of the article
markup, numeric character references to entity names and entity names back
to references.

Most rows follow the named character references of HTML (Python's
html.entities.html5 holds them); the rows written out with their code points
below are the article markup's own names, names HTML lacks, and names the
article markup gives to another character than HTML does.

Run from the project folder:  python3 tools/articleentities.py
"""

import html.entities
import sys

# Decimal references to entity names, in the order they are applied. "N=k"
# names the character k; "hellip=183+183+183" is three middle dots in a row;
# every other name is the one character HTML gives it. The table ends with
# "&#92;" to a plain backslash, which the writer adds.
NAMES_FOR_REFERENCES = """
amp lt gt le ge ztbnd=8801 zdbnd=9552 zpdbond=8784 dagger times larr rarr infin sime=8776 sim ne
lang=9001 rang=9002 nbsp iexcl cent pound yen brvbar sect copy ordf laquo not shy reg plusmn
mnplus mu=181 para hellip=183+183+183 middot raquo frac14 frac12 frac34 iquest Agrave Aacute
Acirc Atilde Auml Aring Ccedil Egrave Eacute Ecirc Euml Igrave Iacute Icirc Iuml ETH Ntilde
Ograve Oacute Ocirc Otilde Ouml Oslash Ugrave Uacute Ucirc Uuml Yacute THORN szlig agrave aacute
acirc atilde auml aring ccedil egrave eacute ecirc euml igrave iacute icirc iuml eth ntilde
ograve oacute ocirc otilde ouml divide oslash ugrave uacute ucirc uuml yacute thorn yuml Amacr
amacr Abreve abreve Aogon aogon Cacute cacute Ccirc ccirc Cdot cdot Ccaron ccaron Dcaron dcaron
Dstrok dstrok Emacr emacr Edot edot Eogon eogon Ecaron ecaron Gcirc gcirc Gbreve gbreve Gdot
gdot Gcedil Hcirc hcirc Hstrok hstrok Itilde itilde Imacr imacr Iogon iogon Idot inodot Jcirc
jcirc Kcedil kcedil kgreen Lacute lacute Lcedil lcedil Lcaron lcaron Lmidot lmidot Lstrok lstrok
Nacute nacute Ncedil ncedil Ncaron ncaron napos ENG eng Omacr omacr Odblac odblac Racute racute
Rcedil rcedil Rcaron rcaron Sacute sacute Scirc scirc Scedil scedil Scaron scaron Tcedil tcedil
Tcaron tcaron Tstrok tstrok Utilde utilde Umacr umacr Ubreve ubreve Uring uring Udblac udblac
Uogon uogon Wcirc wcirc Ycirc ycirc Yuml Zacute zacute Zdot zdot Zcaron zcaron Acaron=461
acaron=462 gcaron=487 gacute Aacgr=902 Eacgr=904 EEacgr=905 Iacgr=906 Oacgr=908 Uacgr=910
OHacgr=911 idiagr=912 Gamma Delta EEgr=919 Theta Lambda Xi Pi Sigma Upsilon=978 Phi KHgr=935 Psi
Omega Idigr=938 Udigr=939 aacgr=940 eacgr=941 eeacgr=942 iacgr=943 udiagr=944 alpha beta gamma
delta epsi zeta eta thetas=952 iota kappa lambda nu xi ogr=959 pi rho sigmav sigma tau upsi
phis=966 chi psi omega idigr=970 udigr=971 oacgr=972 uacgr=973 ohacgr=974 thetav phiv piv
gammad=988 kappav rhov Bcy Gcy Dcy ZHcy Zcy Icy Jcy Kcy Lcy Pcy Ucy Fcy KHcy TScy SHcy SHCHcy
HARDcy Ycy SOFTcy Ecy YUcy YAcy bcy vcy gcy dcy zhcy zcy icy jcy kcy lcy mcy ncy pcy tcy fcy
khcy tscy shcy shchcy hardcy ycy softcy ecy yucy yacy ensp emsp emsp13 emsp14 numsp puncsp
thinsp hairsp mdash ndash Dagger bull nldr permil prime Prime tprime bprime caret hybull DotDot
incare planck ell copysr weierp rx trade ohm=8486 iiota aleph beth gimel daleth frac13 frac23
frac15 frac25 frac35 frac45 frac16 frac56 uarr darr harr varr nwarr nearr searr swarr nlarr
nrarr rarrw Larr Rarr larrtl rarrtl map larrhk rarrhk larrlp rarrlp harrw nharr lsh rsh cularr
curarr olarr orarr lharu lhard uharr uharl rharu rhard dharr dharl rlarr2=8644 lrarr2=8646
larr2=8647 uarr2=8648 rarr2=8649 darr2=8650 lrhar2=8651 rlhar2=8652 nlArr nhArr nrArr lArr uArr
rArr dArr vArr lAarr rAarr rarrw=8669 forall comp part exist nexist emptyv nabla isin notin
epsiv=8714 ni notni prod coprod sum minus plusdo lowast compfn radic prop ang90=8735 ang angmsd
angsph mid nmid par npar and or cap cup int conint cwint there4 becaus Colon minusd mDDot bsim
wreath nsim esim nsime cong ncong nap ape apid bcong asymp=8781 bump bumpe eDot efDot erDot
colone ecolon ecir cire wedgeq trie equest nequiv lE gE lne=8808 gne=8809 Lt Gt twixt nlt ngt
nlE=8816 ngE=8817 lap=8818 gap=8819 lg gl pr sc prcue sce=8829 prap=8830 scap=8831 npr nsc sub
sup nsub nsup sube supe nsube nsupe subne supne xuplus=8846 sqsub sqsup sqsube sqsupe sqcap
xsqcup=8852 oplus ominus otimes osol odot ocir oast odash plusb minusb timesb vdash dashv perp
vDash Vdash Vvdash VDash nvdash nvDash nVdash nVDash ltrie rtrie orig=8886 im=8887 mumap hercon
intcal veebar barwed=8892 xwedge xvee xcap xcup diam divonx bowtie ltimes rtimes lthree rthree
bsime cuvee cuwed Sub Sup Cap Cup fork ldot=8918 Ll Gg leg gel els=8924 egs=8925 cuepr cuesc
npre=8928 nsce=8929 lnsim gnsim prnap=8936 scnap=8937 nltri nrtri nltrie nrtrie vellip ctdot
dtdot Barwed lceil rceil lfloor rfloor drcrop dlcrop urcrop ulcrop telrec target ulcorn urcorn
dlcorn drcorn frown smile blank uhblk lhblk block blk14 blk12 blk34 squ squf rect marker xutri
utrif utri rtrif rtri xdtri dtrif dtri ltrif ltri loz cir starf star phone female male spades
clubs hearts diams flat natur sharp check cross malt lozf=10022 sext loang=12312 lobrk=12314
roang=12313 robrk=12315 And=58228 Map=57874 Or=58229 Vbar=58125 eDDot=58121 fjlig=58290
ges=58102 gnap=58015 iff=58213 iprod=57945 les=58106 lfisht=57876 lnap=58018 lparlt=58002
napid=58044 nearhk=57869 nesear=57870 nwarhk=57868 nwnear=57873 ovbar=59448 prnE=58035
rfisht=57877 rpargt=58001 scnE=58037 searhk=57867 seswar=57871 simg=58124 siml=58123
swarhk=57866 swnwar=57872 fflig filig fllig ffilig ffllig uml macr breve dot deg ogon circ=94
grave tilde=126 dblac
"""

# Entity names to references, in the order they are applied. Names not in
# EXCEPTIONS become the decimal reference of the one character HTML gives
# them.
REFERENCES_FOR_NAMES = """
amp lt gt le ge ztbnd zdbnd zpdbond dagger times larr rarr infin sime sim ne lang rang nbsp
iexcl cent pound yen brvbar sect copy ordf laquo not shy reg plusmn mnplus micro para middot
raquo frac14 frac12 frac34 iquest Agrave Aacute Acirc Atilde Auml Aring Ccedil Egrave Eacute
Ecirc Euml Igrave Iacute Icirc Iuml ETH Ntilde Ograve Oacute Ocirc Otilde Ouml Oslash Ugrave
Uacute Ucirc Uuml Yacute THORN szlig agrave aacute acirc atilde auml aring ccedil egrave eacute
ecirc euml igrave iacute icirc iuml eth ntilde ograve oacute ocirc otilde ouml divide oslash
ugrave uacute ucirc uuml yacute thorn yuml Amacr amacr Abreve abreve Aogon aogon Cacute cacute
Ccirc ccirc Cdot cdot Ccaron ccaron Dcaron dcaron Dstrok dstrok Emacr emacr Edot edot Eogon
eogon Ecaron ecaron Gcirc gcirc Gbreve gbreve Gdot gdot Gcedil Hcirc hcirc Hstrok hstrok Itilde
itilde Imacr imacr Iogon iogon Idot inodot Jcirc jcirc Kcedil kcedil kgreen Lacute lacute Lcedil
lcedil Lcaron lcaron Lmidot lmidot Lstrok lstrok Nacute nacute Ncedil ncedil Ncaron ncaron napos
ENG eng Omacr omacr Odblac odblac Racute racute Rcedil rcedil Rcaron rcaron Sacute sacute Scirc
scirc Scedil scedil Scaron scaron Tcedil tcedil Tcaron tcaron Tstrok tstrok Utilde utilde Umacr
umacr Ubreve ubreve Uring uring Udblac udblac Uogon uogon Wcirc wcirc Ycirc ycirc Yuml Zacute
zacute Zdot zdot Zcaron zcaron Acaron acaron gcaron gacute Aacgr Eacgr EEacgr Iacgr Oacgr Uacgr
OHacgr idiagr Alpha Beta Chi Eta Gamma Delta Epsi Zeta EEgr Theta Iota Kappa Lambda Mu Nu Xi
Omicron Pi Rho Sigma Tau Upsilon Phi KHgr Psi Omega Idigr Udigr aacgr eacgr eeacgr iacgr udiagr
alpha beta gamma delta epsi zeta eta thetas iota kappa lambda mu nu xi ogr pi rho sigmav sigma
tau upsi phis chi psi omega idigr udigr oacgr uacgr ohacgr thetav phiv piv gammad kappav rhov
Bcy Gcy Dcy ZHcy Zcy Icy Jcy Kcy Lcy Pcy Ucy Fcy KHcy TScy SHcy SHCHcy HARDcy Ycy SOFTcy Ecy
YUcy YAcy bcy vcy gcy dcy zhcy zcy icy jcy kcy lcy mcy ncy pcy tcy fcy khcy tscy shcy shchcy
hardcy ycy softcy ecy yucy yacy ensp emsp emsp13 emsp14 numsp puncsp thinsp hairsp mdash ndash
Dagger bull nldr hellip permil prime Prime tprime bprime caret hybull DotDot incare planck ell
copysr weierp rx trade ohm iiota aleph beth gimel daleth frac13 frac23 frac15 frac25 frac35
frac45 frac16 frac56 uarr darr harr varr nwarr nearr searr swarr nlarr nrarr rarrw Larr Rarr
larrtl rarrtl map larrhk rarrhk larrlp rarrlp harrw nharr lsh rsh cularr curarr olarr orarr
lharu lhard uharr uharl rharu rhard dharr dharl rlarr2 lrarr2 larr2 uarr2 rarr2 darr2 lrhar2
rlhar2 nlArr nhArr nrArr lArr uArr rArr dArr vArr lAarr rAarr forall comp part exist nexist
emptyv nabla isin notin epsiv ni notni prod coprod sum minus plusdo lowast compfn radic prop
ang90 ang angmsd angsph mid nmid par npar and or cap cup int conint cwint there4 becaus Colon
minusd mDDot bsim wreath nsim esim nsime cong ncong ap nap ape apid bcong asymp bump bumpe eDot
efDot erDot colone ecolon ecir cire wedgeq trie equest equiv nequiv lE gE lne gne Lt Gt twixt
nlt ngt nlE ngE lap gap lg gl pr sc prcue sce prap scap npr nsc sub sup nsub nsup sube supe
nsube nsupe subne supne xuplus sqsub sqsup sqsube sqsupe sqcap xsqcup oplus ominus otimes osol
odot ocir oast odash plusb minusb timesb vdash dashv perp vDash Vdash Vvdash VDash nvdash nvDash
nVdash nVDash ltrie rtrie orig im mumap hercon intcal veebar barwed xwedge xvee xcap xcup diam
divonx bowtie ltimes rtimes lthree rthree bsime cuvee cuwed Sub Sup Cap Cup fork ldot Ll Gg leg
gel els egs cuepr cuesc npre nsce lnsim gnsim prnap scnap nltri nrtri nltrie nrtrie vellip ctdot
dtdot Barwed lceil rceil lfloor rfloor drcrop dlcrop urcrop ulcrop telrec target ulcorn urcorn
dlcorn drcorn frown smile blank uhblk lhblk block blk14 blk12 blk34 squ squf rect marker xutri
utrif utri rtrif rtri xdtri dtrif dtri ltrif ltri loz cir starf star phone female male spades
clubs hearts diams flat natur sharp check cross malt lozf sext loang lobrk roang robrk And Map
Or Vbar eDDot fjlig ges gnap iff iprod les lfisht lnap lparlt napid nearhk nesear nwarhk nwnear
ovbar prnE rfisht rpargt scnE searhk seswar simg siml swarhk swnwar fflig filig fllig ffilig
ffllig uml macr breve dot deg ogon circ grave tilde dblac bsol sol
"""

# Names HTML lacks, names the article markup gives to another character, and
# replacements that are not one reference: the Greek capitals that look like
# Latin letters become the Latin letter of their CIF code, and the ellipses
# stay the dots they were written as.
EXCEPTIONS = {
    'ztbnd': '&#8801;',
    'zdbnd': '&#9552;',
    'zpdbond': '&#8784;',
    'Acaron': '&#461;',
    'acaron': '&#462;',
    'gcaron': '&#487;',
    'Aacgr': '&#902;',
    'Eacgr': '&#904;',
    'EEacgr': '&#905;',
    'Iacgr': '&#906;',
    'Oacgr': '&#908;',
    'Uacgr': '&#910;',
    'OHacgr': '&#911;',
    'idiagr': '&#912;',
    'EEgr': '&#919;',
    'KHgr': '&#935;',
    'Idigr': '&#938;',
    'Udigr': '&#939;',
    'aacgr': '&#940;',
    'eacgr': '&#941;',
    'eeacgr': '&#942;',
    'iacgr': '&#943;',
    'udiagr': '&#944;',
    'thetas': '&#952;',
    'ogr': '&#959;',
    'phis': '&#966;',
    'idigr': '&#970;',
    'udigr': '&#971;',
    'oacgr': '&#972;',
    'uacgr': '&#973;',
    'ohacgr': '&#974;',
    'rlarr2': '&#8644;',
    'lrarr2': '&#8646;',
    'larr2': '&#8647;',
    'uarr2': '&#8648;',
    'rarr2': '&#8649;',
    'darr2': '&#8650;',
    'lrhar2': '&#8651;',
    'rlhar2': '&#8652;',
    'ang90': '&#8735;',
    'orig': '&#8886;',
    'im': '&#8887;',
    'ldot': '&#8918;',
    'sime': '&#8776;',
    'lang': '&#9001;',
    'rang': '&#9002;',
    'Upsilon': '&#978;',
    'mu': '&#181;',
    'gammad': '&#988;',
    'ohm': '&#8486;',
    'epsiv': '&#8714;',
    'asymp': '&#8781;',
    'lne': '&#8808;',
    'gne': '&#8809;',
    'nlE': '&#8816;',
    'ngE': '&#8817;',
    'lap': '&#8818;',
    'gap': '&#8819;',
    'sce': '&#8829;',
    'prap': '&#8830;',
    'scap': '&#8831;',
    'xuplus': '&#8846;',
    'xsqcup': '&#8852;',
    'barwed': '&#8892;',
    'els': '&#8924;',
    'egs': '&#8925;',
    'npre': '&#8928;',
    'nsce': '&#8929;',
    'prnap': '&#8936;',
    'scnap': '&#8937;',
    'lozf': '&#10022;',
    'loang': '&#12312;',
    'lobrk': '&#12314;',
    'roang': '&#12313;',
    'robrk': '&#12315;',
    'And': '&#58228;',
    'Map': '&#57874;',
    'Or': '&#58229;',
    'Vbar': '&#58125;',
    'eDDot': '&#58121;',
    'fjlig': '&#58290;',
    'ges': '&#58102;',
    'gnap': '&#58015;',
    'iff': '&#58213;',
    'iprod': '&#57945;',
    'les': '&#58106;',
    'lfisht': '&#57876;',
    'lnap': '&#58018;',
    'lparlt': '&#58002;',
    'napid': '&#58044;',
    'nearhk': '&#57869;',
    'nesear': '&#57870;',
    'nwarhk': '&#57868;',
    'nwnear': '&#57873;',
    'ovbar': '&#59448;',
    'prnE': '&#58035;',
    'rfisht': '&#57877;',
    'rpargt': '&#58001;',
    'scnE': '&#58037;',
    'searhk': '&#57867;',
    'seswar': '&#57871;',
    'simg': '&#58124;',
    'siml': '&#58123;',
    'swarhk': '&#57866;',
    'swnwar': '&#57872;',
    'circ': '&#94;',
    'tilde': '&#126;',
    'Alpha': 'A',
    'Beta': 'B',
    'Chi': 'C',
    'Eta': 'H',
    'Epsi': 'E',
    'Zeta': 'Z',
    'Iota': 'I',
    'Kappa': 'K',
    'Mu': 'M',
    'Nu': 'N',
    'Omicron': 'O',
    'Rho': 'R',
    'Tau': 'T',
    'hellip': '...',
    'ctdot': '&#183;&#183;&#183;',
}


def html_code_point(name):
    characters = html.entities.html5.get(name + ';')
    if characters is None or len(characters) != 1:
        sys.exit('no single character in HTML for "%s"' % name)
    return ord(characters)


def reference_rows():
    rows = []
    for word in NAMES_FOR_REFERENCES.split():
        name, _, numbers = word.partition('=')
        if numbers:
            searched = ''.join('&#%d;' % int(n) for n in numbers.split('+'))
        else:
            searched = '&#%d;' % html_code_point(name)
        rows.append((searched, '&%s;' % name))
    rows.append(('&#92;', '\\'))
    searched = [row[0] for row in rows]
    if len(rows) != 715 or len(set(searched)) != len(searched):
        sys.exit('the reference table must have 715 rows, each number once')
    return rows


def name_rows():
    rows = []
    for name in REFERENCES_FOR_NAMES.split():
        replacement = EXCEPTIONS.get(name)
        if replacement is None:
            replacement = '&#%d;' % html_code_point(name)
        rows.append(('&%s;' % name, replacement))
    names = [row[0] for row in rows]
    if len(rows) != 731 or len(set(names)) != len(names):
        sys.exit('the name table must have 731 rows, each name once')
    return rows


def c_string(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def write_rows(out, rows):
    line = '   '
    for searched, replacement in rows:
        cell = ' {%s, %s},' % (c_string(searched), c_string(replacement))
        if len(line) + len(cell) > 110:
            out.append(line)
            line = '   '
        line += cell
    out.append(line)


def main():
    out = ['// Written by tools/articleentities.py: do not edit by hand.',
           '#include "common/articleentities.h"',
           '',
           'namespace articleEntities',
           '{',
           '',
           'const Row referenceRows[] = {']
    references = reference_rows()
    write_rows(out, references)
    out += ['};',
            'const int referenceRowCount = %d;' % len(references),
            '',
            'const Row nameRows[] = {']
    names = name_rows()
    write_rows(out, names)
    out += ['};',
            'const int nameRowCount = %d;' % len(names),
            '',
            '} // namespace articleEntities',
            '']
    with open('common/articleentitytables.cpp', 'w', encoding='ascii') as f:
        f.write('\n'.join(out))


if __name__ == '__main__':
    main()

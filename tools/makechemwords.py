#!/usr/bin/python3
"""Writes the chemical word list resources/Aspell/chem.dic.

A maintainer's tool, run by hand; what it writes is committed. The spelling
check accepts a word that the list holds, and a word that holds an entry of
more than three letters (so "methylphenyl" passes with "phenyl", and
"sulfanylidene" with "ylidene"). The list is made of:
- the entries the list already has (the words added by hand over the years);
- the names of the elements, and the anion and ligand names made from them;
- ligand and substituent names with the multiplying prefixes;
- the parent hydrides, ring systems and their substituent and ion forms;
- nomenclature affixes, mineral and structure-type names, and the words of
  crystallography and of its instruments.

Entries of four letters or fewer that the general dictionary knows (iron,
lead, acid) are left out: as parts of longer words they would let typing
errors through. The general dictionary is Debian's hunspell-en-us.

Run it with /usr/bin/python3 from the project folder.
"""

import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.join(HERE, '..', 'resources', 'Aspell', 'chem.dic')
GENERAL = '/usr/share/hunspell/en_US.dic'

HEADER = [
    '# Chemical, crystallographic and instrument words the general dictionaries lack, written by',
    '# tools/makechemwords.py. One word a line; entries longer than three letters also accept words',
    '# that contain them (methylphenyl from phenyl, sulfanylidene from ylidene).',
]

ELEMENTS = '''
hydrogen helium lithium beryllium boron carbon nitrogen oxygen fluorine neon sodium magnesium
aluminium aluminum silicon phosphorus sulfur sulphur chlorine argon potassium calcium scandium
titanium vanadium chromium manganese iron cobalt nickel copper zinc gallium germanium arsenic
selenium bromine krypton rubidium strontium yttrium zirconium niobium molybdenum technetium
ruthenium rhodium palladium silver cadmium indium tin antimony tellurium iodine xenon caesium
cesium barium lanthanum cerium praseodymium neodymium promethium samarium europium gadolinium
terbium dysprosium holmium erbium thulium ytterbium lutetium hafnium tantalum tungsten rhenium
osmium iridium platinum gold mercury thallium lead bismuth polonium astatine radon francium
radium actinium thorium protactinium uranium neptunium plutonium americium curium berkelium
californium einsteinium fermium mendelevium nobelium lawrencium rutherfordium dubnium seaborgium
bohrium hassium meitnerium darmstadtium roentgenium copernicium nihonium flerovium moscovium
livermorium tennessine oganesson deuterium tritium lanthanide lanthanides actinide actinides
lanthanoid lanthanoids actinoid actinoids chalcogen chalcogens pnictogen pnictogens metalloid
'''.split()

# Stems of the anion and ligand names, and the endings each takes.
ANION_STEMS = '''
alumin antimon arsen bor borohydr brom carb chlor chrom cobalt cupr ferr fluor gall german
hydr iod mangan molybd nick niob nitr ox phosph plumb selen silic stann sulf sulph tantal
tellur titan tungst vanad zinc zircon hafn rhen ruthen osm irid platin pallad aur argent
tell bism stib azan phosphan arsan sulfan selan germ silan boran
'''.split()
ANION_ENDINGS = ['ate', 'ates', 'ide', 'ides', 'ido', 'ato', 'ite', 'ites', 'ito', 'ic', 'ous', 'yl', 'ylidene']

LIGANDS = '''
chlorido bromido iodido fluorido hydrido oxido sulfido selenido tellurido nitrido azido cyanido
hydroxido peroxido superoxido amido imido phosphido arsenido carbido thiolato alkoxido aryloxido
methoxido ethoxido isopropoxido butoxido phenoxido phenolato acetato formato oxalato malonato
succinato citrato tartrato benzoato salicylato carbonato hydrogencarbonato nitrato nitrito
sulfato sulfito thiosulfato phosphato perchlorato tetrafluoroborato hexafluorophosphato
triflato tosylato mesylato thiocyanato isothiocyanato selenocyanato cyanato isocyanato
acetylacetonato glycinato alaninato cysteinato histidinato oxinato dithiocarbamato xanthato
catecholato dithiolato dithiolene thiolate enolato enolate carboxylato sulfonato phosphonato
phosphinato amidinato guanidinato pyrazolato pyrazolyl imidazolato triazolato tetrazolato
pyridyl pyridine bipyridine bipyridyl terpyridine phenanthroline ethylenediamine diethylenetriamine
triethylenetetramine cyclam cyclen porphyrin porphyrinato phthalocyanine phthalocyaninato
salen salophen bipyrimidine pyrazine pyrimidine triphenylphosphine triphenylphosphane
phosphine phosphane arsine arsane stibine carbonyl nitrosyl thiocarbonyl isocyanide
cyclopentadienyl pentamethylcyclopentadienyl cyclooctadiene norbornadiene benzonitrile
acetonitrile dimethylformamide dimethylsulfoxide tetrahydrofuran diethylether dioxane
ammine aqua oxo hydroxo
'''.split()

COMPLEX_MULTIPLIERS = ['bis', 'tris', 'tetrakis', 'pentakis', 'hexakis', 'heptakis', 'octakis', 'nonakis',
                       'decakis']

SUBSTITUENTS = '''
methyl ethyl propyl isopropyl butyl isobutyl pentyl isopentyl hexyl heptyl octyl nonyl decyl
undecyl dodecyl vinyl allyl propargyl ethynyl phenyl benzyl tolyl xylyl mesityl naphthyl
anthryl anthracenyl phenanthryl biphenyl cyclopropyl cyclobutyl cyclopentyl cyclohexyl
adamantyl methoxy ethoxy propoxy isopropoxy butoxy phenoxy benzyloxy hydroxy amino methylamino
dimethylamino diethylamino nitro nitroso cyano isocyano carboxy carbamoyl formyl acetyl benzoyl
propanoyl butanoyl sulfonyl sulfinyl sulfanyl sulfamoyl thio oxo imino hydrazinyl hydrazono
azo diazo chloro bromo iodo fluoro trifluoromethyl trichloromethyl trimethylsilyl
triisopropylsilyl tertbutyl methylene ethylene propylene methylidene ethylidene benzylidene
phenylene pyridinyl pyrimidinyl furanyl thienyl pyrrolyl imidazolyl thiazolyl oxazolyl
indolyl quinolinyl piperidinyl piperazinyl morpholinyl carbonyloxy oxycarbonyl aminocarbonyl
phosphoryl phosphino phosphanyl silyl siloxy boryl stannyl germyl
'''.split()

ALKANE_ROOTS = ['meth', 'eth', 'prop', 'but', 'pent', 'hex', 'hept', 'oct', 'non', 'dec', 'undec', 'dodec',
                'tridec', 'tetradec', 'pentadec', 'hexadec', 'heptadec', 'octadec', 'nonadec', 'icos']
ALKANE_ENDINGS = ['ane', 'ene', 'yne', 'adiene', 'atriene', 'anol', 'anal', 'anone', 'anoate', 'anoic',
                  'anamide', 'anamine', 'anediol', 'anetriol', 'anedione', 'anediamine', 'anediammonium',
                  'anedioate', 'anedioic', 'anediyl', 'anenitrile', 'enyl', 'ynyl', 'ylene', 'ylidene',
                  'yloxy', 'ylamine', 'ylammonium', 'ylamino']

RINGS = '''
pyridine pyrimidine pyrazine pyridazine triazine tetrazine pyrrole pyrazole pyrazoline
pyrazolidine imidazole imidazoline imidazolidine triazole tetrazole oxazole isoxazole oxazoline
oxazolidine thiazole isothiazole thiazoline thiazolidine oxadiazole thiadiazole furan furazan
thiophene selenophene indole isoindole indazole indoline benzimidazole benzothiazole benzoxazole
benzofuran benzothiophene quinoline isoquinoline quinoxaline quinazoline quinolizine cinnoline
phthalazine naphthyridine acridine phenazine phenoxazine phenothiazine carbazole purine pteridine
pyran pyranone pyridone pyrimidinone quinolone coumarin chromene chromone chromane xanthene
xanthone morpholine thiomorpholine piperidine piperazine pyrrolidine pyrrolidinone azetidine
aziridine azepine diazepine oxirane oxetane dioxane dioxolane dioxin thiolane thiane dithiane
dithiolane oxathiolane tetrahydrofuran tetrahydropyran naphthalene anthracene phenanthrene
pyrene azulene fluorene indene indane tetralin biphenylene triphenylene perylene coronene
fullerene ferrocene ruthenocene cobaltocene metallocene benzene toluene xylene mesitylene
styrene stilbene cyclopropane cyclobutane cyclopentane cyclohexane cycloheptane cyclooctane
cyclopentene cyclohexene cyclohexadiene cyclopentadiene cyclooctatetraene norbornane
norbornene adamantane cubane bicyclo tricyclo spiro uracil thymine cytosine adenine guanine
uridine thymidine cytidine adenosine guanosine nucleoside nucleosides nucleotide ribose
deoxyribose ribofuranose ribofuranoside deoxyribofuranoside deoxyribonucleoside pyranose
pyranoside furanose furanoside glucopyranose glucopyranoside galactopyranose mannopyranose
pyrimido pyrido pyrazolo imidazo triazolo thieno furo benzo naphtho
'''.split()
# Endings of the names made from ring stems and parent hydrides.
FUNCTION_ENDINGS = ['carboxylate', 'carboxylic', 'carbonitrile', 'carbaldehyde', 'carboxamide', 'thione',
                    'sulfonate', 'sulfonamide', 'dicarboxylate', 'tricarboxylate', 'olate', 'thiolate']

AFFIXES = '''
ylidene ylidyne ylene diyl triyl tetrayl ylium uide anuide onium inium olium
hydro dihydro tetrahydro hexahydro octahydro decahydro perhydro dehydro deoxy dideoxy trideoxy
cyclo catena closo nido arachno hypho conjuncto klado
hapto kappa bridging terminal chelating chelate chelated chelation monodentate bidentate
tridentate tetradentate pentadentate hexadentate polydentate multidentate ambidentate
heteroleptic homoleptic dinuclear trinuclear tetranuclear polynuclear mononuclear
binuclear heterometallic homometallic bimetallic heterobimetallic organometallic
organometallics metallacycle metallacyclic macrocycle macrocyclic macrobicyclic macrotricyclic
supramolecular intramolecular intermolecular
'''.split()

CHEMISTRY = '''
acetonitrile alkoxide alkyl alkyne alkynyl alkenyl alkene aryl arene heteroarene aromaticity
antiaromatic hydrate monohydrate dihydrate trihydrate tetrahydrate pentahydrate hexahydrate
heptahydrate octahydrate hemihydrate sesquihydrate solvate solvated hemisolvate disolvate
desolvated solvothermal solvothermally hydrothermal hydrothermally ionothermal templated
templating protonated deprotonated protonation deprotonation diprotonated monoprotonated
zwitterion zwitterionic tautomer tautomeric tautomerism enantiomer enantiomeric enantiopure
diastereomer diastereomeric diastereoisomer racemate racemic chirality achiral prochiral
atropisomer atropisomeric conformer conformers conformational regioisomer stereoisomer
stereogenic stereocentre stereocenter epimer anomer anomeric cis trans syn exo
fac mer gauche antiperiplanar synperiplanar anticlinal synclinal eclipsed staggered
imine imines iminium enamine enol enolate enone ketimine aldimine oxime hydrazone semicarbazone
thiosemicarbazone thiosemicarbazide carbazate hydrazide hydrazine amidine amidinium amidoxime
guanidine guanidinium urea thiourea carbamate thiocarbamate dithiocarbamate isocyanate
isothiocyanate thiocyanate selenocyanate nitrile nitrone lactam lactone sultam sultone
imide imidazolium pyridinium anilinium ammonium alkylammonium tetraalkylammonium
tetrabutylammonium tetraethylammonium tetramethylammonium phosphonium arsonium sulfonium
oxonium diammonium triammonium dications dication trications trication dianion dianions
trianion polyanion polyanions polycation macroanion macroanions macrocation oxoanion oxoanions
polyoxometalate polyoxometalates polyoxoanion heteropolyanion isopolyanion oxometalate
phosphonate phosphinate phosphonic phosphinic sulfonate sulfonic sulfinate sulfonamide
sulfoxide sulfone thioether thioester thiolate thiolates thiol thiols disulfide polysulfide
selenide selenolate telluride ether polyether crown cryptand cryptate calixarene cyclodextrin
rotaxane catenane pseudorotaxane metallamacrocycle coordination polymer polymeric oligomeric
oligomer dimeric trimeric tetrameric monomeric hexameric dimerization dimerized
aluminophosphate aluminophosphates aluminosilicate aluminosilicates gallophosphate
borophosphate silicophosphate zincophosphate metalloporphyrin chlorophyll carboxylic
carboxylate carboxylates dicarboxylate dicarboxylic tricarboxylate tetracarboxylate
monophosphate diphosphate triphosphate pyrophosphate polyphosphate metaphosphate
orthophosphate hydrogenphosphate dihydrogenphosphate hydrogensulfate hydrogencarbonate
perchlorate perrhenate permanganate pertechnetate periodate perbromate chlorate bromate
iodate hypochlorite chlorite tetrafluoroborate hexafluorophosphate hexafluoroantimonate
hexafluorosilicate triflate tosylate mesylate tetraphenylborate picrate trifluoroacetate
oxysulfide oxysulfides oxynitride oxyhalide oxychloride oxyfluoride oxyselenide
chalcogenide chalcogenides pnictide pnictides intermetallic intermetallics aluminide
aluminides silicide silicides germanide stannide plumbide boride borides carbide nitride
phosphide arsenide antimonide bismuthide hydride hydrides deuteride
niobate niobates tantalate tantalates titanate titanates zirconate vanadate vanadates
molybdate molybdates tungstate tungstates chromate dichromate manganate ferrate cobaltate
nickelate cuprate cuprates zincate aluminate aluminates gallate germanate stannate plumbate
borate borates silicate silicates phosphate phosphates arsenate arsenates antimonate
selenate selenite tellurate tellurite bismuthate ruthenate rhenate osmate iridate platinate
dioxygen dinitrogen dihydrogen diiodine dibromine dichlorine trioxide tetroxide pentoxide
diiodide dibromide dichloride difluoride triiodide tribromide trichloride trifluoride
tetrachloride pentachloride hexachloride hexafluoride sesquioxide suboxide
ferrocenyl ferrocenium ruthenocenyl carbene carbenes carbyne alkylidene alkylidyne
hydroxycyclopentadienyl cyclopentadienide indenyl fluorenyl allyl benzylic allylic
triamino triamine tetraamine diamino diaminohexane diaminopentane diaminobutane diaminopropane
diaminoethane pentanediammonium hexanediammonium butanediammonium propanediammonium
taci triol tetraol pentaol hexaol diol diols polyol undecane
acetylacetone acetylacetonate hexafluoroacetylacetonate benzoylacetonate dibenzoylmethane
phenanthrolinium bipyridinium viologen terpyridyl dipyridyl bipyridyl pyrazinyl
salicylaldehyde salicylaldimine salicylidene vanillin benzaldehyde acetophenone
benzophenone chalcone flavone flavonoid flavonoids steroid steroidal terpene terpenoid
sesquiterpene diterpene triterpene alkaloid alkaloids glycoside peptide peptides dipeptide
tripeptide oligopeptide cyclopeptide depsipeptide aminoacid
monophosphates membered
'''.split()

MINERALS = '''
perovskite perovskites spinel spinels garnet zeolite zeolites zeotype berlinite wurtzite
sphalerite zincblende rutile anatase brookite fluorite antifluorite pyrochlore ilmenite olivine
apatite hydroxyapatite fluorapatite chlorapatite cristobalite tridymite coesite stishovite
corundum hematite magnetite goethite scheelite wolframite delafossite chalcopyrite kesterite
stannite hollandite brownmillerite aurivillius ruddlesden popper cryolite elpasolite
langbeinite alunite jarosite hydrotalcite brucite gibbsite boehmite diaspore kaolinite
montmorillonite smectite vermiculite mica muscovite biotite phlogopite chlorite talc
pyrophyllite serpentine chrysotile lizardite antigorite amphibole pyroxene feldspar plagioclase
orthoclase albite anorthite nepheline leucite sodalite cancrinite analcime natrolite
mordenite faujasite chabazite clinoptilolite zircon baddeleyite monazite xenotime cassiterite
molybdenite pyrite marcasite galena cinnabar stibnite realgar orpiment arsenopyrite covellite
chalcocite bornite pentlandite pyrrhotite nickeline millerite skutterudite cobaltite
calcite aragonite vaterite dolomite magnesite siderite rhodochrosite smithsonite witherite
strontianite cerussite malachite azurite gypsum anhydrite bassanite barite celestine anglesite
halite sylvite carnallite fluorspar titanite sphene
'''.split()

CRYSTALLOGRAPHY = '''
crystallographic crystallographically crystallography crystallographer crystallographers
centrosymmetric noncentrosymmetric centrosymmetrically pseudosymmetry pseudosymmetric
pseudocentrosymmetric pseudomerohedral merohedral merohedry hemihedral twinned twinning
nonmerohedral enantiomorph enantiomorphic enantiomorphous polytype polytypes polytypism
polymorph polymorphs polymorphic polymorphism isostructural isotypic isotypism isomorphous
superstructure substructure superlattice sublattice supercell subcell incommensurate
commensurate modulated modulation crenel crenels satellite satellites diffractometer
diffractometers diffractogram goniometer goniostat kappa microfocus microsource monochromator
monochromated monochromatized collimator collimated bremsstrahlung synchrotron beamline
beamlines undulator wiggler bolometer scintillator scintillation photomultiplier multiwire
photon photons pixel detectors detector cryostream cryostat cryoprotectant cryocooled
cryocooling cryoloop mosaicity mosaic anisotropic anisotropically isotropic isotropically
anisotropy displacement displacements ellipsoid ellipsoids thermal riding refined refinement
refinements unrefined rerefined restrained restraint restraints constrained constraint
constraints disorder disordered disordering occupancy occupancies suboccupancy
semiempirical empirical absorption extinction reflections reflection unmerged merged
merging redundancy multiplicity completeness reciprocal centroid centroids centred
centered centring centering orthorhombic monoclinic triclinic tetragonal trigonal hexagonal
rhombohedral cubic isometric Laue Bravais Wyckoff Friedel Bijvoet Flack Hooft Parsons
Patterson Fourier Miller Rietveld LeBail Pawley Hirshfeld Waals Debye Scherrer Bragg
diffraction diffracted diffracting unitcell asymmetric symmetry enantiopure heavyatom
difference residual residuals goodness wR Rint Rsigma Uiso Ueq Uij Biso
interatomic intraatomic interplanar intraplanar dihedral torsion torsional centroid
hydrogen bonded bonding nonbonded nonbonding antibonding interactions interaction
stacking herringbone slipped offset centroid-to-centroid pi-stacking chalcogen bonding
tetrahedra tetrahedron tetrahedral octahedra octahedron octahedral trigonal bipyramidal
pyramidal bipyramid bipyramids antiprism antiprismatic prism prismatic dodecahedral
icosahedral icosahedron cuboctahedral cuboctahedron polyhedra polyhedron polyhedral
coordination coordinated coordinating uncoordinated undercoordinated distorted distortion
distortions elongated elongation compressed compression Jahn Teller
corner-sharing edge-sharing face-sharing vertex nonbridging bridging interlayer intralayer
layered framework frameworks interpenetrated interpenetration interpenetrating
nanotube nanotubes nanocluster nanoclusters nanoparticles nanoparticle microcrystalline
nanocrystalline polycrystalline monocrystal crystallite crystallites crystallinity
recrystallized recrystallised recrystallization recrystallisation crystallized crystallised
crystallizes crystallises crystallizing crystallising cocrystal cocrystals cocrystallized
cocrystallization solid-state pellet annealed annealing quenched quenching sintered sintering
modelled modeled modelling modeling refinable unrefinable
'''.split()

# Words of the programs and instruments of the field: typed in texts as words.
INSTRUMENTS = '''
agilent rigaku bruker stoe nonius enraf xcalibur supernova kappaccd sadabs twinabs crysalis
crysalispro denzo scalepack mosflm aimless shelx shelxl shelxs shelxt shelxd shelxle olex
superflip platon auditrix ortep jana topas fullprof gsas crystalexplorer wingx xprep xshell
'''.split()


def general_words():
    """The stems of the general dictionary, in lower case."""
    words = set()
    try:
        with open(GENERAL, encoding='latin-1') as handle:
            next(handle)
            for line in handle:
                words.add(line.split('/')[0].strip().lower())
    except OSError:
        pass
    return words


def existing_entries():
    """The entries the list holds now, without its comment lines."""
    entries = []
    try:
        with open(OUTPUT, encoding='utf-8') as handle:
            for line in handle:
                line = line.strip()
                if line and not line.startswith('#'):
                    entries.append(line)
    except OSError:
        pass
    return entries


def ring_forms(ring):
    """The ring name and its stem without the final e ("pyridazin-3-one",
    "pyridin-2-yl"), which the substituent and ion names hold."""
    stem = ring[:-1] if ring.endswith('e') else ring
    return [ring, stem]


def build():
    words = set()
    words.update(ELEMENTS)
    for stem in ANION_STEMS:
        words.update(stem + ending for ending in ANION_ENDINGS)
    # A multiplied name holds the name itself: "dichlorido" passes with
    # "chlorido", so the list needs the multiplying prefixes alone.
    words.update(LIGANDS + SUBSTITUENTS)
    for root in ALKANE_ROOTS:
        words.update(root + ending for ending in ALKANE_ENDINGS)
        words.update('cyclo' + root + ending for ending in ('ane', 'ene', 'yl', 'adiene', 'adienyl', 'anone'))
    for ring in RINGS:
        words.update(ring_forms(ring))
    words.update(AFFIXES + CHEMISTRY + MINERALS + CRYSTALLOGRAPHY + INSTRUMENTS)
    words.update(COMPLEX_MULTIPLIERS)
    words.update(FUNCTION_ENDINGS)

    general = general_words()
    # Words of these groups are no roots of longer names: those the general
    # dictionary knows need no entry.
    plain = {word.lower() for word in CRYSTALLOGRAPHY + INSTRUMENTS + MINERALS}
    kept = set()
    for word in {word.lower() for word in words}:
        # The spelling check reads letters only: a digit or hyphen ends a word.
        if not re.fullmatch(r"[a-z]+", word):
            continue
        if word in general and (len(word) <= 4 or word in plain):
            continue
        kept.add(word)
    # The entries added by hand stay, whatever the rules above say.
    kept.update(existing_entries())
    return sorted(kept, key=lambda word: (word.lower(), word))


def main():
    entries = build()
    with open(OUTPUT, 'w', encoding='utf-8', newline='\n') as handle:
        handle.write('\n'.join(HEADER + entries) + '\n')
    print('%d entries written to %s' % (len(entries), os.path.normpath(OUTPUT)))


if __name__ == '__main__':
    main()

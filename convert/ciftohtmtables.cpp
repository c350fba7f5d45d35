// Data only: the rows of the pipeline's middle stages, in the order in which
// they run. Search texts are raw strings, so "\\db" is two backslashes and db.
#include "convert/ciftohtmtables.h"

#include <iterator>

namespace ciftohtmTables {
namespace {

// The zero code point sends the reader to the last field, here the picture's file name. Without
// pictures the row is passed over and the code waits for a later one: "+-" becomes plusmn.png with
// pictures, and otherwise reaches the plain row that writes &#177;. An entity with no later row of
// its own, such as &rarr;, then stays as written. Codes with a trailing blank stand before the
// bare code, so "\\db " takes the blank along; the bare row, run first, would leave it behind.
constexpr Row image(const char *search, const char *file) { return {search, Form::Image, 0, file}; }
// A positive code point selects the reference, so the text can be null; a zero here would leave
// the row without a replacement. The code \\tb with 8801 gives &#8801; inside the symbol-font
// span. Where one code begins another, the longer must come first: with pictures off, \\simeq
// becomes 8776 as a whole, whereas an earlier \\sim row would write 8764 and leave "eq" in the
// text. The braces fill Row by position, so reordering its fields means changing these four
// helpers too.
constexpr Row span(const char *search, int codePoint) { return {search, Form::Span, codePoint, nullptr}; }
// Writes the bare reference, with no font span around it. Using a reference even for an ASCII
// character matters for the doubled backslash: it becomes &#92;, which holds no backslash, so a
// letter behind it can no longer form a code. Two backslashes and "a" give &#92;a, and the Greek
// row for \a finds nothing there. A literal backslash as the replacement would turn the same text
// into an alpha.
constexpr Row plain(const char *search, int codePoint) { return {search, Form::Plain, codePoint, nullptr}; }
// Shares the plain form but has code point 0, so the replacement string is used instead of a
// reference. It goes in as written, without escaping, which is how the overline rows can insert
// markup and "..." can become three references to 183. The string must therefore hold nothing that
// a later row or stage searches for: the overline markup has single hyphens only, so the "--" row
// of the Greek stage does not touch it. Rows such as \A leave a plain Latin letter.
constexpr Row text(const char *search, const char *replacement) { return {search, Form::Plain, 0, replacement}; }

// Taking the array by reference lets the compiler deduce N, so the count follows the initializer
// and a new row needs no other change; the eleven Latin entity rows give a count of 11. A pointer
// in place of the array would not compile. The result points at the rows and copies nothing, which
// is sound because the arrays have static storage and outlive every Table. Their initializers are
// constant expressions, so the rows are filled in before any dynamic initialization reads them.
template <int N> Table table(const Row (&rows)[N]) { return {rows, N}; }

// Image rows come before the span or plain rows of the same code: with
// pictures in use they take every occurrence, otherwise the later row writes
// the character. "\\simeq" precedes "\\sim", and every two-backslash code
// precedes the row that turns a doubled backslash into one.
const Row symbolRows[] = {
    image(R"(\\db )", "dbnd.png"), image(R"(\\db)", "dbnd.png"), image(R"(\\ddb )", "ddbnd.png"),
    image(R"(\\ddb)", "ddbnd.png"), image(R"(\\tb )", "tbnd.png"), image(R"(\\tb)", "tbnd.png"),
    span(R"(\\tb )", 8801), span(R"(\\tb)", 8801), span(R"(\\db )", 9552), span(R"(\\db)", 9552),
    span(R"(\\ddb )", 8784), span(R"(\\ddb)", 8784), plain(R"(\\dagger)", 8224), plain(R"(\\times)", 215),
    image(R"(\\rightarrow)", "rarr.png"), image("&rarr;", "rarr.png"), image("&#8594;", "rarr.png"),
    image(R"(\\leftarrow)", "larr.png"), image("&larr;", "larr.png"), image("&#8592;", "larr.png"),
    span(R"(\\leftarrow)", 8592), span(R"(\\rightarrow)", 8594), image(R"(\\infty)", "infin.png"),
    image("&infin;", "infin.png"), span(R"(\\infty)", 8734), image(R"(\\simeq)", "sime.png"),
    image("&sime;", "sime.png"), span("&sime;", 8776), span(R"(\\simeq)", 8776), image(R"(\\sim)", "sim.png"),
    image("&sim;", "sim.png"), span(R"(\\sim)", 8764), span("&sim;", 8764), image(R"(\\neq)", "ne.png"),
    image("&ne;", "ne.png"), plain(R"(\\neq)", 8800), image(R"(\\langle)", "lang.png"), image("&lang;", "lang.png"),
    image(R"(\\rangle)", "rang.png"), image("&rang;", "rang.png"), span(R"(\\rangle)", 9002),
    span(R"(\\langle)", 9001), image(R"(\\square)", "square.png"),
    // The bar of a rotoinversion axis (P-1 written P\=1) over its digit, on the
    // line, in every output: a picture or a macron before the digit puts it beside.
    text(R"(\=1)", R"(<span style="text-decoration:overline">1</span>)"),
    text(R"(\=2)", R"(<span style="text-decoration:overline">2</span>)"),
    text(R"(\=3)", R"(<span style="text-decoration:overline">3</span>)"),
    text(R"(\=4)", R"(<span style="text-decoration:overline">4</span>)"),
    text(R"(\=5)", R"(<span style="text-decoration:overline">5</span>)"),
    text(R"(\=6)", R"(<span style="text-decoration:overline">6</span>)"),
    text(R"(\=7)", R"(<span style="text-decoration:overline">7</span>)"),
    text(R"(\=8)", R"(<span style="text-decoration:overline">8</span>)"),
    text(R"(\=9)", R"(<span style="text-decoration:overline">9</span>)"),
    text(R"(\=0)", R"(<span style="text-decoration:overline">0</span>)"),
    text(R"(\\square)", "&square;"), plain(R"(\\cdot)", 183), plain(R"(\\)", 92), text(R"(\&lt;)", R"(\<)"),
    span("&lang;", 9001), span("&rang;", 9002), plain("&nbsp;", 160), plain("&iexcl;", 161), plain("&cent;", 162),
    plain("&pound;", 163), plain("&yen;", 165), plain("&brvbar;", 166), plain("&sect;", 167),
    plain("&copy;", 169), plain("&ordf;", 170), plain("&laquo;", 171), plain("&not;", 172), plain("&shy;", 173),
    plain("&reg;", 174), image("+-", "plusmn.png"), image("&plusmn;", "plusmn.png"), plain("+-", 177),
    plain(R"(\m)", 181), plain("&para;", 182), plain("&middot;", 183), plain("&raquo;", 187),
    plain("&frac14;", 188), plain("&frac12;", 189), plain("&frac34;", 190), plain("&iquest;", 191),
};

// The entity names of Latin letters that no accent code names, and the
// division sign. With the accent codes of the character conversion
// (cifCodes::accentCodes) they make the accent-code stage.
const Row latinEntityRows[] = {
    plain("&ETH;", 208),    plain("&THORN;", 222),  plain("&eth;", 240),    plain("&divide;", 247),
    plain("&thorn;", 254),  plain("&kgreen;", 312), plain("&Lmidot;", 319), plain("&lmidot;", 320),
    plain("&napos;", 329),  plain("&ENG;", 330),    plain("&eng;", 331),
};

// Greek letter codes of CIF 1.1 and the ISO entity names of Greek and
// Cyrillic letters, spaces, punctuation, letterlike symbols, fractions and
// arrows. Capitals that look like Latin letters stay Latin letters; Delta,
// Chi and Rho as written by code are plain references.
const Row greekRows[] = {
    // Greek capitals with tonos, small iota with dialytika and tonos
    span("&Aacgr;", 902), span("&Eacgr;", 904), span("&EEacgr;", 905), span("&Iacgr;", 906), span("&Oacgr;", 908),
    span("&Uacgr;", 910), span("&OHacgr;", 911), span("&idiagr;", 912),
    // Greek capitals
    text(R"(\A)", "A"), text(R"(\B)", "B"), plain(R"(\C)", 935), text(R"(\H)", "H"), span(R"(\G)", 915),
    plain(R"(\D)", 916), text(R"(\E)", "E"), text(R"(\Z)", "Z"), span("&EEgr;", 919), span(R"(\Q)", 920),
    text(R"(\I)", "I"), text(R"(\K)", "K"), span(R"(\L)", 923), text(R"(\M)", "M"), text(R"(\N)", "N"),
    span(R"(\X)", 926), text(R"(\O)", "O"), span(R"(\P)", 928), plain(R"(\R)", 929), span(R"(\S)", 931),
    text(R"(\T)", "T"), span(R"(\U)", 978), span(R"(\F)", 934), span("&KHgr;", 935), span(R"(\Y)", 936),
    span(R"(\W)", 937), span("&Idigr;", 938), span("&Udigr;", 939),
    // Greek small letters with tonos
    span("&aacgr;", 940), span("&eacgr;", 941), span("&eeacgr;", 942), span("&iacgr;", 943), span("&udiagr;", 944),
    // Greek small letters (no mu: the symbol stage made every "\m" the micro sign)
    span(R"(\a)", 945), span(R"(\b)", 946), span(R"(\g)", 947), span(R"(\d)", 948), span(R"(\e)", 949),
    span(R"(\z)", 950), span(R"(\h)", 951), span(R"(\q)", 952), span(R"(\i)", 953), span(R"(\k)", 954),
    span(R"(\l)", 955), span(R"(\n)", 957), span(R"(\x)", 958), span(R"(\o)", 959), span(R"(\p)", 960),
    span(R"(\r)", 961), span("&sigmav;", 962), span(R"(\s)", 963), span(R"(\t)", 964), span(R"(\u)", 965),
    span(R"(\f)", 966), span(R"(\c)", 967), span(R"(\y)", 968), span(R"(\w)", 969),
    // Greek small letters with dialytika or tonos
    span("&idigr;", 970), span("&udigr;", 971), span("&oacgr;", 972), span("&uacgr;", 973), span("&ohacgr;", 974),
    // Greek variant letters
    span("&thetav;", 977), span("&phiv;", 981), span("&piv;", 982), span("&gammad;", 988), span("&kappav;", 1008),
    span("&rhov;", 1009),
    // Cyrillic capitals
    span("&Bcy;", 1041), span("&Gcy;", 1043), span("&Dcy;", 1044), span("&ZHcy;", 1046), span("&Zcy;", 1047),
    span("&Icy;", 1048), span("&Jcy;", 1049), span("&Kcy;", 1050), span("&Lcy;", 1051), span("&Pcy;", 1055),
    span("&Ucy;", 1059), span("&Fcy;", 1060), span("&KHcy;", 1061), span("&TScy;", 1062), span("&SHcy;", 1064),
    span("&SHCHcy;", 1065), span("&HARDcy;", 1066), span("&Ycy;", 1067), span("&SOFTcy;", 1068),
    span("&Ecy;", 1069), span("&YUcy;", 1070), span("&YAcy;", 1071),
    // Cyrillic small letters
    span("&bcy;", 1073), span("&vcy;", 1074), span("&gcy;", 1075), span("&dcy;", 1076), span("&zhcy;", 1078),
    span("&zcy;", 1079), span("&icy;", 1080), span("&jcy;", 1081), span("&kcy;", 1082), span("&lcy;", 1083),
    span("&mcy;", 1084), span("&ncy;", 1085), span("&pcy;", 1087), span("&tcy;", 1090), span("&fcy;", 1092),
    span("&khcy;", 1093), span("&tscy;", 1094), span("&shcy;", 1096), span("&shchcy;", 1097),
    span("&hardcy;", 1098), span("&ycy;", 1099), span("&softcy;", 1100), span("&ecy;", 1101), span("&yucy;", 1102),
    span("&yacy;", 1103),
    // Spaces and the unit space
    span("&ensp;", 8194), span("&emsp;", 8195), span("&emsp13;", 8196), span("&emsp14;", 8197),
    span("&numsp;", 8199), span("&puncsp;", 8200), span("&thinsp;", 8201), span("&hairsp;", 8202),
    text("&unitsp;", " "),
    // Dashes and punctuation; "---" before "--". The closing stage relies on
    // "--" giving exactly "&#8211;" when it restores HTML comments.
    plain("---", 8212), plain("&ndash;", 8211), plain("--", 8211), plain("&Dagger;", 8225), plain("&bull;", 8226),
    plain("&nldr;", 8229), text("...", "&#183;&#183;&#183;"), plain("&permil;", 8240), span("&prime;", 8242),
    span("&Prime;", 8243), span("&tprime;", 8244), span("&bprime;", 8245), span("&caret;", 8257),
    span("&hybull;", 8259),
    // Combining four dots above and letterlike symbols
    span("&DotDot;", 8412), span("&incare;", 8453), span("&planck;", 8463), span("&ell;", 8467),
    span("&copysr;", 8471), span("&weierp;", 8472), span("&rx;", 8478), span("&trade;", 8482), span("&ohm;", 8486),
    span("&iiota;", 8489), span("&aleph;", 8501), span("&beth;", 8502), span("&gimel;", 8503),
    span("&daleth;", 8504),
    // Fractions
    span("&frac13;", 8531), span("&frac23;", 8532), span("&frac15;", 8533), span("&frac25;", 8534),
    span("&frac35;", 8535), span("&frac45;", 8536), span("&frac16;", 8537), span("&frac56;", 8538),
    // Arrows
    span("&uarr;", 8593), span("&darr;", 8595), span("&harr;", 8596), span("&varr;", 8597), span("&nwarr;", 8598),
    span("&nearr;", 8599), span("&searr;", 8600), span("&swarr;", 8601), span("&nlarr;", 8602),
    span("&nrarr;", 8603), span("&rarrw;", 8605), span("&Larr;", 8606), span("&Rarr;", 8608),
    span("&larrtl;", 8610), span("&rarrtl;", 8611), span("&map;", 8614), span("&larrhk;", 8617),
    span("&rarrhk;", 8618), span("&larrlp;", 8619), span("&rarrlp;", 8620), span("&harrw;", 8621),
    span("&nharr;", 8622), span("&lsh;", 8624), span("&rsh;", 8625), span("&cularr;", 8630),
    span("&curarr;", 8631), span("&olarr;", 8634), span("&orarr;", 8635), span("&lharu;", 8636),
    span("&lhard;", 8637), span("&uharr;", 8638), span("&uharl;", 8639), span("&rharu;", 8640),
    span("&rhard;", 8641), span("&dharr;", 8642), span("&dharl;", 8643), span("&rlarr2;", 8644),
    span("&lrarr2;", 8646), span("&larr2;", 8647), span("&uarr2;", 8648), span("&rarr2;", 8649),
    span("&darr2;", 8650), span("&lrhar2;", 8651), span("&rlhar2;", 8652), span("&nlArr;", 8653),
    span("&nhArr;", 8654), span("&nrArr;", 8655), span("&lArr;", 8656), span("&uArr;", 8657), span("&rArr;", 8658),
    span("&dArr;", 8659), span("&vArr;", 8661), span("&lAarr;", 8666), span("&rAarr;", 8667),
};

// Mathematical operators and relations. The minus-or-plus sign is a picture
// while pictures are in use; its image rows precede its span rows.
const Row operatorRows[] = {
    span("&forall;", 8704), span("&comp;", 8705), span("&part;", 8706), span("&exist;", 8707),
    span("&nexist;", 8708), span("&emptyv;", 8709), span("&nabla;", 8711), span("&isin;", 8712),
    span("&notin;", 8713), span("&ni;", 8715), span("&notni;", 8716), span("&prod;", 8719),
    span("&coprod;", 8720), span("&sum;", 8721), span("&minus;", 8722), image("-+", "mnplus.png"),
    image("&mnplus;", "mnplus.png"), span("-+", 8723), span("&mnplus;", 8723), span("&plusdo;", 8724),
    span("&lowast;", 8727), span("&compfn;", 8728), span("&radic;", 8730), span("&prop;", 8733),
    span("&ang90;", 8735), span("&ang;", 8736), span("&angmsd;", 8737), span("&angsph;", 8738), span("&mid;", 8739),
    span("&nmid;", 8740), span("&par;", 8741), span("&npar;", 8742), span("&and;", 8743), span("&or;", 8744),
    span("&cap;", 8745), span("&cup;", 8746), span("&int;", 8747), span("&conint;", 8750), span("&cwint;", 8753),
    span("&there4;", 8756), span("&becaus;", 8757), span("&Colon;", 8759), span("&minusd;", 8760),
    span("&mDDot;", 8762), span("&bsim;", 8765), span("&wreath;", 8768), span("&nsim;", 8769),
    span("&esim;", 8770), span("&nsime;", 8772), span("&cong;", 8773), span("&ncong;", 8775), span("&ap;", 8776),
    span("&nap;", 8777), span("&ape;", 8778), span("&apid;", 8779), span("&bcong;", 8780), span("&asymp;", 8781),
    span("&bump;", 8782), span("&bumpe;", 8783), span("&eDot;", 8785), span("&efDot;", 8786),
    span("&erDot;", 8787), span("&colone;", 8788), span("&ecolon;", 8789), span("&ecir;", 8790),
    span("&cire;", 8791), span("&wedgeq;", 8793), span("&trie;", 8796), span("&equest;", 8799),
    span("&equiv;", 8801), span("&nequiv;", 8802), span("&le;", 8804), span("&ge;", 8805), span("&lE;", 8806),
    span("&gE;", 8807), span("&lne;", 8808), span("&gne;", 8809), span("&Lt;", 8810), span("&Gt;", 8811),
    span("&twixt;", 8812), span("&nlt;", 8814), span("&ngt;", 8815), span("&nlE;", 8816), span("&ngE;", 8817),
    span("&lap;", 8818), span("&gap;", 8819), span("&lg;", 8822), span("&gl;", 8823), span("&pr;", 8826),
    span("&sc;", 8827), span("&prcue;", 8828), span("&sce;", 8829), span("&prap;", 8830), span("&scap;", 8831),
    span("&npr;", 8832), span("&nsc;", 8833), span("&sub;", 8834), span("&sup;", 8835), span("&nsub;", 8836),
    span("&nsup;", 8837), span("&sube;", 8838), span("&supe;", 8839), span("&nsube;", 8840),
    span("&nsupe;", 8841), span("&subne;", 8842), span("&supne;", 8843), span("&xuplus;", 8846),
    span("&sqsub;", 8847), span("&sqsup;", 8848), span("&sqsube;", 8849), span("&sqsupe;", 8850),
    span("&sqcap;", 8851), span("&xsqcup;", 8852), span("&oplus;", 8853), span("&ominus;", 8854),
    span("&otimes;", 8855), span("&osol;", 8856), span(R"(\.o)", 8857), span("&ocir;", 8858), span("&oast;", 8859),
    span("&odash;", 8861), span("&plusb;", 8862), span("&minusb;", 8863), span("&timesb;", 8864),
    span("&vdash;", 8866), span("&dashv;", 8867), span("&perp;", 8869), span("&vDash;", 8872),
    span("&Vdash;", 8873), span("&Vvdash;", 8874), span("&VDash;", 8875), span("&nvdash;", 8876),
    span("&nvDash;", 8877), span("&nVdash;", 8878), span("&nVDash;", 8879), span("&ltrie;", 8884),
    span("&rtrie;", 8885), span("&orig;", 8886), span("&im;", 8887), span("&mumap;", 8888),
    span("&hercon;", 8889), span("&intcal;", 8890), span("&veebar;", 8891), span("&barwed;", 8892),
    span("&xwedge;", 8896), span("&xvee;", 8897), span("&xcap;", 8898), span("&xcup;", 8899), span("&diam;", 8900),
    span("&divonx;", 8903), span("&bowtie;", 8904), span("&ltimes;", 8905), span("&rtimes;", 8906),
    span("&lthree;", 8907), span("&rthree;", 8908), span("&bsime;", 8909), span("&cuvee;", 8910),
    span("&cuwed;", 8911), span("&Sub;", 8912), span("&Sup;", 8913), span("&Cap;", 8914), span("&Cup;", 8915),
    span("&fork;", 8916), span(R"(\.l)", 8918), span("&Ll;", 8920), span("&Gg;", 8921), span("&leg;", 8922),
    span("&gel;", 8923), span("&els;", 8924), span("&egs;", 8925), span("&cuepr;", 8926), span("&cuesc;", 8927),
    span("&npre;", 8928), span("&nsce;", 8929), span("&lnsim;", 8934), span("&gnsim;", 8935),
    span("&prnap;", 8936), span("&scnap;", 8937), span("&nltri;", 8938), span("&nrtri;", 8939),
    span("&nltrie;", 8940), span("&nrtrie;", 8941), span("&vellip;", 8942), span("&ctdot;", 8943),
    span("&dtdot;", 8945), span("&Barwed;", 8966),
};

// Technical symbols, shapes, dingbats, white brackets, the characters the
// system keeps in the private-use area, and the Latin ligatures.
const Row technicalRows[] = {
    // Technical
    span("&lceil;", 8968), span("&rceil;", 8969), span("&lfloor;", 8970), span("&rfloor;", 8971),
    span("&drcrop;", 8972), span("&dlcrop;", 8973), span("&urcrop;", 8974), span("&ulcrop;", 8975),
    span("&telrec;", 8981), span("&target;", 8982), span("&ulcorn;", 8988), span("&urcorn;", 8989),
    span("&dlcorn;", 8990), span("&drcorn;", 8991), span("&frown;", 8994), span("&smile;", 8995),
    // Blank sign and block elements
    span("&blank;", 9251), span("&uhblk;", 9600), span("&lhblk;", 9604), span("&block;", 9608),
    span("&blk14;", 9617), span("&blk12;", 9618), span("&blk34;", 9619),
    // Geometric shapes
    span("&squ;", 9633), span("&squf;", 9642), span("&rect;", 9645), span("&marker;", 9646), span("&xutri;", 9651),
    span("&utrif;", 9652), span("&utri;", 9653), span("&rtrif;", 9656), span("&rtri;", 9657),
    span("&xdtri;", 9661), span("&dtrif;", 9662), span("&dtri;", 9663), span("&ltrif;", 9666),
    span("&ltri;", 9667), span("&loz;", 9674), span("&cir;", 9675),
    // Miscellaneous symbols and dingbats
    span("&starf;", 9733), span("&star;", 9734), span("&phone;", 9742), span("&female;", 9792),
    span("&male;", 9794), span("&spades;", 9824), span("&clubs;", 9827), span("&hearts;", 9829),
    span("&diams;", 9830), span("&flat;", 9837), span("&natur;", 9838), span("&sharp;", 9839),
    span("&check;", 10003), span("&cross;", 10007), span("&malt;", 10016), span("&lozf;", 10022),
    span("&sext;", 10038),
    // White brackets
    span("&loang;", 12312), span("&lobrk;", 12314), span("&roang;", 12313), span("&robrk;", 12315),
    // Private use
    span("&And;", 58228), span("&Map;", 57874), span("&Or;", 58229), span("&Vbar;", 58125), span("&eDDot;", 58121),
    span("&fjlig;", 58290), span("&ges;", 58102), span("&gnap;", 58015), span("&iff;", 58213),
    span("&iprod;", 57945), span("&les;", 58106), span("&lfisht;", 57876), span("&lnap;", 58018),
    span("&lparlt;", 58002), span("&napid;", 58044), span("&nearhk;", 57869), span("&nesear;", 57870),
    span("&nwarhk;", 57868), span("&nwnear;", 57873), span("&ovbar;", 59448), span("&prnE;", 58035),
    span("&rfisht;", 57877), span("&rpargt;", 58001), span("&scnE;", 58037), span("&searhk;", 57867),
    span("&seswar;", 57871), span("&simg;", 58124), span("&siml;", 58123), span("&swarhk;", 57866),
    span("&swnwar;", 57872),
    // Ligatures
    span("&fflig;", 64256), span("&filig;", 64257), span("&fllig;", 64258), span("&ffilig;", 64259),
    span("&ffllig;", 64260),
};

} // namespace

// Has to run before the stages with single-backslash codes, because those codes are also found
// inside the two-backslash ones: the Greek row for \d would turn \\db into a backslash, a delta
// and "b". Within the table the doubled backslash comes after the last two-backslash code and
// before \m, so \\m ends as &#92;m and not as a micro sign. It also settles overlaps with the
// operator stage: in "+-+" the "+-" is taken here, and the "+" left over no longer makes a "-+".
Table symbolStage() { return table(symbolRows); }
// Not a stage by itself, so the rule for a single pass must hold for these rows and the accent
// codes taken together: a new row may not contain, or lie inside, a search text of either set. The
// names here keep to it because each runs from its ampersand to its semicolon, and the references
// written start with "&#", which none of the names do. Case separates the pairs: &ETH; gives
// &#208; and &eth; gives &#240;.
Table latinEntities() { return table(latinEntityRows); }
// Expects the symbol stage to have replaced doubled backslashes, since a backslash still standing
// before a letter is read here as a Greek code. Case decides the letter: \D gives 916 and \d gives
// 948. The dash rows take the longest run first, so "----" becomes &#8212; and one hyphen; with
// "--" first it would become two references to 8211. Running before the operator stage also
// matters for "--+", where the dash is taken here and no "-+" is left to find.
Table greekStage() { return table(greekRows); }
// Besides the symbol stage, this is the one table with image rows, so its result depends on
// whether symbol pictures are in use: "-+" becomes mnplus.png with them and &#8723; in the span
// without them. Image and span row share the same search text, which makes their order binding
// even in a single pass; the span row placed first would keep the picture from being used. There
// are no rows for &sim; and &sime; because the symbol stage has already replaced both.
Table operatorStage() { return table(operatorRows); }
// Each row here is a span, which the private-use characters depend on: Unicode gives code points
// such as 58228 no meaning, so the right shape appears only in a font that defines them. Case
// alone separates several names from those of earlier stages: &and; was made 8743 by the operator
// stage, while &And; gives 58228 here, so matching without regard to case would mix them up. The
// closing semicolon keeps &star; from matching the start of &starf;, so these two may stand in
// either order.
Table technicalStage() { return table(technicalRows); }

} // namespace ciftohtmTables

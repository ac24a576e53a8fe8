/*
 * Sorts track names, with their sound bank names, into instrument families by keyword, then gives
 * each family a palette colour index, an icon number and a stem bus. The tables (family rows with
 * keywords, bank fallbacks, colour and icon placement) are function-local statics built once. The
 * keyword patterns are compiled lazily and cached under the single mutex from verrou(). For each
 * name and bank, classer normalises the text with norm, takes the first family row in table order
 * whose keyword appears as a whole word, falls back to the bank's family when the name gives none,
 * and fills a Classement from that family.
 */
#include "library/classeur.h"

#include "library/familles.h"
#include "platform/regex.h"
#include "platform/text.h"

#include <array>

namespace Classeur {

namespace {

// Keeps the literals' order and decodes each one as UTF-8, so accented keywords such as "flûte"
// survive.
QStringList words(std::initializer_list<const char*> list)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(list.size()));
    for (const char* w : list)
        out << QString::fromUtf8(w);
    return out;
}

const QString kTab = QStringLiteral("\t");

} // namespace

const QList<Rangee>& familles()
{
    // Row order is priority: famille returns the earliest row with a keyword anywhere in the text.
    // "Cello Pad" gives violoncelle, row 13, rather than synth_pad, row 24. Keywords pass through
    // norm before matching, so "bass clarinet" also matches "Bass_Clarinet" or "bass-clarinet".
    static const QList<Rangee> table{
        {QStringLiteral("basson"),
         words({"contrabassoon", "contrabassoons", "contrebasson", "bassoon", "bassoons", "basson", "bassons", "bsn",
                "cbsn"})},
        {QStringLiteral("clarinette"),
         words({"bass clarinet", "clarinette basse", "clarinet", "clarinets", "clarinette", "clarinettes", "cl", "cls",
                "bcl"})},
        {QStringLiteral("hautbois"),
         words({"cor anglais", "english horn", "oboe", "oboes", "hautbois", "ob", "obs", "eh"})},
        {QStringLiteral("flute"),
         words({"piccolo", "picc", "alto flute", "bass flute", "flute", "flutes", "flûte", "flûtes", "fl", "fls"})},
        {QStringLiteral("bois"),
         words({"woodwinds", "woodwind", "winds", "bois", "reed instruments", "flutes/woodwinds", "ww", "ww ens",
                "whistle", "low whistle", "tin whistle", "whistles", "shakuhachi", "duduk", "bansuri", "ney",
                "recorder", "recorders", "ocarina", "pan flute", "panpipes", "quena", "dizi", "xiao", "hulusi", "bawu",
                "native am flute", "native american flute"})},
        {QStringLiteral("tuba"),
         words({"cimbasso", "cimbassi", "euphonium", "euphoniums", "tuba", "tubas", "tba", "contrabass tuba"})},
        {QStringLiteral("trombone"),
         words({"bass trombone", "trombone", "trombones", "tbn", "tbns", "trb", "btbn"})},
        {QStringLiteral("cor"),
         words({"french horn", "french horns", "horn", "horns", "hn", "hns", "cor", "cors"})},
        {QStringLiteral("trompette"),
         words({"trumpet", "trumpets", "trompette", "trompettes", "tpt", "tpts", "tp", "cornet", "flugelhorn",
                "flugelhorns", "fluegelhorn", "fluegelhorns"})},
        {QStringLiteral("cuivres"), words({"brass", "cuivres", "brass ensemble"})},
        {QStringLiteral("basse"),
         words({"electric bass", "bass guitar", "basse électrique", "basse electrique", "fretless", "fretless bass",
                "finger bass", "picked bass", "slap bass", "precision bass", "jazz bass", "p-bass", "j-bass",
                "acoustic bass", "bass vi"})},
        {QStringLiteral("guitare"),
         words({"guitar", "guitars", "guitare", "guitares", "acoustic guitar", "electric guitar", "nylon guitar",
                "steel guitar", "classical guitar", "strat", "telecaster", "les paul", "banjo", "mandolin",
                "mandoline", "ukulele", "bouzouki", "oud", "sitar", "strummed", "strum", "strumming",
                "fingerpicked"})},
        {QStringLiteral("contrebasse"),
         words({"contrebasse", "contrebasses", "upright bass", "double bass", "double basses", "contrabass",
                "contrabasses", "basses", "cb", "db", "kontrabass"})},
        {QStringLiteral("violoncelle"),
         words({"violoncelle", "violoncelles", "cello", "cellos", "celli", "vc", "vcs", "vlc"})},
        {QStringLiteral("alto"), words({"viola", "violas", "vla", "vas", "alto strings"})},
        {QStringLiteral("violon"),
         words({"violon", "violons", "violin", "violins", "vln", "vn", "vl", "vl1", "vl2", "vln1", "vln2",
                "violins 1", "violins 2"})},
        {QStringLiteral("cordes"),
         words({"strings", "string ensemble", "string orchestra", "string quartet", "string quintet", "cordes",
                "bowed strings", "full strings"})},
        {QStringLiteral("harpe"), words({"harp", "harps", "harpe", "harpes"})},
        {QStringLiteral("batterie"),
         words({"drum kit", "drumkit", "drum kits", "drumset", "drum set", "drum machine", "drummer", "batterie",
                "kick", "kicks", "hihat", "hi-hat", "hi hat", "breakbeat", "breakbeats", "brushes kit", "studio drums",
                "rock drums", "jazz drums", "pop drums", "kit"})},
        {QStringLiteral("percussions"),
         words({"timpani", "timps", "percussion", "percussions", "percussive", "percussiv", "percussif", "perc",
                "drums", "drum", "snare", "cymbal", "cymbals", "taiko", "taikos", "toms", "gong", "mallet instruments",
                "mallets", "aluphone", "crotales", "glockenspiel", "xylophone", "marimba", "vibraphone", "celesta",
                "daiko", "odaiko", "casa", "cassa", "surdo", "davul", "tom", "rims", "metal", "metals", "tube",
                "bucket", "trash", "wooden wall", "clacks", "shaker", "cajon", "conga", "congas", "bongos",
                "tambourine", "tambourines", "guiro", "claves", "chimes", "anvil", "thundersheet", "stick ensemble"})},
        {QStringLiteral("choeurs"),
         words({"choir", "choirs", "soul ensemble", "chorus", "choeur", "choeurs", "chœur", "chœurs", "voice",
                "voices", "vocal", "vocals", "vox", "soprano", "tenor", "baritone", "humming", "hum", "whisper",
                "whispers", "chant", "chants", "singer", "singers"})},
        {QStringLiteral("piano"),
         words({"grand piano", "c7 grand", "upright piano", "piano", "pianos", "piano/keys", "keys", "rhodes",
                "wurlitzer", "organ", "orgue", "harmonium", "dulcitone", "electric piano", "harpsichord", "clavecin",
                "noire", "felt", "upright", "keyscape", "una corda"})},
        {QStringLiteral("synth_basse"), words({"synth bass", "bass synth", "sub bass", "basse synthé"})},
        {QStringLiteral("synth_lead"), words({"synth lead", "lead", "leads"})},
        {QStringLiteral("synth_pad"), words({"synth pad", "pad", "pads", "synth misc", "analog synths", "synths"})},
        {QStringLiteral("synth_arp"), words({"arpeggiated", "arp", "arps", "sequence/loop", "sequence"})},
        {QStringLiteral("orchestre_non_classe"),
         words({"full orchestra", "tutti orchestra", "high orchestra", "low orchestra", "orchestra"})},
        {QStringLiteral("sound_design"),
         words({"soundscapes", "soundscape", "sound effects", "sfx", "fx", "tuttifx", "tutti fx", "experimental",
                "horror", "cyberpunk", "textures", "texture", "drones", "drone", "atmosphere", "atmos", "hits",
                "risers", "whoosh"})},
    };
    return table;
}

const QList<Repli>& replis()
{
    // Plain substring tests on the lower-cased NFC bank name, tried in order, first hit wins, with
    // no word boundaries: "Strings" contains "string" and gives cordes. Used only when no row
    // keyword matches the normalised bank.
    static const QList<Repli> table{
        {QStringLiteral("keyscape"), QStringLiteral("piano")},
        {QStringLiteral("pigments"), QStringLiteral("synth_pad")},
        {QStringLiteral("arcade"), QStringLiteral("synth_pad")},
        {QStringLiteral("string"), QStringLiteral("cordes")},
        {QStringLiteral("brass"), QStringLiteral("cuivres")},
        {QStringLiteral("wind"), QStringLiteral("bois")},
        {QStringLiteral("percussion"), QStringLiteral("percussions")},
        {QStringLiteral("choir"), QStringLiteral("choeurs")},
        {QStringLiteral("piano"), QStringLiteral("piano")},
        {QStringLiteral("synth"), QStringLiteral("synth_pad")},
        {QStringLiteral("guitar"), QStringLiteral("guitare")},
    };
    return table;
}

const QList<Teinte>& teintes()
{
    // Each entry is family, palette column, palette row, icon. couleurs passes column and row
    // through indexCouleur, and icone adds 4096 to the icon. Some families share an icon, such as
    // cordes and orchestre_non_classe with 402.
    static const QList<Teinte> table{
        {QStringLiteral("violon"), 2, 0, 102},
        {QStringLiteral("alto"), 2, 1, 104},
        {QStringLiteral("violoncelle"), 2, 2, 103},
        {QStringLiteral("contrebasse"), 2, 3, 80},
        {QStringLiteral("cordes"), 3, 2, 402},
        {QStringLiteral("trompette"), 1, 0, 93},
        {QStringLiteral("cor"), 1, 1, 95},
        {QStringLiteral("trombone"), 1, 2, 94},
        {QStringLiteral("tuba"), 1, 3, 128},
        {QStringLiteral("cuivres"), 0, 1, 459},
        {QStringLiteral("flute"), 8, 0, 160},
        {QStringLiteral("hautbois"), 8, 1, 141},
        {QStringLiteral("clarinette"), 8, 2, 140},
        {QStringLiteral("basson"), 8, 3, 142},
        {QStringLiteral("bois"), 7, 1, 160},
        {QStringLiteral("harpe"), 18, 1, 110},
        {QStringLiteral("percussions"), 14, 2, 111},
        {QStringLiteral("batterie"), 15, 2, 13},
        {QStringLiteral("choeurs"), 21, 1, 199},
        {QStringLiteral("piano"), 13, 1, 3},
        {QStringLiteral("synth_pad"), 17, 1, 172},
        {QStringLiteral("synth_lead"), 20, 0, 397},
        {QStringLiteral("synth_basse"), 17, 3, 399},
        {QStringLiteral("synth_arp"), 19, 0, 318},
        {QStringLiteral("sound_design"), 11, 1, 209},
        {QStringLiteral("orchestre_non_classe"), 5, 2, 402},
        {QStringLiteral("guitare"), 23, 1, 59},
        {QStringLiteral("basse"), 23, 3, 328},
    };
    return table;
}

int indexCouleur(int column, int row)
{
    // Rows 0 to 3 pick an offset from kOffsets and any other row gets 0. The result is (column +
    // offset + 1) mod 96, and the extra +96 and %96 keep it in 0..95 for negative sums. violon (2,
    // 0) gives 75, contrebasse (2, 3) gives 51, and column -5 at row 1 gives 92.
    static constexpr std::array<int, 4> kOffsets{72, 0, 24, 48};
    const int offset = row >= 0 && row < 4 ? kOffsets[static_cast<size_t>(row)] : 0;
    return (((column + offset + 1) % 96) + 96) % 96;
}

const QList<StemStyle>& stemsDef()
{
    // Built once from Familles::stems(), in that order. A stem key missing from styles gets an
    // empty style, so couleur and icone return -1 for it.
    static const QList<StemStyle> table = [] {
        // The stem table's rows, each with the family whose colour and icon it takes.
        static const QHash<QString, QString> styles{
            {QStringLiteral("cordes"), QStringLiteral("cordes")},
            {QStringLiteral("cuivres"), QStringLiteral("cuivres")},
            {QStringLiteral("bois"), QStringLiteral("bois")},
            {QStringLiteral("percussions"), QStringLiteral("percussions")},
            {QStringLiteral("batterie"), QStringLiteral("batterie")},
            {QStringLiteral("guitares"), QStringLiteral("guitare")},
            {QStringLiteral("claviers"), QStringLiteral("piano")},
            {QStringLiteral("choeurs"), QStringLiteral("choeurs")},
            {QStringLiteral("synthes"), QStringLiteral("synth_pad")},
            {QStringLiteral("sound_design"), QStringLiteral("sound_design")},
            {QStringLiteral("autres"), QStringLiteral("orchestre_non_classe")},
        };
        QList<StemStyle> out;
        for (const Stem& s : Familles::stems())
            out.append({s, styles.value(s.key)});
        return out;
    }();
    return table;
}

namespace {

// ICU's \s: the White_Space property.
bool isWhiteSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F
        || c == 0x3000;
}

bool isAsciiLower(char32_t c)
{
    return c >= u'a' && c <= u'z';
}

} // namespace

// Example: "VLN1-Legato.nki" becomes "vln1 legato.nki", then "vln1 legato", then "vln 1 legato".
// Keywords go through the same steps, so "vln1" also becomes "vln 1" and still matches. ".nki" is
// removed wherever it occurs. Leading and trailing white space is not trimmed, only collapsed.
QString norm(const QString& text)
{
    // Canonically equivalent spellings ("é" or "e" + U+0301) classify alike.
    QString s = tt::text::nfc(tt::text::lower(text));
    s.replace(u'_', u' ');
    s.replace(u'-', u' ');
    s.remove(QStringLiteral(".nki"));

    // In one pass: a space between an ASCII letter and the decimal digit after it
    // (the expression "([a-z])(\d)" replaced by "$1 $2"), then every run of white
    // space made one space ("\s+" replaced by " ").
    QString out;
    out.reserve(s.size() + 8);
    char32_t previous = 0;
    bool inSpace = false;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        char32_t c = s.at(i).unicode();
        qsizetype width = 1;
        // A valid surrogate pair is read as one code point, so the white space and digit tests see
        // astral characters whole. A lone surrogate is copied as one unit.
        if (QChar::isHighSurrogate(c) && i + 1 < n && s.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s.at(i), s.at(i + 1));
            width = 2;
        }
        if (isWhiteSpace(c)) {
            if (!inSpace)
                out += u' ';
            inSpace = true;
        } else {
            // Only an ASCII a to z before a digit triggers the space. Any script's decimal digit
            // counts, but "é1" is not split.
            if (isAsciiLower(previous) && QChar::category(c) == QChar::Number_DecimalDigit)
                out += u' ';
            out += QStringView(s).mid(i, width);
            inSpace = false;
        }
        // previous is updated for white space too, so "a 1" gets no second space.
        previous = c;
        i += width;
    }
    return out;
}

// The one lock shared by the motif and motifTable caches. QMutex is not recursive, so neither
// function may be called while it is held.
QMutex& verrou()
{
    static QMutex mutex;
    return mutex;
}

namespace {

// Keywords of a row, by row key.
const QHash<QString, const Rangee*>& rangees()
{
    // Stores pointers into the static familles() list, which is never modified after it is built,
    // so the pointers stay valid.
    static const QHash<QString, const Rangee*> index = [] {
        QHash<QString, const Rangee*> out;
        for (const Rangee& r : familles())
            out.insert(r.key, &r);
        return out;
    }();
    return index;
}

// A row's keywords in normal form, escaped so that every character is literal.
QStringList escapedKeywords(const Rangee& row)
{
    QStringList out;
    out.reserve(row.keywords.size());
    for (const QString& keyword : row.keywords)
        out << tt::Regex::escape(norm(keyword));
    return out;
}

// A keyword matches only where no ASCII lower-case letter or digit touches it.
QString patternOf(const Rangee& row)
{
    QStringList parts;
    for (const QString& keyword : escapedKeywords(row))
        parts << QStringLiteral("(?<![a-z0-9])") + keyword + QStringLiteral("(?![a-z0-9])");
    return parts.join(u'|');
}

} // namespace

std::optional<QRegularExpression> motif(const QString& rowKey)
{
    static QHash<QString, QRegularExpression> cache;

    // The row lookup happens before locking because rangees() is a read-only static. An unknown
    // key returns nullopt.
    const Rangee* row = rangees().value(rowKey);
    if (!row)
        return std::nullopt;
    QMutexLocker lock(&verrou());
    const auto it = cache.constFind(rowKey);
    if (it != cache.constEnd())
        return *it;
    // A pattern that fails to compile is not cached and is rebuilt on every later call.
    const QRegularExpression re = tt::Regex::make(patternOf(*row));
    if (!re.isValid())
        return std::nullopt;
    cache.insert(rowKey, re);
    return re;
}

namespace {

// The whole table in one pattern: at a position, the rows are tried in table order,
// each ending in an empty group, so the group that captures names the lowest row
// whose pattern matches there. The lowest over all positions is the first row of
// the walk that matches anywhere. Compiled once, cached under the same lock.
std::optional<QRegularExpression> motifTable()
{
    // Empty while the pattern is not built. A failed build is not stored, so it is tried again
    // next time.
    static std::optional<QRegularExpression> cache;

    QMutexLocker lock(&verrou());
    if (cache)
        return cache;
    QStringList rows;
    for (const Rangee& row : familles())
        rows << QStringLiteral("(?:") + escapedKeywords(row).join(u'|') + QStringLiteral(")(?![a-z0-9])()");
    const QRegularExpression re = tt::Regex::make(QStringLiteral("(?<![a-z0-9])(?:") + rows.join(u'|') + u')');
    // Escaped keywords add no groups, so the count equals the number of rows only if the pattern
    // was assembled as intended. Otherwise the caller falls back to trying rows one by one.
    if (!re.isValid() || re.captureCount() != familles().size())
        return std::nullopt;
    cache = re;
    return cache;
}

// The row patterns in table order, fetched once per call of classer.
struct Motifs {
    // Holds only the rows that compiled. table is set only when all of them did, so the index in
    // rows matches the group number minus one.
    QList<std::pair<QString, QRegularExpression>> rows;
    std::optional<QRegularExpression> table;

    Motifs()
    {
        rows.reserve(familles().size());
        for (const Rangee& r : familles()) {
            // motif takes the lock once per row, and motifTable takes it after that, so the locks
            // are never nested.
            if (std::optional<QRegularExpression> re = motif(r.key))
                rows.append({r.key, std::move(*re)});
        }
        // A row that does not compile matches nothing: walk the rows one by one then.
        if (rows.size() == familles().size())
            table = motifTable();
    }

    // The key of the first row whose pattern matches the normalised text.
    QString famille(const QString& normalised) const
    {
        if (normalised.isEmpty())
            return {};
        if (!table) {
            for (const auto& [key, re] : rows) {
                if (re.match(normalised).hasMatch())
                    return key;
            }
            return {};
        }
        // best is the index of the best row found so far, and rows.size() means none. Trace for
        // "pad cello": the match at 0 captures synth_pad's group, so best is 24. The scan resumes
        // at 1, and the next match is "cello" at 4, so best is 13. Nothing else matches after
        // that, and the result is violoncelle.
        const qsizetype n = normalised.size();
        qsizetype best = rows.size();
        qsizetype offset = 0;
        // Stops early once row 0 is found, because no row can beat it.
        while (offset < n && best > 0) {
            const QRegularExpressionMatch m = table->match(normalised, offset);
            if (!m.hasMatch())
                break;
            // Groups above best are ignored, so a match for a worse row leaves best unchanged.
            for (qsizetype g = 1; g <= best; ++g) {
                if (m.capturedStart(static_cast<int>(g)) >= 0) {
                    best = g - 1;
                    break;
                }
            }
            // Look again from the next character (never inside a surrogate pair).
            const qsizetype at = m.capturedStart(0);
            // The scan resumes just after the match's start, not its end, so a better row's
            // keyword that begins inside this match is still found.
            offset = at + (normalised.at(at).isHighSurrogate() ? 2 : 1);
        }
        // An empty string means no row matched.
        return best < rows.size() ? rows[best].first : QString();
    }
};

QString familleBanque(const Motifs& motifs, const QString& bank)
{
    // Keyword rows are tried on the normalised bank first. The fallbacks use the bank only
    // lower-cased and NFC-composed, so underscores, hyphens and ".nki" are still in it.
    const QString found = motifs.famille(norm(bank));
    if (!found.isEmpty())
        return found;
    const QString lowered = tt::text::nfc(tt::text::lower(bank));
    for (const Repli& r : replis()) {
        if (lowered.contains(r.fragment))
            return r.family;
    }
    return {};
}

Classement classerAvec(const Motifs& motifs, const QString& name, const QString& bank)
{
    const QString nameFamily = motifs.famille(norm(name));
    const QString bankFamily = familleBanque(motifs, bank);

    Classement c;
    // The name's family wins, with one exception: when the name says batterie and the bank says
    // percussions, percussions is used. For example, "Kick" with bank "Taiko Drums" gives
    // percussions.
    if (nameFamily.isEmpty())
        c.family = bankFamily;
    else if (nameFamily == u"batterie" && bankFamily == u"percussions")
        c.family = bankFamily;
    else
        c.family = nameFamily;

    // With no family, colour and icon keep the Classement defaults. The bus is still computed,
    // from the empty family.
    if (!c.family.isEmpty()) {
        c.color = couleur(c.family);
        c.icon = icone(c.family);
    }
    c.bus = busStem(c.family);
    return c;
}

} // namespace

// Each entry is "name", "name<TAB>bank" or "name<TAB>bank<TAB>…", and only the text between the
// first two tabs is used as the bank. One Motifs is shared across all entries so the patterns are
// fetched once per call. An empty list returns before any pattern is built.
QList<Classement> classer(const QStringList& entries)
{
    QList<Classement> out;
    if (entries.isEmpty())
        return out;
    const Motifs motifs;
    out.reserve(entries.size());
    for (const QString& entry : entries) {
        const qsizetype tab = entry.indexOf(kTab);
        if (tab < 0) {
            out.append(classerAvec(motifs, entry, QString()));
            continue;
        }
        const qsizetype next = entry.indexOf(kTab, tab + 1);
        // "Lead\tSynth Bank\textra" gives the name "Lead" and the bank "Synth Bank".
        const QString bank = next < 0 ? entry.mid(tab + 1) : entry.mid(tab + 1, next - tab - 1);
        out.append(classerAvec(motifs, entry.left(tab), bank));
    }
    return out;
}

Classement classer(const QString& name, const QString& bank)
{
    // Builds a fresh Motifs on every call. Classifying many entries is cheaper with the list form.
    const Motifs motifs;
    return classerAvec(motifs, name, bank);
}

const QHash<QString, int>& icones()
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> out;
        for (const Teinte& t : teintes())
            out.insert(t.family, t.icon);
        return out;
    }();
    return table;
}

const QHash<QString, int>& couleurs()
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> out;
        for (const Teinte& t : teintes())
            out.insert(t.family, indexCouleur(t.column, t.row));
        return out;
    }();
    return table;
}

int couleur(const QString& family)
{
    // Returns -1 for a family not listed in teintes. The name is NFC-composed but not lower-cased,
    // so it must match the table's case.
    return couleurs().value(tt::text::nfc(family), -1);
}

int icone(const QString& family)
{
    const auto it = icones().constFind(tt::text::nfc(family));
    // Returns -1 for an unknown family. Otherwise it adds 4096 to the icon, so violon's 102
    // becomes 4198.
    return it == icones().constEnd() ? -1 : *it + 4096;
}

int busStem(const QString& family)
{
    return Familles::stem(tt::text::nfc(family)).bus;
}

// Rebuilt on every call, in Familles::stems() order, taking each stem's colour and icon from its
// style family.
QList<StemDef> stems()
{
    QList<StemDef> out;
    out.reserve(stemsDef().size());
    for (const StemStyle& s : stemsDef())
        out.append({s.stem.key, s.stem.label, s.stem.bus, couleur(s.style), icone(s.style)});
    return out;
}

} // namespace Classeur

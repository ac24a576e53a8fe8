// The last naming pass: the final vendor and bank of every disk instrument.

#include "disks/disques.h"

#include "platform/regex.h"
#include "platform/text.h"

#include <algorithm>

namespace Disques {

using namespace tt;

// Vendor aliases, keyed in the form cle produces, mapped to the name shown. Nommeur starts its
// table from these.
const QMap<QString, QString>& alias()
{
    static const QMap<QString, QString> table{
        {QStringLiteral("ot"), QStringLiteral("Orchestral Tools")},
        {QStringLiteral("orchestraltools"), QStringLiteral("Orchestral Tools")},
        {QStringLiteral("ni"), QStringLiteral("Native Instruments")},
        {QStringLiteral("nativeinstruments"), QStringLiteral("Native Instruments")},
        {QStringLiteral("spitfire"), QStringLiteral("Spitfire Audio")},
        {QStringLiteral("spitfireaudio"), QStringLiteral("Spitfire Audio")},
        {QStringLiteral("ewql"), QStringLiteral("EastWest")},
        {QStringLiteral("eastwest"), QStringLiteral("EastWest")},
        {QStringLiteral("projectsam"), QStringLiteral("ProjectSAM")},
        {QStringLiteral("8dio"), QStringLiteral("8Dio")},
        {QStringLiteral("cinesamples"), QStringLiteral("Cinesamples")},
        {QStringLiteral("audioimperia"), QStringLiteral("Audio Imperia")},
        {QStringLiteral("impactsoundworks"), QStringLiteral("Impact Soundworks")},
        {QStringLiteral("soundiron"), QStringLiteral("Soundiron")},
        {QStringLiteral("heavyocity"), QStringLiteral("Heavyocity")},
        {QStringLiteral("sonuscore"), QStringLiteral("Sonuscore")},
        {QStringLiteral("vsl"), QStringLiteral("Vienna Symphonic Library")},
        {QStringLiteral("viennasymphoniclibrary"), QStringLiteral("Vienna Symphonic Library")},
        {QStringLiteral("cinematicstudioseries"), QStringLiteral("Cinematic Studio Series")},
        {QStringLiteral("embertone"), QStringLiteral("Embertone")},
        {QStringLiteral("evolutionseries"), QStringLiteral("Evolution Series")},
        {QStringLiteral("fluffyaudio"), QStringLiteral("Fluffy Audio")},
        {QStringLiteral("strezov"), QStringLiteral("Strezov Sampling")},
        {QStringLiteral("strezovsampling"), QStringLiteral("Strezov Sampling")},
        {QStringLiteral("sonokinetic"), QStringLiteral("Sonokinetic")},
        {QStringLiteral("bestservice"), QStringLiteral("Best Service")},
        {QStringLiteral("uvi"), QStringLiteral("UVI")},
        {QStringLiteral("output"), QStringLiteral("Output")},
    };
    return table;
}

// UJAM product codes in lowercase, mapped to product names. banqueUJAM looks them up.
const QMap<QString, QString>& produitsUJAM()
{
    static const QMap<QString, QString> table{
        {QStringLiteral("bm"), QStringLiteral("Beatmaker")},
        {QStringLiteral("se"), QStringLiteral("Symphonic Elements")},
        {QStringLiteral("vd"), QStringLiteral("Virtual Drummer")},
        {QStringLiteral("vg"), QStringLiteral("Virtual Guitarist")},
        {QStringLiteral("vb"), QStringLiteral("Virtual Bassist")},
        {QStringLiteral("vp"), QStringLiteral("Virtual Pianist")},
        {QStringLiteral("us"), QStringLiteral("Usynth")},
        {QStringLiteral("fi"), QStringLiteral("Finisher")},
    };
    return table;
}

namespace {

const QRegularExpression& tiretsEtSoulignes()
{
    // Matches runs of hyphens and underscores, so "a__-b" becomes "a b" in one replacement.
    static const QRegularExpression re = Regex::make(QStringLiteral("[_-]+"));
    return re;
}

// The first character in capitals, the others unchanged.
QString initialeMajuscule(const QString& s)
{
    // Works by grapheme, so a letter keeps its combining marks when uppercased.
    const QStringList c = text::graphemes(s);
    if (c.isEmpty())
        return s;
    return text::upper(c.first()) + s.mid(c.first().size());
}

// The bank without the words that spell the vendor's key k at its start; the bank
// never loses its last word.
QString sansEditeur(const QString& banque, const QString& k)
{
    // The vendor's words are joined without spaces and compared under cle to k for growing n. The
    // first match returns the words after them. n stops one short of the last word, so at least
    // one word remains. A bank of fewer than two words is returned as it is.
    const QStringList mots = QString(banque).replace(tiretsEtSoulignes(), QStringLiteral(" ")).split(u' ', Qt::SkipEmptyParts);
    if (mots.size() < 2)
        return banque;
    for (qsizetype n = 1; n < mots.size(); ++n) {
        if (cle(mots.mid(0, n).join(QString())) == k)
            return mots.mid(n).join(u' ');
    }
    return banque;
}

struct Nommeur {
    QHash<QString, QString> table;  // name key → vendor
    QStringList prefixes;           // keys longer than 2, longest first
    QHash<QString, Noms> memo;      // vendor and bank not named by a sheet → result
    QHash<QString, QString> propres; // typo() of the texts met so far

    // Memoizes typo for each distinct text met in a ranger call.
    const QString& propre(const QString& texte)
    {
        auto it = propres.constFind(texte);
        if (it == propres.constEnd())
            it = propres.insert(texte, typo(texte));
        return *it;
    }

    explicit Nommeur(const Fiches& fiches)
    {
        // Aliases come first, so a sheet's vendor with the same key replaces the alias spelling.
        for (auto it = alias().cbegin(); it != alias().cend(); ++it)
            table.insert(it.key(), it.value());
        // Sheets in path order, so that of several vendors with one key the one of
        // the last folder wins, whatever the order of the map.
        QStringList dossiers = fiches.keys();
        std::sort(dossiers.begin(), dossiers.end());
        for (const QString& d : dossiers) {
            const QString& editeur = fiches.value(d).editeur;
            if (!editeur.isEmpty())
                table.insert(cle(editeur), editeur);
        }
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            // Only keys longer than two characters are used as prefixes, longest first, so
            // "spitfireaudio" is tried before "spitfire". Short keys such as "ni" only ever match
            // exactly.
            if (it.key().size() > 2)
                prefixes.append(it.key());
        }
        std::sort(prefixes.begin(), prefixes.end(), [](const QString& a, const QString& b) {
            return a.size() != b.size() ? a.size() > b.size() : a < b;
        });
    }

    Noms sansFiche(const QString& editeur, const QString& banque)
    {
        // Results are memoized per vendor and bank pair, joined with a tab, because many
        // instruments share a bank.
        const QString memoCle = editeur + u'\t' + banque;
        if (const auto it = memo.constFind(memoCle); it != memo.constEnd())
            return *it;
        Noms n{editeur, banque};
        const QString cleEditeur = cle(editeur);
        // An exact vendor key wins. Otherwise the longest prefix found at the start of the
        // vendor's or the bank's key sets the vendor, and the bank loses the vendor's words. With
        // no match, both texts keep their content and only pass through typo.
        if (const auto exact = table.constFind(cleEditeur); exact != table.constEnd()) {
            n.editeur = *exact;
        } else {
            const QString cleBanque = cle(banque);
            for (const QString& k : std::as_const(prefixes)) {
                if (cleEditeur.startsWith(k) || cleBanque.startsWith(k)) {
                    n.editeur = table.value(k);
                    n.banque = sansEditeur(banque, k);
                    break;
                }
            }
        }
        n = Noms{propre(n.editeur), propre(n.banque)};
        memo.insert(memoCle, n);
        return n;
    }

    Noms kontakt(const InstrumentDisque& i, const Fiches& fiches)
    {
        if (!fiches.isEmpty()) {
            // Sheets are looked up from the file's folder upward, and the nearest folder with a
            // sheet wins. The loop ends at "/" or at an empty string.
            QString dossier = i.chemin.left(std::max<qsizetype>(i.chemin.lastIndexOf(u'/'), 0));
            while (dossier.size() > 1) {
                if (const auto it = fiches.constFind(dossier); it != fiches.constEnd()) {
                    // The constructor put every non-empty sheet vendor into table. So this lookup
                    // finds the spelling of the last folder, in path order, that shares this key.
                    const QString editeur = it->editeur.isEmpty() ? i.editeur : table.value(cle(it->editeur));
                    return Noms{propre(editeur), propre(it->banque)};
                }
                dossier.truncate(std::max<qsizetype>(dossier.lastIndexOf(u'/'), 0));
            }
        }
        return sansFiche(i.editeur, i.banque);
    }
};

} // namespace

QList<InstrumentDisque> ranger(const QList<InstrumentDisque>& instruments, const Fiches& fiches)
{
    if (instruments.isEmpty())
        return {};
    Nommeur nommeur(fiches);
    QList<InstrumentDisque> out = instruments;
    for (InstrumentDisque& i : out) {
        Noms n;
        // Kontakt instruments are named by sheets or the vendor table. A vendor keyed "ujam" gets
        // its bank from the product code. Every other instrument only passes through typo.
        if (i.lecteur == u"Kontakt")
            n = nommeur.kontakt(i, fiches);
        else if (cle(i.editeur) == u"ujam")
            n = Noms{QStringLiteral("UJAM"), banqueUJAM(i.banque)};
        else
            n = Noms{nommeur.propre(i.editeur), nommeur.propre(i.banque)};
        i.editeur = n.editeur;
        i.banque = n.banque;
    }
    return out;
}

QString banqueUJAM(const QString& banque)
{
    // Cut once at a hyphen, empty pieces left out: "-VG-iron" gives VG and iron,
    // "VG-" gives VG alone.
    QStringList pieces;
    qsizetype debut = 0;
    // Leading hyphens are skipped. The first hyphen after some text cuts off that text and ends
    // the loop.
    for (qsizetype i = 0; i < banque.size(); ++i) {
        if (banque.at(i) != u'-')
            continue;
        if (i > debut) {
            pieces.append(banque.mid(debut, i - debut));
            debut = i + 1;
            break;
        }
        debut = i + 1;
    }
    // Whatever follows the cut, if anything, becomes the next piece. Text with no hyphen at all
    // becomes a single piece.
    if (!pieces.isEmpty() && debut < banque.size())
        pieces.append(banque.mid(debut));
    else if (pieces.isEmpty() && debut < banque.size())
        pieces.append(banque.mid(debut));
    // This needs exactly two pieces and a two-grapheme code; otherwise the whole bank goes through
    // typo. "VG-iron_man" gives "Virtual Guitarist Iron man". An unknown code is uppercased, so
    // "zz-x" gives "ZZ X".
    if (pieces.size() != 2 || text::graphemeCount(pieces.first()) != 2)
        return typo(banque);
    const QString reste = initialeMajuscule(QString(pieces.at(1)).replace(tiretsEtSoulignes(), QStringLiteral(" ")));
    const QString code = pieces.first();
    const QString produit = produitsUJAM().value(text::lower(code), text::upper(code));
    return produit + u' ' + reste;
}

} // namespace Disques

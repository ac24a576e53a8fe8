/*
 * Matches texts read from Logic's windows against French interface labels and their English and
 * Spanish forms. Every comparison goes through n(), so case, composition, ellipses, curly
 * apostrophes, no-break spaces and outer blanks never decide a match. table() is built once, v()
 * expands a label into its forms, and est() compares a read text with each form of each label. The
 * stem helpers turn "STEM " plus a French family label into its translated name and into every
 * name a stem track may already bear.
 */
#include "library/ll.h"

#include "platform/localisation.h"
#include "platform/text.h"

#include <utility>

namespace LL {

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// Keeps the order given, which in the table puts English forms before Spanish ones.
QStringList words(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* w : list)
        out << QString::fromUtf8(w);
    return out;
}

const QString kStem = QStringLiteral("STEM ");

// "STEM " at the start of a name, in any case.
bool aPrefixeStem(const QString& name)
{
    // The name is upper-cased before the test, so "Stem Cordes" and "stem Cordes" also count;
    // "STEMCordes" does not, because the trailing space is required.
    return tt::text::upper(name).startsWith(kStem);
}

} // namespace

// Composition comes first, so the removals and replacements see composed characters. Example: "
// Afficher table de mixage… " gives "afficher table de mixage".
QString n(const QString& text)
{
    QString s = tt::text::nfc(text);
    s.remove(QChar(0x2026));
    s.remove(QStringLiteral("..."));
    s.replace(QChar(0x2019), u'\'');
    s.replace(QChar(0x00A0), u' ');
    return tt::text::lower(tt::text::trim(s));
}

// Built once, on the first call. The keys are written already in normal form, because v() looks up
// n(label); a key with capitals or an outer blank would never be found.
const QHash<QString, QStringList>& table()
{
    static const QHash<QString, QStringList> words_ = [] {
        const std::pair<const char*, QStringList> rows[] = {
            {"piste", words({"Track", "Pista"})},
            {"fichier", words({"File", "Archivo"})},
            {"fenêtre", words({"Window", "Ventana"})},
            {"présentation", words({"View", "Visualización"})},
            {"nouvelle piste d'instrument logiciel",
             words({"New Software Instrument Track", "Nueva pista de instrumento de software"})},
            {"supprimer la piste", words({"Delete Track", "Eliminar pista"})},
            {"attribuer une couleur de piste", words({"Assign Track Color", "Asignar color de pista"})},
            {"attribuer une icône de piste", words({"Assign Track Icon", "Asignar icono de pista"})},
            {"créer une track stack", words({"Create Track Stack", "Crear Track Stack"})},
            {"importer", words({"Import", "Importar"})},
            {"projets logic", words({"Logic Projects", "Proyectos de Logic"})},
            {"enregistrer", words({"Save", "Guardar"})},
            {"ouvrir la fenêtre principale", words({"Open Main Window", "Abrir ventana principal"})},
            {"table de mixage", words({"Mixer", "Mezclador"})},
            {"afficher table de mixage", words({"Show Mixer", "Mostrar mezclador", "Afficher la table de mixage"})},
            {"masquer table de mixage", words({"Hide Mixer", "Ocultar mezclador", "Masquer la table de mixage"})},
            {"bibliothèque", words({"Library", "Biblioteca"})},
            {"fermer le projet", words({"Close Project", "Cerrar proyecto"})},
            {"créer une tranche de console auxiliaire",
             words({"Create New Auxiliary Channel Strip", "Crear nuevo canal auxiliar"})},
            {"créer des pistes pour les tranches de console sélectionnées",
             words({"Create Tracks for Selected Channel Strips", "Crear pistas para canales seleccionados"})},
            {"annuler", words({"Cancel", "Cancelar"})},
            {"ajouter", words({"Add", "Añadir"})},
            {"fermer", words({"Close", "Cerrar"})},
            {"tout", words({"All", "Todo"})},
            {"options", words({"Options", "Opciones"})},
            {"couleur", words({"Color", "Colors", "Colores"})},
            {"créer", words({"Create", "Crear"})},
            {"comparer", words({"Compare", "Comparar"})},
            {"ne pas enregistrer", words({"Don't Save", "No guardar"})},
            {"remplacer", words({"Replace", "Overwrite", "Reemplazar", "Sobrescribir"})},
            {"choisir un projet", words({"Choose a Project", "Seleccionar un proyecto"})},
            {"pile de sommation", words({"Summing Stack", "Pila de suma"})},
            {"pile de dossiers", words({"Folder Stack", "Pila de carpetas"})},
            {"performance", words({"Performance", "Interpretación"})},
            {"nom", words({"Name", "Nombre"})},
            {"entrée", words({"Input", "Entrada"})},
            {"sortie", words({"Output", "Out", "Salida"})},
            {"sortie stéréo", words({"Stereo Output", "Stereo Out", "Salida estéreo"})},
            {"maître/vca", words({"Master/VCA", "Maestro/VCA"})},
            {"instr", words({"Inst", "Inst."})},
            {"piste:", words({"Track:", "Pista:"})},
            // Words of Logic's refusal of an import, looked for inside its text.
            {"impossible", words({"no se puede", "imposible"})},
            {"déjà ouvert", words({"already open", "ya está abierto"})},
        };
        QHash<QString, QStringList> out;
        for (const auto& [key, forms] : rows)
            out.insert(u8(key), forms);
        return out;
    }();
    return words_;
}

// The label comes first as given, then the table's forms. A label missing from the table yields
// just itself. Example: v("Sortie") looks up "sortie" and returns "Sortie", "Output", "Out",
// "Salida".
QStringList v(const QString& label)
{
    QStringList out{label};
    out += table().value(n(label));
    return out;
}

// Both sides are normalised and each label is expanded by v(). Example: est("Mixer ", "Table de
// mixage") turns the text into "mixer", expands the label and finds n("Mixer") equal. An empty
// label list gives false.
bool est(const QString& text, const QStringList& labels)
{
    const QString t = n(text);
    for (const QString& label : labels) {
        for (const QString& form : v(label)) {
            if (n(form) == t)
                return true;
        }
    }
    return false;
}

// Only the end of the title is tested, and case counts, so the project name before the dash may be
// anything.
bool fenetrePistes(const QString& title)
{
    return title.endsWith(QStringLiteral(" - Pistes")) || title.endsWith(QStringLiteral(" - Tracks"))
        || title.endsWith(QStringLiteral(" - Pistas"));
}

// Unlike fenetrePistes, this looks anywhere in the title and ignores case.
bool fenetreMixage(const QString& title)
{
    return title.contains(QStringLiteral("Table de mixage"), Qt::CaseInsensitive)
        || title.contains(QStringLiteral("Mixer"), Qt::CaseInsensitive)
        || title.contains(QStringLiteral("Mezclador"), Qt::CaseInsensitive);
}

// Matches when the normalised text starts with one of the listed words. Failing that, it matches
// when the text contains "slot" together with "output" or "sortie"; "Insert slot, output 2" passes
// by this second test.
bool aideSortie(const QString& help)
{
    const QString h = n(help);
    static const QStringList starts{
        QStringLiteral("slot de sortie"), QStringLiteral("output slot"), QStringLiteral("output"),
        QStringLiteral("ranura de salida"), QStringLiteral("salida"),
    };
    for (const QString& s : starts) {
        if (h.startsWith(s))
            return true;
    }
    return h.contains(QStringLiteral("slot"))
        && (h.contains(QStringLiteral("output")) || h.contains(QStringLiteral("sortie")));
}

const QStringList& famillesStems()
{
    static const QStringList labels = words({
        "Cordes", "Cuivres", "Bois", "Percussions", "Batterie", "Guitares / Basses", "Harpe & Claviers",
        "Chœurs & Voix", "Synthés", "Sound design", "Autres",
    });
    return labels;
}

// The keys are the exact French labels, not their normal form, so a lookup must give the label
// with its case.
const QHash<QString, QStringList>& aliasStems()
{
    static const QHash<QString, QStringList> aliases{
        {u8("Cordes"), words({"Strings", "Cuerdas"})},
        {u8("Cuivres"), words({"Brass", "Metales", "Vientos metal"})},
        {u8("Bois"), words({"Woodwinds", "Winds", "Woods", "Maderas"})},
        {u8("Percussions"), words({"Percussion", "Perc", "Percusión"})},
        {u8("Batterie"), words({"Drums", "Drum", "Batería"})},
        {u8("Guitares / Basses"), words({"Guitars / Basses", "Guitars & Basses", "Guitars/Bass", "Guitarras / Bajos"})},
        {u8("Harpe & Claviers"), words({"Harp & Keys", "Harp & Keyboards", "Keys", "Arpa y teclados"})},
        {u8("Chœurs & Voix"),
         words({"Choirs & Voices", "Choirs & Vocals", "Choir", "Choirs", "Vocals", "Voices", "Coros y voces"})},
        {u8("Synthés"), words({"Synths", "Synth", "Sintes"})},
        {u8("Sound design"), words({"Sound Design", "SFX", "Diseño sonoro"})},
        {u8("Autres"), words({"Other", "Others", "Misc", "Otros"})},
    };
    return aliases;
}

// Returns the name unchanged unless it has the stem prefix and the rest, in normal form, is one of
// the eleven labels. On a match the prefix is rewritten as "STEM " and the rest goes to tr() as
// written; "stem Cordes" becomes "STEM " + tr("Cordes").
QString stemTraduit(const QString& name)
{
    if (!aPrefixeStem(name))
        return name;
    const QString rest = name.mid(kStem.size());
    const QString key = n(rest);
    for (const QString& label : famillesStems()) {
        // The stem labels are keys of the translation tables (ll_en.ts, ll_es.ts).
        if (n(label) == key)
            return kStem + tr(rest);
    }
    return name;
}

// The translated name comes first, then the original if it differs, then each alias behind "STEM
// ". Example: "STEM Bois" gives its translation, then "STEM Bois" when the two differ, then "STEM
// Woodwinds", "STEM Winds", "STEM Woods" and "STEM Maderas". An alias already in the list is
// skipped.
QStringList nomsStem(const QString& name)
{
    const QString translated = stemTraduit(name);
    QStringList out{translated};
    if (!tt::text::equal(translated, name))
        out << name;
    if (aPrefixeStem(name)) {
        // Only the part after the prefix is looked up, in composed form with its case kept. "STEM
        // cordes" passes the prefix test but finds no aliases.
        const auto it = aliasStems().constFind(tt::text::nfc(name.mid(kStem.size())));
        if (it != aliasStems().constEnd()) {
            for (const QString& alias : *it) {
                const QString candidate = kStem + alias;
                if (!out.contains(candidate))
                    out << candidate;
            }
        }
    }
    return out;
}

} // namespace LL

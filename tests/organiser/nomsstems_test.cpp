// The names of the stems pass and the effect returns: a shown name against a
// full one, the two selections of a template's Aux. rows, and the stem strips
// renamed into the interface language on the simulated mixer.

#include "scene.h"

#include "support/guards.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

TEST(MemeNom, CaseOuterBlanksOfTheShownNameAndOneEllipsis)
{
    const struct {
        const char* montre;
        const char* complet;
        bool meme;
    } cas[] = {
        {"  STEM Cordes  ", "stem cordes", true},
        {"\tSTEM Cordes\u00A0", "STEM CORDES", true},
        {"STEM Cordes 2", "STEM Cordes", true},
        {"STEM Guitar…Basses", "STEM Guitares / Basses", true},   // the whole name shortened
        {"3 Orch…Perc", "orchestral perc", true},                 // one word shortened
        {"STEM Cordes", " STEM Cordes", false},                   // the full name is not trimmed
        {"STEM Cordes", "STEM Cordes 2", false},
        {"Orch...Perc", "orchestral perc", false},                // three full stops are no ellipsis
        {"…Perc", "orchestral perc", false},
        {"Orch…", "orchestral perc", false},
        {"a…b…c", "axbxc", false},
        {"STEM Guitar…Voix", "STEM Guitares / Basses", false},
        {"PREMASTER VKR", "PREMASTER", true},
        {"Réverbe", "Re\u0301verbe", true},                        // compared composed
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.montre);
        EXPECT_EQ(ProjectOrganizer::memeNom(u(c.montre), u(c.complet)), c.meme);
    }
    // A line break is no blank: kept, the name shortened before it no longer matches.
    EXPECT_FALSE(ProjectOrganizer::memeNom(u("STEM Guitar…Basses\n"), u("STEM Guitares / Basses")));
    EXPECT_TRUE(ProjectOrganizer::memeNom(u("STEM Guitar…Basses "), u("STEM Guitares / Basses")));
}

TEST(IsFXName, TheWholeNameIsOneEffectWordWithAnOptionalNumber)
{
    const struct {
        const char* nom;
        bool fx;
    } cas[] = {
        {"Reverb", true},     {" réverb 2 ", true},  {"DLY", true},        {"fx12", true},      {"Delay 3", true},
        {"  fx  12  ", true}, {"Delay\t3", true},    {"REVERB 10", true},  {"délai", true},     {"Rev 2 ", true},
        {"Reverb Hall", false}, {"STEM FX", false},  {"FX Bus", false},    {"Rev-2", false},    {"FX1 2", false},
        {"Reverb 2 2", false}, {"réverbe", false},   {"rév", false},       {"Reverb 2b", false}, {"", false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ProjectOrganizer::isFXName(u(c.nom)), c.fx) << c.nom;
}

TEST(SelectionsImport, StemsByWantedNamesAndEffectBusesByTheEffectsStem)
{
    const QStringList voulus{u("PREMASTER"), u("STEM Cordes"), u("STEM Guitares / Basses")};
    const QSet<QString> ensemble(voulus.cbegin(), voulus.cend());
    const struct {
        const char* ligne;
        bool prise;
    } stems[] = {
        {"STEM Cordes", true},
        {"stem cordes", true},
        {"Copie de STEM Cordes 2", true},       // longer row text
        {"STEM Cord", false},                   // shorter row text
        {"STEM Guitar…Basses", true},           // shortened by Logic
        {"PREMASTER VKR", true},
        {"STEM FX", false},
        {"Reverb", false},
    };
    const ProjectOrganizer::Keep parListe = ProjectOrganizer::selectionStems(voulus);
    const ProjectOrganizer::Keep parEnsemble = ProjectOrganizer::selectionStems(ensemble);
    QStringList renverses = voulus;
    std::reverse(renverses.begin(), renverses.end());
    const ProjectOrganizer::Keep renversee = ProjectOrganizer::selectionStems(renverses);
    for (const auto& c : stems) {
        SCOPED_TRACE(c.ligne);
        EXPECT_EQ(parListe(u(c.ligne)), c.prise);
        EXPECT_EQ(parEnsemble(u(c.ligne)), c.prise);
        EXPECT_EQ(renversee(u(c.ligne)), c.prise);
    }
    EXPECT_FALSE(ProjectOrganizer::selectionStems(QStringList())(u("STEM Cordes")));

    // The effects stem's flag, from the project's strip names.
    const struct {
        QSet<QString> noms;
        bool drapeau;
    } projets[] = {
        {{u("Violons"), u("Stem FX")}, true},
        {{u("stem fx")}, true},
        {{u("STEM FX 2")}, false},
        {{u("STEM FX Bus")}, false},
        {{u(" STEM FX")}, false},
        {{}, false},
    };
    for (const auto& p : projets)
        EXPECT_EQ(ProjectOrganizer::drapeauStemFX(p.noms), p.drapeau) << QStringList(p.noms.cbegin(), p.noms.cend()).join(u"|").toStdString();

    const struct {
        const char* ligne;
        bool avecStemFX;
        bool prise;
    } effets[] = {
        {"STEM FX", true, false},     {"STEM FX 2", true, false}, {"old stem fx bus", true, false},
        {"Reverb", true, true},       {"Delay 2", true, true},    {"STEM FX", false, true},
        {"STEM FX 2", false, true},   {"Reverb", false, true},    {"STEMFX", true, true},
    };
    for (const auto& e : effets) {
        SCOPED_TRACE(e.ligne);
        EXPECT_EQ(ProjectOrganizer::selectionEffets(e.avecStemFX)(u(e.ligne)), e.prise) << e.avecStemFX;
    }
}

namespace {

StemDef stem(const char* label)
{
    return StemDef{.key = {}, .label = u(label)};
}

// The organiser holding the simulated mixer pane with these strips, Logic in front.
struct Traduction : test::OrganiserScene {
    explicit Traduction(const QList<MixerStrip>& strips)
        : OrganiserScene(scene(strips))
    {
        desk.setFrontmost(logic.pid());
        o.mixer = sim::handle(logic.showMixerPane());
    }
    static sim::SimLogic::Options scene(const QList<MixerStrip>& strips)
    {
        sim::SimLogic::Options opts{.language = sim::SimLogic::Language::English};
        opts.mixer.strips = strips;
        return opts;
    }
    QStringList noms() const
    {
        QStringList out;
        for (const MixerStrip& s : logic.mixerStrips())
            out << s.name;
        return out;
    }
    test::Language langue{"en"};
};

MixerStrip aux(const char* nom, const char* entree)
{
    return MixerStrip(u(nom), StripKind::Aux, u(entree), u("Bus 255"));
}

} // namespace

TEST(TraduireStems, FrenchStemNamesBecomeTheInterfaceLanguagesOnly)
{
    {
        // Cordes renamed; Bois shows both names: left alone; Cuivres has no strip.
        Traduction s({aux("STEM Cordes", "Bus 100"), aux("STEM Bois", "Bus 102"), aux("STEM Woodwinds", "Bus 120"),
                      aux("Rev", "Bus 3")});
        EXPECT_EQ(test::fin([&] { s.o.traduireStems({stem("Cordes"), stem("Bois"), stem("Cuivres")}); }), QString());
        EXPECT_EQ(s.noms(), (QStringList{u("STEM Strings"), u("STEM Bois"), u("STEM Woodwinds"), u("Rev")}));
        QStringList propres;
        for (const QString& l : s.textes())
            if (!l.startsWith(u("table de mixage")))
                propres << l;
        // Only rename's own line.
        EXPECT_EQ(propres, QStringList{u("renommé : STEM Cordes → STEM Strings")});
    }
    {
        // A stem whose name does not change reads no mixer at all.
        Traduction s({aux("STEM Violons", "Bus 100")});
        EXPECT_EQ(test::fin([&] { s.o.traduireStems({stem("Violons")}); }), QString());
        EXPECT_TRUE(s.o.lastNames.isEmpty());
        EXPECT_TRUE(s.textes().isEmpty());
        EXPECT_EQ(s.noms(), QStringList{u("STEM Violons")});
    }
    {
        // Cancelled once the first stem is renamed: the second stays.
        Traduction s({aux("STEM Cordes", "Bus 100"), aux("STEM Bois", "Bus 102")});
        const auto journal = s.o.log;
        s.o.log = [&s, journal](const QString& l) {
            journal(l);
            if (l.startsWith(u("renommé")))
                s.o.task.cancel();
        };
        EXPECT_EQ(test::fin([&] { s.o.traduireStems({stem("Cordes"), stem("Bois")}); }), u("cancelled"));
        EXPECT_EQ(s.noms(), (QStringList{u("STEM Strings"), u("STEM Bois")}));
    }
    {
        // Cancelled before: nothing read, nothing renamed.
        Traduction s({aux("STEM Cordes", "Bus 100")});
        s.o.task.cancel();
        EXPECT_EQ(test::fin([&] { s.o.traduireStems({stem("Cordes")}); }), u("cancelled"));
        EXPECT_TRUE(s.o.lastNames.isEmpty());
        EXPECT_EQ(s.noms(), QStringList{u("STEM Cordes")});
    }
}

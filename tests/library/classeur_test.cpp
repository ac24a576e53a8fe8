#include "library/classeur.h"

#include "library/familles.h"
#include "platform/regex.h"
#include "platform/text.h"

#include <QSet>

#include <atomic>
#include <random>
#include <thread>

#include <gtest/gtest.h>

namespace {

// "e" or "u" followed by a combining accent: the decomposed spelling of é and û.
const QString kNfdFlutes = QStringLiteral("Flu\u0302tes");
const QString kNfdElectrique = QStringLiteral("Basse E\u0301lectrique");

std::string show(const QString& name, const QString& bank)
{
    return (name + QStringLiteral(" | ") + bank).toStdString();
}

} // namespace

TEST(Classeur, ClassifiesNamesAndBanks)
{
    struct Case {
        QString name;
        QString bank;
        QString family;
        int color;
        int icon;
        int bus;
    };
    const Case cases[] = {
        // Row order decides between families that share words.
        {"English Horn", "", "hautbois", 9, 4237, 102},
        {"Bass Clarinet", "", "clarinette", 33, 4236, 102},
        {"Alto Flute", "", "flute", 81, 4256, 102},
        {"Contrabassoon", "", "basson", 57, 4238, 102},
        {"Violin & Flute Duo", "", "flute", 81, 4256, 102}, // the row decides, not the place in the name
        // Letters followed by digits are split before matching.
        {"Violins 1 Legato", "", "violon", 75, 4198, 100},
        {"VLN1 Spiccato", "", "violon", 75, 4198, 100},
        {"Celli Sus", "", "violoncelle", 27, 4199, 100},
        {"Violas", "", "alto", 3, 4200, 100},
        // Keywords stand alone: a letter before or after them breaks the match,
        // but only an ASCII letter does.
        {"Violoncellos", "", "", -1, -1, 110},
        {"Flûtiste", "", "flute", 81, 4256, 102},
        // Accented, capitalised and decomposed spellings.
        {"FLÛTES", "", "flute", 81, 4256, 102},
        {kNfdFlutes, "", "flute", 81, 4256, 102},
        {"Chœurs Hommes", "", "choeurs", 22, 4295, 107},
        {"Basse électrique", "", "basse", 72, 4424, 105},
        {kNfdElectrique, "", "basse", 72, 4424, 105},
        // Hyphens, underscores and ".nki" are taken out.
        {"Hi-Hat Open", "", "batterie", 40, 4109, 104},
        {"P-Bass Fingered", "", "basse", 72, 4424, 105},
        {"Kontakt_Strings.nki", "", "cordes", 28, 4498, 100},
        {"Taiko Drums", "", "percussions", 39, 4207, 103},
        // A drum kit in a percussion bank is percussion; elsewhere it stays a kit.
        {"Drum Kit", "Percussion Collection", "percussions", 39, 4207, 103},
        {"Drum Kit", "Studio Kits", "batterie", 40, 4109, 104},
        // The name wins over the bank.
        {"Ambient Texture 3", "Orchestral Strings", "sound_design", 12, 4305, 109},
        {"Ambient Texture 3", "", "sound_design", 12, 4305, 109},
        // A name that says nothing is decided by its bank: keywords first ...
        {"Sustain", "Berlin Woodwinds", "bois", 8, 4256, 102},
        {"Long Notes", "Solo Violin", "violon", 75, 4198, 100},
        // ... then the fallback fragments, inside words too.
        {"Warm 1", "Arcade Loops", "synth_pad", 18, 4268, 108},
        {"Init", "Keyscape Presets", "piano", 14, 4099, 106},
        {"Patch 12", "Stringers", "cordes", 28, 4498, 100},
        // A family outside every stem row goes to autres but keeps its colour.
        {"Full Orchestra Tutti", "", "orchestre_non_classe", 30, 4498, 110},
        // Nothing to go by.
        {"", "", "", -1, -1, 110},
        {"Zephyr", "Qwerty", "", -1, -1, 110},
    };
    QStringList entries;
    for (const Case& c : cases) {
        const Classement got = Classeur::classer(c.name, c.bank);
        EXPECT_EQ(got.family, c.family) << show(c.name, c.bank);
        EXPECT_EQ(got.color, c.color) << show(c.name, c.bank);
        EXPECT_EQ(got.icon, c.icon) << show(c.name, c.bank);
        EXPECT_EQ(got.bus, c.bus) << show(c.name, c.bank);
        entries << (c.bank.isEmpty() ? c.name : c.name + u'\t' + c.bank);
    }

    // The list form gives the same answers, in the same order.
    const QList<Classement> all = Classeur::classer(entries);
    ASSERT_EQ(all.size(), entries.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].family, cases[i].family) << entries[i].toStdString();
        EXPECT_EQ(all[i].bus, cases[i].bus) << entries[i].toStdString();
    }
}

TEST(Classeur, EntriesSplitAtTabs)
{
    EXPECT_TRUE(Classeur::classer(QStringList{}).isEmpty());
    const QList<Classement> got = Classeur::classer({
        "Warm\tArcade\tViolin Section", // pieces after the second tab are ignored
        "Warm\t",                       // empty bank
        "\tSolo Cello",                 // empty name
        "Warm",
    });
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[0].family, "synth_pad");
    EXPECT_EQ(got[1].family, "");
    EXPECT_EQ(got[1].bus, 110);
    EXPECT_EQ(got[2].family, "violoncelle");
    EXPECT_EQ(got[3].family, "");
}

TEST(Classeur, NormalForm)
{
    struct Case { QString in; QString out; };
    const Case cases[] = {
        {"VLN1", "vln 1"},
        {"a1b2", "a 1b 2"},
        {"Hi-Hat_Open", "hi hat open"},
        {"Kontakt_Strings.NKI", "kontakt strings"},
        {"  Deux \t\n espaces  ", " deux espaces "}, // runs collapse, ends are kept
        {"É1 ü2", "é1 ü2"},                           // only ASCII letters take a space
        {kNfdFlutes, "flûtes"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Classeur::norm(c.in), c.out) << c.in.toStdString();

    // The normal form spelled out with the expressions it stands for.
    const auto reference = [](const QString& text) {
        QString s = tt::text::nfc(tt::text::lower(text));
        s.replace(u'_', u' ').replace(u'-', u' ').remove(QStringLiteral(".nki"));
        s = tt::Regex::replace(s, tt::Regex::make(QStringLiteral("([a-z])(\\d)")), QStringLiteral("$1 $2"));
        return tt::Regex::replace(s, tt::Regex::make(QStringLiteral("\\s+")), QStringLiteral(" "));
    };
    const QString tricky[] = {
        QStringLiteral("a\u0663b"),                 // Arabic-Indic digit
        QStringLiteral("x\U0001D7CF y"),            // a digit outside the BMP
        QStringLiteral("a\u2003\u3000b\u00A0\u00A0c"), // wide and no-break spaces
        QStringLiteral("z \t9 z9z9"),
        QStringLiteral("_-_x1_"),
        QStringLiteral("Ǆ1 ß2 İ3"),
    };
    for (const QString& t : tricky)
        EXPECT_EQ(Classeur::norm(t), reference(t)) << t.toStdString();
}

TEST(Classeur, KeywordTable)
{
    const QList<Classeur::Rangee>& rows = Classeur::familles();
    ASSERT_EQ(rows.size(), 28);
    EXPECT_EQ(rows.first().key, "basson");
    EXPECT_EQ(rows.last().key, "sound_design");

    QSet<QString> keys;
    qsizetype keywords = 0;
    for (const Classeur::Rangee& row : rows) {
        keys.insert(row.key);
        keywords += row.keywords.size();
        for (const QString& k : row.keywords) {
            EXPECT_EQ(k, k.toLower()) << k.toStdString();
            // A keyword alone falls in its own row or in one tried before it: each
            // keyword, once normalised and escaped, matches its own text.
            const QString found = Classeur::classer(k, QString()).family;
            qsizetype foundAt = -1;
            for (qsizetype i = 0; i < rows.size(); ++i) {
                if (rows[i].key == found)
                    foundAt = i;
            }
            EXPECT_GE(foundAt, 0) << k.toStdString();
            EXPECT_LE(foundAt, &row - rows.data()) << k.toStdString();
        }
    }
    EXPECT_EQ(keys, QSet<QString>(Familles::cles().begin(), Familles::cles().end()));
    EXPECT_EQ(keywords, 351);

    EXPECT_TRUE(Classeur::motif("violon").has_value());
    EXPECT_FALSE(Classeur::motif("xyz").has_value());
}

TEST(Classeur, FirstMatchingRowWinsAndKeywordsStandAlone)
{
    // Answers worked out from the family table by hand: the first row (in table
    // order, not in the order of the name) with a keyword that stands alone wins;
    // a keyword glued to an ASCII letter or digit does not count, one glued to
    // punctuation or a non-ASCII letter does, and a letter followed by a digit is
    // split before matching.
    struct Case { const char* name; const char* family; };
    const Case cases[] = {
        // Alone, glued, split.
        {"Bassoon", "basson"},          {"xBassoon", ""},                {"Bassoons2", "basson"},
        {"ÜBassoon!", "basson"},        {"Horns2", "cor"},               {"2Horns", ""},
        {"Hornsection", ""},            {"Cello1", "violoncelle"},       {"xcello", ""},
        {"Vl1 Vl2", "violon"},          {"Flûte", "flute"},              {"Flûtiste", "flute"},
        {"Brass_Horns", "cor"},         {"Tuba-Euphonium", "tuba"},      {"Vas", "alto"},
        // Several rows in one name: the earlier row wins, wherever it sits.
        {"Clarinet-Horn", "clarinette"}, {"Horn Clarinet", "clarinette"}, {"English Horn", "hautbois"},
        {"Trumpet/Tuba", "tuba"},        {"Piano Strings", "cordes"},     {"Violin Cello", "violoncelle"},
        {"Contrabass Tuba", "tuba"},     {"Pads/Leads", "synth_lead"},    {"Synth Pad Lead", "synth_lead"},
        {"Kick & Snare", "batterie"},    {"Kit Drums", "batterie"},       {"Drum Kit", "batterie"},
        {"Orchestra Hits", "orchestre_non_classe"}, {"Metal Pad", "percussions"}, {"Organ Bass", "piano"},
        {"Electric Guitar Bass", "guitare"}, {"Double Bass Pizz", "contrebasse"}, {"Bass VI", "basse"},
        // One row each.
        {"Sub Bass", "synth_basse"},     {"Arp Sequence", "synth_arp"},   {"Fx Hits", "sound_design"},
        {"Choir Ahh", "choeurs"},        {"Low Whistle", "bois"},         {"Timpani Roll", "percussions"},
        {"Tom Toms", "percussions"},     {"Viola da gamba", "alto"},      {"Celeste Pad", "synth_pad"},
        // Nothing.
        {"Glass Harmonica", ""},         {"Tubular Bells", ""},           {"", ""},
    };
    QStringList entrees;
    for (const Case& c : cases)
        entrees << QString::fromUtf8(c.name);
    const QList<Classement> lot = Classeur::classer(entrees);
    ASSERT_EQ(lot.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < lot.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(lot[i].family, QString::fromUtf8(c.family)) << c.name;
        // One entry at a time gives the same answer as the list.
        EXPECT_EQ(Classeur::classer(QString::fromUtf8(c.name), QString()).family, lot[i].family) << c.name;
    }
}

TEST(Classeur, ColoursAndIcons)
{
    // The palette is 4 rows of 24 columns; row offsets 72, 0, 24, 48, plus one.
    struct Cell { int column; int row; int index; };
    const Cell cells[] = {{2, 0, 75}, {2, 1, 3}, {23, 3, 72}, {0, 1, 1}, {23, 0, 0}, {20, 0, 93}};
    for (const Cell& c : cells)
        EXPECT_EQ(Classeur::indexCouleur(c.column, c.row), c.index) << c.column << "," << c.row;

    struct Case { QString family; int color; int icon; };
    const Case cases[] = {
        {"violon", 75, 4198},      {"alto", 3, 4200},          {"violoncelle", 27, 4199}, {"contrebasse", 51, 4176},
        {"cordes", 28, 4498},      {"trompette", 74, 4189},    {"cor", 2, 4191},          {"trombone", 26, 4190},
        {"tuba", 50, 4224},        {"cuivres", 1, 4555},       {"flute", 81, 4256},       {"hautbois", 9, 4237},
        {"clarinette", 33, 4236},  {"basson", 57, 4238},       {"bois", 8, 4256},         {"harpe", 19, 4206},
        {"percussions", 39, 4207}, {"batterie", 40, 4109},     {"choeurs", 22, 4295},     {"piano", 14, 4099},
        {"synth_pad", 18, 4268},   {"synth_lead", 93, 4493},   {"synth_basse", 66, 4495}, {"synth_arp", 92, 4414},
        {"sound_design", 12, 4305}, {"orchestre_non_classe", 30, 4498}, {"guitare", 24, 4155}, {"basse", 72, 4424},
        {"", -1, -1},              {"Violon", -1, -1},         {"guitares", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Classeur::couleur(c.family), c.color) << c.family.toStdString();
        EXPECT_EQ(Classeur::icone(c.family), c.icon) << c.family.toStdString();
    }
    EXPECT_EQ(Classeur::couleurs().size(), 28);
    EXPECT_EQ(Classeur::icones().value("flute"), 160);
}

TEST(Classeur, StemsAndBuses)
{
    struct Row { QString key; QString label; int bus; int color; int icon; };
    const Row rows[] = {
        {"cordes", "Cordes", 100, 28, 4498},
        {"cuivres", "Cuivres", 101, 1, 4555},
        {"bois", "Bois", 102, 8, 4256},
        {"percussions", "Percussions", 103, 39, 4207},
        {"batterie", "Batterie", 104, 40, 4109},
        {"guitares", "Guitares / Basses", 105, 24, 4155},
        {"claviers", "Harpe & Claviers", 106, 14, 4099},
        {"choeurs", "Chœurs & Voix", 107, 22, 4295},
        {"synthes", "Synthés", 108, 18, 4268},
        {"sound_design", "Sound design", 109, 12, 4305},
        {"autres", "Autres", 110, 30, 4498},
    };
    const QList<StemDef> stems = Classeur::stems();
    ASSERT_EQ(stems.size(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(stems[i].key, rows[i].key);
        EXPECT_EQ(stems[i].label, rows[i].label);
        EXPECT_EQ(stems[i].bus, rows[i].bus);
        EXPECT_EQ(stems[i].color, rows[i].color) << rows[i].key.toStdString();
        EXPECT_EQ(stems[i].icon, rows[i].icon) << rows[i].key.toStdString();
    }

    struct Bus { QString key; int bus; };
    const Bus buses[] = {{"violoncelle", 100}, {"harpe", 106}, {"guitares", 105}, {"synth_arp", 108},
                         {"orchestre_non_classe", 110}, {"", 110}, {"xyz", 110}};
    for (const Bus& b : buses)
        EXPECT_EQ(Classeur::busStem(b.key), b.bus) << b.key.toStdString();
}

TEST(Classeur, SeveralThreadsAtOnce)
{
    // Threads start together so that the first uses of the pattern cache overlap.
    QStringList entries;
    const char* names[] = {"Violins 1 Legato", "Drum Kit", "Warm 1", "Alto Flute", "Hi-Hat", "Zephyr",
                           "Taiko Drums", "Celli Sus", "Ambient Texture", "Bass Clarinet"};
    const char* banks[] = {"Percussion Collection", "Arcade Loops", "", "Berlin Strings", "Qwerty"};
    for (int i = 0; i < 400; ++i)
        entries << QString::fromUtf8(names[i % 10]) + u'\t' + QString::fromUtf8(banks[i % 5]);

    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    QList<QList<Classement>> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (!go.load())
                std::this_thread::yield();
            for (int round = 0; round < 5; ++round)
                results[t] = Classeur::classer(entries);
        });
    }
    while (ready.load() < kThreads)
        std::this_thread::yield();
    go.store(true);
    for (std::thread& th : threads)
        th.join();

    const QList<Classement> reference = Classeur::classer(entries);
    for (const QList<Classement>& got : results) {
        ASSERT_EQ(got.size(), reference.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].family, reference[i].family);
            EXPECT_EQ(got[i].color, reference[i].color);
            EXPECT_EQ(got[i].bus, reference[i].bus);
        }
    }
    EXPECT_EQ(reference[0].family, "violon");   // the name wins over a percussion bank
    EXPECT_EQ(reference[1].family, "batterie"); // a kit in a synth bank stays a kit
}

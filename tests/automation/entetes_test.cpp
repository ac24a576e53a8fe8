// Track headers read from elements: the label pattern, the stack disclosure control
// and the scroll area above the headers.

#include "automation/entetes.h"

#include "automation/axlecture.h"

#include "simdesktop/simdesktop.h"
#include "support/logicscenes.h"

#include <gtest/gtest.h>

using namespace tt;
using sim::El;

namespace {

struct Scene : test::LogicFaite {
    AxElement put(const sim::NodePtr& node)
    {
        window->add(node);
        return sim::handle(node);
    }
};

} // namespace

TEST(ParseHeader, LabelsNumbersAndNames)
{
    Scene s;
    const QRectF f(220, 140, 245, 44);
    struct Case {
        const char* what;
        QString role;
        QString title;
        QString description;
        bool framed;
        std::optional<std::pair<qint64, QString>> expected;
    };
    const QString item = QStringLiteral("AXLayoutItem");
    const Case cases[] = {
        {"English quotes", item, QStringLiteral("Track 12 “Violins 1”"), {}, true, {{12, QStringLiteral("Violins 1")}}},
        {"guillemets with no-break spaces", item, QStringLiteral("Piste 3 «\u00A0Cors\u00A0»"), {}, true, {{3, QStringLiteral("Cors")}}},
        {"narrow no-break spaces", item, QStringLiteral("Piste\u202F3\u202F«\u202FCors\u202F»"), {}, true, {{3, QStringLiteral("Cors")}}},
        {"straight quotes and more words", item, QStringLiteral("Pista 7 \"Celli\", muted"), {}, true, {{7, QStringLiteral("Celli")}}},
        {"quotes of two kinds", item, QStringLiteral("Track 2 «Alto\""), {}, true, {{2, QStringLiteral("Alto")}}},
        {"quotes inside the name", item, QStringLiteral("Track 4 “A “B” C”"), {}, true, {{4, QStringLiteral("A “B” C")}}},
        {"an empty name", item, QStringLiteral("Track 5 “”"), {}, true, {{5, QString()}}},
        {"a name of spaces only", item, QStringLiteral("Piste 12 «   »"), {}, true, {{12, QString()}}},
        {"the word followed by a letter", item, QStringLiteral("TrackX 1 «a»"), {}, true, std::nullopt},
        {"empty title, the description holds the label", item, QString(), QStringLiteral("Track 4 “Bass”"), true, {{4, QStringLiteral("Bass")}}},
        {"a decomposed name comes out composed", item, QStringLiteral("Track 6 “Cafe\u0301”"), {}, true, {{6, QStringLiteral("Caf\u00E9")}}},
        {"a number too long for 64 bits", item, QStringLiteral("Track 99999999999999999999 “Big”"), {}, true, {{0, QStringLiteral("Big")}}},
        {"no number", item, QStringLiteral("Track “Horns”"), {}, true, std::nullopt},
        {"no blank after the word", item, QStringLiteral("Trackname 5 “X”"), {}, true, std::nullopt},
        {"lower case", item, QStringLiteral("track 5 “X”"), {}, true, std::nullopt},
        {"a title that is not a label hides the description", item, QStringLiteral("Tracks"), QStringLiteral("Track 1 “A”"), true, std::nullopt},
        {"another role", QStringLiteral("AXGroup"), QStringLiteral("Track 1 “A”"), {}, true, std::nullopt},
        {"no frame", item, QStringLiteral("Track 1 “A”"), {}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        El el(c.role);
        el.title(c.title);
        if (!c.description.isEmpty())
            el.description(c.description);
        if (c.framed)
            el.frame(f);
        const AxElement e = s.put(el);
        const std::optional<entetes::Header> h = entetes::parseHeader(e);
        ASSERT_EQ(h.has_value(), c.expected.has_value());
        if (h) {
            EXPECT_EQ(h->index, c.expected->first);
            EXPECT_EQ(h->name, c.expected->second);
            EXPECT_EQ(h->frame, f);
            EXPECT_EQ(h->el, e);
        }
    }
}

TEST(StackTriangle, TheDisclosureControlOfAStackHeader)
{
    Scene s;
    const auto header = [] { return El(QStringLiteral("AXLayoutItem")).title(QStringLiteral("Track 1 “Cordes”")).frame({0, 0, 245, 44}); };
    const auto mute = [] { return El(QStringLiteral("AXButton")).title(QStringLiteral("M")).help(QStringLiteral("Mute")); };

    // A button whose help names the Track Stack, in any case; a check box labelled
    // with one of the other words; a triangle found before a later button.
    El withButton = header();
    withButton.add(mute()).add(El(QStringLiteral("AXGroup")).add(El(QStringLiteral("AXButton")).help(QStringLiteral("Show the TRACK STACK"))));
    const sim::NodePtr button = withButton.node()->children.at(1)->children.at(0);
    EXPECT_EQ(entetes::stackTriangle(s.put(withButton)), sim::handle(button));
    El withCheck = header();
    withCheck.add(El(QStringLiteral("AXCheckBox")).title(QStringLiteral("Afficher les sous-pistes")));
    EXPECT_EQ(entetes::stackTriangle(s.put(withCheck)), sim::handle(withCheck.node()->children.at(0)));
    El spanish = header();
    spanish.add(El(QStringLiteral("AXButton")).description(QStringLiteral("Subpistas")));
    EXPECT_FALSE(entetes::stackTriangle(s.put(spanish)).isNull());
    El triangle = header();
    triangle.add(El(QStringLiteral("AXDisclosureTriangle"))).add(El(QStringLiteral("AXButton")).help(QStringLiteral("Track Stack")));
    EXPECT_EQ(entetes::stackTriangle(s.put(triangle)), sim::handle(triangle.node()->children.at(0)));

    // Buttons without the words and no triangle: an ordinary track. A static text
    // holding the words is no control.
    El plain = header();
    plain.add(mute()).add(El(QStringLiteral("AXButton")).title(QStringLiteral("S"))).add(El(QStringLiteral("AXStaticText")).value(QStringLiteral("Track Stack")));
    EXPECT_TRUE(entetes::stackTriangle(s.put(plain)).isNull());

    // The header and 59 elements come first: the triangle is the 61st, beyond the
    // search, unless one element fewer comes before it.
    for (const int before : {59, 58}) {
        El deep = header();
        for (int i = 0; i < before; ++i)
            deep.add(El(QStringLiteral("AXStaticText")));
        deep.add(El(QStringLiteral("AXDisclosureTriangle")));
        EXPECT_EQ(entetes::stackTriangle(s.put(deep)).isNull(), before == 59) << before;
    }
}

TEST(EnclosingScrollArea, TheNearestScrollAreaBelowTheWindow)
{
    Scene s;
    const sim::NodePtr list = El(QStringLiteral("AXLayoutArea"));
    const sim::NodePtr inner = El(QStringLiteral("AXScrollArea")).add(El(QStringLiteral("AXGroup")).add(list));
    const sim::NodePtr outer = El(QStringLiteral("AXScrollArea")).add(inner);
    s.put(outer);
    EXPECT_EQ(entetes::enclosingScrollArea(sim::handle(list)), sim::handle(inner));
    EXPECT_EQ(entetes::enclosingScrollArea(sim::handle(inner)), sim::handle(inner));
    // None between the element and its window, or no readable parent.
    const sim::NodePtr group = El(QStringLiteral("AXGroup"));
    s.put(El(QStringLiteral("AXGroup")).add(group));
    EXPECT_TRUE(entetes::enclosingScrollArea(sim::handle(group)).isNull());
    const sim::NodePtr loose = El(QStringLiteral("AXGroup"));
    EXPECT_TRUE(entetes::enclosingScrollArea(sim::handle(loose)).isNull());
    EXPECT_TRUE(entetes::enclosingScrollArea({}).isNull());
}

TEST(SortByIndex, ByTrackNumberEqualNumbersInTheOrderFound)
{
    QList<entetes::Header> headers{{{}, {}, 7, QStringLiteral("a")}, {{}, {}, 5, QStringLiteral("b")}, {{}, {}, 7, QStringLiteral("c")},
                                   {{}, {}, 6, QStringLiteral("d")}};
    entetes::sortByIndex(headers);
    QStringList names;
    for (const entetes::Header& h : headers)
        names << h.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("a"), QStringLiteral("c")}));
}

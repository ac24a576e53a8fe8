/*
 * Tests Defaults, a key-value store kept as defaults.json under the TempHome base directory.
 * setValue and sync write through the store in force. Installing a new Defaults::Store on
 * filePath() through ScopedServices rereads the file, which shows what survives on disk. The typed
 * getters (boolValue, stringList, stringValue, dateValue) return a fallback or nothing when a key
 * is missing or holds another type.
 */
#include "platform/defaults.h"
#include "platform/registry.h"

#include "support/temphome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tt;

TEST(Defaults, ValuesKeepTheirTypesAcrossReopening)
{
    test::TempHome home;
    // TempHome gives the test its own base directory, so the values go to a file of their own.
    Defaults::setValue(QStringLiteral("ouvrirDansLogic"), false);
    Defaults::setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("fr")});
    Defaults::setValue(QStringLiteral("logicApp"), QStringLiteral("/Applications/Logic Pro.app"));
    Defaults::sync();
    ASSERT_TRUE(QFile::exists(home.base() + QStringLiteral("/defaults.json")));

    // Reopen the same file: a one-element list must stay a list.
    ScopedServices reopened;
    // A fresh store on the same path has only the file to go by, so the checks below test what the
    // JSON kept.
    reopened.install<Defaults::Store>(std::make_shared<Defaults::Store>(Defaults::filePath()));
    EXPECT_EQ(Defaults::value(QStringLiteral("ouvrirDansLogic")).typeId(), QMetaType::Bool);
    EXPECT_FALSE(Defaults::boolValue(QStringLiteral("ouvrirDansLogic"), true));
    // A one-element list must come back as a list, not flattened to its single string.
    EXPECT_EQ(Defaults::stringList(QStringLiteral("AppleLanguages")), QStringList{QStringLiteral("fr")});
    EXPECT_EQ(Defaults::stringValue(QStringLiteral("logicApp")), QStringLiteral("/Applications/Logic Pro.app"));
}

TEST(Defaults, MissingOrMistypedValuesGiveTheFallback)
{
    test::TempHome home;
    EXPECT_TRUE(Defaults::boolValue(QStringLiteral("absent"), true));
    Defaults::setValue(QStringLiteral("texte"), QStringLiteral("oui"));
    // A string is not converted to a bool, even one that reads as yes, so the fallback is
    // returned.
    EXPECT_FALSE(Defaults::boolValue(QStringLiteral("texte"), false));
    EXPECT_TRUE(Defaults::stringList(QStringLiteral("texte")).isEmpty());
    Defaults::setValue(QStringLiteral("mixte"), QVariantList{QStringLiteral("a"), 3});
    // stringList needs every element to be a string, so a list mixing a string and a number yields
    // an empty list.
    EXPECT_TRUE(Defaults::stringList(QStringLiteral("mixte")).isEmpty());
    Defaults::remove(QStringLiteral("texte"));
    EXPECT_FALSE(Defaults::contains(QStringLiteral("texte")));
}

TEST(Defaults, EachTempHomeStartsEmpty)
{
    {
        test::TempHome home;
        Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("es"));
    }
    // A second TempHome is a new, empty store, so nothing written under the first one is visible.
    test::TempHome other;
    EXPECT_FALSE(Defaults::contains(QStringLiteral("vkLang")));
}

// A date stays a date across a new store on the same file, and nothing else reads
// as one: a text in ISO form, a dictionary shaped like the file's date entry.
TEST(Defaults, DatesReadBackAsDatesAndNothingElseDoes)
{
    test::TempHome home;
    const QDateTime moment(QDate(2026, 3, 29), QTime(2, 30, 15, 250));
    const QString iso = moment.toUTC().toString(Qt::ISODateWithMs);
    const QVariantMap pareil{{QStringLiteral("$date"), iso}};
    // This nested map puts dates inside a map and a list, next to a key starting with "$$" and a
    // map shaped like a stored date. All of them must come back as written.
    const QVariantMap imbrique{{QStringLiteral("$$x"), 1}, {QStringLiteral("quand"), moment}, {QStringLiteral("liste"), QVariantList{moment, pareil}}};
    Defaults::setValue(QStringLiteral("vkMajDernier"), moment);
    Defaults::setValue(QStringLiteral("texteIso"), iso);
    Defaults::setValue(QStringLiteral("dicoDate"), pareil);
    Defaults::setValue(QStringLiteral("imbrique"), imbrique);
    // An invalid QDateTime is stored, but it reads back as no date.
    Defaults::setValue(QStringLiteral("invalide"), QDateTime());
    Defaults::sync();

    ScopedServices reopened;
    reopened.install<Defaults::Store>(std::make_shared<Defaults::Store>(Defaults::filePath()));
    ASSERT_TRUE(Defaults::dateValue(QStringLiteral("vkMajDernier")).has_value());
    EXPECT_EQ(*Defaults::dateValue(QStringLiteral("vkMajDernier")), moment);
    EXPECT_EQ(Defaults::dateValue(QStringLiteral("vkMajDernier"))->toMSecsSinceEpoch(), moment.toMSecsSinceEpoch());

    EXPECT_FALSE(Defaults::dateValue(QStringLiteral("texteIso")).has_value());
    EXPECT_EQ(Defaults::stringValue(QStringLiteral("texteIso")), iso);
    // A map with the date key stays a map on reading and is not turned into a date.
    EXPECT_FALSE(Defaults::dateValue(QStringLiteral("dicoDate")).has_value());
    EXPECT_EQ(Defaults::value(QStringLiteral("dicoDate")).toMap(), pareil);
    const QVariantMap relu = Defaults::value(QStringLiteral("imbrique")).toMap();
    EXPECT_EQ(relu.value(QStringLiteral("$$x")).toInt(), 1);
    EXPECT_EQ(relu.value(QStringLiteral("quand")).toDateTime(), moment);
    ASSERT_EQ(relu.value(QStringLiteral("liste")).toList().size(), 2);
    EXPECT_EQ(relu.value(QStringLiteral("liste")).toList().at(0).toDateTime(), moment);
    EXPECT_EQ(relu.value(QStringLiteral("liste")).toList().at(1).toMap(), pareil);
    EXPECT_FALSE(Defaults::dateValue(QStringLiteral("invalide")).has_value());
    EXPECT_FALSE(Defaults::dateValue(QStringLiteral("absent")).has_value());

    // "vkMajDernier" holding a text is not a date.
    Defaults::setValue(QStringLiteral("vkMajDernier"), iso);
    EXPECT_FALSE(Defaults::dateValue(QStringLiteral("vkMajDernier")).has_value());
}

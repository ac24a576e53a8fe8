#include "platform/defaults.h"
#include "platform/registry.h"

#include "support/temphome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tt;

TEST(Defaults, ValuesKeepTheirTypesAcrossReopening)
{
    test::TempHome home;
    Defaults::setValue(QStringLiteral("ouvrirDansLogic"), false);
    Defaults::setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("fr")});
    Defaults::setValue(QStringLiteral("logicApp"), QStringLiteral("/Applications/Logic Pro.app"));
    Defaults::sync();
    ASSERT_TRUE(QFile::exists(home.base() + QStringLiteral("/defaults.json")));

    // Reopen the same file: a one-element list must stay a list.
    ScopedServices reopened;
    reopened.install<Defaults::Store>(std::make_shared<Defaults::Store>(Defaults::filePath()));
    EXPECT_EQ(Defaults::value(QStringLiteral("ouvrirDansLogic")).typeId(), QMetaType::Bool);
    EXPECT_FALSE(Defaults::boolValue(QStringLiteral("ouvrirDansLogic"), true));
    EXPECT_EQ(Defaults::stringList(QStringLiteral("AppleLanguages")), QStringList{QStringLiteral("fr")});
    EXPECT_EQ(Defaults::stringValue(QStringLiteral("logicApp")), QStringLiteral("/Applications/Logic Pro.app"));
}

TEST(Defaults, MissingOrMistypedValuesGiveTheFallback)
{
    test::TempHome home;
    EXPECT_TRUE(Defaults::boolValue(QStringLiteral("absent"), true));
    Defaults::setValue(QStringLiteral("texte"), QStringLiteral("oui"));
    EXPECT_FALSE(Defaults::boolValue(QStringLiteral("texte"), false));
    EXPECT_TRUE(Defaults::stringList(QStringLiteral("texte")).isEmpty());
    Defaults::setValue(QStringLiteral("mixte"), QVariantList{QStringLiteral("a"), 3});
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
    test::TempHome other;
    EXPECT_FALSE(Defaults::contains(QStringLiteral("vkLang")));
}

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>emplacement introuvable pour « %@ »</source>
        <translation>slot not found for “%@”</translation>
    </message>
    <message>
        <source>La recherche du menu n’a pas reçu « %@ ». Rien n’a été validé.</source>
        <translation>The menu’s search did not receive “%@”. Nothing was confirmed.</translation>
    </message>
    <message>
        <source>Je n’ai pas trouvé « %@ » dans le menu de l’emplacement. Rien n’a été modifié sur cette tranche.</source>
        <translation>I couldn’t find “%@” in the slot’s menu. Nothing was changed on this channel strip.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Variante incomplète : </source>
        <translation>Incomplete variant: </translation>
    </message>
    <message>
        <source>Variante non enregistrée : menu Fichier › Enregistrer introuvable.</source>
        <translation>Variant not saved: the File › Save menu item was not found.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Menu de Kontakt : « %@ » introuvable.</source>
        <translation>Kontakt menu: “%@” not found.</translation>
    </message>
    <message>
        <source>Kontakt : %@</source>
        <translation>Kontakt: %@</translation>
    </message>
    <message>
        <source>Kontakt 8 (Audio Unit) introuvable sur ce Mac.</source>
        <translation>Kontakt 8 (Audio Unit) not found on this Mac.</translation>
    </message>
    <message>
        <source>Kontakt 8 n’a pas affiché son interface dans Template.</source>
        <translation>Kontakt 8 did not show its interface in Template.</translation>
    </message>
    <message>
        <source>Kontakt n’a pas répondu au script Lua : vérifiez que ses Developer Options sont activées (Kontakt › Options › Developer).</source>
        <translation>Kontakt did not answer the Lua script: check that its Developer Options are on (Kontakt › Options › Developer).</translation>
    </message>
    <message>
        <source>Kontakt n’a pas donné son état.</source>
        <translation>Kontakt did not give its state.</translation>
    </message>
    <message>
        <source>✓ %@</source>
        <translation>✓ %@</translation>
    </message>
    <message>
        <source>✗ %@ : %@</source>
        <translation>✗ %@: %@</translation>
    </message>
    <message>
        <source>erreur inattendue</source>
        <translation>unexpected error</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Menu de Kontakt : « %@ » introuvable.</source>
        <translation>Menú de Kontakt: «%@» no encontrado.</translation>
    </message>
    <message>
        <source>Kontakt : %@</source>
        <translation>Kontakt: %@</translation>
    </message>
    <message>
        <source>Kontakt 8 (Audio Unit) introuvable sur ce Mac.</source>
        <translation>Kontakt 8 (Audio Unit) no encontrado en este Mac.</translation>
    </message>
    <message>
        <source>Kontakt 8 n’a pas affiché son interface dans Template.</source>
        <translation>Kontakt 8 no mostró su interfaz en Template.</translation>
    </message>
    <message>
        <source>Kontakt n’a pas répondu au script Lua : vérifiez que ses Developer Options sont activées (Kontakt › Options › Developer).</source>
        <translation>Kontakt no respondió al script Lua: compruebe que sus Developer Options están activadas (Kontakt › Options › Developer).</translation>
    </message>
    <message>
        <source>Kontakt n’a pas donné son état.</source>
        <translation>Kontakt no dio su estado.</translation>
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
        <translation>error inesperado</translation>
    </message>
</context>
</TS>

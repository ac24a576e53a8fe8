<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>dernière piste sélectionnée : « %@ »</source>
        <translation>última pista seleccionada: «%@»</translation>
    </message>
    <message>
        <source>Suppression des %lld pistes vides</source>
        <translation>Eliminando %lld pistas vacías</translation>
    </message>
    <message>
        <source>⚠︎ pistes vides introuvables : à supprimer à la main</source>
        <translation>⚠︎ pistas vacías no encontradas: elimínelas a mano</translation>
    </message>
    <message>
        <source>✓ %lld pistes vides supprimées</source>
        <translation>✓ %lld pistas vacías eliminadas</translation>
    </message>
    <message>
        <source>✓ %lld pistes vides supprimées (⌘⌫)</source>
        <translation>✓ %lld pistas vacías eliminadas (⌘⌫)</translation>
    </message>
    <message>
        <source>⚠︎ Logic n’est pas au premier plan : pistes vides à supprimer à la main</source>
        <translation>⚠︎ Logic no está en primer plano: elimine las pistas vacías a mano</translation>
    </message>
    <message>
        <source>⚠︎ inspecteur introuvable : « %@ » garde son nom</source>
        <translation>⚠︎ inspector no encontrado: «%@» conserva su nombre</translation>
    </message>
    <message>
        <source>✓ « %@ » renommé « %@ »</source>
        <translation>✓ «%@» renombrado «%@»</translation>
    </message>
    <message>
        <source>⚠︎ « %@ » n’a pas pu être sélectionnée : elle garde son nom</source>
        <translation>⚠︎ no se pudo seleccionar «%@»: conserva su nombre</translation>
    </message>
</context>
</TS>

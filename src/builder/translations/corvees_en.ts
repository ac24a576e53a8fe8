<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>dernière piste sélectionnée : « %@ »</source>
        <translation>last track selected: “%@”</translation>
    </message>
    <message>
        <source>Suppression des %lld pistes vides</source>
        <translation>Deleting %lld empty tracks</translation>
    </message>
    <message>
        <source>⚠︎ pistes vides introuvables : à supprimer à la main</source>
        <translation>⚠︎ empty tracks not found: delete them by hand</translation>
    </message>
    <message>
        <source>✓ %lld pistes vides supprimées</source>
        <translation>✓ %lld empty tracks deleted</translation>
    </message>
    <message>
        <source>✓ %lld pistes vides supprimées (⌘⌫)</source>
        <translation>✓ %lld empty tracks deleted (⌘⌫)</translation>
    </message>
    <message>
        <source>⚠︎ Logic n’est pas au premier plan : pistes vides à supprimer à la main</source>
        <translation>⚠︎ Logic is not in front: delete the empty tracks by hand</translation>
    </message>
    <message>
        <source>⚠︎ inspecteur introuvable : « %@ » garde son nom</source>
        <translation>⚠︎ inspector not found: “%@” keeps its name</translation>
    </message>
    <message>
        <source>✓ « %@ » renommé « %@ »</source>
        <translation>✓ “%@” renamed “%@”</translation>
    </message>
    <message>
        <source>⚠︎ « %@ » n’a pas pu être sélectionnée : elle garde son nom</source>
        <translation>⚠︎ “%@” could not be selected: it keeps its name</translation>
    </message>
</context>
</TS>

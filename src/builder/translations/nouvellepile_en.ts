<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>✗ menu Piste › Créer une Track Stack… introuvable</source>
        <translation>✗ menu Track › Create Track Stack… not found</translation>
    </message>
    <message>
        <source>✓ Track Stack %@ : %@ (%@ élément(s))</source>
        <translation>✓ %@ Track Stack: %@ (%@ item(s))</translation>
    </message>
    <message>
        <source>de dossiers</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>de sommation</source>
        <translation>summing</translation>
    </message>
    <message>
        <source>✗ fenêtre « Créer une Track Stack » introuvable</source>
        <translation>✗ “Create Track Stack” window not found</translation>
    </message>
    <message>
        <source>⚠︎ en-tête de la pile « %@ » introuvable : ni renommée ni routée</source>
        <translation>⚠︎ header of the stack “%@” not found: neither renamed nor routed</translation>
    </message>
    <message>
        <source>⚠︎ inspecteur introuvable (menu Présentation › Afficher l’inspecteur) : pile « %@ » ni renommée ni routée</source>
        <translation>⚠︎ inspector not found (menu View › Show Inspector): stack “%@” neither renamed nor routed</translation>
    </message>
    <message>
        <source>✓ pile renommée « %@ »</source>
        <translation>✓ stack renamed “%@”</translation>
    </message>
    <message>
        <source>⚠︎ « %@ » : aucune pile ne porte ce nom après le renommage, nouvel essai</source>
        <translation>⚠︎ “%@”: no stack bears this name after renaming, trying again</translation>
    </message>
    <message>
        <source>⚠︎ « %@ » : pile introuvable, à nommer à la main</source>
        <translation>⚠︎ “%@”: stack not found, to be named by hand</translation>
    </message>
    <message>
        <source>⚠︎ « %@ » : emplacement de sortie introuvable</source>
        <translation>⚠︎ “%@”: output slot not found</translation>
    </message>
    <message>
        <source>✓ « %@ » → Bus %@</source>
        <translation>✓ “%@” → Bus %@</translation>
    </message>
    <message>
        <source>⚠︎ « %@ » : sortie non réglée (%@)</source>
        <translation>⚠︎ “%@”: output not set (%@)</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>✗ import : menu Fichier › Importer › Projets Logic introuvable</source>
        <translation>✗ import: File › Import › Logic Projects menu not found</translation>
    </message>
    <message>
        <source>✗ import : le sélecteur de fichiers ne s’est pas ouvert</source>
        <translation>✗ import: the file chooser did not open</translation>
    </message>
    <message>
        <source>✗ import : le champ « Aller au dossier » n’a pas le focus</source>
        <translation>✗ import: the “Go to Folder” field does not have the focus</translation>
    </message>
    <message>
        <source>✗ import : chemin non saisi</source>
        <translation>✗ import: path not entered</translation>
    </message>
    <message>
        <source>✗ import refusé par Logic : %@</source>
        <translation>✗ import refused by Logic: %@</translation>
    </message>
    <message>
        <source>✗ import : navigateur d’import introuvable</source>
        <translation>✗ import: import browser not found</translation>
    </message>
    <message>
        <source>  import : « %@ » déjà là ou non voulue</source>
        <translation>  import: “%@” already there or not wanted</translation>
    </message>
    <message>
        <source>import : %@ piste(s) Aux. dans le modèle, %@ à ajouter</source>
        <translation>import: %@ Aux. track(s) in the template, %@ to add</translation>
    </message>
    <message>
        <source>✓ stems déjà présents : rien à importer</source>
        <translation>✓ stems already there: nothing to import</translation>
    </message>
    <message>
        <source>✓ modèle de stems importé (%@ piste(s))</source>
        <translation>✓ stems template imported (%@ track(s))</translation>
    </message>
    <message>
        <source>✗ import : bouton « Ajouter » introuvable</source>
        <translation>✗ import: “Add” button not found</translation>
    </message>
    <message>
        <source>✗ import : le bouton « Ajouter » n’a rien importé</source>
        <translation>✗ import: the “Add” button imported nothing</translation>
    </message>
</context>
</TS>

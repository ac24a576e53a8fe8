<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>✗ import : menu Fichier › Importer › Projets Logic introuvable</source>
        <translation>✗ importación: menú Archivo › Importar › Proyectos de Logic no encontrado</translation>
    </message>
    <message>
        <source>✗ import : le sélecteur de fichiers ne s’est pas ouvert</source>
        <translation>✗ importación: el selector de archivos no se abrió</translation>
    </message>
    <message>
        <source>✗ import : le champ « Aller au dossier » n’a pas le focus</source>
        <translation>✗ importación: el campo «Ir a la carpeta» no tiene el foco</translation>
    </message>
    <message>
        <source>✗ import : chemin non saisi</source>
        <translation>✗ importación: ruta no introducida</translation>
    </message>
    <message>
        <source>✗ import refusé par Logic : %@</source>
        <translation>✗ importación rechazada por Logic: %@</translation>
    </message>
    <message>
        <source>✗ import : navigateur d’import introuvable</source>
        <translation>✗ importación: navegador de importación no encontrado</translation>
    </message>
    <message>
        <source>  import : « %@ » déjà là ou non voulue</source>
        <translation>  importación: «%@» ya presente o no deseada</translation>
    </message>
    <message>
        <source>import : %@ piste(s) Aux. dans le modèle, %@ à ajouter</source>
        <translation>importación: %@ pista(s) Aux. en la plantilla, %@ por añadir</translation>
    </message>
    <message>
        <source>✓ stems déjà présents : rien à importer</source>
        <translation>✓ stems ya presentes: nada que importar</translation>
    </message>
    <message>
        <source>✓ modèle de stems importé (%@ piste(s))</source>
        <translation>✓ plantilla de stems importada (%@ pista(s))</translation>
    </message>
    <message>
        <source>✗ import : bouton « Ajouter » introuvable</source>
        <translation>✗ importación: botón «Añadir» no encontrado</translation>
    </message>
    <message>
        <source>✗ import : le bouton « Ajouter » n’a rien importé</source>
        <translation>✗ importación: el botón «Añadir» no importó nada</translation>
    </message>
</context>
</TS>

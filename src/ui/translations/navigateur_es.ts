<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Banques</source>
        <translation>Bancos</translation>
    </message>
    <message>
        <source>Glissez ensuite des éditeurs dessus pour les y ranger.</source>
        <translation>Luego arrastre fabricantes encima para guardarlos ahí.</translation>
    </message>
    <message>
        <source>Nom de l’éditeur ou du dossier</source>
        <translation>Nombre del fabricante o de la carpeta</translation>
    </message>
    <message>
        <source>Créer</source>
        <translation>Crear</translation>
    </message>
    <message>
        <source>Nouveau nom</source>
        <translation>Nuevo nombre</translation>
    </message>
    <message>
        <source>Renommer…</source>
        <translation>Renombrar…</translation>
    </message>
    <message>
        <source>Sortir ce que j’ai rangé ici</source>
        <translation>Sacar lo que guardé aquí</translation>
    </message>
    <message>
        <source>pour ranger des éditeurs</source>
        <translation>para agrupar fabricantes</translation>
    </message>
    <message>
        <source>Défaire</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Annule ce rangement (⌘Z)</source>
        <translation>Deshace esta agrupación (⌘Z)</translation>
    </message>
    <message>
        <source>Choisissez une action : tout ce qui a été fait depuis, elle comprise, est annulé</source>
        <translation>Elija una acción: se deshace todo lo hecho desde entonces, incluida ella</translation>
    </message>
    <message>
        <source>Nouveau dossier</source>
        <translation>Nueva carpeta</translation>
    </message>
    <message>
        <source>Glissez les familles pour les ranger : votre template suivra cet ordre dans Logic.</source>
        <translation>Arrastre las familias para ordenarlas: su plantilla seguirá este orden en Logic.</translation>
    </message>
    <message>
        <source>Ordre par défaut</source>
        <translation>Orden predeterminado</translation>
    </message>
    <message>
        <source>Afficher dans le Finder</source>
        <translation>Mostrar en el Finder</translation>
    </message>
    <message>
        <source>Renommer la banque…</source>
        <translation>Renombrar el banco…</translation>
    </message>
</context>
</TS>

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
        <translation>Luego arrastre editores encima para guardarlos ahí.</translation>
    </message>
    <message>
        <source>Nom de l’éditeur ou du dossier</source>
        <translation>Nombre del editor o de la carpeta</translation>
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
        <translation>para agrupar editores</translation>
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
    <message>
        <source>Violons</source>
        <translation>Violines</translation>
    </message>
    <message>
        <source>Altos</source>
        <translation>Violas</translation>
    </message>
    <message>
        <source>Violoncelles</source>
        <translation>Violonchelos</translation>
    </message>
    <message>
        <source>Contrebasses</source>
        <translation>Contrabajos</translation>
    </message>
    <message>
        <source>Cordes (ensembles)</source>
        <translation>Cuerdas (conjuntos)</translation>
    </message>
    <message>
        <source>Cors</source>
        <translation>Trompas</translation>
    </message>
    <message>
        <source>Trompettes</source>
        <translation>Trompetas</translation>
    </message>
    <message>
        <source>Trombones</source>
        <translation>Trombones</translation>
    </message>
    <message>
        <source>Tuba</source>
        <translation>Tuba</translation>
    </message>
    <message>
        <source>Cuivres (ensembles)</source>
        <translation>Metales (conjuntos)</translation>
    </message>
    <message>
        <source>Flûtes</source>
        <translation>Flautas</translation>
    </message>
    <message>
        <source>Hautbois</source>
        <translation>Oboes</translation>
    </message>
    <message>
        <source>Clarinettes</source>
        <translation>Clarinetes</translation>
    </message>
    <message>
        <source>Bassons</source>
        <translation>Fagotes</translation>
    </message>
    <message>
        <source>Bois (ensembles)</source>
        <translation>Maderas (conjuntos)</translation>
    </message>
    <message>
        <source>Percussions</source>
        <translation>Percusión</translation>
    </message>
    <message>
        <source>Batterie</source>
        <translation>Batería</translation>
    </message>
    <message>
        <source>Guitares</source>
        <translation>Guitarras</translation>
    </message>
    <message>
        <source>Basses</source>
        <translation>Bajos</translation>
    </message>
    <message>
        <source>Harpe</source>
        <translation>Arpa</translation>
    </message>
    <message>
        <source>Piano / claviers</source>
        <translation>Piano / teclados</translation>
    </message>
    <message>
        <source>Chœurs</source>
        <translation>Coros</translation>
    </message>
    <message>
        <source>Synthés (pads)</source>
        <translation>Sintes (pads)</translation>
    </message>
    <message>
        <source>Synthés (leads)</source>
        <translation>Sintes (leads)</translation>
    </message>
    <message>
        <source>Synthés (basses)</source>
        <translation>Sintes (bajos)</translation>
    </message>
    <message>
        <source>Synthés (arpèges)</source>
        <translation>Sintes (arpegios)</translation>
    </message>
    <message>
        <source>Sound design</source>
        <translation>Diseño sonoro</translation>
    </message>
    <message>
        <source>Autres</source>
        <translation>Otros</translation>
    </message>
</context>
</TS>

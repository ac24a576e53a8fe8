<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>%ld sons</source>
        <translation>%ld sonidos</translation>
    </message>
    <message>
        <source>Tous créés</source>
        <translation>Todos creados</translation>
    </message>
    <message>
        <source>À faire (%ld)</source>
        <translation>Por crear (%ld)</translation>
    </message>
    <message>
        <source>Déjà faits (%ld)</source>
        <translation>Ya creados (%ld)</translation>
    </message>
    <message>
        <source>Pas encore possibles (%ld)</source>
        <translation>Aún no posibles (%ld)</translation>
    </message>
    <message>
        <source>format pas encore pris en charge</source>
        <translation>formato aún no compatible</translation>
    </message>
    <message>
        <source>Kontakt (banques ouvertes)</source>
        <translation>Kontakt (bibliotecas abiertas)</translation>
    </message>
    <message>
        <source>Kontakt (ancien format)</source>
        <translation>Kontakt (formato antiguo)</translation>
    </message>
    <message>
        <source>Aucun de ces lecteurs trouvé sur ce Mac.</source>
        <translation>No se ha encontrado ninguno de estos reproductores en este Mac.</translation>
    </message>
    <message>
        <source>Kontakt : tri des banques ouvertes et protégées… %ld / %ld</source>
        <translation>Kontakt: clasificando bibliotecas abiertas y protegidas… %ld / %ld</translation>
    </message>
    <message>
        <source>%ld bibliothèques</source>
        <translation>%ld bibliotecas</translation>
    </message>
    <message>
        <source>Patches rapides</source>
        <translation>Patches rápidos</translation>
    </message>
    <message>
        <source>Masquer ce qui est déjà créé</source>
        <translation>Ocultar lo ya creado</translation>
    </message>
    <message>
        <source>Les instruments SINE, les bibliothèques NKS (Spitfire, UJAM…) et tous les préréglages de Serum, Pigments et des autres instruments Arturia, Keyscape, Traveler, MODO BASS 2, Decent Sampler, EZkeys, EZdrummer, Engine Player et Glass Strings deviennent des patches en quelques secondes, sans ouvrir Logic.</source>
        <translation>Los instrumentos SINE, las bibliotecas NKS (Spitfire, UJAM…) y todos los presets de Serum, Pigments y los demás instrumentos Arturia, Keyscape, Traveler, MODO BASS 2, Decent Sampler, EZkeys, EZdrummer, Engine Player y Glass Strings se convierten en patches en unos segundos, sin abrir Logic.</translation>
    </message>
    <message>
        <source>Cochez les banques à créer, ou utilisez le bouton de chaque ligne.</source>
        <translation>Marque las bibliotecas que quiera crear, o use el botón de cada línea.</translation>
    </message>
    <message>
        <source>Tout décocher</source>
        <translation>Desmarcar todo</translation>
    </message>
    <message>
        <source>Créer la sélection (%ld)</source>
        <translation>Crear la selección (%ld)</translation>
    </message>
</context>
</TS>

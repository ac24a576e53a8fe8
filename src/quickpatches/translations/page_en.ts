<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>%ld sons</source>
        <translation>%ld sounds</translation>
    </message>
    <message>
        <source>Tous créés</source>
        <translation>All created</translation>
    </message>
    <message>
        <source>À faire (%ld)</source>
        <translation>To make (%ld)</translation>
    </message>
    <message>
        <source>Déjà faits (%ld)</source>
        <translation>Already made (%ld)</translation>
    </message>
    <message>
        <source>Pas encore possibles (%ld)</source>
        <translation>Not possible yet (%ld)</translation>
    </message>
    <message>
        <source>format pas encore pris en charge</source>
        <translation>format not supported yet</translation>
    </message>
    <message>
        <source>Kontakt (banques ouvertes)</source>
        <translation>Kontakt (open libraries)</translation>
    </message>
    <message>
        <source>Kontakt (ancien format)</source>
        <translation>Kontakt (old format)</translation>
    </message>
    <message>
        <source>Aucun de ces lecteurs trouvé sur ce Mac.</source>
        <translation>None of these players was found on this Mac.</translation>
    </message>
    <message>
        <source>Kontakt : tri des banques ouvertes et protégées… %ld / %ld</source>
        <translation>Kontakt: sorting open and protected libraries… %ld / %ld</translation>
    </message>
    <message>
        <source>%ld bibliothèques</source>
        <translation>%ld libraries</translation>
    </message>
    <message>
        <source>Patches rapides</source>
        <translation>Quick patches</translation>
    </message>
    <message>
        <source>Masquer ce qui est déjà créé</source>
        <translation>Hide what is already created</translation>
    </message>
    <message>
        <source>Les instruments SINE, les bibliothèques NKS (Spitfire, UJAM…) et tous les préréglages de Serum, Pigments et des autres instruments Arturia, Keyscape, Traveler, MODO BASS 2, Decent Sampler, EZkeys, EZdrummer, Engine Player et Glass Strings deviennent des patches en quelques secondes, sans ouvrir Logic.</source>
        <translation>SINE instruments, NKS libraries (Spitfire, UJAM…) and every preset of Serum, Pigments and the other Arturia instruments, Keyscape, Traveler, MODO BASS 2, Decent Sampler, EZkeys, EZdrummer, Engine Player and Glass Strings become patches in a few seconds, without opening Logic.</translation>
    </message>
    <message>
        <source>Cochez les banques à créer, ou utilisez le bouton de chaque ligne.</source>
        <translation>Tick the libraries to create, or use the button on each line.</translation>
    </message>
    <message>
        <source>Tout décocher</source>
        <translation>Untick all</translation>
    </message>
    <message>
        <source>Créer la sélection (%ld)</source>
        <translation>Create selection (%ld)</translation>
    </message>
</context>
</TS>

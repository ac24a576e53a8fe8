<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Revenir au nom d’origine (%@)</source>
        <translation>Back to the original name (%@)</translation>
    </message>
    <message>
        <source>Choisissez une banque.</source>
        <translation>Choose a bank.</translation>
    </message>
    <message>
        <source>Choisissez un éditeur.</source>
        <translation>Choose a vendor.</translation>
    </message>
    <message>
        <source>Créer les patches de cette banque (%lld)</source>
        <translation>Create this bank’s patches (%lld)</translation>
    </message>
    <message>
        <source>SINE : quelques secondes, sans ouvrir Logic</source>
        <translation>SINE: a few seconds, without opening Logic</translation>
    </message>
    <message>
        <source>C’est un patch Apple : il ne peut pas être renommé. Renommer l’autre (s’il est à vous) règle le problème.</source>
        <translation>This is an Apple patch: it cannot be renamed. Renaming the other one (if it is yours) solves the problem.</translation>
    </message>
    <message>
        <source>Solution : ⚙︎ › Renommer mes patches en double (ajoute l’abréviation de la banque devant le nom).</source>
        <translation>Solution: ⚙︎ › Rename my duplicate patches (adds the bank’s abbreviation before the name).</translation>
    </message>
    <message>
        <source>Nom en double : clique pour l’explication</source>
        <translation>Duplicate name: click for the explanation</translation>
    </message>
    <message>
        <source>Nom en double</source>
        <translation>Duplicate name</translation>
    </message>
    <message>
        <source>Un autre patch porte exactement le même nom. Pour créer la piste, l’appli tape ce nom dans la recherche de la Bibliothèque de Logic, qui affiche alors plusieurs lignes identiques : c’est la première qui est chargée, peut-être pas celle-ci.</source>
        <translation>Another patch bears exactly the same name. To create the track, the app types this name into the search of Logic’s Library, which then shows several identical lines: the first one is loaded, perhaps not this one.</translation>
    </message>
    <message>
        <source>Même nom :</source>
        <translation>Same name:</translation>
    </message>
    <message>
        <source>%lld patch(es)</source>
        <translation>%lld patch(es)</translation>
    </message>
    <message>
        <source>%lld banque(s)</source>
        <translation>%lld bank(s)</translation>
    </message>
    <message>
        <source>Tout décocher</source>
        <translation>Untick all</translation>
    </message>
    <message>
        <source>Tout cocher</source>
        <translation>Tick all</translation>
    </message>
    <message>
        <source>Replier</source>
        <translation>Fold</translation>
    </message>
    <message>
        <source>Afficher les %lld autres</source>
        <translation>Show the %lld others</translation>
    </message>
    <message>
        <source>%@ — instrument %@ sans patch : il sera chargé par le lecteur</source>
        <translation>%@ — %@ instrument without a patch: the player will load it</translation>
    </message>
    <message>
        <source>Pas encore de patch : %@ chargera l’instrument</source>
        <translation>No patch yet: %@ will load the instrument</translation>
    </message>
    <message>
        <source>Empreinte disponible : délais, gains et articulations mesurés</source>
        <translation>Fingerprint available: delays, gains and articulations measured</translation>
    </message>
    <message>
        <source>Historique (%lld)</source>
        <translation>History (%lld)</translation>
    </message>
    <message>
        <source>Glissez un éditeur sur un autre pour les ranger ensemble (rien n’est déplacé sur le disque).</source>
        <translation>Drag a vendor onto another to group them together (nothing is moved on disk).</translation>
    </message>
    <message>
        <source>%@, %lld patch(es) choisi(s)</source>
        <translation>%@, %lld patch(es) chosen</translation>
    </message>
    <message>
        <source>Aucun patch ne correspond.</source>
        <translation>No patch matches.</translation>
    </message>
    <message>
        <source> — les %lld premiers, précisez votre recherche</source>
        <translation> — the first %lld, refine your search</translation>
    </message>
    <message>
        <source>Ouvrir l’éditeur</source>
        <translation>Open the vendor</translation>
    </message>
    <message>
        <source>Général</source>
        <translation>General</translation>
    </message>
</context>
</TS>

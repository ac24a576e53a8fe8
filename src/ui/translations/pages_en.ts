<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Chercher un patch</source>
        <translation>Search a patch</translation>
    </message>
    <message>
        <source>Effacer la recherche</source>
        <translation>Clear the search</translation>
    </message>
    <message>
        <source>Nom du modèle</source>
        <translation>Model name</translation>
    </message>
    <message>
        <source>Par exemple : Orchestre Berlin complet</source>
        <translation>For example: Full Berlin orchestra</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Mon template</source>
        <translation>My template</translation>
    </message>
    <message>
        <source>Cochez des patches à gauche : ils apparaissent ici, rangés par famille.</source>
        <translation>Tick patches on the left: they appear here, sorted by family.</translation>
    </message>
    <message>
        <source>Retirer tous les patches du template (les modèles enregistrés ne changent pas)</source>
        <translation>Remove every patch from the template (saved models do not change)</translation>
    </message>
    <message>
        <source>Vider</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Modèles</source>
        <translation>Models</translation>
    </message>
    <message>
        <source>Désélectionner</source>
        <translation>Deselect</translation>
    </message>
    <message>
        <source>Retirer</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>%lld sélectionnée(s)</source>
        <translation>%lld selected</translation>
    </message>
    <message>
        <source>Projet écrit en moins d’une seconde : une pile par famille, une sous-pile par banque, déjà routées vers les stems. TesmoraDeck termine le projet dans Logic.</source>
        <translation>Project written in under a second: one stack per family, one sub-stack per bank, already routed to the stems. TesmoraDeck finishes the project in Logic.</translation>
    </message>
    <message>
        <source>Après le chargement dans Kontakt, la piste est enregistrée dans la Bibliothèque de Logic (Éditeur › Banque) : la prochaine fois, l’instrument se crée en 1 à 2 secondes, déjà réglé.</source>
        <translation>After loading in Kontakt, the track is saved in Logic’s Library (Vendor › Bank): next time, the instrument is created in 1 to 2 seconds, already set up.</translation>
    </message>
    <message>
        <source>Ouvrir dans Logic</source>
        <translation>Open in Logic</translation>
    </message>
    <message>
        <source>Décochez pour créer plusieurs templates à la suite sans ouvrir Logic : chaque projet est simplement enregistré.</source>
        <translation>Untick to create several templates in a row without opening Logic: each project is simply saved.</translation>
    </message>
    <message>
        <source>Astuce : coupe le réseau (Wi-Fi ou Ethernet) pendant la création, elle sera plus rapide et plus stable (Kontakt 8 interroge sa boutique en ligne à chaque chargement).</source>
        <translation>Tip: turn the network off (Wi-Fi or Ethernet) during the creation, it will be faster and steadier (Kontakt 8 queries its online store at every load).</translation>
    </message>
    <message>
        <source>Plus rapide : une fois pour toutes, dans Logic : Piste › Nouvelles pistes…, Instrument logiciel, menu Instrument : « Tranche de console vide ». Sinon chaque nouvelle piste ouvre d’abord l’instrument par défaut (souvent Kontakt) avant le bon patch.</source>
        <translation>Faster: once and for all, in Logic: Track › New Tracks…, Software Instrument, Instrument menu: “Empty Channel Strip”. Otherwise each new track first opens the default instrument (often Kontakt) before the right patch.</translation>
    </message>
    <message>
        <source>Masquer (ces astuces restent dans l’aide)</source>
        <translation>Hide (these tips stay in the help)</translation>
    </message>
    <message>
        <source>Étape 2 : Mon template</source>
        <translation>Step 2: My template</translation>
    </message>
    <message>
        <source>Ranger le projet ouvert dans Logic</source>
        <translation>Tidy the project open in Logic</translation>
    </message>
    <message>
        <source>Chaque piste prend le nom de son instrument et la couleur de sa famille, et part vers son stem. Les pistes que vous avez nommées gardent leur nom.</source>
        <translation>Each track takes its instrument’s name and its family’s colour, and goes to its stem. Tracks you named keep their name.</translation>
    </message>
    <message>
        <source>Ranger le projet</source>
        <translation>Tidy the project</translation>
    </message>
    <message>
        <source>Rangement en cours…</source>
        <translation>Tidying…</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Couleur</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Routing</source>
        <translation>Routing</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Modèle : %@</source>
        <translation>Model: %@</translation>
    </message>
    <message>
        <source>%lld piste(s)</source>
        <translation>%lld track(s)</translation>
    </message>
    <message>
        <source>Créer un nouveau projet</source>
        <translation>Create a new project</translation>
    </message>
    <message>
        <source>Création en cours…</source>
        <translation>Creating…</translation>
    </message>
    <message>
        <source>Créer dans Logic</source>
        <translation>Create in Logic</translation>
    </message>
    <message>
        <source>Enregistrer comme modèle…</source>
        <translation>Save as model…</translation>
    </message>
    <message>
        <source>Tout vider</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>Cliquez pour sélectionner toute la famille</source>
        <translation>Click to select the whole family</translation>
    </message>
    <message>
        <source>Bus </source>
        <translation>Bus </translation>
    </message>
    <message>
        <source>%lld patch(es) prêt(s) pour votre template</source>
        <translation>%lld patch(es) ready for your template</translation>
    </message>
    <message>
        <source>Une Track Stack de sommation par famille</source>
        <translation>One summing Track Stack per family</translation>
    </message>
    <message>
        <source>…avec une pile par banque à l’intérieur (Cordes › Berlin Strings)</source>
        <translation>…with one stack per bank inside (Strings › Berlin Strings)</translation>
    </message>
    <message>
        <source>Sortie des piles vers les stems (Bus 100 et plus)</source>
        <translation>Stacks output to the stems (Bus 100 and up)</translation>
    </message>
    <message>
        <source>Importer le modèle de stems s’il manque</source>
        <translation>Import the stems template if missing</translation>
    </message>
    <message>
        <source>…avec les bus d’effets (Reverb 1-2, Délai, FX)</source>
        <translation>…with the effect buses (Reverb 1-2, Delay, FX)</translation>
    </message>
    <message>
        <source>Enregistrer en patch les instruments sans patch</source>
        <translation>Save instruments without a patch as patches</translation>
    </message>
</context>
</TS>

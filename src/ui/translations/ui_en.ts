<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Diagnostic impossible à écrire sur le Bureau.</source>
        <translation>The diagnostic could not be written on the Desktop.</translation>
    </message>
    <message>
        <source>Choisissez le fichier « empreintes.json » reçu de TesmoraAudio, ou le dossier qui le contient.</source>
        <translation>Choose the “empreintes.json” file received from TesmoraAudio, or the folder that holds it.</translation>
    </message>
    <message>
        <source>Mettre à jour</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Empreintes mises à jour : %lld instrument(s).</source>
        <translation>Fingerprints updated: %lld instrument(s).</translation>
    </message>
    <message>
        <source>Familles</source>
        <translation>Families</translation>
    </message>
    <message>
        <source>Éditeurs</source>
        <translation>Vendors</translation>
    </message>
    <message>
        <source>Patches</source>
        <translation>Patches</translation>
    </message>
    <message>
        <source>Libraries</source>
        <translation>Libraries</translation>
    </message>
    <message>
        <source>Mes patchs</source>
        <translation>My patches</translation>
    </message>
    <message>
        <source>Avancé</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Afficher comme un client (captures, vidéos)</source>
        <translation>Show as a customer (screenshots, videos)</translation>
    </message>
    <message>
        <source>Actualiser la bibliothèque</source>
        <translation>Refresh the library</translation>
    </message>
    <message>
        <source>Renommer mes patches en double (%lld)…</source>
        <translation>Rename my duplicate patches (%lld)…</translation>
    </message>
    <message>
        <source>Modifier le modèle de stems dans Logic…</source>
        <translation>Edit the stems template in Logic…</translation>
    </message>
    <message>
        <source>Modifier les bus d’effets (Reverb, Delay, FX) dans Logic…</source>
        <translation>Edit the effect buses (Reverb, Delay, FX) in Logic…</translation>
    </message>
    <message>
        <source>Ouvrir le dossier des modèles</source>
        <translation>Open the templates folder</translation>
    </message>
    <message>
        <source>Revenir aux modèles d’origine</source>
        <translation>Back to the original templates</translation>
    </message>
    <message>
        <source>Ouvrir le dossier des logos</source>
        <translation>Open the logos folder</translation>
    </message>
    <message>
        <source>Récupérer à nouveau les logos des sites</source>
        <translation>Fetch the logos from the websites again</translation>
    </message>
    <message>
        <source>Mettre à jour les empreintes…</source>
        <translation>Update the fingerprints…</translation>
    </message>
    <message>
        <source>Diagnostic pour le support…</source>
        <translation>Diagnostic for support…</translation>
    </message>
    <message>
        <source>Licences tierces…</source>
        <translation>Third-party licences…</translation>
    </message>
    <message>
        <source>Modèles de stems et d’effets</source>
        <translation>Stem and effect templates</translation>
    </message>
    <message>
        <source>Renommer %lld patch(es) en double ?</source>
        <translation>Rename %lld duplicate patch(es)?</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>le dossier « %@ » n’a pas pu être créé</source>
        <translation>the folder “%@” could not be created</translation>
    </message>
    <message>
        <source>« %@ » n’a pas pu être déplacé dans « %@ » (%@)</source>
        <translation>“%@” could not be moved into “%@” (%@)</translation>
    </message>
    <message>
        <source>✗ « %@ » : Kontakt a planté (bug de Kontakt 8). Logic a relancé le plugin : piste à recharger à la main.</source>
        <translation>✗ “%@”: Kontakt crashed (a Kontakt 8 bug). Logic restarted the plug-in: reload the track by hand.</translation>
    </message>
    <message>
        <source>⚠︎ « %@ » : patch non enregistré (%@)</source>
        <translation>⚠︎ “%@”: patch not saved (%@)</translation>
    </message>
    <message>
        <source>✓ « %@ » enregistré en patch (%@)</source>
        <translation>✓ “%@” saved as a patch (%@)</translation>
    </message>
    <message>
        <source>  empreinte de « %@ » : %@</source>
        <translation>  fingerprint of “%@”: %@</translation>
    </message>
    <message>
        <source>  empreinte de « %@ » pas encore visible dans la Bibliothèque de Logic : piste sans empreinte</source>
        <translation>  fingerprint of “%@” not yet visible in Logic’s Library: track without fingerprint</translation>
    </message>
    <message>
        <source>✗ patch « %@ » introuvable : créez-le une fois (voir Réglages › Préparer Kontakt)</source>
        <translation>✗ patch “%@” not found: create it once (see Settings › Prepare Kontakt)</translation>
    </message>
    <message>
        <source>✗ « %@ » : fenêtre de Kontakt introuvable</source>
        <translation>✗ “%@”: Kontakt window not found</translation>
    </message>
    <message>
        <source>✗ « %@ » : Kontakt n’a pas chargé l’instrument (%@)</source>
        <translation>✗ “%@”: Kontakt did not load the instrument (%@)</translation>
    </message>
    <message>
        <source>✗ « %@ » : Kontakt a planté à la fermeture de sa fenêtre (bug de Kontakt 8). Logic a relancé le plugin.</source>
        <translation>✗ “%@”: Kontakt crashed when its window closed (a Kontakt 8 bug). Logic restarted the plug-in.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>le dossier « %@ » n’a pas pu être créé</source>
        <translation>no se ha podido crear la carpeta «%@»</translation>
    </message>
    <message>
        <source>« %@ » n’a pas pu être déplacé dans « %@ » (%@)</source>
        <translation>no se ha podido mover «%@» a «%@» (%@)</translation>
    </message>
    <message>
        <source>✗ « %@ » : Kontakt a planté (bug de Kontakt 8). Logic a relancé le plugin : piste à recharger à la main.</source>
        <translation>✗ «%@»: Kontakt se ha bloqueado (error de Kontakt 8). Logic ha reiniciado el plug-in: vuelva a cargar la pista a mano.</translation>
    </message>
    <message>
        <source>⚠︎ « %@ » : patch non enregistré (%@)</source>
        <translation>⚠︎ «%@»: patch no guardado (%@)</translation>
    </message>
    <message>
        <source>✓ « %@ » enregistré en patch (%@)</source>
        <translation>✓ «%@» guardado como patch (%@)</translation>
    </message>
    <message>
        <source>  empreinte de « %@ » : %@</source>
        <translation>  huella de «%@»: %@</translation>
    </message>
    <message>
        <source>  empreinte de « %@ » pas encore visible dans la Bibliothèque de Logic : piste sans empreinte</source>
        <translation>  la huella de «%@» aún no aparece en la Biblioteca de Logic: pista sin huella</translation>
    </message>
    <message>
        <source>✗ patch « %@ » introuvable : créez-le une fois (voir Réglages › Préparer Kontakt)</source>
        <translation>✗ patch «%@» no encontrado: créelo una vez (ver Ajustes › Preparar Kontakt)</translation>
    </message>
    <message>
        <source>✗ « %@ » : fenêtre de Kontakt introuvable</source>
        <translation>✗ «%@»: ventana de Kontakt no encontrada</translation>
    </message>
    <message>
        <source>✗ « %@ » : Kontakt n’a pas chargé l’instrument (%@)</source>
        <translation>✗ «%@»: Kontakt no ha cargado el instrumento (%@)</translation>
    </message>
    <message>
        <source>✗ « %@ » : Kontakt a planté à la fermeture de sa fenêtre (bug de Kontakt 8). Logic a relancé le plugin.</source>
        <translation>✗ «%@»: Kontakt se ha bloqueado al cerrar su ventana (error de Kontakt 8). Logic ha reiniciado el plug-in.</translation>
    </message>
</context>
</TS>

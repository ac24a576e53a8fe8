<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>emplacement introuvable pour « %@ »</source>
        <translation>ranura no encontrada para «%@»</translation>
    </message>
    <message>
        <source>La recherche du menu n’a pas reçu « %@ ». Rien n’a été validé.</source>
        <translation>La búsqueda del menú no recibió «%@». No se ha validado nada.</translation>
    </message>
    <message>
        <source>Je n’ai pas trouvé « %@ » dans le menu de l’emplacement. Rien n’a été modifié sur cette tranche.</source>
        <translation>No he encontrado «%@» en el menú de la ranura. No se ha modificado nada en este canal.</translation>
    </message>
</context>
</TS>

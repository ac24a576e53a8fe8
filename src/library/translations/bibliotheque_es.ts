<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>« %@ » rangé dans « %@ »</source>
        <translation>«%@» guardado en «%@»</translation>
    </message>
    <message>
        <source>dossier « %@ » créé</source>
        <translation>carpeta «%@» creada</translation>
    </message>
    <message>
        <source>« %@ » vidé</source>
        <translation>«%@» vaciada</translation>
    </message>
    <message>
        <source>« %@ » renommé « %@ »</source>
        <translation>«%@» renombrado «%@»</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>« %@ » rangé dans « %@ »</source>
        <translation>“%@” put in “%@”</translation>
    </message>
    <message>
        <source>dossier « %@ » créé</source>
        <translation>folder “%@” created</translation>
    </message>
    <message>
        <source>« %@ » vidé</source>
        <translation>“%@” emptied</translation>
    </message>
    <message>
        <source>« %@ » renommé « %@ »</source>
        <translation>“%@” renamed “%@”</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>« %@ » est introuvable.</source>
        <translation>“%@” cannot be found.</translation>
    </message>
    <message>
        <source>« %@ » existe déjà.</source>
        <translation>“%@” already exists.</translation>
    </message>
    <message>
        <source>Impossible de copier « %@ » vers « %@ » : %@</source>
        <translation>Couldn’t copy “%@” to “%@”: %@</translation>
    </message>
</context>
</TS>

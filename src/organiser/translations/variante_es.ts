<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Variante incomplète : </source>
        <translation>Variante incompleta: </translation>
    </message>
    <message>
        <source>Variante non enregistrée : menu Fichier › Enregistrer introuvable.</source>
        <translation>Variante no guardada: no se ha encontrado el menú Archivo › Guardar.</translation>
    </message>
</context>
</TS>

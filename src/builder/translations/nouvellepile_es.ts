<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>✗ menu Piste › Créer une Track Stack… introuvable</source>
        <translation>✗ no se encuentra el menú Pista › Crear Track Stack…</translation>
    </message>
    <message>
        <source>✓ Track Stack %@ : %@ (%@ élément(s))</source>
        <translation>✓ Track Stack %@: %@ (%@ elemento(s))</translation>
    </message>
    <message>
        <source>de dossiers</source>
        <translation>de carpetas</translation>
    </message>
    <message>
        <source>de sommation</source>
        <translation>de suma</translation>
    </message>
    <message>
        <source>✗ fenêtre « Créer une Track Stack » introuvable</source>
        <translation>✗ no se encuentra la ventana «Crear Track Stack»</translation>
    </message>
    <message>
        <source>⚠︎ en-tête de la pile « %@ » introuvable : ni renommée ni routée</source>
        <translation>⚠︎ no se encuentra el encabezado de la pila «%@»: ni renombrada ni enrutada</translation>
    </message>
    <message>
        <source>⚠︎ inspecteur introuvable (menu Présentation › Afficher l’inspecteur) : pile « %@ » ni renommée ni routée</source>
        <translation>⚠︎ no se encuentra el inspector (menú Visualización › Mostrar inspector): pila «%@» ni renombrada ni enrutada</translation>
    </message>
    <message>
        <source>✓ pile renommée « %@ »</source>
        <translation>✓ pila renombrada «%@»</translation>
    </message>
    <message>
        <source>⚠︎ « %@ » : aucune pile ne porte ce nom après le renommage, nouvel essai</source>
        <translation>⚠︎ «%@»: ninguna pila lleva este nombre tras renombrarla, nuevo intento</translation>
    </message>
    <message>
        <source>⚠︎ « %@ » : pile introuvable, à nommer à la main</source>
        <translation>⚠︎ «%@»: no se encuentra la pila, hay que nombrarla a mano</translation>
    </message>
    <message>
        <source>⚠︎ « %@ » : emplacement de sortie introuvable</source>
        <translation>⚠︎ «%@»: no se encuentra la ranura de salida</translation>
    </message>
    <message>
        <source>✓ « %@ » → Bus %@</source>
        <translation>✓ «%@» → Bus %@</translation>
    </message>
    <message>
        <source>⚠︎ « %@ » : sortie non réglée (%@)</source>
        <translation>⚠︎ «%@»: salida no ajustada (%@)</translation>
    </message>
</context>
</TS>

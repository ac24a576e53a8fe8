<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>pile « STEMS » déjà présente</source>
        <translation>“STEMS” stack already there</translation>
    </message>
    <message>
        <source>pistes STEM introuvables : pas de pile « STEMS »</source>
        <translation>STEM tracks not found: no “STEMS” stack</translation>
    </message>
    <message>
        <source>⚠︎ pistes STEM introuvables</source>
        <translation>⚠︎ STEM tracks not found</translation>
    </message>
    <message>
        <source>✓ pile de dossiers « STEMS » (%@ stems)</source>
        <translation>✓ “STEMS” folder stack (%@ stems)</translation>
    </message>
    <message>
        <source>✗ pile « %@ » : pistes introuvables ou pas côte à côte</source>
        <translation>✗ stack “%@”: tracks not found or not side by side</translation>
    </message>
    <message>
        <source>Track Stack « %@ » à faire à la main (pistes pas côte à côte)</source>
        <translation>Track Stack “%@” to make by hand (tracks not side by side)</translation>
    </message>
</context>
</TS>

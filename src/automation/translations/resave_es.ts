<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>La fenêtre de Kontakt n’est pas apparue. Ouvrez Kontakt 8 une fois à la main, fermez ses fenêtres de démarrage (réglages audio, Native Access, mise à jour), puis relancez. Si Kontakt s’ouvre sur un autre bureau, ramenez-le sur celui de Template.</source>
        <translation>La ventana de Kontakt no apareció. Abra Kontakt 8 una vez a mano, cierre sus ventanas de inicio (ajustes de audio, Native Access, actualización) y vuelva a intentarlo. Si Kontakt se abre en otro escritorio, tráigalo al de Template.</translation>
    </message>
</context>
</TS>

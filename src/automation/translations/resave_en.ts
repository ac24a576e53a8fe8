<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>La fenêtre de Kontakt n’est pas apparue. Ouvrez Kontakt 8 une fois à la main, fermez ses fenêtres de démarrage (réglages audio, Native Access, mise à jour), puis relancez. Si Kontakt s’ouvre sur un autre bureau, ramenez-le sur celui de Template.</source>
        <translation>The Kontakt window did not appear. Open Kontakt 8 once by hand, close its start-up windows (audio settings, Native Access, update), then try again. If Kontakt opens on another desktop, bring it back to the one with Template.</translation>
    </message>
</context>
</TS>
